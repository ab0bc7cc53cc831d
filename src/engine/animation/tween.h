// Tween: glides its object's world position to a target over a duration, easing in and out.
//
// One tween at a time per object: MoveTo on an object already gliding starts from where the object is
// now. Time is scaled game time, so a freeze holds the glide. The component stays on the object once
// added and does nothing while it is not moving.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace tw {

class Tween : public Component {
public:
    // Starts gliding `object` to world position `to` over `seconds` (<= 0 jumps at once). Adds a Tween to
    // the object when it has none. `object` may be null (nothing happens).
    static Tween* MoveTo(GameObject* object, glm::vec3 to, float seconds);

    bool moving() const { return moving_; }
    glm::vec3 target() const { return to_; }
    // Share of the glide done, 0..1 (1 when not moving).
    float progress() const;

    void Update() override;

private:
    glm::vec3 from_{0.0f};
    glm::vec3 to_{0.0f};
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    bool moving_ = false;
};

}  // namespace tw
