// The cars of a `road` item: they drive along the road the route builder laid (ItemPlacement::path), in
// both directions on their own side, and disappear at a DisablePerson_TrainEvent volume at the far end.
// They set off 20 s after the level starts (Delayed_SplineMoveEnabler), or, with start=train, when the
// train comes within `approach` metres of the road (a Car_Barrier_Handler volume on the line).
#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "content/models/trackside_models.h"
#include "engine/animation/path_mover.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "level/route/route_items.h"
#include "motion/object_helpers.h"
#include "world/ambient_traffic.h"
#include "world/trackside_content.h"
#include "world/trackside_helpers.h"

namespace game {
namespace {

using route::ItemPlacement;
using route::RouteItem;
using namespace trackside;

constexpr float kCarSpacing = 45.0f, kClearOfEnd = 16.0f;

tw::MeshRef CarMesh(int n) {
    static const glm::vec4 colours[] = {{0.20f, 0.45f, 0.30f, 1},
                                        {0.85f, 0.85f, 0.88f, 1},
                                        {0.70f, 0.15f, 0.12f, 1},
                                        {0.18f, 0.25f, 0.55f, 1}};
    const std::string path = "Models/RoadTrafficCar" + std::to_string(n % 6);
    const glm::vec4 c = colours[n % 4];
    const int variant = n % 3;
    if (!tw::Assets::Has<const tw::Mesh>(path))
        tw::Assets::Register<const tw::Mesh>(
            path, [variant, c] { return tw::ShareMesh(MakeRoadCarMesh(variant, c)); });
    return tw::Assets::Get<const tw::Mesh>(path);
}

// The road's centre line moved into the lane of a car driving along it (keeping to the right).
std::vector<glm::vec3> Lane(std::vector<glm::vec3> centre, bool backward, float width) {
    if (backward) std::reverse(centre.begin(), centre.end());
    std::vector<glm::vec3> lane;
    for (std::size_t i = 0; i < centre.size(); ++i) {
        const glm::vec3 a = centre[i == 0 ? 0 : i - 1], b = centre[i == 0 ? 1 : i];
        glm::vec3 d = b - a;
        d.y = 0;
        const glm::vec3 right = glm::normalize(glm::vec3(d.z, 0, -d.x));
        lane.push_back(centre[i] + right * (width * 0.25f) + glm::vec3(0, 0.05f, 0));
    }
    return lane;
}

void BuildRoadTraffic(tw::World&, tw::GameObject* level, const ItemPlacement& p, const RouteItem& item) {
    if (p.path.size() < 3) return;
    const float width = float(item.params.Number("width", 6.0));
    const int total = std::clamp(int(item.params.Number("cars", 3.0)), 0, 8);
    const float speed = std::clamp(float(item.params.Number("speed", 9.0)), 1.0f, 30.0f);
    tw::GameObject* cars = AddChild(*p.object, "carProps");
    PlaceWorld(cars, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    const bool onTrain = item.params.Text("start") == "train";
    for (int n = 0; n < total; ++n) {
        const bool backward = n % 2 == 1;
        std::vector<glm::vec3> lane = Lane(p.path, backward, width);
        // Each car starts a little further along its lane than the one before in its direction, all of
        // them clear of the volume at the end they start from.
        const float skip = kClearOfEnd + kCarSpacing * float(n / 2);
        std::size_t first = 0;
        for (float run = 0; first + 2 < lane.size() && run < skip; ++first)
            run += glm::length(lane[first + 1] - lane[first]);
        lane.erase(lane.begin(), lane.begin() + std::ptrdiff_t(first));
        tw::GameObject* car = AddChild(*cars, "Car" + std::to_string(n));
        PlaceWorld(car, lane[0], glm::quatLookAtLH(glm::normalize(lane[1] - lane[0]), glm::vec3(0, 1, 0)));
        Draw(car, CarMesh(n));
        // A body the end volume can meet.
        auto* box = car->AddComponent<tw::BoxCollider>();
        box->center = {0, 0.8f, 0};
        box->size = {1.8f, 1.5f, 4.0f};
        car->AddComponent<tw::Rigidbody>()->isKinematic = true;
        auto* mover = car->AddComponent<tw::PathMover>();
        mover->points = lane;
        mover->speed = speed * (1.0f + 0.08f * float(n % 3));
        mover->turnSpeed = 120.0f;
        mover->SetEnabled(false);
        if (!onTrain) car->AddComponent<Delayed_SplineMoveEnabler>();
    }
    // The road's two ends hide the cars that reach them.
    for (bool far : {true, false}) {
        const glm::vec3 end = far ? p.path.back() : p.path.front();
        tw::GameObject* hide = AddChild(*p.object, far ? "RoadEndFar" : "RoadEndNear");
        PlaceWorld(hide, end, glm::quat(1, 0, 0, 0));
        auto* box = hide->AddComponent<tw::BoxCollider>();
        box->isTrigger = true;
        box->size = {width + 4.0f, 3.0f, width + 4.0f};
        box->center = {0, 1.5f, 0};
        hide->AddComponent<DisablePerson_TrainEvent>();
    }
    if (onTrain) {
        tw::GameObject* volume = MakeVolume(p.object, "RoadApproach", kLineVolume);
        const LinePose at = AlongLine(level, p, -float(item.params.Number("approach", 150.0)));
        PlaceWorld(volume, at.position, at.rotation);
        volume->AddComponent<Car_Barrier_Handler>()->carProps = cars;
    }
}

}  // namespace

void RegisterRoadTraffic() {
    route::RouteItems::Register("road", &BuildRoadTraffic);
}

}  // namespace game
