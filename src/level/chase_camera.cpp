#include "level/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

void ChaseCamera::LateUpdate() {
    if (!target) {
        if (tw::GameObject* loco = world()->FindWithTag("Player")) target = loco;
        if (!target) return;
    }
    const tw::Transform* t = target->transform();
    glm::vec3 fwd = t->forward();
    fwd.y = 0.0f;
    if (glm::dot(fwd, fwd) < 1e-6f) fwd = heading_;
    fwd = glm::normalize(fwd);
    const float dt = tw::Time::deltaTime();
    const float k = placed_ ? 1.0f - std::exp(-stiffness * dt) : 1.0f;
    heading_ = glm::normalize(glm::mix(heading_, fwd, k));
    const glm::vec3 goal = t->position() - heading_ * distance + glm::vec3(0.0f, height, 0.0f);
    const glm::vec3 now = placed_ ? glm::mix(transform()->position(), goal, k) : goal;
    placed_ = true;
    glm::vec3 shaken = now;
    if (jolt_ > 0.01f) {
        joltTime_ += dt;
        shaken += heading_ * (jolt_ * std::sin(joltTime_ * 38.0f)) +
                  glm::vec3(0.0f, 0.4f * jolt_ * std::sin(joltTime_ * 51.0f), 0.0f);
        jolt_ *= std::exp(-4.0f * dt);
    }
    transform()->SetPosition(shaken);
    transform()->LookAt(t->position() + heading_ * lookAhead + glm::vec3(0.0f, lookHeight, 0.0f));
}

void ChaseCamera::Jolt(float metres) {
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
}

}  // namespace game
