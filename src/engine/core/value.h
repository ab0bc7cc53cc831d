// A dynamically typed value: what reflection reads from and writes to fields, what messages carry and
// what calls by name take and return.
#pragma once

#include <any>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <variant>

#include "engine/core/object.h"

namespace tw {

// Object references travel as ids; `std::any` carries struct payloads of messages.
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string, glm::vec2, glm::vec3,
                           glm::vec4, glm::quat, ObjectId, std::any>;

inline bool IsEmpty(const Value& v) {
    return std::holds_alternative<std::monostate>(v);
}

// Numeric reads accept any numeric alternative (and bool); return false for anything else.
bool ValueToDouble(const Value& v, double& out);
bool ValueToInt(const Value& v, std::int64_t& out);

}  // namespace tw
