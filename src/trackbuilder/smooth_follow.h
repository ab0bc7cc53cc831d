// SmoothFollow: the chase camera of a run. Once per frame, after all movement, it stands `distance` behind
// its target (horizontally, along its own damped heading) at a damped height and looks at the target. With
// both dampings 0 it keeps its heading and height and only follows the target's position.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Vantor::Trackwright {

class SmoothFollow final : public tw::Component {
public:
    tw::Ref<tw::GameObject> target;
    float distance = 10.0f;
    float height = 5.0f;
    float rotationDamping = 0.0f;
    float heightDamping = 0.0f;

    void LateUpdate() override;
    // distance, height, rotationDamping, heightDamping from a 4-vector, in that order.
    void Apply(const glm::vec4& settings);
};

}  // namespace Vantor::Trackwright
