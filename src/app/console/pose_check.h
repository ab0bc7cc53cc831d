// What the console's `set` lets into a transform: the range scene data keeps to (engine/core/pose_limits.h).
#pragma once

#include <string>

#include "app/console/resolve.h"
#include "engine/core/pose_limits.h"

namespace app::console {

// False with `error` when `v` is a position, Euler angles or a scale outside the range; true for
// anything else (rotations are checked where they are normalised).
inline bool PoseWithinLimits(Property property, const tw::Value& v, std::string& error) {
    const glm::vec3* x = std::get_if<glm::vec3>(&v);
    if (!x) return true;
    switch (property) {
        case Property::Position:
        case Property::LocalPosition:
            if (tw::PositionInRange(*x)) return true;
            error = "a position needs finite coordinates within ±1000000";
            return false;
        case Property::EulerAngles:
        case Property::LocalEulerAngles:
            if (tw::EulerInRange(*x)) return true;
            error = "angles need to be finite, within ±1000000 degrees";
            return false;
        case Property::LocalScale:
            if (tw::ScaleInRange(*x)) return true;
            error = "a scale needs finite factors within ±10000";
            return false;
        default:
            return true;
    }
}

}  // namespace app::console
