/*
 * Turns a stored binding and an optional event value into method calls made through reflection.
 * InvokeBinding picks the argument, then SendUiMessage looks the method up on each component of
 * the target and adapts the argument for each receiver separately. Standard exceptions thrown by a
 * method are logged per component, so the remaining receivers are still called.
 */
#include "engine/ui/binding.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw {
namespace {

// Walks from the object up to its root and prepends each name, so Menu below Canvas gives
// "/Canvas/Menu", the form scene data uses.
std::string PathOf(const GameObject& g) {
    std::string path;
    for (const Transform* t = g.transform(); t; t = t->parent()) path = "/" + t->gameObject()->name + path;
    return path;
}

// An object handed to a component parameter becomes that object's first component of the type.
Value Adapt(const Value& arg, const TypeDesc& param) {
    if (param.kind != Kind::ComponentRef || !param.accepts) return arg;
    const ObjectId* id = std::get_if<ObjectId>(&arg);
    if (!id) return arg;
    auto* g = dynamic_cast<GameObject*>(Object::Resolve(*id));
    if (!g) return arg;
    for (Component* c : g->GetComponents<Component>())
        if (param.accepts(c)) return c->id();
    // Without a matching component the method gets a default id, not the id of an object of the
    // wrong type.
    return ObjectId{};
}

}  // namespace

Value UiBinding::FixedArgument() const {
    switch (argKind) {
        case UiArgKind::None:
            return Value{};
        case UiArgKind::Int:
            return std::int64_t(intArg);
        case UiArgKind::Float:
            return double(floatArg);
        case UiArgKind::String:
            return stringArg;
        case UiArgKind::Bool:
            return boolArg;
        case UiArgKind::Object:
            return objectArg.id();
    }
    return Value{};
}

bool SendUiMessage(GameObject& target, std::string_view method, const Value& arg) {
    const bool hasArg = !IsEmpty(arg);
    // Collected as references before the first call, because a called method may destroy or add
    // components; one that has died since then resolves to null and is skipped.
    std::vector<Ref<Component>> receivers;
    for (Component* c : target.GetComponents<Component>()) receivers.emplace_back(c);
    bool received = false;
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        if (!c) continue;
        const TypeInfo* info = c->typeInfo();
        const MethodDesc* m = info ? info->FindMessageMethod(method, hasArg) : nullptr;
        if (!m) continue;
        // Set before the call, so a method that throws still counts as found and InvokeBinding
        // does not warn about a missing one.
        received = true;
        std::vector<Value> args;
        if (!m->params.empty()) args.push_back(Adapt(arg, *m->params[0]));
        try {
            m->invoke(*c, args);
        } catch (const std::exception& e) {
            LogHookError(c, std::string(method).c_str(), e.what());
        }
    }
    return received;
}

void InvokeBinding(const UiBinding& b, const Value* eventValue) {
    GameObject* target = b.target.get();
    if (!target || b.method.empty()) return;
    // A dynamic binding on an event without a value, such as a click, falls back to its fixed
    // argument.
    const Value arg = (b.dynamic && eventValue) ? *eventValue : b.FixedArgument();
    if (!SendUiMessage(*target, b.method, arg))
        Log::Warning("UiBinding: no component of \"" + PathOf(*target) + "\" has a method \"" + b.method +
                     "\"");
}

void LogUiListenerError(const char* what) {
    Log::Error(std::string(what) + " (in a user-interface listener)");
}

}  // namespace tw
