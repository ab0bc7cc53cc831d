// Component: the base of everything the engine calls.
//
// Hook order (the World dispatches all of them, from one place):
//   Awake       once, when the object is first active in the hierarchy (scene load, inside Instantiate,
//               or first activation), even if the component is disabled
//   OnEnable    after Awake, and every time the component becomes enabled while active
//   Start       once, before the component's first FixedUpdate/Update, only while enabled
//   FixedUpdate every fixed step; Update and LateUpdate every frame (enabled, active, started)
//   OnDisable   when disabled or deactivated; OnDestroy on destruction (if it was awake)
// Trigger and pointer hooks are delivered by the physics and input layers outside their own steps.
// An exception thrown by a hook is logged and the frame goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/value.h"

namespace tw {

class Collider;
class GameObject;
class Transform;
class World;

enum class SendMessageOptions { DontRequireReceiver, RequireReceiver };

enum HookBit : std::uint32_t {
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookAll = 0xffffffffu,
};

class Component : public Object {
public:
    Component() = default;
    // Copies carry the field values but none of the engine's bookkeeping.
    Component(const Component& o);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    // Raises OnEnable/OnDisable when the object is active.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledState_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnMouseDown() {}
    virtual void OnApplicationQuit() {}

    // Lookups on the own object.
    template <class T>
    T* GetComponent() const;

    // Timed sequences on this component.
    CoroutineId StartCoroutine(Coroutine co);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // Calls by method name (a registered method with no parameters), in scaled seconds.
    void Invoke(std::string method, float delay);
    void InvokeRepeating(std::string method, float firstDelay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Messages to the own object.
    void SendMessage(std::string_view method, Value arg = {},
                     SendMessageOptions options = SendMessageOptions::DontRequireReceiver);

    // The reflection entry of the most derived registered type (nullptr for unregistered types).
    const TypeInfo* typeInfo() const;
    World* world() const;

private:
    friend class GameObject;
    friend class World;
    template <class T>
    friend std::unique_ptr<Component> CloneComponent(const Component&);
    template <class T, class Base>
    friend struct Registrar;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable raised and not yet matched by OnDisable
    bool started_ = false;
    bool destroyPending_ = false;
    std::uint32_t hooks_ = kHookAll;
    int dispatchSlot_[3] = {-1, -1, -1};
    std::unique_ptr<Component> (*clone_)(const Component&) = nullptr;
};

// Which per-frame hooks a type overrides, so that only those are dispatched.
template <class T>
constexpr std::uint32_t HookMaskOf() {
    std::uint32_t m = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    return m;
}

template <class T>
std::unique_ptr<Component> CloneComponent(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
}

template <class T, class Base>
Registrar<T, Base>::Registrar(const char* name, void (*describe)(TypeBuilder<T, Base>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    if constexpr (!std::is_same_v<T, Base>) info->baseType = typeid(Base);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info->create = []() -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            c->hooks_ = HookMaskOf<T>();
            c->clone_ = &CloneComponent<T>;
            return c;
        };
    }
    if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>) info->clone = &CloneComponent<T>;
    info->hooks = HookMaskOf<T>();
    info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    info->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    TypeBuilder<T, Base> builder(*info);
    describe(builder);
    TypeRegistry::Get().Add(std::move(info));
}

}  // namespace tw
