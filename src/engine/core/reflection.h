// Reflection: component types by class name, their fields and their methods callable by name.
//
// One entry per component type serves the scene loader (fields set by name from data), Instantiate
// (copy, then remap references that point inside the copied tree), messages and calls by method name,
// and the automation console. Field names are the game's own names, unchanged.
//
//   TW_COMPONENT(SplineWalker, tw::Component) {      // in the type's .cpp, in its namespace
//       r.Field("speed", &SplineWalker::speed);
//       r.Method("OnColliding", &SplineWalker::OnColliding);
//   }
//
// Sections: type descriptions (TypeDesc, TypeOf<T>) · enums and structs · component entries (TypeInfo)
// · the registry · the registration builder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/value.h"

namespace tw {

class Component;
class GameObject;
struct TypeInfo;

// ---------------------------------------------------------------- type descriptions
enum class Kind {
    Void,
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Enum,          // an integer with member names
    ObjectRef,     // Ref<GameObject>
    ComponentRef,  // Ref<SomeComponent>
    List,          // std::vector<U>
    Struct,        // a plain struct with registered fields
    Asset,         // a shared built-in asset (clip, mesh, sprite...), written as its path
    Opaque,        // anything else: carried in a std::any, never printed
};

struct TypeDesc;

struct FieldDesc {
    std::string name;
    const TypeDesc* type = nullptr;
    // Address of the field inside the owning object (the owner's own address, as its exact type).
    std::function<void*(void*)> access;
};

struct TypeDesc {
    Kind kind = Kind::Opaque;
    std::string name;
    // Scalars, enums, references and assets: read and write as a Value. `set` returns false when the
    // value has the wrong kind (an object of another type, a string for an int...).
    std::function<Value(const void*)> get;
    std::function<bool(void*, const Value&)> set;
    // Enum member names, by value 0..n-1.
    std::vector<std::string> enumNames;
    // ComponentRef: whether an object is of the referenced type.
    std::function<bool(Object*)> accepts;
    std::string refTypeName;
    // List.
    const TypeDesc* element = nullptr;
    std::function<std::size_t(const void*)> size;
    std::function<void*(void*, std::size_t)> at;
    std::function<void(void*, std::size_t)> resize;
    // Struct.
    std::vector<FieldDesc> fields;
    const FieldDesc* FindField(std::string_view name) const;
};

// Customisation point: specialise TypeTraits<T> (in namespace tw) with `static TypeDesc Make()` for asset
// handles and structs; the built-in kinds below need nothing.
template <class T, class = void>
struct TypeTraits;

template <class T>
const TypeDesc& TypeOf() {
    static const TypeDesc desc = TypeTraits<T>::Make();
    return desc;
}

// Converts a Value to a C++ argument or result, through the type's description.
template <class T>
T FromValue(const Value& v) {
    if (auto a = std::get_if<std::any>(&v))
        if (auto p = std::any_cast<T>(a)) return *p;
    T tmp{};
    if constexpr (requires { TypeTraits<T>::Make(); }) TypeOf<T>().set(&tmp, v);
    return tmp;
}
template <class T>
Value ToValue(const T& x) {
    const TypeDesc& d = TypeOf<T>();
    if (d.kind == Kind::Struct || d.kind == Kind::Opaque) return std::any(x);
    return d.get(&x);
}

// ---------------------------------------------------------------- enums and structs
// Enumerations with members 0..n-1 give their names through an ADL-found function:
//   enum class BarrierState { isUp, isDown };  TW_ENUM(BarrierState, "isUp", "isDown")
// For an enum declared inside a class use TW_NESTED_ENUM at class scope.
#define TW_ENUM(E, ...)                                                       \
    [[maybe_unused]] inline const std::vector<std::string>& TwEnumNames(E*) { \
        static const std::vector<std::string> names{__VA_ARGS__};             \
        return names;                                                         \
    }
#define TW_NESTED_ENUM(E, ...)                                      \
    friend inline const std::vector<std::string>& TwEnumNames(E*) { \
        static const std::vector<std::string> names{__VA_ARGS__};   \
        return names;                                               \
    }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
    TwEnumNames(e);
};

// Struct descriptions: TypeTraits<S>::Make() { return StructDesc<S>("S").Field("a", &S::a).Done(); }
template <class S>
class StructDesc {
public:
    explicit StructDesc(std::string name) {
        desc_.kind = Kind::Struct;
        desc_.name = std::move(name);
        desc_.get = [](const void* p) { return Value(std::any(*static_cast<const S*>(p))); };
        desc_.set = [](void* p, const Value& v) {
            if (auto a = std::get_if<std::any>(&v))
                if (auto s = std::any_cast<S>(a)) return *static_cast<S*>(p) = *s, true;
            return false;
        };
    }
    template <class F>
    StructDesc& Field(std::string name, F S::*member) {
        desc_.fields.push_back(FieldDesc{std::move(name), &TypeOf<F>(), [member](void* o) -> void* {
                                             return &(static_cast<S*>(o)->*member);
                                         }});
        return *this;
    }
    TypeDesc Done() { return std::move(desc_); }

private:
    TypeDesc desc_;
};

// ---------------------------------------------------------------- component entries
struct MethodDesc {
    std::string name;
    std::vector<const TypeDesc*> params;
    const TypeDesc* result = nullptr;  // nullptr for void
    // Calls the method on a component of the entry's type; arguments already converted by count.
    std::function<Value(Component&, const std::vector<Value>&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);             // the registered base (void for Component itself)
    std::function<std::unique_ptr<Component>()> create;  // nullptr for abstract types
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    std::uint32_t hooks = 0xffffffffu;
    std::function<void*(Component*)> self;  // Component* to this type's own address
    std::function<bool(const Component*)> isInstance;
    std::vector<FieldDesc> fields;
    std::vector<MethodDesc> methods;

    // The registered base entry, looked up on first use (registration order across files is free).
    const TypeInfo* Base() const;
    // Searches this type, then its bases.
    const FieldDesc* FindField(std::string_view name, const TypeInfo** owner = nullptr) const;
    // Every method with this name up the chain, most derived first.
    std::vector<const MethodDesc*> FindMethods(std::string_view name) const;
    // The method a message of that name reaches: the one-parameter form when an argument is passed,
    // else the form without parameters; nullptr when there is neither.
    const MethodDesc* FindMessageMethod(std::string_view name, bool hasArgument) const;
    bool IsA(const TypeInfo& other) const;
    // Every field of the type and its bases, bases first, with the entry that declares each.
    std::vector<std::pair<const TypeInfo*, const FieldDesc*>> AllFields() const;
};

// ---------------------------------------------------------------- the registry
class TypeRegistry {
public:
    static TypeRegistry& Get();
    void Add(std::unique_ptr<TypeInfo> info);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // The most derived registered entry for this component instance.
    const TypeInfo* Of(const Component& c) const;
    std::vector<const TypeInfo*> All() const;

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

// ---------------------------------------------------------------- the registration builder
namespace detail {
template <class T>
using Bare = std::remove_cvref_t<T>;

template <class C, class R, class... A, class Fn, std::size_t... I>
Value InvokeWith(C& self, Fn fn, const std::vector<Value>& args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        (self.*fn)(FromValue<Bare<A>>(args[I])...);
        return Value{};
    } else {
        return ToValue<Bare<R>>((self.*fn)(FromValue<Bare<A>>(args[I])...));
    }
}
}  // namespace detail

template <class T, class Base>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class Owner>
    TypeBuilder& Field(std::string name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "a field of this type or one of its bases");
        info_.fields.push_back(FieldDesc{std::move(name), &TypeOf<F>(), [member](void* o) -> void* {
                                             return &(static_cast<T*>(o)->*member);
                                         }});
        return *this;
    }

    template <class R, class Owner, class... A>
    TypeBuilder& Method(std::string name, R (Owner::*fn)(A...)) {
        return AddMethod<R, Owner, A...>(std::move(name), fn);
    }
    template <class R, class Owner, class... A>
    TypeBuilder& Method(std::string name, R (Owner::*fn)(A...) const) {
        return AddMethod<R, Owner, A...>(std::move(name), fn);
    }

private:
    // One entry for a member function pointer of either constness.
    template <class R, class Owner, class... A, class Fn>
    TypeBuilder& AddMethod(std::string name, Fn fn) {
        static_assert(std::is_base_of_v<Owner, T>, "a method of this type or one of its bases");
        MethodDesc m;
        m.name = std::move(name);
        (m.params.push_back(&TypeOf<detail::Bare<A>>()), ...);
        if constexpr (!std::is_void_v<R>) m.result = &TypeOf<detail::Bare<R>>();
        m.invoke = [fn](Component& c, const std::vector<Value>& args) -> Value {
            Owner& self = static_cast<T&>(c);
            return detail::InvokeWith<Owner, R, A...>(self, fn, args, std::index_sequence_for<A...>{});
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    TypeInfo& info_;
};

template <class T, class Base>
struct Registrar {
    Registrar(const char* name, void (*describe)(TypeBuilder<T, Base>&));
};

#define TW_COMPONENT(T, BASE)                                                                    \
    static void TwDescribe_##T(::tw::TypeBuilder<T, BASE>& r);                                   \
    [[maybe_unused]] static const ::tw::Registrar<T, BASE> twRegistrar_##T{#T, &TwDescribe_##T}; \
    static void TwDescribe_##T([[maybe_unused]] ::tw::TypeBuilder<T, BASE>& r)

}  // namespace tw

#include "engine/core/reflection_traits.h"
