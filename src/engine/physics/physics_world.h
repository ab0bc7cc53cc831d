// The physics world: collider proxies, trigger overlap events and ray casts, below the component layer.
//
// Proxies are addressed by generational ids: removing a proxy makes every copy of its id stale, and a
// stale or null id is ignored by every call (reads return defaults). The world never calls out: `Step`
// gathers the trigger events of one fixed step and returns them for the caller to deliver afterwards.
// A dynamic AABB tree over fattened bounds keeps pair finding and ray casts logarithmic in the number
// of proxies; only proxies that moved or changed since the last step look for new pairs.
//
// Single-threaded: every call is made from the engine's main thread.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace tw {

// A proxy's id: 1-based slot index and the slot's generation. All zero is the null id.
struct ProxyId {
    uint32_t index1 = 0;
    uint32_t generation = 0;

    bool IsNull() const { return index1 == 0; }
    friend bool operator==(const ProxyId&, const ProxyId&) = default;
};
static_assert(sizeof(ProxyId) == 8 && std::is_trivially_copyable_v<ProxyId>);

enum class ShapeType : uint8_t {
    Box,     // oriented box: centre, half extents, rotation
    Sphere,  // centre, radius
    FlatBox  // rectangle in the shape's local XY plane (half extents x, y); a box of tiny fixed thickness
};

// A shape in the local frame of its pose. Box defaults match a unit cube, sphere defaults a unit ball.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    glm::vec3 centre{0.0f};
    glm::vec3 halfExtents{0.5f};                 // Box; FlatBox reads x and y only
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // Box and FlatBox
    float radius = 0.5f;                         // Sphere
};

struct ProxyDesc {
    ShapeDesc shape;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool enabled = true;
    bool isTrigger = false;
    bool hasRigidbody = false;
    uint64_t userData = 0;  // opaque to the world; handed back in hits and events
    uint64_t owner = 0;     // tag shared by one body's colliders; 0 is no owner
};

enum class TriggerEventType : uint8_t { Enter, Stay, Exit };

// One trigger pair's event of one step. `a` has the lower slot index. After a removal the removed side's
// id is already stale; its `userData` is the value it held when it was removed.
struct TriggerEvent {
    TriggerEventType type = TriggerEventType::Enter;
    ProxyId a;
    ProxyId b;
    uint64_t userDataA = 0;
    uint64_t userDataB = 0;
};

// One pose for SetPoses.
struct ProxyPose {
    ProxyId id;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

struct ProxyHit {
    ProxyId id;
    uint64_t userData = 0;
    glm::vec3 point{0.0f};
    float distance = 0.0f;   // world units from the origin along the normalised direction
    glm::vec3 normal{0.0f};  // unit outward normal of the surface at `point`
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Every proxy in the trees lies within ±kWorldExtent on each axis, so sums and halves of bounds never
// overflow. A proxy whose bounds leave it is left out of the trees (no rays, no pairs; its pairs end)
// with one log line, and comes back when it returns. Non-finite poses are refused.
inline constexpr float kWorldExtent = 1.0e6f;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Creates a proxy; it takes part in ray casts at once and in trigger pairs from the next Step.
    ProxyId Add(const ProxyDesc& desc);
    // Destroys a proxy; its id is stale at once. Pairs it was in raise Exit at the next Step.
    void Remove(ProxyId id);
    // True while `id` names a live proxy.
    bool IsValid(ProxyId id) const;

    // Moves a proxy (world position, rotation, scale); ray casts see the new pose at once.
    void SetPose(ProxyId id, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
    // SetPose for each entry, in order; for many proxies at once it is faster (proxies are fetched ahead).
    void SetPoses(std::span<const ProxyPose> poses);
    // Replaces the proxy's local shape (a collider's size or centre changed).
    void SetShape(ProxyId id, const ShapeDesc& shape);
    // A disabled proxy is invisible to rays and pairs; its pairs raise Exit at the next Step. What counts
    // is the state at Step: disabling and re-enabling between two steps leaves its pairs untouched.
    void SetEnabled(ProxyId id, bool enabled);
    void SetTrigger(ProxyId id, bool isTrigger);
    void SetHasRigidbody(ProxyId id, bool hasRigidbody);
    void SetUserData(ProxyId id, uint64_t userData);
    void SetOwner(ProxyId id, uint64_t owner);

    // Reads of a live proxy; a stale id reads as false / 0.
    bool IsEnabled(ProxyId id) const;
    bool IsTrigger(ProxyId id) const;
    bool HasRigidbody(ProxyId id) const;
    uint64_t GetUserData(ProxyId id) const;
    uint64_t GetOwner(ProxyId id) const;
    // Number of live proxies, enabled or not.
    int ProxyCount() const;

    // Runs one fixed step of trigger detection. A pair raises events only when at least one side is a
    // trigger and at least one side has a rigidbody: Enter on its first overlapping step, Stay on each
    // later one, Exit when the overlap ends or a side is disabled, removed or no longer qualifies.
    // Events come sorted by the pair's slot indices. The list stays valid until the next Step.
    const std::vector<TriggerEvent>& Step();

    // Nearest proxy whose surface the ray enters within maxDistance (world units, may be infinite).
    // `direction` need not be unit length; a zero direction hits nothing. Disabled proxies never hit,
    // triggers only with `hitTriggers`, proxies whose owner equals a non-zero `ignoreOwner` never.
    // A ray starting inside a shape does not hit that shape.
    std::optional<ProxyHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = kInfiniteDistance, bool hitTriggers = true,
                                    uint64_t ignoreOwner = 0) const;
    // Every hit of the same query, nearest first (ties by slot index).
    std::vector<ProxyHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance = kInfiniteDistance, bool hitTriggers = true,
                                     uint64_t ignoreOwner = 0) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tw
