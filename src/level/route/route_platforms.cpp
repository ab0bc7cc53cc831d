// The route builder's stations: the platforms with their buildings, shelters and lamps, the people
// waiting on them, the stop and final volumes, and the opening cut scene's camera.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "content/models/model_parts.h"
#include "content/models/route_models.h"
#include "content/models/scenery_models.h"
#include "content/models/station_style_models.h"
#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "level/route/route_builder_steps.h"
#include "level/route/train_layout.h"
#include "motion/object_helpers.h"

namespace game::route {

using level_layout::Role;
using tw::GameObject;

namespace {

constexpr float kPlatformEdge = 1.6f;
constexpr float kPlatformWidth = 5.0f;

}  // namespace

void Builder::MakeStations() {
    int stopIndex = 0;
    for (const PlatformLayout& p : layout_.platforms) {
        if (p.kind == PieceKind::Station)
            OpeningStation(p);
        else
            LaterStation(p, p.kind == PieceKind::Stop ? ++stopIndex : stopIndex);
    }
    FillOwnObject("passengers", Part(Role::Passengers), glm::vec3(0.0f));
}

void Builder::OpeningStation(const PlatformLayout& p) {
    Platform(p, Part(Role::StationScenery));
    std::vector<float> doorS;
    if (!route_.cargo)
        for (int c = 0; c < kPassengerCoaches; ++c)
            for (float d : CoachDoorOffsets()) doorS.push_back(layout_.startS - WagonBehind(c) + d);
    if (!doorS.empty()) People(Part(Role::Passengers), p, doorS, 8, route_.level * 5);
    CutScene(Part(Role::CutSceneCamera), p);
}

// A stop or the final station: its scenery, its people, and its volume through the item registry.
void Builder::LaterStation(const PlatformLayout& p, int stopIndex) {
    const bool stop = p.kind == PieceKind::Stop;
    GameObject* parent = AddAt(Part(Role::Scenery), stop ? "StopScenery" : "FinalScenery");
    Platform(p, parent);
    const float mid = (p.s0 + p.s1) * 0.5f;
    ItemPlacement place = PlaceOnLine(mid, std::nullopt, 0.0f);
    RouteItem item;
    item.kind = stop ? "stop" : "final";
    item.params.values["name"] = p.name;
    if (stop) {
        GameObject* people = AddAt(parent, "StopPassengers_" + std::to_string(stopIndex));
        std::vector<float> doorS;
        for (float s = mid - 12.0f; s <= mid + 12.0f; s += 6.0f) doorS.push_back(s);
        People(people, p, doorS, route_.cargo ? 0 : 6, route_.level * 11 + stopIndex);
        place.passengers = people;
    }
    place.volumeSize = {6.0f, 5.0f, std::max(30.0f, (p.s1 - p.s0) * 0.55f)};
    MakeItem(item, place);
}

// The platform, its building and shelter, along the platform's stretch of the main line.
void Builder::Platform(const PlatformLayout& p, GameObject* parent) {
    const LineSample a = layout_.main.At(p.s0), b = layout_.main.At(p.s1);
    const float length = p.s1 - p.s0;
    const bool left = p.side == Side::Left;
    const glm::vec3 f = a.tangent, away = RightOf(f) * (left ? -1.0f : 1.0f);
    // The platform's frame: origin on its edge at s1 or s0, +Z along the platform, +X away from the track.
    const glm::vec3 origin = (left ? b.position : a.position) + away * kPlatformEdge;
    const glm::quat frame = FacingRotation(left ? -f : f);
    GameObject* platform = AddAt(parent, "platform", origin, frame);
    DrawStatic(platform, tw::ShareMesh(MakeLongPlatformMesh(length, kPlatformWidth)));
    PlatformLamps(platform, length);
    PlatformBuilding(p, parent, frame, away);
    const float back = kPlatformEdge + kPlatformWidth;
    for (float s = p.s0 - 4.0f; s <= p.s1 + 4.0f; s += 6.0f) {
        glm::vec3 q = layout_.main.At(s).position;
        planner_.Block(q + away * (back * 0.5f + 1.0f), back * 0.5f + 3.0f);
        planner_.Block(q + away * (back + 5.0f), 9.0f);
    }
}

// The station building (a goods shed with its container yard on cargo lines) in the platform's style,
// and the shelter.
void Builder::PlatformBuilding(const PlatformLayout& p, GameObject* parent, glm::quat frame, glm::vec3 away) {
    // How far each style's building stands back from the platform's back edge (its half depth and more).
    static const float kStationSetBack[kStationStyles] = {4.0f, 4.0f, 3.3f, 4.5f, 4.0f, 1.6f};
    static const float kGoodsSetBack[kGoodsStyles] = {7.5f, 6.5f, 7.5f, 5.0f, 8.5f};
    static std::map<int, tw::MeshRef> meshes;
    static const tw::MeshRef shelter = tw::ShareMesh(MakeShelterMesh());
    const bool cargo = route_.cargo;
    const int key = (cargo ? 100 : 0) + p.style;
    if (!meshes[key])
        meshes[key] = tw::ShareMesh(cargo ? MakeGoodsShedMesh(p.style) : MakeStationStyleMesh(p.style));
    const LineSample a = layout_.main.At(p.s0), b = layout_.main.At(p.s1);
    const glm::vec3 f = a.tangent, mid = (a.position + b.position) * 0.5f;
    const float length = p.s1 - p.s0, back = kPlatformEdge + kPlatformWidth;
    const float setBack = cargo ? kGoodsSetBack[p.style] : kStationSetBack[p.style];
    GameObject* house = AddAt(parent, "stationBuilding", mid + away * (back + setBack), frame);
    // The final station is the big one of the line.
    if (p.kind == PieceKind::Final && !cargo && p.style <= 3)
        house->transform()->SetLocalScale({1.3f, 1.25f, 1.6f});
    DrawStatic(house, meshes[key]);
    for (float z = -14.0f; z <= 14.0f; z += 7.0f)
        planner_.Block(mid + away * (back + setBack) + f * z, setBack + 4.0f);
    if (cargo) {
        // Containers waiting beside the goods shed.
        DrawStatic(AddAt(parent, "containerYard", mid + away * (back + 22.0f) - f * 14.0f, frame),
                   tw::ShareMesh(MakeContainerYardMesh(route_.level + int(p.s0))));
        for (float s = p.s0 - 24.0f; s <= p.s0 - 4.0f; s += 6.0f)
            planner_.Block(layout_.main.At(s).position + away * (back + 22.0f), 12.0f);
    }
    DrawStatic(AddAt(parent, "shelter", mid + away * (kPlatformEdge + 2.2f) + f * (length * 0.3f), frame),
               shelter);
}

// The platform's lamps when lit: child "Lit" of the object tagged "StationLamp" holds the glowing heads
// and their lights; it starts off, and the day-night controller switches it on when it gets dark.
void Builder::PlatformLamps(GameObject* platform, float length) {
    static const tw::MeshRef glow = tw::ShareMesh(MakePlatformLampGlowMesh());
    GameObject* lamps = AddChild(*platform, "StationLamps");
    lamps->SetTag("StationLamp");
    GameObject* lit = AddChild(*lamps, "Lit");
    for (const glm::vec3& head : LongPlatformLampPositions(length, kPlatformWidth)) {
        GameObject* lamp = AddChild(*lit, "Lamp", head);
        tw::MeshRenderer* r = Draw(lamp, glow);
        r->emissive = {1.0f, 0.86f, 0.55f};
        // Switched on and off with its group, so it is not merged into the static batches.
        r->isStatic = false;
        GameObject* bulb = AddChild(*lamp, "Light", {0.0f, -0.5f, 0.0f});
        auto* light = bulb->AddComponent<tw::Light>();
        light->type = tw::LightType::Point;
        light->color = {1.0f, 0.85f, 0.6f, 1.0f};
        light->intensity = 1.4f;
        light->range = 9.0f;
    }
    lit->SetActive(false);
}

// The boarding people of a platform, standing back from the edge near where coach doors will stop.
void Builder::People(GameObject* group, const PlatformLayout& p, const std::vector<float>& doorS, int count,
                     int seed) {
    const bool left = p.side == Side::Left;
    for (int i = 0; i < count; ++i) {
        float s = doorS[std::size_t(i) % doorS.size()] + planner_.Uniform(-1.2f, 1.2f);
        LineSample at = layout_.main.At(s);
        glm::vec3 away = RightOf(at.tangent) * (left ? -1.0f : 1.0f);
        glm::vec3 floor = at.position + glm::vec3(0, kPlatformHeight, 0);
        glm::vec3 stand = floor + away * (kPlatformEdge + planner_.Uniform(2.2f, 4.0f));
        LineSample door = layout_.main.At(doorS[std::size_t(i) % doorS.size()]);
        glm::vec3 doorFloor = door.position + glm::vec3(0, kPlatformHeight, 0);
        std::vector<glm::vec3> walk = {stand, doorFloor + away * (kPlatformEdge + 0.4f),
                                       doorFloor + away * 1.1f};
        Person(group, stand, -away, walk, seed + i);
    }
}

GameObject* Builder::Person(GameObject* parent, glm::vec3 at, glm::vec3 facing,
                            const std::vector<glm::vec3>& walk, int variant) {
    static const glm::vec4 shirts[] = {{0.75f, 0.2f, 0.2f, 1},   {0.2f, 0.35f, 0.7f, 1},
                                       {0.9f, 0.75f, 0.2f, 1},   {0.25f, 0.55f, 0.3f, 1},
                                       {0.85f, 0.85f, 0.85f, 1}, {0.5f, 0.3f, 0.6f, 1}};
    static const glm::vec4 skins[] = {
        {0.95f, 0.8f, 0.66f, 1}, {0.76f, 0.57f, 0.42f, 1}, {0.5f, 0.35f, 0.25f, 1}};
    static const glm::vec4 trousers[] = {
        {0.15f, 0.18f, 0.3f, 1}, {0.3f, 0.28f, 0.25f, 1}, {0.1f, 0.1f, 0.1f, 1}};
    // One mesh per look (body and both legs together): a person is one draw.
    static std::map<int, tw::MeshRef> people;
    const int b = variant % 18, l = variant % 3, key = b * 3 + l;
    if (!people[key]) {
        tw::MeshBuilder mb;
        mb.Append(MakePersonBodyMesh(shirts[b % 6], skins[b / 6]), glm::mat4(1.0f));
        tw::Mesh leg = MakePersonLegMesh(trousers[l]);
        for (float x : {-0.1f, 0.1f}) mb.Append(leg, glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.86f, 0)));
        people[key] = mb.BuildShared();
    }
    GameObject* p = AddAt(parent, "person_" + std::to_string(variant), at, FacingRotation(facing));
    Draw(AddAt(p, "body", at, FacingRotation(facing)), people[key]);
    // A gait while "isWalking" is set: the body bobs at a walking pace.
    auto* anim = p->AddComponent<tw::Animator>();
    tw::AnimState idle;
    idle.name = "Idle";
    anim->states.push_back(idle);
    tw::AnimState walkState;
    walkState.name = "Walk";
    walkState.motion = tw::MotionKind::Pulse;
    walkState.target = "body";
    walkState.from = {1.0f, 1.0f, 1.0f};
    walkState.to = {1.0f, 0.95f, 1.0f};
    walkState.duration = 0.45f;
    walkState.loop = true;
    anim->states.push_back(walkState);
    anim->transitions.push_back({"Idle", "Walk", "", "isWalking", true});
    anim->transitions.push_back({"Walk", "Idle", "", "isWalking", false});
    anim->defaultState = "Idle";
    GameObject* path = AddAt(p, "walkPath", at);
    int i = 0;
    for (glm::vec3 q : walk) AddAt(path, "p (" + std::to_string(i++) + ")", q);
    return p;
}

}  // namespace game::route
