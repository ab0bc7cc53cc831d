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
    friend class PhysicsSystem;
    // The physics system's bookkeeping, valid while `system_` names that system (a collider can outlive
    // the system it registered with, and register with another one later).
    std::uint64_t system_ = 0;
    ProxyId proxy_;
    int registrySlot_ = -1;            // index in the physics system's list
    int watchSlot_ = -1;               // the physics system's pose link of this collider
    std::uint32_t syncedVersion_ = 0;  // the transform's change version when the pose was last pushed
    ShapeDesc syncedShape_;

protected:
    // The concrete kinds of this file; any other subclass is `Other` and read through Shape().
    enum class Kind : std::uint8_t { Other, Box, Sphere, Box2D };

private:
    // What the physics system compares at every sync starts a cache line; the public fields below and
    // those of the subclass (laid into this class's tail padding) follow on the same line, so that the
    // check reads one line per collider. The shape fields and trigger flag as last pushed:
    alignas(64) glm::vec3 syncedCenter_{0.0f};
    glm::vec4 syncedFields_{0.0f};
    Kind kind_ = Kind::Other;
    bool syncedTrigger_ = false;
    bool polledPose_ = false;  // its transform is watched by another system: compare change versions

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
    explicit Collider(Kind kind) : kind_(kind) {}
    Collider(const Collider& o);

private:
    // The shape fields of the concrete kind, packed for comparison (Other: all zero).
    glm::vec4 ShapeFields() const;
    // Whether a shape field or the trigger flag may differ from what the physics world has; reads only
    // this object (a subclass of another kind always may).
    bool FieldsChanged() const {
        return isTrigger != syncedTrigger_ || center != syncedCenter_ || ShapeFields() != syncedFields_ ||
               kind_ == Kind::Other;
    }
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    glm::vec3 size{1.0f};
    ShapeDesc Shape() const override;
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float radius = 0.5f;
    ShapeDesc Shape() const override;
};

// A rectangle in the object's local XY plane: the engine's stand-in for a 2D box, clicked through a camera.
class BoxCollider2D : public Collider {
public:
    BoxCollider2D() : Collider(Kind::Box2D) {}
    glm::vec2 size{1.0f};
    glm::vec2 offset{0.0f};
    ShapeDesc Shape() const override;
};

inline glm::vec4 Collider::ShapeFields() const {
    switch (kind_) {
        case Kind::Box:
            return glm::vec4(static_cast<const BoxCollider*>(this)->size, 0.0f);
        case Kind::Sphere:
            return glm::vec4(static_cast<const SphereCollider*>(this)->radius, 0.0f, 0.0f, 0.0f);
        case Kind::Box2D: {
            const auto* b = static_cast<const BoxCollider2D*>(this);
            return glm::vec4(b->size, b->offset);
        }
        case Kind::Other:
            break;
    }
    return glm::vec4(0.0f);
}

// Marks a moving body (kinematic is all the game needs: nothing here simulates forces).
class Rigidbody : public Component {
public:
    bool isKinematic = true;
    bool useGravity = false;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tw
