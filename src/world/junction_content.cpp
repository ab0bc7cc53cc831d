// Builders of the junction items: the volumes of each set of points with their wrong branches' crash
// volumes, the route indicator that shows the branch to take, and the warning boards before them.
#include <sstream>
#include <string>

#include "content/models/junction_models.h"
#include "content/models/trackside_models.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "level/route/route_items.h"
#include "motion/object_helpers.h"
#include "world/ambient_traffic.h"
#include "world/junction.h"
#include "world/signals.h"
#include "world/trackside_content.h"
#include "world/trackside_helpers.h"
#include "world/wrong_path.h"

namespace game {
namespace {

using route::ItemPlacement;
using route::RouteItem;
using namespace trackside;

// The route indicator stands this far before the junction volumes, beside the line; its lamps go out
// this far past them (the train is then on its branch).
constexpr float kIndicatorBefore = 30.0f;
constexpr float kIndicatorOffset = 3.4f;
constexpr float kIndicatorOffAfter = 40.0f;
// The Node_Path_Adder stands just past the volumes, so it fires after the train has its branch.
constexpr float kAdderAfter = 3.0f;

ArrowTurn TurnOf(const std::string& tag) {
    return tag == "Turn Left" ? -1 : tag == "Turn Right" ? 1 : 0;
}

tw::MeshRef ArrowMesh(const char* kind, ArrowTurn turn, tw::Mesh (*make)(ArrowTurn)) {
    const std::string path = std::string("Models/") + kind + std::to_string(turn + 1);
    if (!tw::Assets::Has<const tw::Mesh>(path))
        tw::Assets::Register<const tw::Mesh>(path, [make, turn] { return tw::ShareMesh(make(turn)); });
    return tw::Assets::Get<const tw::Mesh>(path);
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(part);
    return out;
}

// The mast before the points whose lit arrow shows the correct branch, switched off once the train is
// through.
void RouteIndicator(tw::GameObject* level, const ItemPlacement& p, const std::string& correct) {
    tw::GameObject* mast = AddChild(*p.object, "RouteIndicator");
    const LinePose at = AlongLine(level, p, -kIndicatorBefore);
    PlaceWorld(mast, at.position + at.rotation * glm::vec3(kIndicatorOffset, -0.37f, 0.0f), at.rotation);
    Draw(mast, Shared("Models/RouteIndicator", &MakeRouteIndicatorMesh));
    tw::GameObject* lamp = AddChild(*mast, "Lamps", kRouteIndicatorHead + glm::vec3(0, 0, -0.2f));
    auto* r = Draw(lamp, ArrowMesh("IndicatorArrow", TurnOf(correct), &MakeIndicatorArrowMesh),
                   {1.0f, 0.95f, 0.8f, 1.0f});
    r->emissive = {1.0f, 0.9f, 0.6f};
    r->unlit = true;
    tw::GameObject* off = MakeVolume(p.object, "RouteIndicatorOff", kLineVolume);
    const LinePose offAt = AlongLine(level, p, kIndicatorOffAfter);
    PlaceWorld(off, offAt.position, offAt.rotation);
    off->AddComponent<SignalDeactivator_Handler>()->signalToDeactivator = lamp;
}

void BuildJunction(tw::World&, tw::GameObject* level, const ItemPlacement& p, const RouteItem& item) {
    for (const route::BranchPlacement& b : p.branches) {
        tw::GameObject* volume = MakeVolume(p.object, "Junction " + b.tag, kLineVolume);
        volume->SetTag(b.tag);
        volume->AddComponent<TurningSlider_Access>()->newPath = b.container;
        if (b.correct) continue;
        // The wrong branch ends at a blocked track: the failure volume and the rocks across it.
        tw::GameObject* fail = MakeVolume(p.object, "WrongPath", {6.0f, 3.5f, 4.0f});
        fail->SetTag("Train_Collided_TriggerFail");
        PlaceWorld(fail, b.failPoint, b.failRotation);
        tw::GameObject* blocker = AddChild(*fail, "TrackBlocker");
        blocker->transform()->SetLocalPosition({0, 0, 3.0f});
        Draw(blocker, Shared("Models/TrackBlocker", &MakeTrackBlockerMesh));
        blocker->AddComponent<TrackBlocker_ExplosionEffect>();
    }
    RouteIndicator(level, p, item.params.Text("correct"));
    tw::GameObject* adder = MakeVolume(p.object, "NodePathAdder", kLineVolume);
    const LinePose adderAt = AlongLine(level, p, kAdderAfter);
    PlaceWorld(adder, adderAt.position, adderAt.rotation);
    adder->AddComponent<Node_Path_Adder>();
}

// The warning board: one arrow per junction it names, in the order the train meets them.
void BuildJunctionSign(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem& item) {
    const std::vector<std::string> numbers = Split(item.params.Text("junctions"));
    const std::vector<std::string> choices = Split(item.params.Text("choices"));
    const int n = int(std::min(numbers.size(), choices.size()));
    if (n == 0) return;
    tw::GameObject* board = AddChild(*p.object, "JunctionBoard");
    const std::string path = "Models/JunctionBoard" + std::to_string(n);
    if (!tw::Assets::Has<const tw::Mesh>(path))
        tw::Assets::Register<const tw::Mesh>(path, [n] { return tw::ShareMesh(MakeJunctionBoardMesh(n)); });
    // Reflective, so the board still reads in the head lights at night.
    Draw(board, tw::Assets::Get<const tw::Mesh>(path))->emissive = {0.22f, 0.18f, 0.04f};
    for (int i = 0; i < n; ++i) {
        const std::size_t k = std::size_t(i);
        tw::GameObject* arrow = AddChild(*board, "Arrow " + numbers[k] + " " + choices[k]);
        arrow->transform()->SetLocalPosition(JunctionBoardArrowCentre(n, i));
        Draw(arrow, ArrowMesh("JunctionArrow", TurnOf(choices[k]), &MakeJunctionArrowMesh));
    }
}

}  // namespace

void RegisterJunctionItems() {
    route::RouteItems::Register("junction", &BuildJunction);
    route::RouteItems::Register("junctionSign", &BuildJunctionSign);
}

}  // namespace game
