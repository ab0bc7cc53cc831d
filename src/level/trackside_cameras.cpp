// The route item kinds of the level's trackside pieces: "camera", a followcamera volume on the line with
// its camera standing where the route builder put it (ItemPlacement::path: the eye, then the first point
// it looks at), and "hardstop", a StopTrain_Movement volume on the line.
#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "level/cameras_mileage.h"
#include "level/route/route_items.h"
#include "level/stations.h"
#include "motion/object_helpers.h"

namespace game {
namespace {

using route::ItemPlacement;
using route::RouteItem;

// Across the line and over the upper half of the train, clear of the locomotive's probe at rail height.
constexpr glm::vec3 kVolumeSize{7.0f, 3.5f, 3.0f};
constexpr float kVolumeFloor = 2.0f;

void LineVolume(tw::GameObject* g) {
    auto* box = g->AddComponent<tw::BoxCollider>();
    box->isTrigger = true;
    box->size = kVolumeSize;
    box->center = {0.0f, kVolumeFloor + kVolumeSize.y * 0.5f, 0.0f};
}

bool Says(const RouteItem& item, const char* key, const char* value) {
    return item.params.Text(key) == value;
}

void BuildCamera(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem& item) {
    if (p.path.size() < 2) return;
    LineVolume(p.object);
    p.object->AddComponent<followcamera>();
    tw::GameObject* eye = AddChild(*p.object, "TracksideCamera");
    eye->transform()->SetPosition(p.path[0]);
    eye->transform()->SetRotation(
        glm::quatLookAtLH(glm::normalize(p.path[1] - p.path[0]), glm::vec3(0, 1, 0)));
    auto* cam = eye->AddComponent<tw::Camera>();
    // Over the driving view and under the opening cut scene's.
    cam->depth = 1.0f;
    cam->fieldOfView = std::clamp(float(item.params.Number("fov", 45.0)), 15.0f, 90.0f);
    cam->farClipPlane = 2500.0f;
    if (!Says(item, "follow", "no")) eye->AddComponent<LookAtTrain>();
    eye->SetActive(false);
}

void BuildHardStop(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem&) {
    LineVolume(p.object);
    p.object->AddComponent<StopTrain_Movement>();
}

const bool registered = [] {
    route::RouteItems::Register("camera", &BuildCamera);
    route::RouteItems::Register("hardstop", &BuildHardStop);
    return true;
}();

}  // namespace
}  // namespace game
