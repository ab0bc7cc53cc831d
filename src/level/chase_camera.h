// ChaseCamera: the main driving view, behind and above the locomotive, looking a little ahead of it.
// It follows smoothly (so curves swing the view round) and finds the locomotive by its tag.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class ChaseCamera : public tw::Component {
public:
    tw::Ref<tw::GameObject> target;
    float distance = 16.0f;
    float height = 6.5f;
    float lookAhead = 10.0f;
    float lookHeight = 1.5f;
    // Share of the remaining way covered per second (higher follows more tightly).
    float stiffness = 4.0f;

    void LateUpdate() override;
    // A knock felt through the view (the train running into a buffer stop): the camera shakes along the
    // train's heading by up to `metres` and settles within about a second.
    void Jolt(float metres);

private:
    float jolt_ = 0.0f;
    float joltTime_ = 0.0f;
    bool placed_ = false;
    glm::vec3 heading_{0.0f, 0.0f, 1.0f};
};

}  // namespace game
