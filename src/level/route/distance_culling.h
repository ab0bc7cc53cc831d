// Hides the far scenery of a level: the merged scenery and track meshes below this component's object
// are drawn only while the drawing camera is within `range` metres of them. The country beyond is still
// there in the surroundings' ground and far hills, so a long level costs about what a short one does.
// A group below with a DistanceCulling of its own is left to that one (finer detail, shorter range).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace tw {
class Camera;
class MeshRenderer;
}  // namespace tw

namespace game::route {

class DistanceCulling : public tw::Component {
public:
    // Metres from the camera to the nearest point of a mesh's bounding sphere beyond which it is hidden.
    float range = 400.0f;

    void Start() override;
    void LateUpdate() override;

private:
    struct Entry {
        tw::Ref<tw::MeshRenderer> renderer;
        glm::vec3 centre;
        float radius;
    };
    // The camera drawn on top. Finding the level's cameras walks every object, so their list is looked up
    // again only every few checks, or when one of them is gone.
    tw::Camera* TopCamera();

    std::vector<Entry> entries_;
    std::vector<tw::Ref<tw::Camera>> cameras_;
    int checksSinceLookup_ = 0;
    float nextCheck_ = 0.0f;
    bool gathered_ = false;
};

}  // namespace game::route
