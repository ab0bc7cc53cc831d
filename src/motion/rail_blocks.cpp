// Block templates of every track part, built in code: the track mesh, a ground slab for the locomotives'
// downward probe, the waypoint containers and each kind's extras (points, barriers, platform, marks).
//
// Geometry of the unturned templates (tile centred on the origin, track along +Z): straight from the -Z edge
// to the +Z edge; the curve and the diverging track of the points a quarter circle of radius kTilePitch / 2
// from the middle of the -Z edge to the middle of the +X edge. Containers sit at rail-top height, so a
// waypoint is where a vehicle's origin runs; end waypoints lie exactly on the tile edges.
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "content/models/track_models.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "motion/motion_content.h"
#include "motion/object_helpers.h"
#include "motion/path_nodes.h"
#include "motion/rail_barriers.h"
#include "motion/rail_switch.h"
#include "motion/track_parts.h"

namespace Vantor::Trackwright {
namespace {

using tw::GameObject;
using tw::World;
using SideType = bNode::SwitchBlockSwitchSideType;
using CrossDirection = bNode::CrossStrightRailDirection;
using SwitchState = KXRotateRailSwitch::SwitchState;

constexpr float kHalf = game::kTilePitch * 0.5f;
constexpr int kCurveSegments = 8;

// The built-in model at `path` drawn on `g`.
tw::MeshRenderer* DrawModel(GameObject* g, const char* mesh, glm::vec4 colour = glm::vec4(1.0f)) {
    return game::Draw(g, tw::Assets::Get<const tw::Mesh>(mesh), colour);
}

std::vector<glm::vec3> StraightPoints(float z0 = -kHalf, float z1 = kHalf, int segments = 2) {
    std::vector<glm::vec3> out;
    for (int i = 0; i <= segments; ++i)
        out.push_back({0.0f, 0.0f, z0 + (z1 - z0) * float(i) / float(segments)});
    return out;
}

std::vector<glm::vec3> CurvePoints() {
    std::vector<glm::vec3> out;
    for (int i = 0; i <= kCurveSegments; ++i) {
        float a = glm::pi<float>() - glm::half_pi<float>() * float(i) / float(kCurveSegments);
        out.push_back({kHalf + kHalf * std::cos(a), 0.0f, -kHalf + kHalf * std::sin(a)});
    }
    // Exact tile-edge ends, so neighbouring blocks' waypoints coincide.
    out.front() = {0.0f, 0.0f, -kHalf};
    out.back() = {kHalf, 0.0f, 0.0f};
    return out;
}

struct End {
    bool entry = true;  // tagged "railSingleNode": a train can come in here
    SideType side = SideType::none;
    CrossDirection cross = CrossDirection::none;
};

pathNodes* Container(World&, GameObject* block, const std::string& name, const std::vector<glm::vec3>& points,
                     End first, End last) {
    GameObject* c = game::AddChild(*block, name, {0.0f, game::kRailTopHeight, 0.0f});
    c->SetTag("railComponent");
    auto* p = c->AddComponent<pathNodes>();
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject* node = game::AddChild(*c, NodeName(int(i)), points[i]);
        auto* marker = node->AddComponent<bNode>();
        const bool isFirst = i == 0, isLast = i + 1 == points.size();
        if (isFirst || isLast) {
            const End& e = isFirst ? first : last;
            if (e.entry) node->SetTag("railSingleNode");
            marker->switchBlockSwitchSideType = e.side;
            marker->crossStrightRailDirection = e.cross;
        }
        DrawModel(node, "Models/Waypoint");
    }
    return p;
}

// A root tagged "railBlock" with the track mesh and a ground slab under the rails (the locomotives' downward
// probe finds the block by it; it lies below the forward probe's height).
GameObject* Block(World& w, std::string_view name, const char* mesh, int heading) {
    GameObject* root = w.CreateTemplateObject(std::string(name));
    root->SetTag("railBlock");
    root->transform()->SetLocalRotation(tw::EulerToQuat({0.0f, HeadingYawDegrees(heading), 0.0f}));
    DrawModel(root, mesh);
    auto* slab = root->AddComponent<tw::BoxCollider>();
    slab->center = {0.0f, -0.1f, 0.0f};
    slab->size = {game::kTilePitch, 0.2f, game::kTilePitch};
    return root;
}

// A two-position animation with a resting state at each end: a trigger toward the side already reached
// re-enters its resting state, so repeating it changes nothing visible and never leaves a trigger pending.
void TwoWayAnimator(GameObject* g, const std::string& target, const std::string& a, glm::vec3 poseA,
                    const std::string& triggerA, const std::string& b, glm::vec3 poseB,
                    const std::string& triggerB, float duration) {
    auto* anim = g->AddComponent<tw::Animator>();
    auto state = [&](const std::string& name, glm::vec3 from, glm::vec3 to) {
        tw::AnimState s;
        s.name = name;
        s.motion = tw::MotionKind::Rotate;
        s.target = target;
        s.from = from;
        s.to = to;
        s.duration = duration;
        anim->states.push_back(s);
    };
    state(a, poseB, poseA);
    state(a + "Hold", poseA, poseA);
    state(b, poseA, poseB);
    state(b + "Hold", poseB, poseB);
    auto go = [&](const std::string& from, const std::string& trigger, const std::string& to) {
        tw::AnimTransition t;
        t.from = from;
        t.trigger = trigger;
        t.to = to;
        anim->transitions.push_back(t);
    };
    for (const std::string& from : {a, a + "Hold"}) {
        go(from, triggerA, a + "Hold");
        go(from, triggerB, b);
    }
    for (const std::string& from : {b, b + "Hold"}) {
        go(from, triggerB, b + "Hold");
        go(from, triggerA, a);
    }
    anim->defaultState = a;
}

// ---------------------------------------------------------------- the kinds

GameObject* Straight(World& w, std::string_view name, int heading) {
    GameObject* root = Block(w, name, "Models/StraightTrack", heading);
    Container(w, root, "railPath", StraightPoints(), {}, {});
    return root;
}

GameObject* Curve(World& w, std::string_view name, int heading) {
    GameObject* root = Block(w, name, "Models/CurvedTrack", heading);
    Container(w, root, "railPath", CurvePoints(), {}, {});
    return root;
}

GameObject* Points(World& w, std::string_view name, int heading) {
    GameObject* root = Block(w, name, "Models/Points", heading);
    pathNodes* straight = Container(w, root, "railPathStraight", StraightPoints(),
                                    {.side = SideType::switchSide}, {.side = SideType::aloneStraight});
    straight->_nodeSwitchMode = SwitchState::GoAhead;
    pathNodes* turn = Container(w, root, "railPathTurn", CurvePoints(), {.side = SideType::switchSide},
                                {.side = SideType::aloneTurn});
    turn->_nodeSwitchMode = SwitchState::GoTurn;

    // The switch: its blade swings a few degrees toward the diverging side when turning.
    GameObject* sw = game::AddChild(*root, "railSwitch");
    GameObject* blade = game::AddChild(*sw, "blade", {0.45f, game::kRailTopHeight - 0.02f, 0.6f});
    game::AddChild(*blade, "bladeModel")->AddComponent<tw::MeshRenderer>()->mesh =
        tw::Assets::Get<const tw::Mesh>("Models/SwitchBlade");
    TwoWayAnimator(sw, "blade", "Straight", {0, 0, 0}, "goStraight", "Turn", {0, -3.5f, 0}, "goTurn", 0.6f);
    auto* control = sw->AddComponent<KXRotateRailSwitch>();
    control->imageGoAhead = tw::Assets::Get<const tw::Sprite>(parts::kSwitchGoAheadSprite);
    control->imageGoTurn = tw::Assets::Get<const tw::Sprite>(parts::kSwitchGoTurnSprite);
    // The switch's own button: a screen overlay that the switch keeps above itself on screen; a click
    // toggles the switch and shows the new state on the button.
    GameObject* canvasObject = game::AddChild(*sw, "controlCanvas");
    auto* canvas = canvasObject->AddComponent<tw::Canvas>();
    canvas->sortingOrder = 5;
    GameObject* button = game::AddChild(*canvasObject, "switchButton");
    auto* rect = button->AddComponent<tw::RectTransform>();
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->sizeDelta = glm::vec2(44.0f);
    button->AddComponent<tw::UiImage>()->sprite = control->imageGoAhead;
    tw::UiBinding click;
    click.target = sw;
    click.method = "goyRailSwitchButton";
    click.argKind = tw::UiArgKind::Object;
    click.objectArg = button;
    button->AddComponent<tw::Button>()->onClick.bindings.push_back(click);
    control->controlCanvas = canvas;
    return root;
}

GameObject* Crossing(World& w, std::string_view name) {
    GameObject* root = Block(w, name, "Models/RailCrossing", 2);
    std::vector<glm::vec3> across;
    for (glm::vec3 p : StraightPoints()) across.push_back({p.z, 0.0f, 0.0f});
    Container(w, root, "railPathOriz", across, {.cross = CrossDirection::Horizontal},
              {.cross = CrossDirection::Horizontal});
    Container(w, root, "railPathVert", StraightPoints(), {.cross = CrossDirection::Vertical},
              {.cross = CrossDirection::Vertical});
    return root;
}

GameObject* Station(World& w, std::string_view name, int heading) {
    GameObject* root = Block(w, name, "Models/StraightTrack", heading);
    Container(w, root, "railPath", StraightPoints(), {}, {})->isRailStation = true;
    DrawModel(game::AddChild(*root, "platform"), "Models/StationPlatform");
    return root;
}

GameObject* BufferStop(World& w, std::string_view name, int heading) {
    GameObject* root = Block(w, name, "Models/BufferStop", heading);
    // The last waypoint stops a locomotive's nose at the buffers; a train cannot enter there.
    Container(w, root, "railPath", StraightPoints(-kHalf, 0.65f), {}, {.entry = false})->isRailEndBlock =
        true;
    return root;
}

GameObject* LevelCrossing(World& w, std::string_view name, int heading) {
    GameObject* root = Block(w, name, "Models/LevelCrossing", heading);
    Container(w, root, "railPath", StraightPoints(), {}, {})->isRoadCrossBlock = true;
    auto* barriers = root->AddComponent<KXRailBarriersController>();
    int i = 0;
    for (const game::BarrierPlacement& place : game::LevelCrossingBarrierPlacements()) {
        ++i;
        GameObject* pivot = game::AddChild(*root, "barrier_" + std::to_string(i), place.pivot,
                                           tw::EulerToQuat({0.0f, place.yawDegrees, 0.0f}));
        DrawModel(game::AddChild(*pivot, "arm"), "Models/BarrierArm");
        // Lowered the arm lies across the road; raised it stands turned +90 degrees about its own Z.
        TwoWayAnimator(pivot, "arm", "Up", {0, 0, 90}, "goUp", "Down", {0, 0, 0}, "goDown", 1.5f);
        (i == 1 ? barriers->barrierAnim_1 : barriers->barrierAnim_2) = pivot->GetComponent<tw::Animator>();
    }
    return root;
}

GameObject* TrainStart(World& w, std::string_view name, int heading) {
    GameObject* root = Straight(w, name, heading);
    // The locomotive fills the front half of the tile facing the far end; its wagons follow at their
    // buffers' spacing, back onto the tile before.
    const float y = game::kRailTopHeight;
    const float loco = kHalf - game::kLocomotiveLength * 0.5f;
    const float gap = 0.3f;
    game::AddChild(*root, std::string(parts::kLocomotiveMark), {0.0f, y, loco});
    float z = loco - game::kLocomotiveLength * 0.5f - gap - game::kWagonLength * 0.5f;
    for (std::string_view mark : parts::kWagonMarks) {
        game::AddChild(*root, std::string(mark), {0.0f, y, z});
        z -= game::kWagonLength + gap;
    }
    return root;
}

int HeadingOf(std::string_view name) {
    return name.back() - '0';
}

}  // namespace

void RegisterRailBlockTemplates(World& world) {
    auto add = [&world](std::string_view part, GameObject* (*build)(World&, std::string_view, int)) {
        std::string name(part);
        world.templates().Register(parts::BlockTemplatePath(part),
                                   [name, build](World& w) { return build(w, name, HeadingOf(name)); });
    };
    // Straight-through kinds take their axis from the digit: 0 along Z, 1 along X.
    add(parts::kRailStraight_0, &Straight);
    add(parts::kRailStraight_1, [](World& w, std::string_view n, int) { return Straight(w, n, 1); });
    for (auto part : {parts::kRailCurve_0, parts::kRailCurve_1, parts::kRailCurve_2, parts::kRailCurve_3})
        add(part, &Curve);
    for (auto part : {parts::kRailSwitch_0, parts::kRailSwitch_1, parts::kRailSwitch_2, parts::kRailSwitch_3})
        add(part, &Points);
    add(parts::kRailCross_0, [](World& w, std::string_view n, int) { return Crossing(w, n); });
    add(parts::kRailStation_0, &Station);
    add(parts::kRailStation_1, &Station);
    for (auto part : {parts::kRailEnd_0, parts::kRailEnd_1, parts::kRailEnd_2, parts::kRailEnd_3})
        add(part, &BufferStop);
    add(parts::kRoadCross_0, &LevelCrossing);
    add(parts::kRoadCross_1, &LevelCrossing);
    for (std::string_view part : parts::kRailStartTrain) add(part, &TrainStart);
}

}  // namespace Vantor::Trackwright
