#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace tw {
namespace {

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // Values a hair below zero print as 360 after float rounding; fold them to 0.
    if (r > 359.9999f) r = 0.0f;
    return r;
}

}  // namespace

glm::quat EulerToQuat(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(glm::quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) > 0.99999f) {
        z = 0.0f;
        y = std::atan2(-R(2, 0), R(0, 0));
    } else {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

void Transform::Invalidate() {
    if (dirty_) return;  // a dirty node's subtree is dirty already
    dirty_ = true;
    ++changeVersion_;
    for (Transform* c : children_) c->Invalidate();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        parent_->UpdateWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldPosition_ = glm::vec3(world_[3]);
    dirty_ = false;
}

void Transform::SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    dirty_ = false;  // force the subtree walk below
    Invalidate();
}
void Transform::SetLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    dirty_ = false;
    Invalidate();
}
void Transform::SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    dirty_ = false;
    Invalidate();
}
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 d) { SetLocalRotation(EulerToQuat(d)); }

glm::vec3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
glm::quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
glm::vec3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}
const glm::mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::SetPosition(glm::vec3 p) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}
void Transform::SetRotation(glm::quat q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(glm::vec3 d) { SetRotation(EulerToQuat(d)); }

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    glm::quat delta = EulerToQuat(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::Translate(glm::vec3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->world()->Reparent(owner_, parent ? parent->owner_ : nullptr, worldPositionStays);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[std::size_t(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : owner_->world()->RootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index) { owner_->world()->SetSiblingIndex(owner_, index); }

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

}  // namespace tw
