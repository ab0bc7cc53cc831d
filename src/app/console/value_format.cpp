/*
 * Turns typed values into console text, and console text back into numbers, flags, vectors and
 * enum indices. Format either walks the memory behind an address or prints a stored value; the
 * walk recurses through nested lists and structs and ends in FormatValue at the leaves. References
 * come out as object paths. The parsers accept a text only as a whole and return an empty optional
 * otherwise, never a partial result. No state is kept between calls.
 */
#include "app/console/value_format.h"

#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace app::console {
using namespace tw;
namespace {

// Templated so that a float is printed as a float: to_chars without a precision writes the fewest
// digits that read back to the same value of that type. 0.1f gives "0.1", whereas widened to
// double it would give "0.10000000149011612".
template <class F>
std::string ShortestText(F v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    // -0 equals 0 and only shows where arithmetic happened to produce it (angles, products).
    if (v == 0) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "nan";
    return std::string(buf, end);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// from_chars takes no leading '+'; accept one so that "+3" reads as people write it.
std::string_view DropPlus(std::string_view s) {
    // Leaves "+-3", "++3" and a lone "+" as they are, so that from_chars rejects them.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

std::string FormatVector(const float* v, std::size_t n) {
    std::string out = "(";
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ", ";
        out += FormatFloat(v[i]);
    }
    return out + ")";
}

// A reference to something that no longer resolves prints like an empty one. A component prints as
// the path of its object, without its own type.
std::string FormatRef(ObjectId id) {
    if (id.IsNull()) return "null";
    Object* o = Object::Resolve(id);
    if (!o) return "null";
    if (auto* g = dynamic_cast<GameObject*>(o)) return ObjectPath(*g);
    if (auto* c = dynamic_cast<Component*>(o); c && c->gameObject()) return ObjectPath(*c->gameObject());
    return "null";
}

// Declared ahead because lists and structs format their elements through it while it calls them in
// turn.
std::string FormatAt(const void* address, const TypeDesc& type);

std::string FormatList(const void* address, const TypeDesc& type) {
    // The list callbacks take a mutable address; reading through them changes nothing.
    void* list = const_cast<void*>(address);
    std::string out = "[";
    const std::size_t n = type.size(list);
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ", ";
        // `at` gives the element's address and `element` its description, so lists of lists or of
        // structs nest to any depth, as in "[[1, 2], [3]]".
        out += FormatAt(type.at(list, i), *type.element);
    }
    return out + "]";
}

std::string FormatStruct(const void* address, const TypeDesc& type) {
    void* s = const_cast<void*>(address);
    std::string out = "{";
    for (std::size_t i = 0; i < type.fields.size(); ++i) {
        if (i) out += ", ";
        // Each field's accessor turns the struct's address into that of the field; nothing is
        // copied out until a leaf is reached.
        out += type.fields[i].name + ": " + FormatAt(type.fields[i].access(s), *type.fields[i].type);
    }
    return out + "}";
}

std::string FormatAt(const void* address, const TypeDesc& type) {
    switch (type.kind) {
        case Kind::List:
            return FormatList(address, type);
        case Kind::Struct:
            return FormatStruct(address, type);
        case Kind::Opaque:
            return "(" + (type.name.empty() ? std::string("opaque") : type.name) + ")";
        default:
            // Leaves are fetched as a Value and share FormatValue's rules; a type without a getter
            // prints as "null".
            return type.get ? FormatValue(type.get(address), &type) : "null";
    }
}

}  // namespace

std::string FormatFloat(float v) {
    return ShortestText(v);
}
std::string FormatDouble(double v) {
    return ShortestText(v);
}

// Tells whether a number that travels as a double began as a float. Kind::Float alone does not
// settle this, so the type's name is compared as well; vectors and quaternions are made of floats.
bool IsSinglePrecision(const TypeDesc* type) {
    if (!type) return false;
    if (type->kind == Kind::Float) return type->name == "float";
    return VectorSize(type->kind) > 0;
}

std::size_t VectorSize(Kind kind) {
    switch (kind) {
        case Kind::Vec2:
            return 2;
        case Kind::Vec3:
            return 3;
        case Kind::Vec4:
            return 4;
        case Kind::Quat:
            return 4;
        default:
            return 0;
    }
}

std::string Format(const Reading& r) {
    // Lists and structs are printed from their address because Read leaves their value unset.
    if (r.address && r.type && (r.type->kind == Kind::List || r.type->kind == Kind::Struct))
        return FormatAt(r.address, *r.type);
    return FormatValue(r.value, r.type);
}

std::string FormatValue(const Value& v, const TypeDesc* type) {
    struct Visitor {
        const TypeDesc* type;
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const {
            // An index outside the name table falls through and prints as a plain number, so an
            // unnamed enum value is still visible.
            if (type && type->kind == Kind::Enum && i >= 0 && std::size_t(i) < type->enumNames.size())
                return type->enumNames[std::size_t(i)];
            return std::to_string(i);
        }
        std::string operator()(double d) const {
            // Narrowing back to float recovers the original exactly, and with it the short text;
            // printed as a double it would show the digits of the widening.
            return IsSinglePrecision(type) ? FormatFloat(float(d)) : FormatDouble(d);
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(glm::vec2 x) const { return FormatVector(&x.x, 2); }
        std::string operator()(glm::vec3 x) const { return FormatVector(&x.x, 3); }
        std::string operator()(glm::vec4 x) const { return FormatVector(&x.x, 4); }
        std::string operator()(glm::quat q) const {
            // Copied out by member so that the printed order is x, y, z, w whatever glm's storage
            // order.
            const float c[4] = {q.x, q.y, q.z, q.w};
            return FormatVector(c, 4);
        }
        std::string operator()(ObjectId id) const { return FormatRef(id); }
        std::string operator()(const std::any&) const {
            return "(" + (type && !type->name.empty() ? type->name : std::string("value")) + ")";
        }
    };
    return std::visit(Visitor{type}, v);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Builds the path from the object up to its root, collecting steps that are then joined in
// reverse. A step gets an index only when siblings share its name: of three children called B the
// second prints as B[1], while a single B stays plain.
std::string ObjectPath(const GameObject& object) {
    std::vector<std::string> steps;
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        // Stays null for a root without a world and for a root template, whose names are then
        // written without an index.
        const std::vector<Transform*>* siblings = nullptr;
        if (t->parent())
            siblings = &t->parent()->children();
        else if (g->world() && !g->isTemplate())
            siblings = &g->world()->RootTransforms();
        std::string step = g->name;
        if (siblings) {
            // `same` counts the siblings with this name and `mine` is the count reached at this
            // object, which makes the index zero-based and in sibling order.
            int same = 0, mine = -1;
            for (const Transform* s : *siblings) {
                if (s->gameObject()->name != g->name) continue;
                if (s == t) mine = same;
                ++same;
            }
            if (same > 1 && mine >= 0) step += "[" + std::to_string(mine) + "]";
        }
        steps.push_back(std::move(step));
    }
    std::string out;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) out += "/" + *it;
    return out;
}

std::optional<double> ParseDouble(std::string_view text) {
    text = DropPlus(Trim(text));
    if (text.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end test refuses trailing characters such as the "x" in "3x"; a number out of range,
    // such as "1e999", fails on `ec`. "inf" and "nan" do parse, so a caller that needs a finite
    // number has to check.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view text) {
    text = DropPlus(Trim(text));
    if (text.empty()) return std::nullopt;
    // Read directly as a float, so the text is rounded once, and a value too large for a float,
    // such as "1e39", is refused here.
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Tries an exact integer first, so large values keep all their digits; only text that fails this
// goes through double. The 9.2e18 bound keeps the final cast within 64 bits, whose limit is about
// 9.223e18.
std::optional<std::int64_t> ParseInt(std::string_view text) {
    text = DropPlus(Trim(text));
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && end == text.data() + text.size()) return v;
    // "3.0" and "1e3" are whole numbers too.
    if (auto d = ParseDouble(text); d && std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9.2e18)
        return std::int64_t(*d);
    return std::nullopt;
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// Accepts numbers separated by commas, by blanks or by both, with or without parentheses: "(1, 2,
// 3)" and "1 2 3" are the same vector. The number of values must be exactly `count`.
std::optional<std::vector<float>> ParseVector(std::string_view text, std::size_t count) {
    text = Trim(text);
    if (!text.empty() && text.front() == '(') {
        // A lone "(" fails here, since it is also the last character, so the substr below has at
        // least two characters to remove.
        if (text.back() != ')') return std::nullopt;
        text = text.substr(1, text.size() - 2);
    }
    std::vector<float> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        std::size_t j = i;
        while (j < text.size() && text[j] != ',' && text[j] != ' ' && text[j] != '\t') ++j;
        // An empty slice fails to parse, which is how the doubled comma in "1,,2" is refused.
        auto f = ParseFloat(text.substr(i, j - i));
        if (!f) return std::nullopt;
        out.push_back(*f);
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
        if (j < text.size() && text[j] == ',') {
            ++j;
            // A trailing comma names no number.
            std::size_t k = j;
            while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
            if (k >= text.size()) return std::nullopt;
        }
        i = j;
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

std::optional<std::int64_t> ParseEnum(std::string_view text, const TypeDesc& type) {
    text = Trim(text);
    // Names are tried before numbers and must match exactly, case included.
    for (std::size_t i = 0; i < type.enumNames.size(); ++i)
        if (type.enumNames[i] == text) return std::int64_t(i);
    auto n = ParseInt(text);
    if (!n) return std::nullopt;
    // A number must index an existing name: with three names, 0 to 2 pass and 3 is refused. A type
    // without names accepts any whole number.
    if (!type.enumNames.empty() && (*n < 0 || std::size_t(*n) >= type.enumNames.size())) return std::nullopt;
    return n;
}

}  // namespace app::console
