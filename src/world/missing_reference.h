// A reference the scene must set and did not: the handler logs it once and does nothing.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace game {

// Logs "<type> on <object>: <field> is not set" the first time `flag` is clear, then sets it. Returns false
// so that a caller can write `if (!ref) return MissingReference(...);`.
inline bool MissingReference(const tw::Component& c, std::string_view type, std::string_view field,
                             bool& flag) {
    if (!flag) {
        flag = true;
        tw::Log::Warning(std::string(type) + " on " + c.name() + ": " + std::string(field) + " is not set");
    }
    return false;
}

}  // namespace game
