#include "level/cameras_mileage.h"

#include <glm/gtx/string_cast.hpp>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "level/gameplay_script_handler.h"
#include "level/level_util.h"

namespace game {

namespace {

// The trackside camera under a followcamera volume (inactive ones included), or nullptr.
tw::GameObject* TracksideCamera(const tw::GameObject& volume) {
    const auto cameras = volume.GetComponentsInChildren<tw::Camera>(true);
    return cameras.empty() ? nullptr : cameras.front()->gameObject();
}

}  // namespace

void followcamera::OnTriggerEnter(tw::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    level_util::Show(TracksideCamera(*gameObject()), true);
    StartCoroutine(HideLater());
    tw::Log::Info("Triggered");
}

tw::Coroutine followcamera::HideLater() {
    co_await tw::WaitForSeconds(5.0f);
    level_util::Show(TracksideCamera(*gameObject()), false);
}

void LookAtTrain::Start() {
    if (tw::GameObject* loco = world()->FindWithTag("Player")) target = loco;
}

void LookAtTrain::LateUpdate() {
    // Without a target the object keeps its heading.
    if (!target) return;
    const glm::vec3 to = target->transform()->position() - transform()->position();
    // The squared length 1e-8 is a gap of 0.0001 units; closer than that there is no direction to
    // turn to.
    if (glm::dot(to, to) > 1e-8f) transform()->LookAt(target->transform()->position());
}

void CalculateMileage::Start() {
    // Without this the first step would count the whole way from the origin.
    lastPosition = transform()->position();
}

void CalculateMileage::FixedUpdate() {
    const glm::vec3 now = transform()->position();
    mileageCalculated += glm::distance(lastPosition, now) * 0.05f;
    // The whole units driven, as the level's outcome credits them: a rounded label would show 92 and the
    // result dialog then 91 for the same run.
    if (auto* gsh = Gameplay_Script_Handler::gsh.get())
        level_util::SetText(gsh->mileageText, std::to_string(int(mileageCalculated)));
    lastPosition = now;
}

void getRotation::Start() {
    const glm::quat q = transform()->rotation();
    tw::Log::Info(glm::to_string(q));
}

TW_COMPONENT(followcamera, tw::Component) {}

TW_COMPONENT(LookAtTrain, tw::Component) {
    r.Field("target", &LookAtTrain::target);
}

TW_COMPONENT(CalculateMileage, tw::Component) {
    r.Field("mileageCalculated", &CalculateMileage::mileageCalculated);
    r.Field("lastPosition", &CalculateMileage::lastPosition);
}

TW_COMPONENT(getRotation, tw::Component) {}

}  // namespace game
