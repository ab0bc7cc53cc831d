/*
 * MoveTo stores both ends and the duration on the object's single Tween, overwriting a glide in
 * progress; Update advances it and writes the position until the share done reaches 1.
 */
#include "engine/animation/tween.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace tw {

Tween* Tween::MoveTo(GameObject* object, glm::vec3 to, float seconds) {
    if (!object) return nullptr;
    Tween* tween = object->GetComponent<Tween>();
    if (!tween) tween = object->AddComponent<Tween>();
    tween->from_ = object->transform()->position();
    tween->to_ = to;
    tween->duration_ = seconds;
    tween->elapsed_ = 0.0f;
    tween->moving_ = seconds > 0.0f;
    if (!tween->moving_) object->transform()->SetPosition(to);
    return tween;
}

float Tween::progress() const {
    if (!moving_ || duration_ <= 0.0f) return 1.0f;
    return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

void Tween::Update() {
    if (!moving_) return;
    elapsed_ += Time::deltaTime();
    float t = progress();
    // At a quarter of the time, eased is 0.0625 × 2.5, about 0.16.
    float eased = t * t * (3.0f - 2.0f * t);  // smoothstep: no jolt at either end
    transform()->SetPosition(glm::mix(from_, to_, eased));
    // Cleared only after the position is written, so the last frame lands on the target.
    if (t >= 1.0f) moving_ = false;
}

TW_COMPONENT(Tween, tw::Component) {
    r.Method("moving", &Tween::moving);
    r.Method("progress", &Tween::progress);
}

}  // namespace tw
