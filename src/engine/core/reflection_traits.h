// Type descriptions of the built-in kinds: numbers, strings, glm vectors, enums, references, lists.
// Included by reflection.h; asset handles and structs specialise TypeTraits where they are declared.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/shared_list.h"

namespace tw {

namespace detail {
// Describes a T held directly in a field. get widens integers to int64 and floats to double, so a
// Value has one form for each; set narrows back, and leaves the field untouched when it returns
// false.
template <class T>
TypeDesc Scalar(Kind kind, const char* name) {
    TypeDesc d;
    d.kind = kind;
    d.name = name;
    d.get = [](const void* p) -> Value {
        const T& x = *static_cast<const T*>(p);
        if constexpr (std::is_same_v<T, bool>)
            return x;
        else if constexpr (std::is_integral_v<T>)
            return std::int64_t(x);
        else if constexpr (std::is_floating_point_v<T>)
            return double(x);
        else
            return x;
    };
    d.set = [](void* p, const Value& v) -> bool {
        T& x = *static_cast<T*>(p);
        if constexpr (std::is_same_v<T, bool>) {
            // The comma operator writes the field first and then yields true as the result; the
            // setters below use the same form.
            if (auto b = std::get_if<bool>(&v)) return x = *b, true;
            // An integer is taken as a flag too: 0 gives false, while 2 or -1 gives true.
            if (auto i = std::get_if<std::int64_t>(&v)) return x = *i != 0, true;
            return false;
        } else if constexpr (std::is_integral_v<T>) {
            std::int64_t i;
            // A fraction is refused rather than cut off: 2.5 differs from its truncated 2, while
            // 3.0 goes on to the conversion. NaN stops here as well, being unequal to itself.
            if (auto dd = std::get_if<double>(&v); dd && std::trunc(*dd) != *dd) return false;
            if (!ValueToInt(v, i)) return false;
            // With 32-bit types, 3000000000 is refused for int but fits unsigned, and -1 the other
            // way round.
            if (!std::in_range<T>(i)) return false;  // a value that does not fit is refused, not wrapped
            return x = T(i), true;
        } else if constexpr (std::is_floating_point_v<T>) {
            double dd;
            if (!ValueToDouble(v, dd)) return false;
            // Infinities and NaN (and doubles beyond a float's range) would spread through every sum.
            if (!(std::fabs(dd) <= double(std::numeric_limits<T>::max()))) return false;
            return x = T(dd), true;
        } else {
            // Only the exact type matches here, so a Vector2 value is refused for a Vector3 field
            // instead of being padded.
            if (auto q = std::get_if<T>(&v)) {
                // One NaN or infinite component refuses the whole vector before anything is
                // written. Strings share this branch, and the constexpr test keeps the loop from
                // being compiled for them.
                if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                              std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>) {
                    for (int i = 0; i < T::length(); ++i)
                        if (!std::isfinite((*q)[i])) return false;
                }
                return x = *q, true;
            }
            return false;
        }
    };
    return d;
}
}  // namespace detail

template <>
struct TypeTraits<bool> {
    static TypeDesc Make() { return detail::Scalar<bool>(Kind::Bool, "bool"); }
};
template <>
struct TypeTraits<int> {
    static TypeDesc Make() { return detail::Scalar<int>(Kind::Int, "int"); }
};
// long and long long are distinct types even where both have 64 bits, so each needs its own
// specialisation; both go by the name "long".
template <>
struct TypeTraits<long long> {
    static TypeDesc Make() { return detail::Scalar<long long>(Kind::Int, "long"); }
};
template <>
struct TypeTraits<long> {
    static TypeDesc Make() { return detail::Scalar<long>(Kind::Int, "long"); }
};
template <>
struct TypeTraits<unsigned> {
    static TypeDesc Make() { return detail::Scalar<unsigned>(Kind::Int, "uint"); }
};
template <>
struct TypeTraits<float> {
    static TypeDesc Make() { return detail::Scalar<float>(Kind::Float, "float"); }
};
template <>
struct TypeTraits<double> {
    static TypeDesc Make() { return detail::Scalar<double>(Kind::Float, "double"); }
};
template <>
struct TypeTraits<std::string> {
    static TypeDesc Make() { return detail::Scalar<std::string>(Kind::String, "string"); }
};
template <>
struct TypeTraits<glm::vec2> {
    static TypeDesc Make() { return detail::Scalar<glm::vec2>(Kind::Vec2, "Vector2"); }
};
template <>
struct TypeTraits<glm::vec3> {
    static TypeDesc Make() { return detail::Scalar<glm::vec3>(Kind::Vec3, "Vector3"); }
};
template <>
struct TypeTraits<glm::vec4> {
    static TypeDesc Make() { return detail::Scalar<glm::vec4>(Kind::Vec4, "Color"); }
};
template <>
struct TypeTraits<glm::quat> {
    static TypeDesc Make() { return detail::Scalar<glm::quat>(Kind::Quat, "Quaternion"); }
};

// Enumerations: by name when they declare their names, else as plain numbers.
template <class E>
struct TypeTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static TypeDesc Make() {
        TypeDesc d;
        d.kind = Kind::Enum;
        d.name = "enum";
        // The null pointer only selects the overload for E by its type; the functions made by the
        // enum macros never read it.
        if constexpr (NamedEnum<E>) d.enumNames = TwEnumNames(static_cast<E*>(nullptr));
        d.get = [](const void* p) -> Value { return std::int64_t(*static_cast<const E*>(p)); };
        // With names declared, only their indices are valid: "isUp", "isDown" gives a count of 2,
        // so 0 and 1 pass while -1 and 2 are refused. Without names the count is 0 and the range
        // test is skipped.
        const std::size_t count = d.enumNames.size();
        d.set = [count](void* p, const Value& v) -> bool {
            std::int64_t i;
            if (!ValueToInt(v, i)) return false;
            if (count > 0 && (i < 0 || std::size_t(i) >= count)) return false;
            *static_cast<E*>(p) = E(i);
            return true;
        };
        return d;
    }
};

// References: Ref<GameObject> or Ref<AComponent>; a write checks the target's type.
template <class T>
struct TypeTraits<Ref<T>> {
    static TypeDesc Make() {
        TypeDesc d;
        d.kind = std::is_same_v<T, GameObject> ? Kind::ObjectRef : Kind::ComponentRef;
        d.name = std::is_same_v<T, GameObject> ? "GameObject" : "Component";
        d.accepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
        if constexpr (!std::is_same_v<T, GameObject>) d.refTypeName = typeid(T).name();
        // The Value carries the id, not a pointer, so whoever writes it back has to resolve it
        // again.
        d.get = [](const void* p) -> Value { return static_cast<const Ref<T>*>(p)->id(); };
        d.set = [](void* p, const Value& v) -> bool {
            Ref<T>& r = *static_cast<Ref<T>*>(p);
            if (std::holds_alternative<std::monostate>(v)) return r = Ref<T>(), true;
            auto id = std::get_if<ObjectId>(&v);
            if (!id) return false;
            Object* o = Object::Resolve(*id);
            // An id that is null or no longer resolves clears the reference and still counts as
            // success. A live object of another type is the failing case below, and there the
            // field keeps its old target.
            if (id->IsNull() || !o) return r = Ref<T>(), true;
            if (!dynamic_cast<T*>(o)) return false;
            r = Ref<T>::FromId(*id);
            return true;
        };
        return d;
    }
};

// Plain pointers to objects, for method parameters such as the clicked object of a click message.
template <class T>
struct TypeTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    // Takes kind, names and accepts from the Ref<T> description and replaces only get and set,
    // because the storage here is a bare T* and must not be read as a Ref.
    static TypeDesc Make() {
        TypeDesc d = TypeTraits<Ref<T>>::Make();
        d.get = [](const void* p) -> Value {
            T* o = *static_cast<T* const*>(p);
            return o ? static_cast<Object*>(o)->id() : ObjectId{};
        };
        d.set = [](void* p, const Value& v) -> bool {
            T*& o = *static_cast<T**>(p);
            if (std::holds_alternative<std::monostate>(v)) return o = nullptr, true;
            auto id = std::get_if<ObjectId>(&v);
            if (!id) return false;
            Object* target = Object::Resolve(*id);
            if (!target) return o = nullptr, true;
            T* typed = dynamic_cast<T*>(target);
            // FromValue ignores this result and returns its value-initialised temporary, so a
            // method called by name with an object of the wrong type receives nullptr.
            if (!typed) return false;
            o = typed;
            return true;
        };
        return d;
    }
};

// A list is handled element by element: resize sets the length, at gives an element's address, and
// the element description does the actual reading or writing. Nested vectors work because
// TypeOf<U> builds the inner description the same way.
template <class U>
struct TypeTraits<std::vector<U>> {
    static TypeDesc Make() {
        TypeDesc d;
        d.kind = Kind::List;
        d.name = "List";
        d.element = &TypeOf<U>();
        d.size = [](const void* p) { return static_cast<const std::vector<U>*>(p)->size(); };
        // No bounds check: i must be below size, and the address holds only until the vector is
        // next resized.
        d.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<std::vector<U>*>(p))[i]; };
        d.resize = [](void* p, std::size_t n) { static_cast<std::vector<U>*>(p)->resize(n); };
        return d;
    }
};

// Shared lists read like vectors; an element reached through `at` may be written, so it detaches first.
template <class U>
struct TypeTraits<SharedList<U>> {
    static TypeDesc Make() {
        TypeDesc d;
        d.kind = Kind::List;
        d.name = "List";
        d.element = &TypeOf<U>();
        d.size = [](const void* p) { return static_cast<const SharedList<U>*>(p)->size(); };
        d.at = [](void* p, std::size_t i) -> void* { return &static_cast<SharedList<U>*>(p)->Edit()[i]; };
        d.resize = [](void* p, std::size_t n) { static_cast<SharedList<U>*>(p)->resize(n); };
        return d;
    }
};

// std::vector<bool> has no addressable elements; the game stores flags in plain arrays of int instead.
template <>
struct TypeTraits<std::vector<bool>>;

}  // namespace tw
