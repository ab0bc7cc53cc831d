// Game values by their registered names, as the automation console reaches them (`get ~Type.field`,
// `set ~Type.field`): the first active, enabled component of the type, and its field. Names are the
// data's own; nothing here knows the component's class.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tw {
class World;
}

namespace app::drive {

// The whole-number field `field` of the first active component of type `type`; nullopt when there is
// none, the field is missing or holds no whole number.
std::optional<std::int64_t> RegisteredInt(tw::World& world, std::string_view type, std::string_view field);

// Adds `delta` to the number field `field` of the first active component of type `type`; false when
// there is no such field.
bool AddToRegisteredNumber(tw::World& world, std::string_view type, std::string_view field, double delta);

}  // namespace app::drive
