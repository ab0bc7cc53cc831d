// Collider components: box, sphere and the flat 2D box of clickable tiles. A collider is a proxy of the
// physics world while its component is enabled and its object active; its world bounds follow the
// transform. `isTrigger` makes it a trigger volume; trigger events need a Rigidbody on at least one side.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_world.h"

namespace tw {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};

    // The rigidbody this collider moves with (on its object or an ancestor), or nullptr.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The local shape, for the physics system.
    virtual ShapeDesc Shape() const = 0;

protected:
    Collider() = default;
    Collider(const Collider& o);

private:
    friend class PhysicsSystem;
    ProxyId proxy_;
    int registrySlot_ = -1;  // index in the physics system's list
    std::uint32_t syncedVersion_ = 0;
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_{1, 0, 0, 0};
    glm::vec3 syncedScale_{1.0f};
    ShapeDesc syncedShape_;
    bool syncedTrigger_ = false;
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    ShapeDesc Shape() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ShapeDesc Shape() const override;
};

// A rectangle in the object's local XY plane: the engine's stand-in for a 2D box, clicked through a camera.
class BoxCollider2D : public Collider {
public:
    glm::vec2 size{1.0f};
    glm::vec2 offset{0.0f};
    ShapeDesc Shape() const override;
};

// Marks a moving body (kinematic is all the game needs: nothing here simulates forces).
class Rigidbody : public Component {
public:
    bool isKinematic = true;
    bool useGravity = false;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tw
