// ChaseCamera: the main driving view, behind and above the locomotive, looking a little ahead of it.
// It follows smoothly (so curves swing the view round) and finds the locomotive by its tag. In a level it
// keeps clear of the ground: never less than `clearance` above the hills under it, and high enough that
// the hills between it and the train do not hide the train.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "level/terrain_probe.h"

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
    // Metres kept above the ground under the camera, and above the ground along its view of the train.
    float clearance = 2.5f;
    float sightClearance = 1.0f;

    void LateUpdate() override;
    // A knock felt through the view (the train running into a buffer stop): the camera shakes along the
    // train's heading by up to `metres` and settles within about a second.
    void Jolt(float metres);

private:
    // The lowest height at `at` (a camera position) that clears the ground there and the ground along
    // the view to `train`.
    float ClearHeight(glm::vec3 at, glm::vec3 train) const;

    TerrainProbe ground_;
    float jolt_ = 0.0f;
    float joltTime_ = 0.0f;
    bool placed_ = false;
    glm::vec3 heading_{0.0f, 0.0f, 1.0f};
};

}  // namespace game
