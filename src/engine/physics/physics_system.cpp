/*
 * Mirrors scene colliders into the physics world as proxies and carries trigger events and ray
 * hits back to components. Registration creates a proxy, remembers the values pushed and hooks the
 * collider's transform to the pose feed. Each sync then moves proxies from the feed's reports and
 * compares fields to find changed shapes and flags. A fixed step syncs first, steps the world and
 * then delivers the events. Ray casts share the same proxies and sync beforehand when needed.
 * Packed object ids link a proxy to its collider, so results are resolved again before use.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace tw {
namespace {

std::uint64_t Key(const Collider& c) {
    return c.id().Packed();
}
// Keys are only ever made from colliders, and an id names one object for its whole life.
Collider* FromKey(std::uint64_t key) {
    // The cast is unchecked and relies on the key having come from a collider. Callers test the
    // result for null before using it.
    return static_cast<Collider*>(Object::Resolve(ObjectId::FromPacked(key)));
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Current() {
    return World::CurrentSystem<PhysicsSystem>();
}

bool PhysicsSystem::Holds(const Collider& c) const {
    // The pose feed's id doubles as the identity of this system, so a collider registered with
    // another system fails the test.
    return c.system_ == poses_.Id();
}

void PhysicsSystem::Register(Collider& c) {
    if (!Holds(c)) {
        // Left by a system that is gone (or another one): none of it means anything here.
        c.proxy_ = {};
        c.registrySlot_ = -1;
        c.watchSlot_ = -1;
        c.polledPose_ = false;
    }
    // A collider without a valid proxy gets a new one; one that was merely disabled takes the else
    // branch and keeps its proxy, list slot and link.
    if (c.proxy_.IsNull() || !physics_.IsValid(c.proxy_)) {
        c.system_ = poses_.Id();
        ProxyDesc d;
        d.shape = c.Shape();
        Transform* t = c.transform();
        d.position = t->position();
        d.rotation = t->rotation();
        d.scale = t->lossyScale();
        d.isTrigger = c.isTrigger;
        d.hasRigidbody = c.attachedRigidbody() != nullptr;
        d.userData = Key(c);
        Rigidbody* rb = c.attachedRigidbody();
        // Zero stands for no rigidbody, here and in RefreshRigidbodies.
        d.owner = rb ? rb->id().Packed() : 0;
        c.proxy_ = physics_.Add(d);
        // Remember exactly what the proxy was created with, so that the next sync pushes only
        // later changes.
        c.syncedShape_ = d.shape;
        c.syncedCenter_ = c.center;
        c.syncedFields_ = c.ShapeFields();
        c.syncedTrigger_ = d.isTrigger;
        c.syncedVersion_ = t->changeVersion();
        // The slot is taken before the push, when the size equals the index the collider is about
        // to get.
        c.registrySlot_ = int(colliders_.size());
        colliders_.push_back(&c);
        Watch(c);
        registeredSinceSync_ = true;
    } else {
        physics_.SetEnabled(c.proxy_, true);
        if (c.watchSlot_ >= 0) links_[std::size_t(c.watchSlot_)].enabled = true;
        // A disabled link gets no poses from Sync, so the transform may have moved meanwhile; the
        // version check catches up at once instead of waiting for another move.
        SyncOne(c);
    }
}

// The feed holds one tag per transform, so colliders sharing a transform are chained through their
// links and the tag names the first. A new link goes to the front: if link 0 is the head and link
// 1 is added, link 1 points to 0 and the tag becomes 1, so a drain visits 1 and then 0.
void PhysicsSystem::Watch(Collider& c) {
    int link;
    if (!freeLinks_.empty()) {
        link = freeLinks_.back();
        freeLinks_.pop_back();
    } else {
        link = int(links_.size());
        links_.emplace_back();
    }
    links_[std::size_t(link)] = PoseLink{c.proxy_, -1, true};
    Transform* t = c.transform();
    std::uint32_t head;
    if (poses_.Watching(*t, head)) {
        links_[std::size_t(link)].next = int(head);
        poses_.Retag(*t, std::uint32_t(link));
    } else if (!poses_.Watch(*t, std::uint32_t(link))) {
        // Another physics system watches this transform: compare its change version at every sync.
        freeLinks_.push_back(link);
        c.polledPose_ = true;
        return;
    }
    c.watchSlot_ = link;
}

// Takes the collider's link out of its transform's chain. A polled collider has no link, so
// clearing its flag is all it needs.
void PhysicsSystem::Unwatch(Collider& c) {
    c.polledPose_ = false;
    const int link = c.watchSlot_;
    if (link < 0) return;
    c.watchSlot_ = -1;
    // The freed link's next index is still read below; that works because nothing takes a link
    // from the free list before this method returns.
    freeLinks_.push_back(link);
    Transform* t = c.transform();
    std::uint32_t head;
    if (!poses_.Watching(*t, head)) return;
    const int after = links_[std::size_t(link)].next;
    // Removing the head moves the tag to the following link, or stops watching when none is left.
    // With the chain 5, 2, removing 5 retags to 2, and removing 2 then ends the watch.
    if (int(head) == link) {
        if (after < 0)
            poses_.Unwatch(*t);
        else
            poses_.Retag(*t, std::uint32_t(after));
        return;
    }
    // Find the link's predecessor and bypass it: in the chain 7, 5, 2, removing 5 makes 7 point to
    // 2.
    for (int at = int(head); at >= 0; at = links_[std::size_t(at)].next)
        if (links_[std::size_t(at)].next == link) {
            links_[std::size_t(at)].next = after;
            return;
        }
}

// The proxy, list entry and link all stay, so enabling again is cheap. Both the proxy and the link
// must be switched off, since Sync looks only at the link when it collects poses.
void PhysicsSystem::Disable(Collider& c) {
    if (!Holds(c)) return;
    if (!c.proxy_.IsNull()) physics_.SetEnabled(c.proxy_, false);
    if (c.watchSlot_ >= 0) links_[std::size_t(c.watchSlot_)].enabled = false;
}

// Both OnDestroy and OnComponentRemoved lead here, so a second call must do nothing; it returns at
// the null proxy.
void PhysicsSystem::Unregister(Collider& c) {
    if (!Holds(c) || c.proxy_.IsNull()) return;
    c.system_ = 0;
    physics_.Remove(c.proxy_);
    c.proxy_ = {};
    Unwatch(c);
    // Swap with the last entry: the list's order does not matter, its length does.
    if (c.registrySlot_ >= 0 && std::size_t(c.registrySlot_) < colliders_.size() &&
        colliders_[std::size_t(c.registrySlot_)] == &c) {
        // Removing slot 1 of four moves the collider from slot 3 into slot 1 and updates its slot
        // number. If the collider is itself the last entry, it is assigned to itself and popped,
        // and the reset below still leaves it with -1.
        Collider* last = colliders_.back();
        colliders_[std::size_t(c.registrySlot_)] = last;
        last->registrySlot_ = c.registrySlot_;
        colliders_.pop_back();
    }
    c.registrySlot_ = -1;
}

void PhysicsSystem::OnComponentRemoved(Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c)) Unregister(*col);
}

void PhysicsSystem::RefreshRigidbodies(GameObject& root) {
    // Each collider repeats its own upward search, so one below a nested enabled rigidbody keeps
    // that nearer body instead of taking the one on the root.
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (Holds(*c) && !c->proxy_.IsNull()) {
            Rigidbody* rb = c->attachedRigidbody();
            physics_.SetHasRigidbody(c->proxy_, rb != nullptr);
            physics_.SetOwner(c->proxy_, rb ? rb->id().Packed() : 0);
        }
}

void PhysicsSystem::SyncPose(Collider& c) {
    // The world ignores a pose equal to the one it has, so an unchanged pose costs no movement.
    Transform* t = c.transform();
    physics_.SetPose(c.proxy_, t->position(), t->rotation(), t->lossyScale());
    c.syncedVersion_ = t->changeVersion();
}

void PhysicsSystem::SyncFields(Collider& c) {
    if (!c.FieldsChanged()) return;
    // Only now is the shape derived and compared, so a change that leaves the shape as it was (a size's
    // sign flipped) pushes nothing.
    const glm::vec4 fields = c.ShapeFields();
    if (c.center != c.syncedCenter_ || fields != c.syncedFields_ || c.kind_ == Collider::Kind::Other) {
        // Recorded even when the derived shape turns out equal; otherwise the same difference
        // would be found again at every sync.
        c.syncedCenter_ = c.center;
        c.syncedFields_ = fields;
        ShapeDesc shape = c.Shape();
        // A collider of kind Other has no packed fields to compare, so this comparison alone
        // decides whether its shape is pushed.
        if (shape.type != c.syncedShape_.type || shape.centre != c.syncedShape_.centre ||
            shape.halfExtents != c.syncedShape_.halfExtents || shape.radius != c.syncedShape_.radius ||
            shape.rotation != c.syncedShape_.rotation) {
            physics_.SetShape(c.proxy_, shape);
            c.syncedShape_ = shape;
        }
    }
    if (c.isTrigger != c.syncedTrigger_) {
        physics_.SetTrigger(c.proxy_, c.isTrigger);
        c.syncedTrigger_ = c.isTrigger;
    }
}

void PhysicsSystem::SyncOne(Collider& c) {
    // Sync moves watched proxies without updating this version, so a mismatch may mean a pose
    // already pushed; pushing it again is harmless.
    if (c.transform()->changeVersion() != c.syncedVersion_) SyncPose(c);
    SyncFields(c);
}

void PhysicsSystem::Sync() {
    poseBatch_.clear();
    poses_.Drain([&](Transform& t, std::uint32_t head) {
        // The world pose is read once per moved transform and shared by every enabled link in its
        // chain.
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        const glm::vec3 s = t.lossyScale();
        for (int at = int(head); at >= 0; at = links_[std::size_t(at)].next) {
            const PoseLink& link = links_[std::size_t(at)];
            if (link.enabled) poseBatch_.push_back(ProxyPose{link.proxy, p, q, s});
        }
    });
    physics_.SetPoses(poseBatch_);
    // The shape fields of disabled colliders are pushed too (their proxies are out of the trees, and
    // enabling one finds nothing left to do), so that the check needs nothing beyond the fields. The
    // colliders lie scattered in memory: fetching a few ahead keeps the loop from waiting on each.
    constexpr std::size_t kAhead = 24;
    const std::size_t n = colliders_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The bound keeps the look-ahead inside the list: with 100 colliders, entry 75 fetches
        // entry 99 and later entries fetch nothing.
        if (i + kAhead < n) __builtin_prefetch(&colliders_[i + kAhead]->syncedCenter_);
        Collider& c = *colliders_[i];
        // Polled colliders have no link in the feed, so this is where their moves are noticed.
        // Disabled ones are skipped and catch up in Register.
        if (c.polledPose_ && c.isActiveAndEnabled() && c.transform()->changeVersion() != c.syncedVersion_)
            SyncPose(c);
        if (c.FieldsChanged()) SyncFields(c);
    }
    syncedStep_ = step_;
    registeredSinceSync_ = false;
}

void PhysicsSystem::AfterFixedUpdate() {
    // The count must advance before Sync, which records it as the synced step.
    ++step_;
    Sync();
    // The event list belongs to the physics world until its next Step; copy it, since receivers may
    // add or remove colliders.
    std::vector<TriggerEvent> events = physics_.Step();
    for (const TriggerEvent& e : events) {
        Collider* a = FromKey(e.userDataA);
        Collider* b = FromKey(e.userDataB);
        // A receiver of an earlier event may have destroyed either collider, in which case the
        // rest of its events are dropped.
        if (!a || !b) continue;
        // These references are taken before the first delivery, because its handlers may destroy
        // either collider; the second side is told only if both survive.
        Ref<Collider> ra(a), rb(b);
        Deliver(a, b, e.type);
        if (ra && rb) Deliver(b, a, e.type);
    }
}

void PhysicsSystem::Deliver(Collider* self, Collider* other, TriggerEventType type) {
    auto send = [&](GameObject* g) {
        std::vector<Ref<Component>> targets;
        // The component list is copied first, since a handler may add or remove components while
        // the loop runs.
        for (const auto& c : g->components()) targets.emplace_back(c.get());
        for (const Ref<Component>& r : targets) {
            Component* c = r.get();
            Collider* o = Ref<Collider>(other).get();
            if (!c || !o) return;
            // Trigger messages reach disabled behaviours too, as in the engine this is modelled on.
            world_.Guard(c, "OnTrigger", [&] {
                switch (type) {
                    case TriggerEventType::Enter:
                        c->OnTriggerEnter(*o);
                        break;
                    case TriggerEventType::Stay:
                        c->OnTriggerStay(*o);
                        break;
                    case TriggerEventType::Exit:
                        c->OnTriggerExit(*o);
                        break;
                }
            });
        }
    };
    GameObject* own = self->gameObject();
    send(own);
    Rigidbody* rb = Ref<Collider>(self) ? self->attachedRigidbody() : nullptr;
    // A body on the collider's own object was already reached by the first send; only a body on an
    // ancestor needs another.
    if (rb && rb->gameObject() != own) send(rb->gameObject());
}

bool PhysicsSystem::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit) {
    // A collider registered since the last sync forces a new one, so fields set just after it was
    // enabled count for this ray.
    if (syncedStep_ != step_ || registeredSinceSync_) Sync();
    auto h = physics_.Raycast(origin, direction, maxDistance, queriesHitTriggers);
    if (!h) return false;
    Collider* c = FromKey(h->userData);
    if (!c) return false;
    // The caller's hit is written only on success; on a miss it keeps its old contents.
    hit = RaycastHit{c, h->point, h->normal, h->distance};
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    if (syncedStep_ != step_ || registeredSinceSync_) Sync();
    std::vector<RaycastHit> out;
    for (const auto& h : physics_.RaycastAll(origin, direction, maxDistance, queriesHitTriggers))
        if (Collider* c = FromKey(h.userData)) out.push_back(RaycastHit{c, h.point, h.normal, h.distance});
    return out;
}

// ---------------------------------------------------------------- Physics statics
bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance) {
    PhysicsSystem* s = PhysicsSystem::Current();
    // Without a current physics system a ray simply misses.
    return s && s->Raycast(origin, direction, maxDistance, hit);
}
bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance);
}
std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->RaycastAll(origin, direction, maxDistance) : std::vector<RaycastHit>{};
}
bool Physics::queriesHitTriggers() {
    PhysicsSystem* s = PhysicsSystem::Current();
    // With no system the answer is true, matching the default of a new system.
    return !s || s->queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    // The setting lives in the current system, so without one the call has no effect.
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->queriesHitTriggers = hit;
}

}  // namespace tw
