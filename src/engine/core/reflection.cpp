/*
 * Looks up component types, their fields and their methods by class name or C++ type. The registry
 * owns one entry per class name, and an entry asks the registry for its base each time, so
 * inheritance is a walk along Base() until it yields nullptr. Field, method and IsA queries share
 * that walk, which is why a derived type's member is found before one of the same name in a base.
 */
#include "engine/core/reflection.h"

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace tw {

const FieldDesc* TypeDesc::FindField(std::string_view n) const {
    for (const FieldDesc& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const TypeInfo* TypeInfo::Base() const {
    if (baseType == std::type_index(typeid(void))) return nullptr;
    return TypeRegistry::Get().Find(baseType);
}

const FieldDesc* TypeInfo::FindField(std::string_view n, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const FieldDesc& f : t->fields)
            if (f.name == n) {
                // The declaring type goes back too, because access expects the address of exactly
                // that type, which the caller gets from owner->self.
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

std::vector<const MethodDesc*> TypeInfo::FindMethods(std::string_view n) const {
    std::vector<const MethodDesc*> out;
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const MethodDesc& m : t->methods)
            if (m.name == n) out.push_back(&m);
    return out;
}

// With an argument, a one-parameter method in a base beats a parameterless one in the derived
// type, which is only the fallback. Without an argument, the most derived parameterless method is
// returned.
const MethodDesc* TypeInfo::FindMessageMethod(std::string_view n, bool hasArgument) const {
    const MethodDesc* none = nullptr;
    for (const MethodDesc* m : FindMethods(n)) {
        if (hasArgument && m->params.size() == 1) return m;
        if (m->params.empty() && !none) none = m;
    }
    return none;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == &other) return true;
    return false;
}

std::vector<std::pair<const TypeInfo*, const FieldDesc*>> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->Base()) chain.insert(chain.begin(), t);
    std::vector<std::pair<const TypeInfo*, const FieldDesc*>> out;
    for (const TypeInfo* t : chain)
        for (const FieldDesc& f : t->fields) out.emplace_back(t, &f);
    return out;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    if (byName_.count(info->name)) {
        Log::Error("TypeRegistry: \"" + info->name + "\" is registered twice");
        return;
    }
    // A borrowed pointer; it stays valid because moving the unique_ptr below leaves the entry
    // itself where it is.
    byType_[info->type] = info.get();
    std::string name = info->name;
    byName_.emplace(std::move(name), std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(const Component& c) const {
    // The dynamic type first; an unregistered subclass falls back to its nearest registered base below.
    if (const TypeInfo* t = Find(std::type_index(typeid(c)))) return t;
    const TypeInfo* best = nullptr;
    // Map order does not matter along one chain: an unregistered subclass of SplineWalker matches
    // both Component and SplineWalker, and SplineWalker wins because only it IsA the other.
    for (const auto& [name, info] : byName_)
        if (info->isInstance(&c) && (!best || info->IsA(*best))) best = info.get();
    return best;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

}  // namespace tw

namespace tw {
TW_COMPONENT(Component, Component) {}
}  // namespace tw
