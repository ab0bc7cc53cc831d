// Vehicle templates (locomotive, wagon), the running-sound object, and the boot hook that registers all
// rail-motion content with every Runtime.
#include <string>

#include "content/content_assets.h"
#include "content/models/model_dimensions.h"
#include "content/sounds/game_sounds.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "motion/motion_content.h"
#include "motion/spline_walker.h"
#include "motion/track_parts.h"
#include "motion/train_sound.h"

namespace Vantor::Trackwright {
namespace {

using tw::GameObject;
using tw::World;

// Body, box collider and kinematic rigidbody of a vehicle. The box holds the vehicle's origin (on the rail
// tops) well inside it, so the vehicle's own probes never hit it.
GameObject* Vehicle(World& w, const std::string& name, const std::string& tag, const char* mesh,
                    float length) {
    GameObject* g = w.CreateTemplateObject(name);
    g->SetTag(tag);
    g->AddComponent<tw::MeshRenderer>()->mesh = tw::Assets::Get<const tw::Mesh>(mesh);
    auto* box = g->AddComponent<tw::BoxCollider>();
    box->center = {0.0f, 1.5f, 0.0f};
    box->size = {2.6f, 3.4f, length};
    g->AddComponent<tw::Rigidbody>()->isKinematic = true;
    return g;
}

GameObject* Locomotive(World& w) {
    GameObject* g = Vehicle(w, "trainLocomotor", "Player", "Models/Locomotive", game::kLocomotiveLength);
    g->AddComponent<tw::AudioSource>();
    // The sound controller comes before the walker, so its Start has made the running sound by the time the
    // walker's Start switches it on.
    auto* sound = g->AddComponent<KXTrainSoundController>();
    sound->hornClip = game::GameSound("horn");
    sound->stoppingClip = game::GameSound("stopping");
    sound->doorsClip = game::GameSound("doors");
    g->AddComponent<SplineWalker>()->isLocomotor = true;
    g->SetActive(false);
    return g;
}

GameObject* Wagon(World& w) {
    GameObject* g = Vehicle(w, "trainVagon", "trainVagon", "Models/PassengerWagon", game::kWagonLength);
    g->AddComponent<SplineWalker>()->isLocomotor = false;
    g->SetActive(false);
    return g;
}

GameObject* BackgroundSound(World& w) {
    GameObject* g = w.CreateTemplateObject(std::string(parts::kBackgroundSoundTemplate));
    auto* source = g->AddComponent<tw::AudioSource>();
    source->clip = game::GameSound("trainRunning");
    source->loop = true;
    source->volume = 0.6f;
    return g;
}

}  // namespace

void RegisterVehicleTemplates(World& world) {
    world.templates().Register(std::string(parts::kLocomotiveTemplate), &Locomotive);
    world.templates().Register(std::string(parts::kWagonTemplate), &Wagon);
    world.templates().Register(std::string(parts::kBackgroundSoundTemplate), &BackgroundSound);
}

void RegisterMotionTemplates(World& world) {
    RegisterRailBlockTemplates(world);
    RegisterVehicleTemplates(world);
}

}  // namespace Vantor::Trackwright

TW_BOOT_HOOK(MotionContent) {
    game::RegisterContentAssets();
    Vantor::Trackwright::RegisterMotionTemplates(rt.world());
}
