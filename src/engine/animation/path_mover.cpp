/*
 * Moves an object along a list of points by spending speed times dt as a length budget in each
 * step. Update passes the frame time to Step, which has Place settle the start once, walks from
 * point to point and finally lets Face turn the object along the last leg. Points are read afresh
 * in each step, so moving the children of `pathRoot` bends the path under way. targetPoint and
 * stepDirection_ carry the progress between steps.
 */
#include "engine/animation/path_mover.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.h"
#include "engine/core/trig.h"
#include "engine/core/world.h"

namespace tw {

int PathMover::PointCount() const {
    if (GameObject* root = pathRoot.get()) return root->transform()->childCount();
    return int(points.size());
}

// i must lie in 0 to PointCount() - 1; it is not checked here.
glm::vec3 PathMover::PointInParentSpace(int i) const {
    if (GameObject* root = pathRoot.get()) {
        glm::vec3 world = root->transform()->GetChild(i)->position();
        Transform* parent = transform()->parent();
        // Step writes local positions, so world points are converted with the parent's current
        // transform. Without a parent, world and local space are the same.
        return parent ? parent->InverseTransformPoint(world) : world;
    }
    return points[std::size_t(i)];
}

void PathMover::OnEnable() {
    Place();
}

void PathMover::Place() {
    // A mover added in code is enabled before its path is set: it is placed once it has one.
    if (placed_ || PointCount() == 0) return;
    // Set even when snapToStart is off, so the start is settled only once and enabling the mover
    // again does not send it back.
    placed_ = true;
    if (!snapToStart) return;
    transform()->SetLocalPosition(PointInParentSpace(0));
    targetPoint = PointCount() > 1 ? 1 : 0;
    if (orientToPath && PointCount() > 1) {
        // Face turns at once only when turnSpeed is 0; with the authored speed and a dt of 0 it
        // would not turn at all.
        float keep = turnSpeed;
        turnSpeed = 0.0f;
        Face(PointInParentSpace(1) - PointInParentSpace(0), 0.0f);
        turnSpeed = keep;
    }
}

void PathMover::Update() {
    Step(Time::deltaTime());
}

void PathMover::Step(float dt) {
    if (!placed_) Place();
    int n = PointCount();
    if (n == 0 || finished || speed <= 0.0f || dt <= 0.0f) return;
    if (n == 1) {
        transform()->SetLocalPosition(PointInParentSpace(0));
        finished = endMode == PathEndMode::Stop;
        return;
    }
    // The path may have become shorter since the last step, or the index may come from scene data.
    targetPoint = std::clamp(targetPoint, 0, n - 1);
    float budget = speed * dt;
    glm::vec3 pos = transform()->localPosition();
    glm::vec3 heading(0.0f);
    // A fast mover may pass several points in one step; a bounded loop keeps a degenerate path (every
    // point in one place) from spinning.
    for (int guard = 0; guard < 2 * n + 2 && budget > 0.0f; ++guard) {
        glm::vec3 goal = PointInParentSpace(targetPoint);
        glm::vec3 to = goal - pos;
        float dist = glm::length(to);
        // Points that coincide leave the heading of the previous leg in place.
        if (dist > 1e-6f) heading = to / dist;
        // With a budget of 1 and the goal 4 away, the object covers a quarter of the leg and the
        // step ends.
        if (dist > budget) {
            pos += to * (budget / dist);
            distanceTravelled += budget;
            budget = 0.0f;
            break;
        }
        pos = goal;
        distanceTravelled += dist;
        budget -= dist;
        int next = targetPoint + stepDirection_;
        if (next >= 0 && next < n) {
            targetPoint = next;
            continue;
        }
        if (endMode == PathEndMode::Stop) {
            finished = true;
            break;
        }
        if (endMode == PathEndMode::Loop) {
            // Back to the first point along the closing leg.
            targetPoint = 0;
        } else {
            // On three points, arriving at index 2 flips the direction to -1 and aims at 1;
            // arriving at 0 flips it back and aims at 1 again.
            stepDirection_ = -stepDirection_;
            targetPoint += stepDirection_;
        }
    }
    transform()->SetLocalPosition(pos);
    // heading is either zero or of unit length, so this asks whether there was a leg to face
    // along.
    if (orientToPath && glm::dot(heading, heading) > 0.5f) Face(heading, dt);
}

void PathMover::Face(glm::vec3 direction, float dt) {
    if (glm::dot(direction, direction) < 1e-12f) return;
    glm::vec3 dir = glm::normalize(direction);
    glm::vec3 up(0, 1, 0);
    // Looking almost straight up or down, the usual up vector would be parallel to the direction
    // and define no rotation.
    if (std::abs(dir.y) > 0.9999f) up = glm::vec3(0, 0, 1);
    glm::quat want = glm::quatLookAtLH(dir, up);
    if (turnSpeed <= 0.0f) {
        transform()->SetLocalRotation(want);
        return;
    }
    glm::quat have = transform()->localRotation();
    // A quaternion and its negative are the same rotation, so the absolute value gives the shorter
    // turn. The dot product is the cosine of half the angle, hence the doubling below.
    float cosAngle = std::clamp(std::abs(glm::dot(have, want)), 0.0f, 1.0f);
    float angle = glm::degrees(2.0f * tw::Acos(cosAngle));
    float step = turnSpeed * dt;
    // At 90 degrees per second and dt 0.1 the step is 9 degrees, a fifth of a 45 degree turn. The
    // comparison comes first, so an angle of 0 is never divided by.
    transform()->SetLocalRotation(angle <= step ? want : tw::Slerp(have, want, step / angle));
}

TW_COMPONENT(PathMover, tw::Component) {
    r.Field("points", &PathMover::points);
    r.Field("pathRoot", &PathMover::pathRoot);
    r.Field("speed", &PathMover::speed);
    r.Field("orientToPath", &PathMover::orientToPath);
    r.Field("turnSpeed", &PathMover::turnSpeed);
    r.Field("endMode", &PathMover::endMode);
    r.Field("snapToStart", &PathMover::snapToStart);
    r.Field("targetPoint", &PathMover::targetPoint);
    r.Field("finished", &PathMover::finished);
    r.Field("distanceTravelled", &PathMover::distanceTravelled);
}

}  // namespace tw
