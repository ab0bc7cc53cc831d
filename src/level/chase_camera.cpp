/*
 * Each LateUpdate eases a level heading towards the train's, derives the wanted position from it,
 * and eases the camera there with the same share k. ClearHeight then raises both the goal and the
 * eased position, and any jolt is added last. The first placement skips the easing.
 */
#include "level/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "level/gameplay_script_handler.h"

namespace game {

void ChaseCamera::LateUpdate() {
    if (!target) {
        if (tw::GameObject* loco = world()->FindWithTag("Player")) target = loco;
        if (!target) return;
    }
    const tw::Transform* t = target->transform();
    glm::vec3 fwd = t->forward();
    fwd.y = 0.0f;
    // A train pointing straight up or down has no level direction; the last heading stands in, as
    // a zero vector cannot be normalised.
    if (glm::dot(fwd, fwd) < 1e-6f) fwd = heading_;
    fwd = glm::normalize(fwd);
    const float dt = tw::Time::deltaTime();
    // The exponential makes the easing independent of frame rate: at stiffness 4, a 1/60 s frame
    // covers about 6.4% of the way, and two of them equal one of 1/30 s.
    const float k = placed_ ? 1.0f - std::exp(-stiffness * dt) : 1.0f;
    heading_ = glm::normalize(glm::mix(heading_, fwd, k));
    // Tried again each frame until the ground is built, because the level object may not exist
    // yet.
    if (!ground_.built())
        if (Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get(); gsh && gsh->levelObject())
            ground_.Build(
                gsh->levelObject(),
                (gsh->selectedLevel_Prefs > 10 ? gsh->CargoEnviornment : gsh->TransportEnviornment).get());
    const glm::vec3 train = t->position() + glm::vec3(0.0f, lookHeight, 0.0f);
    glm::vec3 goal = t->position() - heading_ * distance + glm::vec3(0.0f, height, 0.0f);
    goal.y = std::max(goal.y, ClearHeight(goal, train));
    glm::vec3 now = placed_ ? glm::mix(transform()->position(), goal, k) : goal;
    // The follow may lag, but never into a hillside.
    now.y = std::max(now.y, ClearHeight(now, train));
    placed_ = true;
    glm::vec3 shaken = now;
    if (jolt_ > 0.01f) {
        joltTime_ += dt;
        shaken += heading_ * (jolt_ * std::sin(joltTime_ * 38.0f)) +
                  glm::vec3(0.0f, 0.4f * jolt_ * std::sin(joltTime_ * 51.0f), 0.0f);
        // Falls to about 1.8% in a second, so a 0.5 m jolt drops under the 0.01 cut-off by then.
        jolt_ *= std::exp(-4.0f * dt);
    }
    transform()->SetPosition(shaken);
    transform()->LookAt(t->position() + heading_ * lookAhead + glm::vec3(0.0f, lookHeight, 0.0f));
}

float ChaseCamera::ClearHeight(glm::vec3 at, glm::vec3 train) const {
    float y = ground_.HeightAt(at.x, at.z) + clearance;
    // A train under a hill's surface cannot be seen from anywhere; the camera only keeps out of the hill.
    if (ground_.HeightAt(train.x, train.z) > train.y) return y;
    // Points along the view at share f from the camera: lifting the camera by h lifts them by (1 - f) h.
    for (float f : {0.25f, 0.5f, 0.75f}) {
        const glm::vec3 p = glm::mix(at, train, f);
        const float need = ground_.HeightAt(p.x, p.z) + sightClearance;
        // A point 1 m too low halfway along the view asks for a 2 m lift, at three quarters for 4
        // m; the largest demand wins.
        if (p.y < need) y = std::max(y, at.y + (need - p.y) / (1.0f - f));
    }
    return y;
}

void ChaseCamera::Jolt(float metres) {
    // A weaker knock never cuts a stronger one short, and restarting the time begins the sine at
    // zero.
    jolt_ = std::max(jolt_, metres);
    joltTime_ = 0.0f;
}

TW_COMPONENT(ChaseCamera, tw::Component) {
    r.Field("target", &ChaseCamera::target);
    r.Field("distance", &ChaseCamera::distance);
    r.Field("height", &ChaseCamera::height);
    r.Field("lookAhead", &ChaseCamera::lookAhead);
    r.Field("lookHeight", &ChaseCamera::lookHeight);
    r.Field("stiffness", &ChaseCamera::stiffness);
    r.Field("clearance", &ChaseCamera::clearance);
    r.Field("sightClearance", &ChaseCamera::sightClearance);
}

}  // namespace game
