// Builders of the track-side items named by the route descriptions.
//
// Sections: helpers · signal · board · blinking board · windmill · crossing · tutorial ·
// ambient trains · the crash handler · registration. (Trees and houses are the route builder's scenery;
// junctions and their signs are in junction_content.cpp.)
#include "world/trackside_content.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "content/content_assets.h"
#include "content/models/model_dimensions.h"
#include "content/models/scenery_models.h"
#include "content/models/trackside_models.h"
#include "content/models/vehicle_models.h"
#include "content/sounds/game_sounds.h"
#include "engine/animation/animator.h"
#include "engine/animation/path_mover.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "level/level_layout.h"
#include "level/route/route_items.h"
#include "motion/object_helpers.h"
#include "motion/path_nodes.h"
#include "motion/spline_walker.h"
#include "motion/train_sound.h"
#include "world/ambient_traffic.h"
#include "world/decorations.h"
#include "world/explosion_effect.h"
#include "world/junction.h"
#include "world/level_sky.h"
#include "world/signals.h"
#include "world/speed_limit_handler.h"
#include "world/trackside_helpers.h"
#include "world/tutorial.h"
#include "world/wrong_path.h"

namespace game {

using route::ItemPlacement;
using route::RouteItem;
using Vantor::Trackwright::bNode;
using Vantor::Trackwright::pathNodes;
using Vantor::Trackwright::SplineWalker;
using namespace trackside;

// ---------------------------------------------------------------- helpers

tw::GameObject* MakeVolume(tw::GameObject* parent, std::string name, glm::vec3 size) {
    tw::GameObject* g = AddChild(*parent, std::move(name));
    auto* box = g->AddComponent<tw::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = {0, kVolumeFloor + size.y * 0.5f, 0};
    return g;
}

int PostedLimit(float limit) {
    return int(std::lround(double(limit) + 20.0));
}

namespace {

// Ambient groups and signals of one level find each other as they are built: each signal takes the
// first unclaimed group of its level, so a group that no signal brings in starts with the level.
struct LevelLinks {
    std::vector<tw::Ref<Signal_Identifier_EventManager>> waitingSignals;
    std::vector<tw::Ref<tw::GameObject>> unclaimedGroups;
};
std::map<std::uint64_t, LevelLinks>& Links() {
    static std::map<std::uint64_t, LevelLinks> links;
    return links;
}
LevelLinks& LinksOf(tw::GameObject* level) {
    return Links()[level ? level->id().Packed() : 0];
}

void Claim(Signal_Identifier_EventManager& trigger, tw::GameObject& group) {
    trigger.otherTrain = &group;
    group.SetActive(false);
}

// ---------------------------------------------------------------- signal

void BuildSignal(tw::World&, tw::GameObject* level, const ItemPlacement& p, const RouteItem& item) {
    tw::GameObject* root = p.object;
    tw::GameObject* signal = AddChild(*root, "Signal");
    Draw(signal, Shared("Models/SignalMast", &MakeTwoAspectSignalMesh));
    signal->AddComponent<Signal_Identifier>();
    // Child 0: proceed (green, upper lamp); child 1: stop (red, lower lamp). A signal shows stop until a
    // train comes.
    auto lamp = [&](const char* name, float y, glm::vec3 glow) {
        tw::GameObject* g = AddChild(*signal, name);
        g->transform()->SetLocalPosition({0, y, 0});
        auto* r = Draw(g, Shared("Models/SignalLens", &MakeSignalLensMesh), glm::vec4(glow * 0.6f, 1.0f));
        r->emissive = glow;
        tw::GameObject* halo = AddChild(*g, "Glow");
        auto* light = halo->AddComponent<tw::Light>();
        light->type = tw::LightType::Point;
        light->color = glm::vec4(glow, 1.0f);
        light->intensity = 1.2f;
        light->range = 6.0f;
        halo->transform()->SetLocalPosition({0, 0, -0.6f});
        return g;
    };
    lamp("Proceed", kSignalUpperLamp, {0.15f, 1.0f, 0.35f})->SetActive(false);
    lamp("Stop", kSignalLowerLamp, {1.0f, 0.12f, 0.08f});

    float approach = float(item.params.Number("approach", 60.0));
    tw::GameObject* arrive = MakeVolume(root, "SignalApproach", kLineVolume);
    LinePose arrivePose = AlongLine(level, p, -approach);
    PlaceWorld(arrive, arrivePose.position, arrivePose.rotation);
    auto* onArrive = arrive->AddComponent<Signal_Identifier_EventManager>();
    onArrive->signal = signal;
    onArrive->forSignals = true;
    tw::GameObject* clear = MakeVolume(root, "SignalClearance", kLineVolume);
    LinePose clearPose = AlongLine(level, p, float(item.params.Number("clearance", 12.0)));
    PlaceWorld(clear, clearPose.position, clearPose.rotation);
    auto* onClear = clear->AddComponent<Signal_Identifier_EventManager>();
    onClear->signal = signal;
    onClear->forSignals = false;
    // A signal switched off altogether once the locomotive is `off` metres past it.
    if (item.params.Has("off")) {
        tw::GameObject* off = MakeVolume(root, "SignalOff", kLineVolume);
        LinePose offPose = AlongLine(level, p, std::max(1.0f, float(item.params.Number("off", 30.0))));
        PlaceWorld(off, offPose.position, offPose.rotation);
        off->AddComponent<SignalDeactivator_Handler>()->signalToDeactivator = signal;
    }

    LevelLinks& links = LinksOf(level);
    if (!links.unclaimedGroups.empty()) {
        if (tw::GameObject* group = links.unclaimedGroups.front().get()) Claim(*onArrive, *group);
        links.unclaimedGroups.erase(links.unclaimedGroups.begin());
    } else {
        links.waitingSignals.push_back(onArrive);
    }
}

// ---------------------------------------------------------------- board

void BuildBoard(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem& item) {
    int posted = int(item.params.Number("limit", 30.0));
    tw::GameObject* board = AddChild(*p.object, "Board");
    std::string path = "Models/SpeedBoard" + std::to_string(posted);
    if (!tw::Assets::Has<const tw::Mesh>(path))
        tw::Assets::Register<const tw::Mesh>(path,
                                             [posted] { return tw::ShareMesh(MakeSpeedBoardMesh(posted)); });
    Draw(board, tw::Assets::Get<const tw::Mesh>(path));

    // The volume stands on the line where the board is; the scene value is 20 below what it posts.
    tw::GameObject* volume = MakeVolume(p.object, "SpeedLimit", kLineVolume);
    PlaceWorld(volume, p.linePoint, p.rotation);
    auto* handler = volume->AddComponent<SpeedLimit_Handler>();
    handler->Limit = float(posted) - 20.0f;
    handler->blowHorn = Flag(item, "horn");
}

// ---------------------------------------------------------------- blinking board

void BuildBlinkingBoard(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem&) {
    tw::GameObject* board = AddChild(*p.object, "WarningBoard");
    Draw(board, Shared("Models/WarningBoard", &MakeWarningBoardMesh));
    static tw::Mesh (*const rows[3])() = {[] { return MakeChevronLampMesh(0); },
                                          [] { return MakeChevronLampMesh(1); },
                                          [] { return MakeChevronLampMesh(2); }};
    tw::GameObject* lamps[3];
    for (int i = 0; i < 3; ++i) {
        lamps[i] = AddChild(*board, "Lamps" + std::to_string(i));
        auto* r =
            Draw(lamps[i], Shared("Models/ChevronLamps" + std::to_string(i), rows[i]), {1.0f, 0.8f, 0.3f, 1});
        r->emissive = {1.0f, 0.7f, 0.15f};
    }
    auto* blink = board->AddComponent<lightseffect>();
    blink->Boards = lamps[0];
    blink->boards2 = lamps[1];
    blink->boards3 = lamps[2];
}

// ---------------------------------------------------------------- windmill

void BuildWindmill(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem&) {
    tw::GameObject* tower = AddChild(*p.object, "Windmill");
    Draw(tower, Shared("Models/WindmillTower", &MakeWindmillBodyMesh));
    // The sails face the line: the rotor's axle (local x) points from the tower toward the track.
    tw::GameObject* rotor = AddChild(*tower, "Rotor");
    rotor->transform()->SetLocalPosition(kWindmillHub);
    rotor->transform()->SetLocalEulerAngles({0, 90, 0});
    Draw(rotor, Shared("Models/WindmillRotor", &MakeWindmillRotorMesh));
    rotor->AddComponent<windmill>();
    // Face the tower's front (-Z, where the hub is) toward the line.
    glm::vec3 toLine = p.linePoint - p.position;
    toLine.y = 0;
    if (glm::dot(toLine, toLine) > 1e-4f)
        tower->transform()->SetRotation(glm::quatLookAtLH(-glm::normalize(toLine), glm::vec3(0, 1, 0)));
}

// ---------------------------------------------------------------- crossing

struct RoadFrame {
    glm::vec3 centre;  // where the road crosses the line
    glm::vec3 along;   // unit direction of the road, from its first point to its last
};

RoadFrame FrameOf(const ItemPlacement& p) {
    RoadFrame f{p.linePoint, p.right};
    if (p.path.size() >= 2) {
        glm::vec3 d = p.path.back() - p.path.front();
        d.y = 0;
        if (glm::dot(d, d) > 1e-4f) f.along = glm::normalize(d);
    }
    return f;
}

void BuildCrossing(tw::World&, tw::GameObject* level, const ItemPlacement& p, const RouteItem& item) {
    RoadFrame road = FrameOf(p);
    float width = float(item.params.Number("width", 7.0));
    glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), road.along));  // across the road

    // Barriers lowered across the road on both sides of the line, as a train is always due.
    for (int s : {-1, 1}) {
        tw::GameObject* post = AddChild(*p.object, s < 0 ? "BarrierLeft" : "BarrierRight");
        PlaceWorld(post, road.centre + road.along * (float(s) * 5.5f) + side * (float(s) * width * 0.5f),
                   glm::quatLookAtLH(side * float(-s), glm::vec3(0, 1, 0)));
        Draw(post, tw::Assets::Get<const tw::Mesh>("Models/BarrierArm"));
    }

    // The cars: each comes up its lane and waits short of the barrier; the second queues behind.
    tw::GameObject* cars = AddChild(*p.object, "carProps");
    const glm::vec4 colours[] = {{0.75f, 0.12f, 0.10f, 1},
                                 {0.15f, 0.32f, 0.70f, 1},
                                 {0.92f, 0.80f, 0.20f, 1},
                                 {0.85f, 0.85f, 0.88f, 1}};
    const int total = std::clamp(int(item.params.Number("cars", 4.0)), 0, 8);
    int n = 0;
    for (int s : {-1, 1}) {
        glm::vec3 dir = road.along * float(-s);  // toward the line from side s
        glm::vec3 lane = glm::cross(glm::vec3(0, 1, 0), dir) * (width * 0.25f);  // keep right
        // Cars alternate between the two sides: the first on the left, the second on the right...
        const int here = total / 2 + (s < 0 ? total % 2 : 0);
        for (int q = 0; q < here; ++q, ++n) {
            tw::GameObject* car = AddChild(*cars, "Car" + std::to_string(n));
            std::string path = "Models/RoadCar" + std::to_string(n);
            glm::vec4 c = colours[n % 4];
            int variant = n % 3;
            if (!tw::Assets::Has<const tw::Mesh>(path))
                tw::Assets::Register<const tw::Mesh>(
                    path, [variant, c] { return tw::ShareMesh(MakeRoadCarMesh(variant, c)); });
            Draw(car, tw::Assets::Get<const tw::Mesh>(path));
            float wait = 9.0f + 6.0f * float(q);
            float from = 70.0f + 14.0f * float(q) + 10.0f * float(n % 2);
            glm::vec3 start = road.centre - dir * from + lane;
            glm::vec3 stop = road.centre - dir * wait + lane;
            PlaceWorld(car, start, glm::quatLookAtLH(dir, glm::vec3(0, 1, 0)));
            auto* mover = car->AddComponent<tw::PathMover>();
            mover->points = {start, stop};
            mover->speed = 7.0f + 1.5f * float(n % 3);
            mover->SetEnabled(false);
        }
    }
    // The cars' points are world positions: their parent stands at the world origin of the level.
    PlaceWorld(cars, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));

    // Reaching this volume starts the cars, far enough before the crossing that they are seen coming.
    tw::GameObject* volume = MakeVolume(p.object, "CrossingApproach", kLineVolume);
    LinePose approachPose = AlongLine(level, p, -float(item.params.Number("approach", 90.0)));
    PlaceWorld(volume, approachPose.position, approachPose.rotation);
    volume->AddComponent<Car_Barrier_Handler>()->carProps = cars;
}

// ---------------------------------------------------------------- tutorial

void BuildTutorial(tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem& item) {
    std::string step = item.params.Text("step");
    if (step == "accelerate") return;  // the level controller prompts this at the start
    tw::GameObject* volume = MakeVolume(p.object, "Tutorial " + step, kLineVolume);
    PlaceWorld(volume, p.linePoint, p.rotation);
    auto* t = volume->AddComponent<TutorailHandlerScript>();
    t->turnRight = step == "turn" || step == "right";
    t->brake = step == "brake";
    t->turnLeft = step == "left" || step == "freeze";
}

// ---------------------------------------------------------------- ambient trains

tw::GameObject* AmbientVehicle(tw::GameObject* parent, const char* name, const char* mesh, glm::vec4 tint,
                               float length) {
    tw::GameObject* g = AddChild(*parent, name);
    g->SetTag("trainVagon");
    Draw(g, tw::Assets::Get<const tw::Mesh>(mesh), tint);
    auto* box = g->AddComponent<tw::BoxCollider>();
    box->center = {0, 1.5f, 0};
    box->size = {2.6f, 3.4f, length};
    g->AddComponent<tw::Rigidbody>()->isKinematic = true;
    return g;
}

// One ambient train (a locomotive under `locos` and its three coaches under `group`) standing `back`
// metres behind `head` along `dir`, its walker off until the group sets it going; `back` grows by the
// train's length.
void AmbientTrain(tw::GameObject* group, tw::GameObject* locos, glm::vec4 tint, glm::vec3 head, glm::vec3 dir,
                  glm::quat facing, float speed, const char* wagonMesh, float& back) {
    tw::GameObject* loco = AmbientVehicle(locos, "AmbientLoco", "Models/Locomotive", tint, kLocomotiveLength);
    PlaceWorld(loco, head - dir * back, facing);
    loco->AddComponent<tw::AudioSource>();
    auto* sound = loco->AddComponent<Vantor::Trackwright::KXTrainSoundController>();
    sound->hornClip = GameSound("horn");
    sound->stoppingClip = GameSound("stopping");
    sound->doorsClip = GameSound("doors");
    auto* walker = loco->AddComponent<SplineWalker>();
    walker->isLocomotor = true;
    walker->speed = speed;
    walker->SetEnabled(false);
    // Off until the group puts it on its own track: a locomotive waking in a level would otherwise take
    // (and might turn round) the player's route.
    walker->useKXPath = false;
    back += kLocomotiveLength * 0.5f + kWagonLength * 0.5f + 0.3f;
    int wagons = 3;
    for (int w = 0; w < wagons; ++w) {
        // Wagons hang under the group, not under the locomotives' holder (child 0 counts locomotives).
        tw::GameObject* wagon = AmbientVehicle(group, "AmbientWagon", wagonMesh, tint, kWagonLength);
        PlaceWorld(wagon, head - dir * back, facing);
        auto* ww = wagon->AddComponent<SplineWalker>();
        ww->isLocomotor = false;
        ww->theLocomotor = loco;
        ww->isLastVagon = w == wagons - 1;
        ww->useKXPath = false;
        walker->allLocomotorVagonsList.push_back(wagon);
        back += kWagonLength + 0.3f;
    }
}

void BuildAmbient(tw::World&, tw::GameObject* level, const ItemPlacement& p, const RouteItem& item) {
    if (p.path.size() < 3) {
        tw::Log::Warning("ambient item without a track of its own; left out");
        return;
    }
    tw::GameObject* group = AddChild(*p.object, "AmbientTrains");
    group->SetTag("Train_Amb");
    PlaceWorld(group, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    auto* npc = group->AddComponent<TrainNPC_MovementIncrease>();
    tw::GameObject* locos = AddChild(*group, "Locomotives");
    // Child 1, shown for the first second: the horn as the trains set off.
    tw::GameObject* horn = AddChild(*group, "Horn");
    auto* hornSource = horn->AddComponent<tw::AudioSource>();
    hornSource->clip = GameSound("horn");
    hornSource->playOnAwake = true;
    hornSource->volume = 0.7f;
    horn->SetActive(false);

    // The ambient track's waypoints, every few metres of the given centre line.
    tw::GameObject* track = AddChild(*group, "AmbientRoute");
    auto* container = track->AddComponent<pathNodes>();
    for (std::size_t i = 0; i < p.path.size(); ++i) {
        tw::GameObject* node = AddChild(*track, Vantor::Trackwright::NodeName(int(i)));
        node->transform()->SetPosition(p.path[i]);
        node->AddComponent<bNode>();
    }
    npc->route = container;

    int trains = std::clamp(int(item.params.Number("trains", 1.0)), 1, 4);
    const glm::vec4 liveries[] = {{0.25f, 0.45f, 0.85f, 1},
                                  {0.95f, 0.75f, 0.25f, 1},
                                  {0.55f, 0.75f, 0.55f, 1},
                                  {0.85f, 0.55f, 0.75f, 1}};
    // Trains stand one behind the other from the start of the track, facing along it.
    glm::vec3 head = p.path[std::min<std::size_t>(2, p.path.size() - 1)];
    glm::vec3 dir = glm::normalize(p.path[2] - p.path[1]);
    glm::quat facing = glm::quatLookAtLH(dir, glm::vec3(0, 1, 0));
    float back = 0;
    const float speed = float(item.params.Number("speed", 6.0));
    // Goods wagons on the cargo lines unless the item asks otherwise.
    const std::string wagons = item.params.Text("wagons", p.cargo ? "goods" : "coaches");
    const char* wagonMesh = wagons == "goods" ? "Models/CargoWagon" : "Models/PassengerWagon";
    npc->trainLocomotive.resize(std::size_t(trains));
    for (int t = 0; t < trains; ++t) {
        AmbientTrain(group, locos, liveries[t % 4], head, dir, facing, speed, wagonMesh, back);
        back += 25.0f;
    }

    // The end of the run: the vehicles disappear a little before the track's last waypoint.
    glm::vec3 end = p.path[p.path.size() - 2];
    glm::vec3 endDir = glm::normalize(p.path.back() - end);
    tw::GameObject* last = MakeVolume(group, "AmbientEnd", {6.0f, 3.5f, 4.0f});
    PlaceWorld(last, end, glm::quatLookAtLH(endDir, glm::vec3(0, 1, 0)));
    last->AddComponent<NPC_TrainDeactivator>();

    LevelLinks& links = LinksOf(level);
    if (!links.waitingSignals.empty()) {
        if (auto* trigger = links.waitingSignals.front().get()) Claim(*trigger, *group);
        links.waitingSignals.erase(links.waitingSignals.begin());
    } else {
        links.unclaimedGroups.push_back(group);
    }
}

// ---------------------------------------------------------------- the crash handler on every locomotive

void DecorateLocomotive(tw::World& world, tw::GameObject* loco, int) {
    if (loco->GetComponent<WrongPath_FailEvent_Handler>()) return;
    tw::GameObject* spawn = AddChild(*loco, "ExplosionSpawnPoint");
    spawn->transform()->SetLocalPosition({0, 0.2f, kLocomotiveLength * 0.5f + 1.0f});
    auto* crash = loco->AddComponent<WrongPath_FailEvent_Handler>();
    crash->explosionPrefab = world.templates().Find(kExplosionTemplate);
    crash->explosionSpawnPoint = spawn;
}

}  // namespace

// ---------------------------------------------------------------- registration

void RegisterTracksideItems() {
    static const bool done = [] {
        route::RouteItems::Register("signal", &BuildSignal);
        route::RouteItems::Register("board", &BuildBoard);
        route::RouteItems::Register("blinkingBoard", &BuildBlinkingBoard);
        route::RouteItems::Register("windmill", &BuildWindmill);
        route::RouteItems::Register("crossing", &BuildCrossing);
        route::RouteItems::Register("tutorial", &BuildTutorial);
        route::RouteItems::Register("ambient", &BuildAmbient);
        route::AddTrainDecorator(&DecorateLocomotive);
        RegisterJunctionItems();
        RegisterRoadTraffic();
        RegisterLevelSky();
        RegisterLandmarks();
        return true;
    }();
    (void)done;
}

TW_BOOT_HOOK(WorldContent) {
    RegisterContentAssets();
    rt.world().templates().Register(kExplosionTemplate, &BuildExplosionTemplate);
    RegisterTracksideItems();
}

}  // namespace game
