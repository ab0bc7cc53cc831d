// PhysicsWorld: proxy slots, the step's pair bookkeeping, and ray queries over the trees.
//
// Sections: proxy slots and ids; the two trees; setters; Step (new pairs from moved proxies, then the
// persisting pairs); ray casts.
//
// Proxies live in one of two trees. The static tree holds proxies without a rigidbody that have not moved
// lately: its leaves are tight, and it is rebuilt top-down once enough of it has changed, so ray casts
// over scenery stay cheap. The moving tree holds everything else, with fattened leaves so that a moving
// proxy rarely reinserts. A static proxy that moves goes over to the moving tree; one that has rested
// for a while comes back at the next rebuild.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/physics/aabb_tree.h"
#include "engine/physics/shapes.h"

namespace tw {

using physics_detail::Aabb;
using physics_detail::AabbTree;
using physics_detail::Ray;
using physics_detail::ShapeRayHit;
using physics_detail::WorldShape;

namespace {

struct Proxy {
    ShapeDesc shape;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    WorldShape world;
    Aabb aabb;
    uint64_t userData = 0;
    uint64_t owner = 0;
    bool inTree = false;         // has a leaf in the static or the moving tree
    bool inTriggerTree = false;  // a trigger's second leaf, in the tree of triggers
    bool inStaticTree = false;
    bool outsideWorld = false;    // enabled, but its bounds are beyond kWorldExtent: in no tree
    uint64_t lastChangeStep = 0;  // the step count when its pose or shape last changed
    uint32_t generation = 1;
    uint32_t pairCount = 0;
    bool alive = false;
    bool enabled = false;
    bool trigger = false;
    bool rigidbody = false;
};

// Slot indices of a trigger pair, lower first.
struct Pair {
    uint32_t a;
    uint32_t b;
};

uint64_t PairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

bool Qualifies(const Proxy& a, const Proxy& b) {
    return (a.trigger || b.trigger) && (a.rigidbody || b.rigidbody);
}

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool InsideWorld(const Aabb& b) {
    for (int i = 0; i < 3; ++i)
        if (!(b.min[i] >= -kWorldExtent && b.max[i] <= kWorldExtent)) return false;  // NaN fails too
    return true;
}

// Transforms hand over rotations that are unit length up to rounding; only drifted ones are rescaled.
glm::quat SafeRotation(const glm::quat& q) {
    const float len2 = glm::dot(q, q);
    if (std::fabs(len2 - 1.0f) < 1.0e-5f) return q;
    return len2 > 1.0e-12f ? q / std::sqrt(len2) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

struct PhysicsWorld::Impl {
    std::vector<Proxy> proxies;
    // Per slot: in the move buffer. Kept apart from the proxies so that clearing it after a step touches
    // no proxy; survives the slot being freed and reused before a Step.
    std::vector<uint8_t> moved;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> moveBuffer;
    const std::vector<uint32_t> noSlots{};
    // Removed proxies that still had pairs: their slots stay reserved until the next Step has raised the
    // Exit events, so a pair's slot indices never name a newer proxy.
    std::vector<uint32_t> pendingFree;
    std::vector<Pair> pairs;
    std::unordered_set<uint64_t> pairKeys;
    std::vector<Pair> newPairs;
    std::vector<TriggerEvent> events;
    AabbTree staticTree{0.0f};
    AabbTree movingTree{physics_detail::kAabbMargin};
    // Every enabled trigger once more: a moving proxy that is not a trigger can only form pairs with a
    // trigger, so it searches this small tree instead of both large ones.
    AabbTree triggerTree{physics_detail::kAabbMargin};
    int staticChurn = 0;  // static-tree insertions and removals since its last rebuild
    int movingChurn = 0;  // moving-tree reinsertions since its last rebuild
    uint64_t stepCount = 0;
    int liveCount = 0;

    Proxy* Get(ProxyId id) {
        if (id.index1 == 0 || id.index1 > proxies.size()) return nullptr;
        Proxy& p = proxies[id.index1 - 1];
        return p.alive && p.generation == id.generation ? &p : nullptr;
    }
    const Proxy* Get(ProxyId id) const { return const_cast<Impl*>(this)->Get(id); }

    ProxyId IdOf(uint32_t slot) const { return {slot + 1, proxies[slot].generation}; }

    void MarkMoved(uint32_t slot) {
        if (moved[slot]) return;
        moved[slot] = 1;
        moveBuffer.push_back(slot);
    }

    void FreeSlot(uint32_t slot) {
        Proxy& p = proxies[slot];
        ++p.generation;
        if (p.generation == 0) p.generation = 1;  // wrapped: 0 never names a live proxy
        freeSlots.push_back(slot);
    }

    void Insert(uint32_t slot, bool toStatic) {
        Proxy& p = proxies[slot];
        if (!InsideWorld(p.aabb)) {
            if (!p.outsideWorld)
                Log::Warning(
                    "PhysicsWorld: a collider left the world (beyond ±1000000 units); it is out of "
                    "ray casts and triggers until it returns");
            p.outsideWorld = true;
            return;
        }
        p.outsideWorld = false;
        p.inStaticTree = toStatic;
        p.inTree = true;
        (toStatic ? staticTree : movingTree).Create(static_cast<int32_t>(slot), p.aabb);
        staticChurn += toStatic;
        if (p.trigger) {
            triggerTree.Create(static_cast<int32_t>(slot), p.aabb);
            p.inTriggerTree = true;
        }
    }

    // Keeps the proxy's leaf in the tree of triggers in step with its trigger flag.
    void SyncTriggerLeaf(uint32_t slot) {
        Proxy& p = proxies[slot];
        const bool wanted = p.trigger && p.inTree;
        if (wanted && !p.inTriggerTree) {
            triggerTree.Create(static_cast<int32_t>(slot), p.aabb);
            p.inTriggerTree = true;
        } else if (!wanted && p.inTriggerTree) {
            triggerTree.Destroy(static_cast<int32_t>(slot));
            p.inTriggerTree = false;
        }
    }

    void Extract(uint32_t slot) {
        Proxy& p = proxies[slot];
        if (!p.inTree) return;
        (p.inStaticTree ? staticTree : movingTree).Destroy(static_cast<int32_t>(slot));
        staticChurn += p.inStaticTree;
        p.inTree = false;
        if (p.inTriggerTree) {
            triggerTree.Destroy(static_cast<int32_t>(slot));
            p.inTriggerTree = false;
        }
    }

    // Re-derives the world shape and bounds after a pose or shape change and follows it in the trees.
    // The pose is passed in (it is the proxy's own), so that a pose just stored is not read back.
    void Refresh(uint32_t slot, const glm::vec3& position, const glm::quat& rotation,
                 const glm::vec3& scale) {
        Proxy& p = proxies[slot];
        const glm::vec3 before = p.aabb.min + p.aabb.max;
        physics_detail::PlaceShape(p.shape, position, rotation, scale, p.world, p.aabb);
        p.lastChangeStep = stepCount;
        if (p.inTree && !InsideWorld(p.aabb)) {
            Extract(slot);
            Insert(slot, false);  // logs and stays out
        } else if (!p.inTree && p.enabled) {
            Insert(slot, false);  // one that left the world comes back when it returns
        } else if (p.inTree) {
            if (p.inStaticTree) {
                Extract(slot);
                Insert(slot, false);
            } else {
                const glm::vec3 displacement = 0.5f * (p.aabb.min + p.aabb.max - before);
                movingChurn += movingTree.Move(static_cast<int32_t>(slot), p.aabb, displacement);
                if (p.inTriggerTree) triggerTree.Move(static_cast<int32_t>(slot), p.aabb, displacement);
            }
        }
        MarkMoved(slot);
    }

    void RebuildStaticTreeIfWorn();
    void RebuildMovingTreeIfWorn();

    void PushEvent(TriggerEventType type, const Pair& pair) {
        events.push_back(
            {type, IdOf(pair.a), IdOf(pair.b), proxies[pair.a].userData, proxies[pair.b].userData});
    }

    template <class Visit>
    void CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, bool hitTriggers,
                 uint64_t ignoreOwner, Visit&& visit) const;
};

// ---- proxy slots and ids ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ProxyId PhysicsWorld::Add(const ProxyDesc& desc) {
    Impl& w = *impl_;
    uint32_t slot;
    if (!w.freeSlots.empty()) {
        slot = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(w.proxies.size());
        w.proxies.emplace_back();
        w.moved.push_back(0);
    }
    Proxy& p = w.proxies[slot];
    p.shape = desc.shape;
    p.position = desc.position;
    p.rotation = SafeRotation(desc.rotation);
    p.scale = desc.scale;
    if (!IsFinite(p.position) || !IsFinite(p.rotation) || !IsFinite(p.scale)) {
        Log::Warning("PhysicsWorld: non-finite pose in Add, using the origin");
        p.position = glm::vec3(0.0f);
        p.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        p.scale = glm::vec3(1.0f);
    }
    p.userData = desc.userData;
    p.owner = desc.owner;
    p.inTree = false;
    p.inTriggerTree = false;
    p.outsideWorld = false;
    p.pairCount = 0;
    p.alive = true;
    p.enabled = desc.enabled;
    p.trigger = desc.isTrigger;
    p.rigidbody = desc.hasRigidbody;
    p.world = physics_detail::ResolveShape(p.shape, p.position, p.rotation, p.scale);
    p.aabb = physics_detail::ComputeAabb(p.world);
    p.lastChangeStep = w.stepCount;
    if (p.enabled) w.Insert(slot, !p.rigidbody);
    w.MarkMoved(slot);
    ++w.liveCount;
    return w.IdOf(slot);
}

void PhysicsWorld::Remove(ProxyId id) {
    Impl& w = *impl_;
    Proxy* p = w.Get(id);
    if (p == nullptr) return;
    const uint32_t slot = id.index1 - 1;
    w.Extract(slot);
    p->alive = false;
    --w.liveCount;
    if (p->pairCount == 0) {
        w.FreeSlot(slot);
    } else {
        w.pendingFree.push_back(slot);
    }
}

bool PhysicsWorld::IsValid(ProxyId id) const {
    return impl_->Get(id) != nullptr;
}

int PhysicsWorld::ProxyCount() const {
    return impl_->liveCount;
}

// ---- setters and reads ------------------------------------------------------------------------------

void PhysicsWorld::SetPose(ProxyId id, const glm::vec3& position, const glm::quat& rotation,
                           const glm::vec3& scale) {
    Proxy* p = impl_->Get(id);
    if (p == nullptr) return;
    if (!IsFinite(position) || !IsFinite(rotation) || !IsFinite(scale)) {
        Log::Warning("PhysicsWorld: non-finite pose in SetPose ignored");
        return;
    }
    const glm::quat q = SafeRotation(rotation);
    // Transform layers push poses that often did not change; those must not count as movement.
    if (position == p->position && q == p->rotation && scale == p->scale) return;
    p->position = position;
    p->rotation = q;
    p->scale = scale;
    impl_->Refresh(id.index1 - 1, position, q, scale);
}

void PhysicsWorld::SetPoses(std::span<const ProxyPose> poses) {
    // Each update reads a proxy and its leaf in the moving tree, both by slot: the proxies are fetched
    // some entries ahead and the leaves a few, so the loop does not wait on memory for each entry.
    constexpr size_t kProxyAhead = 8;
    constexpr size_t kLeafAhead = 4;
    Impl& w = *impl_;
    const size_t n = poses.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kProxyAhead < n) {
            const ProxyId next = poses[i + kProxyAhead].id;
            if (next.index1 != 0 && next.index1 <= w.proxies.size()) {
                const char* at = reinterpret_cast<const char*>(&w.proxies[next.index1 - 1]);
                for (size_t b = 0; b < sizeof(Proxy); b += 64) __builtin_prefetch(at + b);
                __builtin_prefetch(at + sizeof(Proxy) - 1);
            }
        }
        if (i + kLeafAhead < n)
            w.movingTree.PrefetchLeaf(static_cast<int32_t>(poses[i + kLeafAhead].id.index1) - 1);
        const ProxyPose& p = poses[i];
        SetPose(p.id, p.position, p.rotation, p.scale);
    }
}

void PhysicsWorld::SetShape(ProxyId id, const ShapeDesc& shape) {
    Proxy* p = impl_->Get(id);
    if (p == nullptr) return;
    p->shape = shape;
    impl_->Refresh(id.index1 - 1, p->position, p->rotation, p->scale);
}

void PhysicsWorld::SetEnabled(ProxyId id, bool enabled) {
    Impl& w = *impl_;
    Proxy* p = w.Get(id);
    if (p == nullptr || p->enabled == enabled) return;
    const uint32_t slot = id.index1 - 1;
    p->enabled = enabled;
    if (enabled) {
        w.Insert(slot, !p->rigidbody);
    } else {
        w.Extract(slot);
    }
    w.MarkMoved(slot);
}

void PhysicsWorld::SetTrigger(ProxyId id, bool isTrigger) {
    Proxy* p = impl_->Get(id);
    if (p == nullptr || p->trigger == isTrigger) return;
    p->trigger = isTrigger;
    impl_->SyncTriggerLeaf(id.index1 - 1);
    impl_->MarkMoved(id.index1 - 1);  // pairs it may now form are only searched for moved proxies
}

void PhysicsWorld::SetHasRigidbody(ProxyId id, bool hasRigidbody) {
    Proxy* p = impl_->Get(id);
    if (p == nullptr || p->rigidbody == hasRigidbody) return;
    p->rigidbody = hasRigidbody;
    const uint32_t slot = id.index1 - 1;
    if (hasRigidbody && p->inStaticTree && p->inTree) {
        impl_->Extract(slot);  // a body is expected to move
        impl_->Insert(slot, false);
    }
    impl_->MarkMoved(slot);
}

void PhysicsWorld::SetUserData(ProxyId id, uint64_t userData) {
    if (Proxy* p = impl_->Get(id)) p->userData = userData;
}

void PhysicsWorld::SetOwner(ProxyId id, uint64_t owner) {
    if (Proxy* p = impl_->Get(id)) p->owner = owner;
}

bool PhysicsWorld::IsEnabled(ProxyId id) const {
    const Proxy* p = impl_->Get(id);
    return p != nullptr && p->enabled;
}

bool PhysicsWorld::IsTrigger(ProxyId id) const {
    const Proxy* p = impl_->Get(id);
    return p != nullptr && p->trigger;
}

bool PhysicsWorld::HasRigidbody(ProxyId id) const {
    const Proxy* p = impl_->Get(id);
    return p != nullptr && p->rigidbody;
}

uint64_t PhysicsWorld::GetUserData(ProxyId id) const {
    const Proxy* p = impl_->Get(id);
    return p != nullptr ? p->userData : 0;
}

uint64_t PhysicsWorld::GetOwner(ProxyId id) const {
    const Proxy* p = impl_->Get(id);
    return p != nullptr ? p->owner : 0;
}

// ---- the two trees ---------------------------------------------------------------------------------

// Steps a static proxy must rest in the moving tree before a rebuild takes it back.
constexpr uint64_t kSettleSteps = 10;
// Static-tree changes that make a rebuild worth it: a quarter of its leaves, and never fewer than this.
constexpr int kMinChurnForRebuild = 32;

void PhysicsWorld::Impl::RebuildStaticTreeIfWorn() {
    if (staticChurn < std::max(kMinChurnForRebuild, staticTree.LeafCount() / 4)) return;
    for (uint32_t slot = 0; slot < proxies.size(); ++slot) {
        Proxy& p = proxies[slot];
        if (p.alive && p.inTree && !p.inStaticTree && !p.rigidbody &&
            p.lastChangeStep + kSettleSteps <= stepCount) {
            Extract(slot);
            Insert(slot, true);
        }
    }
    staticTree.Rebuild();
    staticChurn = 0;
}

// Reinsertions that make a rebuild of the moving tree worth it: as many as it has leaves. Leaves inserted
// one by one, each where it fits best at that moment, make a tree that the top-down build beats by far (a
// train's forward probe among 4,000 vehicles visits 13 nodes instead of 30); a rebuild costs about as much
// as a few hundred reinsertions.
void PhysicsWorld::Impl::RebuildMovingTreeIfWorn() {
    if (movingChurn < std::max(kMinChurnForRebuild, movingTree.LeafCount())) return;
    movingTree.Rebuild();
    movingChurn = 0;
}

// ---- Step -------------------------------------------------------------------------------------------

const std::vector<TriggerEvent>& PhysicsWorld::Step() {
    Impl& w = *impl_;
    w.events.clear();
    w.newPairs.clear();
    w.RebuildStaticTreeIfWorn();
    w.RebuildMovingTreeIfWorn();

    // New pairs can only involve a proxy that moved or changed since the last step. When both sides
    // moved, the one with the lower slot reports the pair, so it is found once. Every pair needs a
    // trigger, and every trigger in a tree has a leaf in the tree of triggers: with that tree empty there
    // is nothing to find.
    const std::vector<uint32_t>& searched = w.triggerTree.LeafCount() > 0 ? w.moveBuffer : w.noSlots;
    for (const uint32_t m : searched) {
        const Proxy& p = w.proxies[m];
        if (!p.alive || !p.inTree) continue;
        auto visit = [&](int32_t other) {
            const uint32_t o = static_cast<uint32_t>(other);
            if (o == m) return;
            const Proxy& q = w.proxies[o];
            if (w.moved[o] && o < m) return;
            if (!Qualifies(p, q)) return;
            const uint32_t lo = std::min(m, o);
            const uint32_t hi = std::max(m, o);
            if (w.pairKeys.count(PairKey(lo, hi)) != 0) return;  // persisting pair, handled below
            if (physics_detail::ShapesOverlap(p.world, q.world)) w.newPairs.push_back({lo, hi});
        };
        if (p.trigger) {
            w.staticTree.Query(p.aabb, visit);
            w.movingTree.Query(p.aabb, visit);
        } else {
            w.triggerTree.Query(p.aabb, visit);
        }
    }

    // Persisting pairs: an untouched pair still overlaps; one with a changed side is tested again.
    for (size_t i = 0; i < w.pairs.size();) {
        const Pair pair = w.pairs[i];
        Proxy& a = w.proxies[pair.a];
        Proxy& b = w.proxies[pair.b];
        const bool live = a.alive && b.alive && a.inTree && b.inTree && Qualifies(a, b);
        const bool overlapping = live && ((!w.moved[pair.a] && !w.moved[pair.b]) ||
                                          physics_detail::ShapesOverlap(a.world, b.world));
        if (overlapping) {
            w.PushEvent(TriggerEventType::Stay, pair);
            ++i;
            continue;
        }
        w.PushEvent(TriggerEventType::Exit, pair);
        w.pairKeys.erase(PairKey(pair.a, pair.b));
        --a.pairCount;
        --b.pairCount;
        w.pairs[i] = w.pairs.back();
        w.pairs.pop_back();
    }

    for (const Pair& pair : w.newPairs) {
        w.pairKeys.insert(PairKey(pair.a, pair.b));
        w.pairs.push_back(pair);
        ++w.proxies[pair.a].pairCount;
        ++w.proxies[pair.b].pairCount;
        w.PushEvent(TriggerEventType::Enter, pair);
    }

    for (const uint32_t m : w.moveBuffer) w.moved[m] = 0;
    w.moveBuffer.clear();
    for (const uint32_t slot : w.pendingFree) w.FreeSlot(slot);
    w.pendingFree.clear();
    ++w.stepCount;

    std::sort(w.events.begin(), w.events.end(), [](const TriggerEvent& x, const TriggerEvent& y) {
        return x.a.index1 != y.a.index1 ? x.a.index1 < y.a.index1 : x.b.index1 < y.b.index1;
    });
    return w.events;
}

// ---- ray casts --------------------------------------------------------------------------------------

template <class Visit>
void PhysicsWorld::Impl::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 bool hitTriggers, uint64_t ignoreOwner, Visit&& visit) const {
    const float len = glm::length(direction);
    if (!(len > 1.0e-12f) || !(maxDistance >= 0.0f) || !IsFinite(origin)) return;
    const Ray ray{origin, direction / len, maxDistance};
    // The visitor may shorten the search; the shortened limit carries over into the second tree.
    float carried = maxDistance;
    for (const AabbTree* tree : {&staticTree, &movingTree}) {
        Ray treeRay = ray;
        treeRay.maxDistance = carried;
        tree->Raycast(treeRay, [&](int32_t slot, float& limit) {
            const Proxy& p = proxies[static_cast<uint32_t>(slot)];
            if (!hitTriggers && p.trigger) return;
            if (ignoreOwner != 0 && p.owner == ignoreOwner) return;
            Ray clipped = ray;
            clipped.maxDistance = limit;
            ShapeRayHit h;
            if (!physics_detail::RayShape(clipped, p.world, h)) return;
            ProxyHit hit;
            hit.id = IdOf(static_cast<uint32_t>(slot));
            hit.userData = p.userData;
            hit.distance = h.distance;
            hit.point = ray.origin + ray.direction * h.distance;
            hit.normal = h.normal;
            visit(hit, limit);
            carried = limit;
        });
    }
}

std::optional<ProxyHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, bool hitTriggers,
                                              uint64_t ignoreOwner) const {
    std::optional<ProxyHit> best;
    impl_->CastRay(origin, direction, maxDistance, hitTriggers, ignoreOwner,
                   [&](const ProxyHit& hit, float& limit) {
                       // Equal distances go to the lower slot, so the answer never depends on tree shape.
                       if (best && (hit.distance > best->distance ||
                                    (hit.distance == best->distance && hit.id.index1 > best->id.index1))) {
                           return;
                       }
                       best = hit;
                       limit = hit.distance;
                   });
    return best;
}

std::vector<ProxyHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                               float maxDistance, bool hitTriggers,
                                               uint64_t ignoreOwner) const {
    std::vector<ProxyHit> hits;
    impl_->CastRay(origin, direction, maxDistance, hitTriggers, ignoreOwner,
                   [&](const ProxyHit& hit, float&) { hits.push_back(hit); });
    std::sort(hits.begin(), hits.end(), [](const ProxyHit& x, const ProxyHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.id.index1 < y.id.index1;
    });
    return hits;
}

}  // namespace tw
