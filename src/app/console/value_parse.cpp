// Console text to values: numbers, true/false, member names, vectors, null and object forms.
#include "app/console/resolve.h"
#include "engine/core/game_object.h"

namespace app::console {
using namespace tw;

// Turns typed text into the alternative of Value that the field's kind needs. Returns true with
// out assigned, or false with out untouched. Each short return assigns and then yields true
// through the comma operator.
bool Resolver::Parse(const TypeDesc& type, std::string_view text, bool quoted, Value& out,
                     std::string& error) const {
    // Only references and assets treat a bare null as empty. With quotes it stays an ordinary path
    // or asset name, and a String field takes the four letters either way.
    const bool isNull = !quoted && text == "null";
    switch (type.kind) {
        case Kind::Bool:
            if (auto b = ParseBool(text)) return out = *b, true;
            error = "expected true or false, not " + Quoted(text);
            return false;
        case Kind::Int:
            if (auto i = ParseInt(text)) return out = *i, true;
            error = "expected a whole number, not " + Quoted(text);
            return false;
        case Kind::Float:
            // A single-precision field is parsed as float and then widened, so 0.3 becomes
            // double(0.3f), the number the field can really hold, and not the nearest double.
            if (IsSinglePrecision(&type)) {
                if (auto f = ParseFloat(text)) return out = double(*f), true;
            } else if (auto d = ParseDouble(text)) {
                return out = *d, true;
            }
            error = "expected a number, not " + Quoted(text);
            return false;
        case Kind::String:
            out = std::string(text);
            return true;
        case Kind::Enum:
            if (auto e = ParseEnum(text, type)) return out = *e, true;
            error = "no member " + Quoted(text);
            if (!type.enumNames.empty()) {
                error += " (";
                for (std::size_t i = 0; i < type.enumNames.size(); ++i)
                    error += (i ? ", " : "") + type.enumNames[i];
                error += ")";
            }
            return false;
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Vec4:
        case Kind::Quat: {
            const std::size_t n = VectorSize(type.kind);
            auto v = ParseVector(text, n);
            if (!v) {
                error = "expected " + std::to_string(n) + " numbers like (1, 2" + (n > 2 ? ", 3" : "") +
                        (n > 3 ? ", 4" : "") + "), not " + Quoted(text);
                return false;
            }
            // ParseVector returned exactly n numbers, so the indexes below are in range. Text
            // order is x, y, z, w but glm::quat takes w first, hence c[3] leads: (0, 0, 0, 1)
            // gives the identity rotation.
            const std::vector<float>& c = *v;
            if (type.kind == Kind::Vec2)
                out = glm::vec2(c[0], c[1]);
            else if (type.kind == Kind::Vec3)
                out = glm::vec3(c[0], c[1], c[2]);
            else if (type.kind == Kind::Vec4)
                out = glm::vec4(c[0], c[1], c[2], c[3]);
            else
                out = glm::quat(c[3], c[0], c[1], c[2]);
            return true;
        }
        case Kind::ObjectRef:
        case Kind::ComponentRef: {
            if (isNull) return out = Value{}, true;
            GameObject* g = nullptr;
            Component* c = nullptr;
            if (!ResolveObject(text, g, c, error)) return false;
            // References are stored as ids, not pointers.
            if (type.kind == Kind::ObjectRef) return out = g->id(), true;
            // A component named by the path wins if the field accepts it. Otherwise the object's
            // first accepted component is taken, so the object's path alone is enough. A type
            // without an accepts function matches nothing and ends in the error.
            if (c && type.accepts && type.accepts(c)) return out = c->id(), true;
            for (const auto& own : g->components())
                if (type.accepts && type.accepts(own.get())) return out = own->id(), true;
            error = ObjectPath(*g) + " has no component of the type needed here";
            return false;
        }
        case Kind::Asset:
            if (isNull) return out = Value{}, true;
            out = std::string(text);
            return true;
        default:
            error = "a value of type " + (type.name.empty() ? std::string("(opaque)") : type.name) +
                    " cannot be written from the console";
            return false;
    }
}

}  // namespace app::console
