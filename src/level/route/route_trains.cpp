// The five train templates of the levels: four passenger locomotives of their own looks with coaches
// whose doors slide open on "open_trainDoors", and the cargo locomotive with freight wagons.
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "content/models/model_dimensions.h"
#include "content/models/route_models.h"
#include "content/models/vehicle_models.h"
#include "content/sounds/game_sounds.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "level/locomotives.h"
#include "level/route/route_items.h"
#include "level/route/route_templates.h"
#include "level/route/train_layout.h"
#include "motion/object_helpers.h"
#include "motion/spline_walker.h"
#include "motion/train_sound.h"

namespace game::route {
namespace {

using tw::GameObject;
using Vantor::Trackwright::KXTrainSoundController;
using Vantor::Trackwright::SplineWalker;

// Colours of one train. The body and the style parts both use loco, coaches and their door panels
// use wagon, and wagonAlt is read only for the odd-numbered freight wagons.
struct Look {
    glm::vec4 loco;
    glm::vec4 wagon;
    glm::vec4 wagonAlt;
};

// Indexed by train index, so the row order must match the template numbers and the freight row
// must sit at kCargoTrain. A missing row would still compile and leave that train with all-zero
// colours.
const Look kLooks[kTrainCount] = {
    {{0.78f, 0.16f, 0.12f, 1},
     {0.20f, 0.42f, 0.30f, 1},
     {0.20f, 0.42f, 0.30f, 1}},  // red diesel, green coaches
    {{0.15f, 0.32f, 0.68f, 1},
     {0.82f, 0.80f, 0.74f, 1},
     {0.82f, 0.80f, 0.74f, 1}},  // blue electric, cream coaches
    {{0.18f, 0.50f, 0.26f, 1},
     {0.55f, 0.16f, 0.14f, 1},
     {0.55f, 0.16f, 0.14f, 1}},  // green with plough, maroon
    {{0.72f, 0.74f, 0.78f, 1}, {0.72f, 0.74f, 0.78f, 1}, {0.72f, 0.74f, 0.78f, 1}},  // silver express
    {{0.14f, 0.14f, 0.15f, 1}, {0.52f, 0.30f, 0.18f, 1}, {0.30f, 0.36f, 0.42f, 1}},  // black freight engine
};

tw::MeshRef Shared(tw::Mesh m) {
    return tw::ShareMesh(std::move(m));
}

// Gives the locomotive and the wagons the same physical set-up, differing only in length. The box
// is 3.4 high around 1.5, so it reaches from 0.2 below the object's origin to 3.2 above it. The
// rigidbody is kinematic because the walker moves the train, not forces.
void Body(GameObject* g, tw::MeshRef mesh, float length) {
    g->AddComponent<tw::MeshRenderer>()->mesh = std::move(mesh);
    auto* box = g->AddComponent<tw::BoxCollider>();
    box->center = {0.0f, 1.5f, 0.0f};
    box->size = {2.6f, 3.4f, length};
    g->AddComponent<tw::Rigidbody>()->isKinematic = true;
}

// The direction must be neither zero nor straight up or down: the first can't be normalized and
// the second leaves no sideways axis against the up vector.
glm::quat Looking(glm::vec3 dir) {
    return glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
}

// Both points are in the locomotive's own space, so the view keeps its place and aim relative to
// the train.
GameObject* CameraAt(GameObject* loco, const std::string& name, glm::vec3 at, glm::vec3 lookAt, float fov) {
    GameObject* g = AddChild(*loco, name, at, Looking(lookAt - at));
    auto* cam = g->AddComponent<tw::Camera>();
    cam->fieldOfView = fov;
    cam->farClipPlane = 1500.0f;
    g->SetActive(false);
    return g;
}

// Doors: the panels' group scales toward the coach's middle along its length, which slides each panel
// off its doorway and shows the dark opening behind it.
void Doors(GameObject* wagon, glm::vec4 colour) {
    // The doorways look alike on every coach, so one mesh is kept for all; the panels depend on
    // the colour and are made for each coach.
    static tw::MeshRef doorways = Shared(MakeCoachDoorwaysMesh());
    AddChild(*wagon, "doorways", {0, 0, 0})->AddComponent<tw::MeshRenderer>()->mesh = doorways;
    GameObject* doors = AddChild(*wagon, "doors", {0, 0, 0});
    doors->AddComponent<tw::MeshRenderer>()->mesh = Shared(MakeCoachDoorPanelsMesh(colour));
    auto* anim = wagon->AddComponent<tw::Animator>();
    // Only z, the coach's length, is scaled. A panel 9 m from the middle moves to 9 * 0.66 = 5.94
    // m, about 3 m inward, and gets a third shorter on the way.
    const glm::vec3 shut(1.0f), open(1.0f, 1.0f, 0.66f);
    auto state = [&](const char* name, glm::vec3 from, glm::vec3 to, float duration) {
        tw::AnimState s;
        s.name = name;
        s.motion = tw::MotionKind::Scale;
        // Must match the name of the child made above, since the animator finds what it scales by
        // this name.
        s.target = "doors";
        s.from = from;
        s.to = to;
        s.duration = duration;
        anim->states.push_back(s);
    };
    // A resting state whose ends are equal, so a new coach simply stands shut. Starting in
    // "Closed" would play the closing slide from open doors first.
    state("Shut", shut, shut, 0.1f);
    state("Open", shut, open, 1.0f);
    state("Closed", open, shut, 1.0f);
    // Setting the bool opens the doors from either shut state and clearing it closes them. After
    // the first opening the cycle runs between "Open" and "Closed" and doesn't come back to
    // "Shut".
    anim->transitions.push_back({"Shut", "Open", "", "open_trainDoors", true});
    anim->transitions.push_back({"Closed", "Open", "", "open_trainDoors", true});
    anim->transitions.push_back({"Open", "Closed", "", "open_trainDoors", false});
    anim->defaultState = "Shut";
}

// The index goes straight into kLooks, so it must be from 0 to kTrainCount - 1.
GameObject* Train(tw::World& w, int index) {
    const Look& look = kLooks[index];
    const bool cargo = index == kCargoTrain;
    GameObject* loco = w.CreateTemplateObject("trainLocomotor");
    loco->SetTag("Player");
    Body(loco, Shared(MakeLocomotiveMesh(look.loco)), kLocomotiveLength);
    // Train 0 wears the plain locomotive body; the others add a style mesh chosen by their index.
    if (index > 0)
        AddChild(*loco, "style", {0, 0, 0})->AddComponent<tw::MeshRenderer>()->mesh =
            Shared(MakeLocomotiveStyleMesh(index, look.loco));
    auto* lens = AddChild(*loco, "headlights", {0, 0, 0})->AddComponent<tw::MeshRenderer>();
    lens->mesh = Shared(MakeLocomotiveHeadlightLensMesh());
    lens->emissive = {1.0f, 0.95f, 0.7f};
    loco->AddComponent<tw::AudioSource>();
    auto* sound = loco->AddComponent<KXTrainSoundController>();
    sound->hornClip = GameSound("horn");
    sound->stoppingClip = GameSound("stopping");
    sound->doorsClip = GameSound("doors");
    auto* walker = loco->AddComponent<SplineWalker>();
    walker->isLocomotor = true;
    walker->speed = 0.0f;

    const int wagons = WagonCount(index);
    // Kept between calls and coloured by the first freight train built. That holds while
    // kCargoTrain is the one freight index; a second freight look would need meshes of its own.
    static tw::MeshRef freightA, freightB;
    for (int i = 0; i < wagons; ++i) {
        // The locomotive faces +Z, so wagons go to negative z, each one wagon length plus the
        // coupling gap behind the one before.
        GameObject* wagon = AddChild(*loco, "trainVagon", {0, 0, -WagonBehind(i)});
        wagon->SetTag("trainVagon");
        tw::MeshRef mesh;
        if (cargo) {
            if (!freightA) freightA = Shared(MakeCargoWagonMesh(look.wagon));
            if (!freightB) freightB = Shared(MakeCargoWagonMesh(look.wagonAlt));
            // Colours alternate: wagons 0 and 2 take look.wagon, 1 and 3 take look.wagonAlt.
            mesh = i % 2 ? freightB : freightA;
        } else {
            mesh = Shared(MakePassengerWagonMesh(look.wagon));
        }
        Body(wagon, mesh, kWagonLength);
        if (!cargo) Doors(wagon, look.wagon);
        auto* ww = wagon->AddComponent<SplineWalker>();
        ww->isLocomotor = false;
        ww->theLocomotor = loco;
        // With three wagons only i = 2 passes, as 2 + 1 == 3.
        ww->isLastVagon = i + 1 == wagons;
        ww->speed = 0.0f;
    }

    // Cab, side, rear and high views, in the camera cycle's order.
    const float trainLength = WagonBehind(wagons - 1) + kWagonLength * 0.5f;
    // The order of these four calls is the order in which the views are cycled.
    walker->additionalCameras.emplace_back(
        CameraAt(loco, "cabCamera", {0.25f, 1.85f, 1.25f}, {0.25f, 1.6f, 30.0f}, 65.0f));
    // Aims a little over a third of the way down the train: for a trainLength of 60 m, at z = -21.
    walker->additionalCameras.emplace_back(
        CameraAt(loco, "sideCamera", {7.5f, 2.6f, 6.0f}, {0.0f, 1.4f, -trainLength * 0.35f}, 55.0f));
    // trainLength runs from the locomotive's origin to the tail of the last wagon, so this camera
    // stays 12 m behind the tail however many wagons there are.
    walker->additionalCameras.emplace_back(
        CameraAt(loco, "rearCamera", {0.0f, 6.5f, -trainLength - 12.0f}, {0.0f, 1.5f, 8.0f}, 55.0f));
    walker->additionalCameras.emplace_back(
        CameraAt(loco, "highCamera", {0.0f, 30.0f, -26.0f}, {0.0f, 0.0f, 20.0f}, 55.0f));

    // Decorators run last so that they find the wagons, doors and cameras already in place.
    for (const TrainDecorator& d : TrainDecorators()) d(w, loco, index);
    return loco;
}

}  // namespace

void RegisterTrainTemplates(tw::World& world) {
    for (int i = 0; i < kTrainCount; ++i)
        world.templates().Register(TrainTemplatePath(i), [i](tw::World& w) { return Train(w, i); });
}

}  // namespace game::route
