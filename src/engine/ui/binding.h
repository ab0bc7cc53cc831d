// Persistent bindings of user-interface events: "when this button is clicked, call method M on object O
// with argument A", written as scene data, plus runtime listeners added by code.
//
// A binding in scene JSON (every key but "target" and "method" may be left out):
//
//   "onClick": [ { "target": "/Canvas/Menu",   // object whose components receive the call
//                  "method": "PlayLevel",      // method name, as registered in the reflection entry
//                  "argKind": "Int",           // None | Int | Float | String | Bool | Object
//                  "intArg": 3,                // the fixed argument of that kind:
//                  "floatArg": 0.5,            //   intArg, floatArg, stringArg, boolArg,
//                  "stringArg": "x",           //   objectArg (an object path, like "target")
//                  "boolArg": true,
//                  "objectArg": "/Canvas/Menu/Level3",
//                  "dynamic": false } ]        // true: pass the event's own value instead
//
// Invoking a binding calls the method on every component of the target that has it, exactly like
// GameObject::SendMessage: the one-parameter form when an argument is passed, else the form without
// parameters. An object argument given to a method whose parameter is a component (`Slider*`,
// `Ref<UiImage>`) is turned into the first component of that type on the object, so that a click bridge
// can hand over "the clicked object" to either kind of handler. A binding without target does nothing; a
// target without any receiver logs a warning (a misspelt method in scene data would otherwise go
// unnoticed).
//
// `UiEvent<>` (clicks) and `UiEvent<T>` (value changes: float, bool, std::string, glm::vec2, GameObject*)
// hold the bindings and the listeners. Value-changed events pass the new value to bindings marked
// "dynamic" and their fixed argument to the others. Copies (Instantiate) keep the bindings, not the
// listeners, which belong to the code that added them.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace tw {

enum class UiArgKind { None, Int, Float, String, Bool, Object };
TW_ENUM(UiArgKind, "None", "Int", "Float", "String", "Bool", "Object")

struct UiBinding {
    Ref<GameObject> target;
    std::string method;
    UiArgKind argKind = UiArgKind::None;
    int intArg = 0;
    float floatArg = 0.0f;
    std::string stringArg;
    bool boolArg = false;
    Ref<GameObject> objectArg;
    bool dynamic = false;

    // The fixed argument as a message value (empty for None).
    Value FixedArgument() const;
};

// Calls the binding; `eventValue` (may be null) is what a dynamic binding passes.
void InvokeBinding(const UiBinding& binding, const Value* eventValue);

// Calls `method` on every component of `target` that has it, with the argument adapted to each method's
// parameter as described above. Returns whether any component received it. Exceptions are logged.
bool SendUiMessage(GameObject& target, std::string_view method, const Value& arg);

// Logs an exception that escaped a runtime listener.
void LogUiListenerError(const char* what);

template <class... A>
class UiEvent {
    static_assert(sizeof...(A) <= 1, "user-interface events carry at most one value");

public:
    using Listener = std::function<void(A...)>;

    std::vector<UiBinding> bindings;

    UiEvent() = default;
    UiEvent(const UiEvent& o) : bindings(o.bindings) {}
    UiEvent& operator=(const UiEvent& o) {
        bindings = o.bindings;
        return *this;
    }

    // Adds a runtime listener, called after the bindings; returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    // Removes one listener by its id; unknown ids are ignored.
    void RemoveListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->id == id) {
                listeners_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Calls every binding in order, then every listener. Safe against handlers that change the event.
    void Invoke(A... args) const {
        const std::vector<UiBinding> snapshot = bindings;
        if constexpr (sizeof...(A) == 1) {
            const Value v = (ToValue<std::remove_cvref_t<A>>(args), ...);
            for (const UiBinding& b : snapshot) InvokeBinding(b, &v);
        } else {
            for (const UiBinding& b : snapshot) InvokeBinding(b, nullptr);
        }
        const auto listeners = listeners_;
        for (const auto& l : listeners) {
            try {
                l.fn(args...);
            } catch (const std::exception& e) {
                LogUiListenerError(e.what());
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

template <>
struct TypeTraits<UiBinding> {
    static TypeDesc Make() {
        return StructDesc<UiBinding>("UiBinding")
            .Field("target", &UiBinding::target)
            .Field("method", &UiBinding::method)
            .Field("argKind", &UiBinding::argKind)
            .Field("intArg", &UiBinding::intArg)
            .Field("floatArg", &UiBinding::floatArg)
            .Field("stringArg", &UiBinding::stringArg)
            .Field("boolArg", &UiBinding::boolArg)
            .Field("objectArg", &UiBinding::objectArg)
            .Field("dynamic", &UiBinding::dynamic)
            .Done();
    }
};

// An event field reads and writes as its list of bindings (scene data, Instantiate remapping, console).
template <class... A>
struct TypeTraits<UiEvent<A...>> {
    static TypeDesc Make() {
        using E = UiEvent<A...>;
        TypeDesc d;
        d.kind = Kind::List;
        d.name = "UiEvent";
        d.element = &TypeOf<UiBinding>();
        d.size = [](const void* p) { return static_cast<const E*>(p)->bindings.size(); };
        d.at = [](void* p, std::size_t i) -> void* { return &static_cast<E*>(p)->bindings[i]; };
        d.resize = [](void* p, std::size_t n) { static_cast<E*>(p)->bindings.resize(n); };
        return d;
    }
};

}  // namespace tw
