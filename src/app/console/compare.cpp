/*
 * Decides whether a value read from the game stands in a given relation to a text. Compare is the
 * way in and picks a route by the reading: lists first, then `contains` on the printed form,
 * references, scalars, vectors, and the printed form for whatever is left. The result and `holds`
 * are separate answers: false means that no comparison could be made and `error` says why, while a
 * comparison that is merely untrue returns true with `holds` false. CompareList calls back into
 * Compare for the elements of a list.
 */
#include "app/console/compare.h"

#include <cmath>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace app::console {
using namespace tw;
namespace {

template <class T>
bool Ordered(CompareOp op, const T& a, const T& b) {
    switch (op) {
        case CompareOp::Equal:
            return a == b;
        case CompareOp::NotEqual:
            return a != b;
        case CompareOp::Less:
            return a < b;
        case CompareOp::LessEqual:
            return a <= b;
        case CompareOp::Greater:
            return a > b;
        case CompareOp::GreaterEqual:
            return a >= b;
        // Approx and Contains do not get this far: Order and CompareScalar deal with the first,
        // Compare with the second.
        default:
            return false;
    }
}

// Approx needs a difference, so it exists only for numbers: 1.0005 ~= 1 holds because 0.0005 is
// within the tolerance.
bool Order(CompareOp op, double a, double b) {
    if (op == CompareOp::Approx) return std::fabs(a - b) <= kApproxTolerance;
    return Ordered(op, a, b);
}

bool IsOrdering(CompareOp op) {
    return op == CompareOp::Less || op == CompareOp::LessEqual || op == CompareOp::Greater ||
           op == CompareOp::GreaterEqual;
}

// The object a reference names, seen through components to their object.
const GameObject* ObjectOf(ObjectId id) {
    // dynamic_cast of a null pointer gives null, so a null id falls through both casts to the last
    // return.
    Object* o = id.IsNull() ? nullptr : Object::Resolve(id);
    if (auto g = dynamic_cast<GameObject*>(o)) return g;
    if (auto c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}

bool CompareRefs(const Reading& actual, CompareOp op, std::string_view expected, const ObjectLookup& lookup,
                 bool& holds, std::string& error) {
    if (op != CompareOp::Equal && op != CompareOp::NotEqual) {
        error = "references compare only with == and !=";
        return false;
    }
    // A reading of a reference type that holds no id counts as null.
    const ObjectId* id = std::get_if<ObjectId>(&actual.value);
    const GameObject* a = id ? ObjectOf(*id) : nullptr;
    const GameObject* b = nullptr;
    // The word null is not looked up; `b` simply stays null.
    if (expected != "null") {
        ObjectId other;
        // A form that names nothing differs from every object (and from null).
        if (lookup && lookup(expected, other)) b = ObjectOf(other);
        if (!b) {
            holds = op == CompareOp::NotEqual;
            return true;
        }
    }
    // The second test flips the answer for !=. With both sides null, a == b is true, so == holds
    // (true == true) and != does not (true == false).
    holds = (a == b) == (op == CompareOp::Equal);
    return true;
}

bool CompareVectors(const float* a, std::size_t n, CompareOp op, std::string_view expected, bool& holds,
                    std::string& error) {
    auto b = ParseVector(expected, n);
    if (!b) {
        error = "expected " + std::to_string(n) + " numbers like (1, 2, 3), not \"" + std::string(expected) +
                "\"";
        return false;
    }
    if (IsOrdering(op)) {
        error = "vectors compare only with ==, != and ~=";
        return false;
    }
    bool all = true;
    for (std::size_t i = 0; i < n; ++i) {
        // Without ~= the components must be equal as floats, with no tolerance.
        bool same = op == CompareOp::Approx ? std::fabs(double(a[i]) - double((*b)[i])) <= kApproxTolerance
                                            : a[i] == (*b)[i];
        all = all && same;
    }
    // != negates the whole vector, not each component: (1, 2, 3) != (1, 2, 4) holds although two
    // components agree.
    holds = op == CompareOp::NotEqual ? !all : all;
    return true;
}

bool CompareList(const Reading& actual, CompareOp op, std::string_view expected, const ObjectLookup& lookup,
                 bool& holds, std::string& error) {
    if (op != CompareOp::Contains) {
        if (IsOrdering(op) || op == CompareOp::Approx) {
            error = "a list compares with ==, != or contains (or use .count)";
            return false;
        }
        // Whole lists compare as text, so the expected value must match the output of Format
        // character for character.
        holds = (Format(actual) == expected) == (op == CompareOp::Equal);
        return true;
    }
    const TypeDesc& t = *actual.type;
    // The accessors of the type take a non-const pointer; nothing is written through it here.
    void* list = const_cast<void*>(actual.address);
    const std::size_t n = t.size(list);
    holds = false;
    for (std::size_t i = 0; i < n && !holds; ++i) {
        Reading element;
        element.type = t.element;
        element.address = t.at(list, i);
        // Elements of these kinds carry only their type and address. A nested list then goes back
        // through CompareList, which compares it by its printed form.
        if (t.element->kind != Kind::List && t.element->kind != Kind::Struct &&
            t.element->kind != Kind::Opaque)
            element.value = t.element->get(element.address);
        bool same = false;
        std::string ignored;
        // An element that cannot be compared with the text is no match, not an error: a list of
        // the ints 1 and 2 `contains abc` returns true with `holds` false.
        if (Compare(element, CompareOp::Equal, expected, lookup, same, ignored) && same) holds = true;
    }
    (void)error;
    return true;
}

// A bool, number or text reading against the expected text; nullopt when the reading holds none of those,
// else whether the comparison could be made.
std::optional<bool> CompareScalar(const Reading& actual, CompareOp op, std::string_view expected, bool& holds,
                                  std::string& error) {
    const Value& v = actual.value;
    const TypeDesc* type = actual.type;
    const Kind kind = type ? type->kind : Kind::Opaque;
    if (auto b = std::get_if<bool>(&v)) {
        auto e = ParseBool(expected);
        if (!e) {
            error = "expected true or false, not \"" + std::string(expected) + "\"";
            return false;
        }
        // Bools are ordered as 0 and 1, so true > false holds. A tolerance means nothing here, and
        // ~= becomes ==.
        holds = Order(op == CompareOp::Approx ? CompareOp::Equal : op, *b ? 1 : 0, *e ? 1 : 0);
        return true;
    }
    if (auto i = std::get_if<std::int64_t>(&v)) {
        std::optional<double> e;
        if (kind == Kind::Enum) {
            if (auto m = ParseEnum(expected, *type)) e = double(*m);
        } else {
            e = ParseDouble(expected);
        }
        if (!e) {
            error = "expected a number, not \"" + std::string(expected) + "\"";
            return false;
        }
        // Both sides are doubles, so an integer can be checked against a fraction: 3 < 3.5 holds.
        holds = Order(op, double(*i), *e);
        return true;
    }
    if (auto d = std::get_if<double>(&v)) {
        // Single-precision values compare against the float nearest the text, so `== 0.3` holds for 0.3f.
        std::optional<double> e;
        if (IsSinglePrecision(type)) {
            if (auto f = ParseFloat(expected)) e = double(*f);
        } else {
            e = ParseDouble(expected);
        }
        if (!e) {
            error = "expected a number, not \"" + std::string(expected) + "\"";
            return false;
        }
        holds = Order(op, *d, *e);
        return true;
    }
    if (auto s = std::get_if<std::string>(&v)) {
        auto a = ParseDouble(*s), e = ParseDouble(expected);
        // Numeric strings are ordered by value: "10" < "9" is false here, although it would hold
        // by text. == and != skip this branch, so "1.0" == "1" does not hold.
        if (IsOrdering(op) || op == CompareOp::Approx) {
            if (a && e) {
                holds = Order(op, *a, *e);
                return true;
            }
            if (op == CompareOp::Approx) {
                error = "~= needs numbers";
                return false;
            }
        }
        // Reached by == and !=, and by an ordering where at least one side is not a number.
        holds = Ordered(op, *s, std::string(expected));
        return true;
    }
    // Tells Compare to go on to vectors and printed forms; a plain false would end the comparison
    // as an error.
    return std::nullopt;
}

}  // namespace

// On false `op` keeps the value it had.
bool ParseCompareOp(std::string_view text, CompareOp& op) {
    if (text == "==")
        op = CompareOp::Equal;
    else if (text == "!=")
        op = CompareOp::NotEqual;
    else if (text == "<")
        op = CompareOp::Less;
    else if (text == "<=")
        op = CompareOp::LessEqual;
    else if (text == ">")
        op = CompareOp::Greater;
    else if (text == ">=")
        op = CompareOp::GreaterEqual;
    else if (text == "~=")
        op = CompareOp::Approx;
    else if (text == "contains")
        op = CompareOp::Contains;
    else
        return false;
    return true;
}

bool Compare(const Reading& actual, CompareOp op, std::string_view expected, const ObjectLookup& lookup,
             bool& holds, std::string& error) {
    const TypeDesc* type = actual.type;
    const Kind kind = type ? type->kind : Kind::Opaque;

    // Elements are read from memory, so a list without an address cannot go this way and is
    // handled by its printed form below.
    if (type && kind == Kind::List && actual.address)
        return CompareList(actual, op, expected, lookup, holds, error);
    if (op == CompareOp::Contains) {
        holds = Format(actual).find(expected) != std::string::npos;
        return true;
    }
    // The declared kind counts as well as the value, so a reference that holds no id still reaches
    // CompareRefs and can be compared with null.
    if (std::holds_alternative<ObjectId>(actual.value) || kind == Kind::ObjectRef ||
        kind == Kind::ComponentRef)
        return CompareRefs(actual, op, expected, lookup, holds, error);

    if (std::optional<bool> done = CompareScalar(actual, op, expected, holds, error)) return *done;
    const Value& v = actual.value;
    float parts[4];
    std::size_t n = 0;
    if (auto a = std::get_if<glm::vec2>(&v))
        parts[0] = a->x, parts[1] = a->y, n = 2;
    else if (auto b3 = std::get_if<glm::vec3>(&v))
        parts[0] = b3->x, parts[1] = b3->y, parts[2] = b3->z, n = 3;
    else if (auto c = std::get_if<glm::vec4>(&v))
        parts[0] = c->x, parts[1] = c->y, parts[2] = c->z, parts[3] = c->w, n = 4;
    else if (auto q = std::get_if<glm::quat>(&v))
        parts[0] = q->x, parts[1] = q->y, parts[2] = q->z, parts[3] = q->w, n = 4;
    // `n` is still 0 when the value was no vector. Quaternion components were taken as x, y, z, w,
    // and the expected text must list them in that order.
    if (n) return CompareVectors(parts, n, op, expected, holds, error);

    // null, structs, assets and anything else: by printed form.
    if (IsOrdering(op) || op == CompareOp::Approx) {
        error = "\"" + Format(actual) + "\" cannot be ordered";
        return false;
    }
    holds = (Format(actual) == expected) == (op == CompareOp::Equal);
    return true;
}

}  // namespace app::console
