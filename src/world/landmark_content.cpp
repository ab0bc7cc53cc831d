// The moving parts of two landmarks the route builder places: the harbour's motor boat, which sets off
// round the basin 20 s after the level starts (Delayed_SplineMoveEnabler) along the points the route gave
// it, and the wind farm's turbines, whose rotors turn (windmill) facing the line.
#include <glm/gtc/quaternion.hpp>

#include "content/models/landmark_models.h"
#include "engine/animation/path_mover.h"
#include "engine/core/world.h"
#include "level/route/route_items.h"
#include "motion/object_helpers.h"
#include "world/ambient_traffic.h"
#include "world/decorations.h"
#include "world/trackside_content.h"
#include "world/trackside_helpers.h"

namespace game {
namespace {

using route::ItemPlacement;
using route::RouteItem;
using namespace trackside;

void BuildHarbourBoat(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem& item) {
    if (p.path.size() < 3 || item.params.Text("boats") == "0") return;
    tw::GameObject* boat = AddChild(*p.object, "Boat");
    PlaceWorld(boat, p.path.front(),
               glm::quatLookAtLH(glm::normalize(p.path[1] - p.path[0]), glm::vec3(0, 1, 0)));
    Draw(boat, Shared("Models/HarbourBoat", &MakeBoatMesh));
    // The boat's round in the space of its parent, which stands at the level's origin.
    tw::GameObject* holder = p.object;
    PlaceWorld(holder, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    PlaceWorld(boat, p.path.front(), boat->transform()->rotation());
    auto* mover = boat->AddComponent<tw::PathMover>();
    mover->points = p.path;
    mover->points.push_back(p.path.front());
    mover->speed = 4.0f;
    mover->turnSpeed = 40.0f;
    mover->endMode = tw::PathEndMode::Loop;
    mover->SetEnabled(false);
    boat->AddComponent<Delayed_SplineMoveEnabler>();
}

void BuildWindFarm(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem&) {
    for (std::size_t i = 0; i < p.path.size(); ++i) {
        tw::GameObject* mast = AddChild(*p.object, "Turbine");
        glm::vec3 toLine = p.linePoint - p.path[i];
        toLine.y = 0.0f;
        // The rotor's face (the nacelle's front, -Z) toward the line.
        PlaceWorld(mast, p.path[i],
                   glm::quatLookAtLH(-glm::normalize(toLine + glm::vec3(1e-6f, 0, 0)), glm::vec3(0, 1, 0)));
        Draw(mast, Shared("Models/TurbineMast", &MakeTurbineMastMesh));
        tw::GameObject* rotor = AddChild(*mast, "Rotor");
        rotor->transform()->SetLocalPosition(kTurbineHub);
        rotor->transform()->SetLocalEulerAngles({float(i) * 37.0f, 90.0f, 0.0f});
        Draw(rotor, Shared("Models/TurbineRotor", &MakeTurbineRotorMesh));
        rotor->AddComponent<windmill>();
    }
}

}  // namespace

void RegisterLandmarks() {
    route::RouteItems::Register("harbour", &BuildHarbourBoat);
    route::RouteItems::Register("windfarm", &BuildWindFarm);
}

}  // namespace game
