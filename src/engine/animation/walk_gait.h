// WalkGait: a simple walking motion for a person made of parts: legs and arms swing in turn about their
// local x axis and the body bobs, while the Animator on the same object has its bool `boolName` set and the
// object is actually moving. Standing still (or with the bool clear) the limbs ease back to rest.
//
// Limbs are paths below the object; even entries swing forward while odd ones swing back (left leg with
// right arm), so a list "LegL", "LegR", "ArmR", "ArmL" gives the usual cross gait.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace tw {

class WalkGait : public Component {
public:
    std::string boolName = "isWalking";
    std::vector<std::string> limbs;
    // Path of the part that bobs (empty: none).
    std::string body;
    float swingDegrees = 28.0f;
    float stepsPerSecond = 1.8f;
    float bobHeight = 0.04f;

    // Whether the gait ran in the last frame (for tests and the console).
    bool walking = false;
    // Swing phase in turns.
    float phase = 0.0f;

    void Start() override;
    void LateUpdate() override;

private:
    glm::vec3 lastPosition_{0.0f};
    float bodyRestY_ = 0.0f;
    bool haveBody_ = false;
    float amount_ = 0.0f;  // 0 at rest, 1 in full stride
};

}  // namespace tw
