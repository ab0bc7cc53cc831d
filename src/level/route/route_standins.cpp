// The route's own stand-ins for item kinds whose owners may not have registered: the stations' tagged
// trigger volumes, and plain boards, signals and windmills that show where the items stand.
#include <map>
#include <string>

#include "content/models/route_models.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "level/level_layout.h"
#include "level/route/route_items.h"
#include "motion/object_helpers.h"

namespace game::route {
namespace {

// A ground marking the length of the volume: a pale strip between the rails with end bars.
tw::MeshRef Marking(float length, glm::vec4 colour) {
    tw::MeshBuilder b;
    b.Box({0, 0.02f, 0}, {0.5f, 0.02f, length}, colour);
    for (float z : {-length * 0.5f, length * 0.5f}) b.Box({0, 0.03f, z}, {2.4f, 0.03f, 0.35f}, colour);
    return b.BuildShared();
}

// The station volume: tag, ground marking, box trigger; a stop's child 0 is the "train stopped" sign.
void StationVolume(const ItemPlacement& p, const std::string& tag, bool stop) {
    tw::GameObject* g = p.object;
    g->SetTag(tag);
    // The marking lies on the bed, under the rail tops.
    Draw(g, Marking(p.volumeSize.z,
                    stop ? glm::vec4(0.95f, 0.8f, 0.15f, 1) : glm::vec4(0.95f, 0.95f, 0.95f, 1)));
    auto* box = g->AddComponent<tw::BoxCollider>();
    box->isTrigger = true;
    box->size = p.volumeSize;
    box->center = {0.0f, p.volumeSize.y * 0.5f - 0.4f, 0.0f};
    if (stop) {
        tw::GameObject* sign = AddChild(*g, std::string(level_layout::kStoppedSign), {-3.2f, 0.0f, 0.0f});
        tw::MeshBuilder b;
        b.Cylinder({0, 0, 0}, {0, 3.0f, 0}, 0.05f, palette::kDarkMetal, 6);
        b.Box({0, 3.2f, 0}, {0.1f, 0.7f, 0.7f}, {0.1f, 0.7f, 0.25f, 1});
        Draw(sign, b.BuildShared());
        sign->SetActive(false);
    }
}

void Board(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem&) {
    static const tw::MeshRef mesh = tw::ShareMesh(MakeLimitBoardMesh());
    Draw(AddChild(*p.object, "boardModel", {0, 0, 0}), mesh);
}

void Signal(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem&) {
    static const tw::MeshRef mast = tw::ShareMesh(MakeSignalMastMesh());
    Draw(AddChild(*p.object, "signalModel", {0, 0, 0}), mast);
    tw::MeshBuilder lamp;
    lamp.Sphere({0, 0, 0}, {0.22f, 0.22f, 0.1f}, glm::vec4(1.0f));
    tw::MeshRef lens = lamp.BuildShared();
    // Green above, red below; the stand-in shows green.
    auto* green = Draw(AddChild(*p.object, "lampGreen", {0, 4.3f, -0.2f}), lens, {0.2f, 1.0f, 0.35f, 1});
    green->emissive = {0.2f, 1.0f, 0.35f};
    green->unlit = true;
    Draw(AddChild(*p.object, "lampRed", {0, 3.7f, -0.2f}), lens, {0.3f, 0.08f, 0.06f, 1});
}

void Windmill(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem&) {
    static const tw::MeshRef tower = tw::ShareMesh(MakeWindmillTowerMesh());
    static const tw::MeshRef sails = tw::ShareMesh(MakeWindmillSailsMesh());
    Draw(AddChild(*p.object, "tower", {0, 0, 0}), tower);
    Draw(AddChild(*p.object, "sails", {0, WindmillHubHeight(), -2.5f}), sails);
}

const bool registered = [] {
    RouteItems::RegisterStandIn("stop", [](tw::World&, tw::GameObject*, const ItemPlacement& p,
                                           const RouteItem&) { StationVolume(p, "Train_Stop", true); });
    RouteItems::RegisterStandIn("final",
                                [](tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem&) {
                                    StationVolume(p, "LevelComplete_Call", false);
                                });
    RouteItems::RegisterStandIn("board", &Board);
    RouteItems::RegisterStandIn("signal", &Signal);
    RouteItems::RegisterStandIn("windmill", &Windmill);
    return true;
}();

}  // namespace
}  // namespace game::route
