// The route item kinds whose components the level owns: the stop and final station volumes, the boarding
// people of the opening station and of the stops, the end event of the opening cut scene; and the
// locomotive's stop detector and odometer on every train template.
#include <glm/gtc/matrix_inverse.hpp>
#include <string>

#include "content/models/route_models.h"
#include "engine/animation/path_mover.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "level/cameras_mileage.h"
#include "level/level_layout.h"
#include "level/level_stop.h"
#include "level/route/route_items.h"
#include "level/stations.h"
#include "motion/object_helpers.h"

namespace game {
namespace {

using route::ItemPlacement;
using route::RouteItem;

// The stopping window on the track: a bright strip between the rails, bars across the track at both
// ends, and at each end a tall marker board on either side, seen from the high camera well before the
// train gets there (the driving display's bar measures the same window).
tw::MeshRef Marking(float length, glm::vec4 colour) {
    const glm::vec4 dark{0.08f, 0.08f, 0.1f, 1.0f}, pole{0.25f, 0.25f, 0.28f, 1.0f};
    tw::MeshBuilder b;
    b.Box({0, 0.02f, 0}, {0.6f, 0.02f, length}, colour);
    for (float z : {-length * 0.5f, length * 0.5f}) {
        b.Box({0, 0.04f, z}, {3.0f, 0.06f, 0.5f}, colour);
        for (float x : {-2.4f, 2.4f}) {
            b.Cylinder({x, 0, z}, {x, 3.2f, z}, 0.07f, pole, 8);
            b.Box({x, 3.0f, z}, {0.12f, 0.9f, 0.9f}, colour);
            b.Box({x, 3.0f, z}, {0.14f, 0.9f, 0.2f}, dark);
        }
    }
    return b.BuildShared();
}

void Volume(tw::GameObject* g, const ItemPlacement& p, const char* tag, glm::vec4 colour) {
    g->SetTag(tag);
    Draw(g, Marking(p.volumeSize.z, colour));
    auto* box = g->AddComponent<tw::BoxCollider>();
    box->isTrigger = true;
    box->size = p.volumeSize;
    box->center = {0.0f, p.volumeSize.y * 0.5f - 0.4f, 0.0f};
}

// Every person of `group` gets a waypoint mover (disabled) along its "walkPath" points, held in the
// space of the person's parent so the path stays put while the person walks it.
void GiveWalkers(tw::GameObject* group) {
    if (!group) return;
    const glm::mat4 toGroup = glm::inverse(group->transform()->localToWorldMatrix());
    for (tw::Transform* person : group->transform()->children()) {
        tw::Transform* path = person->Find("walkPath");
        if (!path || person->gameObject()->GetComponent<tw::PathMover>()) continue;
        auto* mover = person->gameObject()->AddComponent<tw::PathMover>();
        mover->points.push_back(person->localPosition());
        for (tw::Transform* pt : path->children())
            mover->points.push_back(glm::vec3(toGroup * glm::vec4(pt->position(), 1.0f)));
        mover->speed = 1.7f;
        mover->turnSpeed = 360.0f;
        mover->endMode = tw::PathEndMode::Stop;
        mover->snapToStart = false;
        mover->SetEnabled(false);
    }
}

void BuildStop(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem& item) {
    tw::GameObject* g = p.object;
    Volume(g, p, "Train_Stop", {0.98f, 0.82f, 0.12f, 1.0f});
    g->AddComponent<StationName>()->name = item.params.Text("name");
    // Child 0: the green "train stopped" sign, shown while the train stands here.
    tw::GameObject* sign = AddChild(*g, std::string(level_layout::kStoppedSign), {-3.4f, 0.0f, 0.0f});
    {
        tw::MeshBuilder b;
        b.Cylinder({0, 0, 0}, {0, 3.0f, 0}, 0.06f, {0.2f, 0.2f, 0.22f, 1}, 8);
        b.Box({0, 3.3f, 0}, {0.12f, 0.8f, 0.8f}, {0.1f, 0.75f, 0.3f, 1});
        Draw(sign, b.BuildShared());
    }
    sign->SetActive(false);
    // The stop board at the platform's far end, taken away when the train leaves.
    tw::GameObject* stopper =
        AddChild(*g, std::string(level_layout::kEndStopper), {2.6f, 0.0f, p.volumeSize.z * 0.5f});
    {
        tw::MeshBuilder b;
        b.Cylinder({0, 0, 0}, {0, 2.2f, 0}, 0.06f, {0.25f, 0.25f, 0.28f, 1}, 8);
        b.Box({0, 2.5f, 0}, {0.9f, 0.6f, 0.08f}, {0.9f, 0.12f, 0.1f, 1});
        b.Box({0, 2.5f, -0.05f}, {0.6f, 0.16f, 0.02f}, {1, 1, 1, 1});
        Draw(stopper, b.BuildShared());
    }
    GiveWalkers(p.passengers);
    auto* info = g->AddComponent<LevelStop>();
    info->passengers = p.passengers;
    info->endStopper = stopper;
}

void BuildFinal(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem& item) {
    Volume(p.object, p, "LevelComplete_Call", {0.95f, 0.95f, 0.95f, 1.0f});
    p.object->AddComponent<StationName>()->name = item.params.Text("name");
}

void BuildPassengers(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem&) {
    GiveWalkers(p.object);
    if (const tw::TypeInfo* handler = tw::TypeRegistry::Get().Find("Person_MovementHandler"))
        p.object->AddComponent(*handler);
    else
        tw::Log::Warning("Level items: no Person_MovementHandler; the passengers stand still");
}

void BuildCutScene(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem&) {
    p.object->AddComponent<CutScene_CompleteDoor_Enabler>();
    auto* end = p.object->AddComponent<AnimationEndEvent>();
    end->state = "CutScene";
    end->method = "doorEnabler";
    // The glide keeps the train in view, and the boarding after it is watched from where it ends.
    p.object->AddComponent<LookAtTrain>();
}

const bool registered = [] {
    route::RouteItems::Register("stop", &BuildStop);
    route::RouteItems::Register("final", &BuildFinal);
    route::RouteItems::Register("passengers", &BuildPassengers);
    route::RouteItems::Register("cutscene", &BuildCutScene);
    route::AddTrainDecorator([](tw::World&, tw::GameObject* loco, int) {
        if (!loco->GetComponent<LevelCompleteCall_Handler>()) loco->AddComponent<LevelCompleteCall_Handler>();
        if (!loco->GetComponent<CalculateMileage>()) loco->AddComponent<CalculateMileage>();
    });
    return true;
}();

}  // namespace
}  // namespace game
