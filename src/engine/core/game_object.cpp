/*
 * Forwards state changes on game objects and components to the world that owns the bookkeeping,
 * and resolves lookups and by-name messages locally. Tags, activation, attachment and enabling go
 * through the World, while coroutines and delayed calls go to its scheduler and invoke queue. A
 * message travels from a component to its object, or down the hierarchy, and ends in a reflected
 * method found through the type registry.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw {

GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    // Setting the same tag again stops here, so the world is told only of real changes. Otherwise
    // the new tag is already in place when TagChanged runs, and the old one is passed along.
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    world_->TagChanged(this, old);
}

void GameObject::SetActive(bool active) {
    world_->SetActive(this, active);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    return world_->AttachComponent(this, std::move(c));
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // Registration fills `create` only for types that are concrete and default constructible; for
    // others the result is null.
    if (!type.create) return nullptr;
    return Attach(type.create());
}

Component* GameObject::GetComponent(const TypeInfo& type, int nth) const {
    for (const auto& c : components_) {
        if (c->destroyPending_ || !type.isInstance(c.get())) continue;
        // `nth` counts matches from zero: with 1, the first match lowers it to 0 and the second is
        // returned. Components awaiting destruction do not count.
        if (nth-- == 0) return c.get();
    }
    return nullptr;
}

bool GameObject::SendMessage(std::string_view method, Value arg, SendMessageOptions options) {
    bool received = false;
    const bool hasArg = !IsEmpty(arg);
    // Components added or removed by a receiver are not visited in this pass.
    std::vector<Ref<Component>> targets;
    for (const auto& c : components_) targets.emplace_back(c.get());
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        // An earlier receiver may have destroyed this one, so each is checked again just before
        // its call.
        if (!c || c->destroyPending_) continue;
        const TypeInfo* info = c->typeInfo();
        const MethodDesc* m = info ? info->FindMessageMethod(method, hasArg) : nullptr;
        if (!m) continue;
        // Set before the call, so a receiver that throws still counts as one.
        received = true;
        std::vector<Value> args;
        if (!m->params.empty()) args.push_back(arg);
        try {
            m->invoke(*c, args);
        } catch (const std::exception& e) {
            LogHookError(c, std::string(method).c_str(), e.what());
        }
    }
    if (!received && options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + std::string(method) + " has no receiver!");
    return received;
}

bool GameObject::BroadcastMessage(std::string_view method, Value arg, SendMessageOptions options) {
    std::vector<Ref<GameObject>> objects;
    std::vector<Transform*> stack{&transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!t->gameObject()->activeInHierarchy() && !t->gameObject()->isTemplate()) continue;
        objects.emplace_back(t->gameObject());
        // Children go on in reverse so that they come off in order: for A and B, B is pushed first
        // and A's whole subtree is visited before B.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    bool received = false;
    for (const Ref<GameObject>& r : objects)
        if (GameObject* g = r.get())
            received |= g->SendMessage(method, arg, SendMessageOptions::DontRequireReceiver);
    if (!received && options == SendMessageOptions::RequireReceiver)
        Log::Error("BroadcastMessage " + std::string(method) + " has no receiver!");
    return received;
}

// ---------------------------------------------------------------- Component
Component::Component(const Component& o)
    : Object(o), enabled_(o.enabled_), hooks_(o.hooks_), clone_(o.clone_) {}

Component::~Component() = default;

Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}

const std::string& Component::name() const {
    // Returned by reference, so the fallback must outlive the call.
    static const std::string empty;
    return owner_ ? owner_->name : empty;
}

const std::string& Component::tag() const {
    static const std::string empty;
    return owner_ ? owner_->tag() : empty;
}

bool Component::CompareTag(std::string_view t) const {
    return owner_ && owner_->CompareTag(t);
}

void Component::SetEnabled(bool e) {
    // Without an owner there is no world to raise hooks, so just the flag changes.
    if (owner_)
        owner_->world()->SetEnabled(this, e);
    else
        enabled_ = e;
}

World* Component::world() const {
    return owner_ ? owner_->world() : nullptr;
}

const TypeInfo* Component::typeInfo() const {
    return TypeRegistry::Get().Of(*this);
}

CoroutineId Component::StartCoroutine(Coroutine co) {
    // Needs an attached component, since world() is null without an owner.
    return world()->scheduler().Start(*this, std::move(co));
}
void Component::StopCoroutine(CoroutineId id) {
    // A component can stop only the coroutines it owns; other ids are ignored.
    if (world()->scheduler().OwnerOf(id) == this) world()->scheduler().Stop(id);
}
void Component::StopAllCoroutines() {
    world()->scheduler().StopAllOf(*this);
}

void Component::Invoke(std::string method, float delay) {
    world()->invokes().Invoke(*this, std::move(method), delay, 0);
}
void Component::InvokeRepeating(std::string method, float firstDelay, float repeatRate) {
    // A zero or negative rate becomes 0, the same value Invoke passes for a single call.
    world()->invokes().Invoke(*this, std::move(method), firstDelay, repeatRate > 0 ? repeatRate : 0);
}
void Component::CancelInvoke() {
    world()->invokes().CancelInvoke(*this);
}
void Component::CancelInvoke(std::string_view method) {
    world()->invokes().CancelInvoke(*this, method);
}
bool Component::IsInvoking() const {
    return world()->invokes().IsInvoking(*this);
}
bool Component::IsInvoking(std::string_view method) const {
    return world()->invokes().IsInvoking(*this, method);
}

void Component::SendMessage(std::string_view method, Value arg, SendMessageOptions options) {
    if (owner_) owner_->SendMessage(method, std::move(arg), options);
}

}  // namespace tw
