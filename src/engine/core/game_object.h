// GameObject: a named, tagged node of the scene with a transform and an ordered list of components.
//
// Objects are created and owned by the World (CreateGameObject, Instantiate, scene loading) and destroyed
// through it at the end of a frame; code keeps Ref<GameObject>, which reads as empty afterwards.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace tw {

class World;

namespace detail {
// The bit of GameObject::componentKinds_ that stands for components of exactly this type.
inline std::uint64_t KindBit(const std::type_info& type) {
    return std::uint64_t(1) << (type.hash_code() % 64);
}
}  // namespace detail

class GameObject : public Object {
public:
    GameObject(World* world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;

    World* world() const { return world_; }
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake (first time) and OnEnable across the subtree; deactivating runs OnDisable
    // and stops the subtree's coroutines.
    void SetActive(bool active);

    // Adds a component; on an active object it is awoken and enabled inside the call.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // By registered type name; nullptr for unknown or abstract types.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then descendants depth-first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(const TypeInfo& type, int nth = 0) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every component of this object that has it (the one-argument form
    // when an argument is given and such a method exists, else the form without parameters).
    // Returns whether anything received it; with RequireReceiver an unhandled message logs an error.
    bool SendMessage(std::string_view method, Value arg = {},
                     SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
    // The same for this object and all its descendants (active ones).
    bool BroadcastMessage(std::string_view method, Value arg = {},
                          SendMessageOptions options = SendMessageOptions::DontRequireReceiver);

    bool isTemplate() const { return isTemplate_; }
    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    friend class SceneManager;
    friend class Transform;
    friend class Component;
    Component* Attach(std::unique_ptr<Component> c);
    void NoteComponentKind(const Component& c) { componentKinds_ |= detail::KindBit(typeid(c)); }
    template <class T>
    bool MayHold() const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World* world_;
    Transform transform_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    // One bit per exact type of component ever attached here (by a hash of the type; removal leaves the
    // bit), so that a search for a final type passes over objects that never held one without reading
    // their components.
    std::uint64_t componentKinds_ = 0;
    std::size_t ownerSlot_ = 0;
    mutable std::uint64_t hierarchyOrder_ = 0;  // position in hierarchy order (World::EnsureOrder)
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates
namespace detail {
// The component as a T, or nullptr. A final class has no subclasses, so its exact type settles the question
// without the hierarchy search of dynamic_cast (component searches run at every block a train enters).
// For any other T the answer depends only on the component's exact type, so each thread remembers it for
// the last few types it met: the search (whose type comparisons are string comparisons across the
// shared libraries) runs once per type instead of once per component.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T>) {
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        struct Seen {
            const std::type_info* type = nullptr;
            bool is = false;
        };
        constexpr unsigned kSeen = 16;
        thread_local Seen seen[kSeen];
        thread_local unsigned next = 0;
        const std::type_info* type = &typeid(*c);
        for (const Seen& s : seen)
            if (s.type == type) return s.is ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        seen[next++ % kSeen] = {type, t != nullptr};
        return t;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

template <class T>
bool GameObject::MayHold() const {
    if constexpr (std::is_final_v<T>) {
        static const std::uint64_t bit = detail::KindBit(typeid(T));
        return (componentKinds_ & bit) != 0;
    } else {
        return true;
    }
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->hooks_ = HookMaskOf<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>) c->clone_ = &CloneComponent<T>;
    return static_cast<T*>(Attach(std::move(c)));
}

template <class T>
T* GameObject::GetComponent() const {
    if (!MayHold<T>()) return nullptr;
    for (const auto& c : components_)
        if (!c->destroyPending_)
            if (T* t = detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    if (!MayHold<T>()) return out;
    for (const auto& c : components_)
        if (!c->destroyPending_)
            if (T* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    if (!includeInactive && isTemplate_ && !activeSelf_) return;
    if (MayHold<T>())
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (T* t = detail::ComponentAs<T>(c.get())) {
                    out.push_back(t);
                    if (firstOnly) return;
                }
    for (Transform* child : transform_.children()) {
        child->gameObject()->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace tw
