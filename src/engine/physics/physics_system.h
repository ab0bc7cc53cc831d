// The physics system: keeps the physics world in step with the colliders of the scene, runs trigger
// detection after each fixed step's FixedUpdate and delivers the events outside the step, to the
// components of both objects (and of the rigidbody's object when the collider sits below it).
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace tw {

class Collider;
class World;
struct RaycastHit;

class PhysicsSystem final : public EngineSystem {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    // The system of the current world, or nullptr.
    static PhysicsSystem* Current();

    void AfterFixedUpdate() override;
    void OnComponentRemoved(Component& c) override;

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Disable(Collider& c);
    // Re-reads the rigidbody flag of every collider in the subtree.
    void RefreshRigidbodies(GameObject& root);
    // Pushes every collider whose pose or shape changed to the physics world. Runs before each step and
    // before the first ray cast of a step (or after a collider was added). Poses come from the feed of
    // the colliders' transforms, so its cost follows what moved; the shape fields and trigger flags are
    // plain fields anyone may write, so every enabled collider's own fields are compared.
    void Sync();

    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit);
    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance);
    bool queriesHitTriggers = true;

    // The world below; every proxy's user data is the packed id of its collider, so add no proxies here.
    PhysicsWorld& physicsWorld() { return physics_; }

private:
    // Whether `c` is registered here (and its bookkeeping this system's).
    bool Holds(const Collider& c) const;
    void SyncOne(Collider& c);
    void SyncPose(Collider& c);
    void SyncFields(Collider& c);
    void Watch(Collider& c);
    void Unwatch(Collider& c);
    void Deliver(Collider* self, Collider* other, TriggerEventType type);

    World& world_;
    PhysicsWorld physics_;
    // Every collider with a proxy; a collider leaves it (Unregister) before it is destroyed.
    std::vector<Collider*> colliders_;
    // Transforms that hold registered colliders report their moves here. A transform's feed tag is the
    // first of its colliders' links; each link names the proxy to move and the next link of the same
    // transform, so a drained report moves proxies without reading the colliders.
    struct PoseLink {
        ProxyId proxy;
        int next = -1;
        bool enabled = true;  // the collider is active and enabled (Register and Disable keep it)
    };
    PoseFeed poses_;
    std::vector<PoseLink> links_;
    std::vector<int> freeLinks_;
    std::vector<ProxyPose> poseBatch_;
    std::int64_t syncedStep_ = -1;
    std::int64_t step_ = 0;
    // A collider added since the last sync may have had its fields set after it was enabled.
    bool registeredSinceSync_ = false;
};

}  // namespace tw
