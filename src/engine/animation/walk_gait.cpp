/*
 * Swings limbs and bobs a body part from one shared sine while the object moves. Start records the
 * position and body rest height that LateUpdate measures against. Each LateUpdate then decides
 * whether the object walks, eases amount_ toward 1 or 0, advances phase and writes the pose scaled
 * by amount_.
 */
#include "engine/animation/walk_gait.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/trig.h"

namespace tw {

void WalkGait::Start() {
    lastPosition_ = transform()->position();
    if (Transform* b = body.empty() ? nullptr : transform()->Find(body)) {
        bodyRestY_ = b->localPosition().y;
        haveBody_ = true;
    }
}

void WalkGait::LateUpdate() {
    float dt = Time::deltaTime();
    glm::vec3 pos = transform()->position();
    glm::vec3 moved = pos - lastPosition_;
    // Stored before the dt check, so movement during a frozen frame is dropped, not counted later.
    lastPosition_ = pos;
    if (dt <= 0.0f) return;
    const Animator* anim = GetComponent<Animator>();
    walking = anim && anim->GetBool(boolName) && glm::dot(moved, moved) > 1e-10f;
    // Ease into and out of the stride over about a quarter of a second.
    float target = walking ? 1.0f : 0.0f;
    amount_ += std::clamp(target - amount_, -4.0f * dt, 4.0f * dt);
    // Two steps make one turn: 1.8 steps per second advance 0.9 turns. Phase holds while standing,
    // so limbs ease back without a jump.
    if (walking) phase = std::fmod(phase + stepsPerSecond * 0.5f * dt, 1.0f);
    float s = tw::Sin(phase * 6.2831853f);
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        Transform* limb = transform()->Find(limbs[i]);
        if (!limb) continue;
        float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        glm::vec3 e = limb->localEulerAngles();
        limb->SetLocalEulerAngles(glm::vec3(sign * s * swingDegrees * amount_, e.y, e.z));
    }
    if (haveBody_)
        if (Transform* b = transform()->Find(body)) {
            glm::vec3 p = b->localPosition();
            // Built from the rest height, so bobs never accumulate; abs(s) peaks once per step.
            p.y = bodyRestY_ + std::abs(s) * bobHeight * amount_;
            b->SetLocalPosition(p);
        }
}

TW_COMPONENT(WalkGait, tw::Component) {
    r.Field("boolName", &WalkGait::boolName);
    r.Field("limbs", &WalkGait::limbs);
    r.Field("body", &WalkGait::body);
    r.Field("swingDegrees", &WalkGait::swingDegrees);
    r.Field("stepsPerSecond", &WalkGait::stepsPerSecond);
    r.Field("bobHeight", &WalkGait::bobHeight);
    r.Field("walking", &WalkGait::walking);
    r.Field("phase", &WalkGait::phase);
}

}  // namespace tw
