/*
 * Turns component callbacks into calls on the current world's physics system, and derives each
 * collider's local shape from its public fields. Enabling registers a collider, disabling switches
 * it off but keeps its registration, and destroying it ends the registration. Enabling or
 * disabling a rigidbody makes the system look up again which body the colliders beneath it belong
 * to.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace tw {

// The physics bookkeeping is left at its defaults, so a copy starts unregistered; copied slots
// would make two colliders claim one list entry.
Collider::Collider(const Collider& o)
    : Component(o), kind_(o.kind_), isTrigger(o.isTrigger), center(o.center) {}

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the collider's own object and passes over disabled rigidbodies, so the
    // nearest enabled one wins.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Register(*this);
}
void Collider::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Disable(*this);
}
void Collider::OnDestroy() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Unregister(*this);
}

ShapeDesc BoxCollider::Shape() const {
    ShapeDesc d;
    d.type = ShapeType::Box;
    d.centre = center;
    // A negative size gives the same box: -2, 4, 1 becomes half extents 1, 2, 0.5.
    d.halfExtents = glm::abs(size) * 0.5f;
    return d;
}

ShapeDesc SphereCollider::Shape() const {
    ShapeDesc d;
    d.type = ShapeType::Sphere;
    d.centre = center;
    d.radius = std::abs(radius);
    return d;
}

ShapeDesc BoxCollider2D::Shape() const {
    ShapeDesc d;
    d.type = ShapeType::FlatBox;
    d.centre = glm::vec3(offset, 0.0f) + center;
    d.halfExtents = glm::vec3(glm::abs(size) * 0.5f, 0.0f);
    return d;
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->RefreshRigidbodies(*gameObject());
}
void Rigidbody::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->RefreshRigidbodies(*gameObject());
}

TW_COMPONENT(Collider, tw::Component) {
    r.Field("isTrigger", &Collider::isTrigger);
    r.Field("center", &Collider::center);
}
TW_COMPONENT(BoxCollider, tw::Collider) {
    r.Field("size", &BoxCollider::size);
}
TW_COMPONENT(SphereCollider, tw::Collider) {
    r.Field("radius", &SphereCollider::radius);
}
TW_COMPONENT(BoxCollider2D, tw::Collider) {
    r.Field("size", &BoxCollider2D::size);
    r.Field("offset", &BoxCollider2D::offset);
}
TW_COMPONENT(Rigidbody, tw::Component) {
    r.Field("isKinematic", &Rigidbody::isKinematic);
    r.Field("useGravity", &Rigidbody::useGravity);
}

}  // namespace tw
