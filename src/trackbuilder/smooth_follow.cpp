/*
 * Damps the object's heading and height toward the target's each frame, then places and aims it.
 * No state is kept apart from the transform: looking at the target from behind leaves the object
 * facing along the damped heading, which the next frame reads back as its start. Position must
 * therefore be set before aiming.
 */
#include "trackbuilder/smooth_follow.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.h"
#include "engine/core/trig.h"

namespace Vantor::Trackwright {
namespace {

// Yaw of the rotated +Z axis: 0 along +Z, 90 along +X.
float HeadingDegrees(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(tw::Atan2(f.x, f.z));
}

// Interpolates from `a` toward `b` the shorter way round, by `t` clamped to 0..1.
float LerpAngle(float a, float b, float t) {
    // From 170 to -170 the raw difference is -340, which becomes +20; halfway gives 180.
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return a + delta * glm::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void SmoothFollow::Apply(const glm::vec4& s) {
    distance = s.x;
    height = s.y;
    rotationDamping = s.z;
    heightDamping = s.w;
}

void SmoothFollow::LateUpdate() {
    tw::GameObject* t = target.get();
    if (!t) return;
    tw::Transform* self = gameObject()->transform();
    const glm::vec3 targetPos = t->transform()->position();
    const float wantedHeading = HeadingDegrees(t->transform()->rotation());
    const float wantedHeight = targetPos.y + height;
    const float dt = tw::Time::deltaTime();
    const float heading = LerpAngle(HeadingDegrees(self->rotation()), wantedHeading, rotationDamping * dt);
    // The clamp stops a long frame from overshooting the wanted height.
    const float y = glm::mix(self->position().y, wantedHeight, glm::clamp(heightDamping * dt, 0.0f, 1.0f));
    const float r = glm::radians(heading);
    glm::vec3 p = targetPos - glm::vec3(tw::Sin(r), 0.0f, tw::Cos(r)) * distance;
    p.y = y;
    self->SetPosition(p);
    self->LookAt(targetPos);
}

TW_COMPONENT(SmoothFollow, tw::Component) {
    r.Field("target", &SmoothFollow::target);
    r.Field("distance", &SmoothFollow::distance);
    r.Field("height", &SmoothFollow::height);
    r.Field("rotationDamping", &SmoothFollow::rotationDamping);
    r.Field("heightDamping", &SmoothFollow::heightDamping);
}

}  // namespace Vantor::Trackwright
