// Reading and writing what a console name resolves to, one kind of place at a time.
#include <cmath>

#include "app/console/pose_check.h"
#include "app/console/resolve.h"
#include "engine/core/game_object.h"
#include "engine/platform/services.h"

namespace app::console {
using namespace tw;
namespace {

// Gives the description whose value type matches what PropertyValue returns and WriteProperty
// extracts, so the three switches have to change together. The default covers the two positions,
// the two Euler angle properties and the scale; a new property that is not a vec3 needs its own
// case here.
const TypeDesc* PropertyType(Property p) {
    switch (p) {
        case Property::Name:
        case Property::Tag:
            return &TypeOf<std::string>();
        case Property::Active:
        case Property::ActiveInHierarchy:
        case Property::Enabled:
            return &TypeOf<bool>();
        case Property::ChildCount:
            return &TypeOf<int>();
        case Property::Parent:
            return &TypeOf<Ref<GameObject>>();
        case Property::Rotation:
        case Property::LocalRotation:
            return &TypeOf<glm::quat>();
        default:
            return &TypeOf<glm::vec3>();
    }
}

// ---------------------------------------------------------------- reading
Value PropertyValue(const Place& p) {
    // The owner object must be set for every property, Enabled included, because its transform is
    // fetched before the switch.
    GameObject* g = p.object;
    const Transform* t = g->transform();
    switch (p.property) {
        case Property::Name:
            return g->name;
        case Property::Tag:
            return g->tag();
        case Property::Active:
            return g->activeSelf();
        case Property::ActiveInHierarchy:
            return g->activeInHierarchy();
        case Property::ChildCount:
            // Widened to the integer type that Value holds, although the property is described as
            // an int.
            return std::int64_t(t->childCount());
        case Property::Parent:
            // The parent is reached through transforms, but the id returned is that of its game
            // object, in line with the Ref<GameObject> description. A root gives a default id.
            return t->parent() ? t->parent()->gameObject()->id() : ObjectId{};
        case Property::Position:
            return t->position();
        case Property::LocalPosition:
            return t->localPosition();
        case Property::Rotation:
            return t->rotation();
        case Property::LocalRotation:
            return t->localRotation();
        case Property::EulerAngles:
            return t->eulerAngles();
        case Property::LocalEulerAngles:
            return t->localEulerAngles();
        case Property::LocalScale:
            return t->localScale();
        case Property::Enabled:
            // Enabled belongs to a component, not to the object; without a component it reads as
            // false.
            return p.component ? p.component->enabled() : false;
    }
    return {};
}

// Flattens a vector or quaternion into `out` and puts the number of filled lanes in `n`. Lanes
// from `n` on are left unwritten, so the caller has to compare its index with `n` before reading
// one. The x, y, z, w order is the one SetVectorPart uses, so an index names the same lane when
// reading and writing.
bool VectorParts(const Value& v, float (&out)[4], std::size_t& n) {
    // The comma expression does the assignments from left to right and returns its last operand,
    // true.
    if (auto a = std::get_if<glm::vec2>(&v)) return out[0] = a->x, out[1] = a->y, n = 2, true;
    if (auto a = std::get_if<glm::vec3>(&v)) return out[0] = a->x, out[1] = a->y, out[2] = a->z, n = 3, true;
    if (auto a = std::get_if<glm::vec4>(&v))
        return out[0] = a->x, out[1] = a->y, out[2] = a->z, out[3] = a->w, n = 4, true;
    if (auto q = std::get_if<glm::quat>(&v))
        return out[0] = q->x, out[1] = q->y, out[2] = q->z, out[3] = q->w, n = 4, true;
    return false;
}

// ---------------------------------------------------------------- writing, one kind of place each

bool WriteField(const Place& p, const Value& v, std::string& error) {
    // A type without a setter and a setter that turns the value down end in the same message; the
    // first test keeps an empty callback from being called.
    if (!p.type->set || !p.type->set(p.address, v)) {
        error = "value out of range or of the wrong kind";
        return false;
    }
    return true;
}

bool WriteEngineValue(const Place& p, const Value& v, std::string& error) {
    // A missing setter marks the value as read-only, which is reported apart from a setter that
    // rejects this particular value.
    if (!p.engine->set) {
        error = "read-only";
        return false;
    }
    if (!p.engine->set(v)) {
        error = "value refused";
        return false;
    }
    return true;
}

// Setting a count resizes the list itself: `p.address` is the list and `p.type` the list's
// description, not the description of an int that TypeOfPlace gives for the same place. Both 0 and
// 1000000 are accepted.
bool WriteCount(const Place& p, const Value& v, std::string& error) {
    std::int64_t n = 0;
    // Keeps a mistyped count from allocating the machine away.
    if (!ValueToInt(v, n) || n < 0 || n > 1000000) {
        error = "a count between 0 and 1000000 is needed";
        return false;
    }
    p.type->resize(p.address, std::size_t(n));
    return true;
}

// Sets lane `part` of the vector or quaternion (x, y, z, w) held in `value`; false when it holds neither.
bool SetVectorPart(Value& value, int part, float f) {
    if (auto a = std::get_if<glm::vec2>(&value))
        (*a)[part] = f;
    else if (auto b = std::get_if<glm::vec3>(&value))
        (*b)[part] = f;
    else if (auto c = std::get_if<glm::vec4>(&value))
        (*c)[part] = f;
    else if (auto q = std::get_if<glm::quat>(&value)) {
        // Lanes are picked by member name because glm can be configured to store a quaternion's w
        // first or last, so an index into its storage would not reliably mean x, y, z, w.
        float* parts[4] = {&q->x, &q->y, &q->z, &q->w};
        *parts[part] = f;
    } else {
        return false;
    }
    return true;
}

// A rotation is stored normalised; a zero or non-finite quaternion is refused.
bool WriteRotation(Transform& t, bool world, glm::quat q, std::string& error) {
    const float len = glm::length(q);
    // Written as a negated comparison so that a NaN length, for which every comparison is false,
    // is refused too; the isfinite test then catches infinity.
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        error = "a rotation needs a non-zero quaternion (x, y, z, w)";
        return false;
    }
    // Only the direction of the four numbers counts: (0, 0, 0, 2) is stored as (0, 0, 0, 1).
    q /= len;
    if (world)
        t.SetRotation(q);
    else
        t.SetLocalRotation(q);
    return true;
}

// Expects `v` to hold the alternative that PropertyType describes. Write ensures this by parsing
// against that description, and a single-lane write by changing a value read from the same
// property. With another alternative std::get throws instead of filling `error`.
bool WriteProperty(const Place& p, const Value& v, std::string& error) {
    GameObject* g = p.object;
    Transform* t = g->transform();
    switch (p.property) {
        case Property::Name:
            g->name = std::get<std::string>(v);
            return true;
        case Property::Tag:
            g->SetTag(std::get<std::string>(v));
            return true;
        case Property::Active:
            g->SetActive(std::get<bool>(v));
            return true;
        case Property::Enabled:
            p.component->SetEnabled(std::get<bool>(v));
            return true;
        case Property::Position:
            t->SetPosition(std::get<glm::vec3>(v));
            return true;
        case Property::LocalPosition:
            t->SetLocalPosition(std::get<glm::vec3>(v));
            return true;
        case Property::EulerAngles:
            t->SetEulerAngles(std::get<glm::vec3>(v));
            return true;
        case Property::LocalEulerAngles:
            t->SetLocalEulerAngles(std::get<glm::vec3>(v));
            return true;
        case Property::LocalScale:
            t->SetLocalScale(std::get<glm::vec3>(v));
            return true;
        case Property::Rotation:
        case Property::LocalRotation:
            // Both rotation properties share one writer; the comparison tells it whether the
            // quaternion is meant in world or local space.
            return WriteRotation(*t, p.property == Property::Rotation, std::get<glm::quat>(v), error);
        // Reached by ActiveInHierarchy, ChildCount and Parent, which can be read but have no
        // setter here.
        default:
            error = "read-only";
            return false;
    }
}

}  // namespace

// Write parses console text against this description, so it decides which spelling a place
// accepts. Objects and components get nullptr: Read supplies their reference type itself, and
// Write refuses them before asking.
const TypeDesc* Resolver::TypeOfPlace(const Place& p) {
    switch (p.kind) {
        case Place::Kind::Field:
            return p.type;
        case Place::Kind::Property:
            return PropertyType(p.property);
        case Place::Kind::Engine:
            return p.engine->type;
        case Place::Kind::Platform:
            return &TypeOf<std::string>();
        case Place::Kind::Count:
            return &TypeOf<int>();
        case Place::Kind::VectorPart:
            return &TypeOf<float>();
        default:
            return nullptr;
    }
}

bool Resolver::Read(const Place& p, Reading& out, std::string& error) const {
    // Clears whatever an earlier read left, so a reused Reading cannot carry an old address or
    // value into this one.
    out = Reading{};
    out.type = TypeOfPlace(p);
    switch (p.kind) {
        case Place::Kind::Object:
            out.value = p.object->id();
            out.type = &TypeOf<Ref<GameObject>>();
            return true;
        case Place::Kind::Component:
            out.value = p.component->id();
            out.type = &TypeOf<Ref<Component>>();
            return true;
        case Place::Kind::Field:
            // The address is kept for every field, since lists and structs are not copied into a
            // Value; Format walks them in place. It is therefore only good for as long as the
            // Place's own pointers are.
            out.address = p.address;
            if (p.type->kind != Kind::List && p.type->kind != Kind::Struct && p.type->kind != Kind::Opaque)
                out.value = p.type->get(p.address);
            return true;
        case Place::Kind::Property:
            out.value = PropertyValue(p);
            return true;
        case Place::Kind::Engine:
            out.value = p.engine->get();
            return true;
        case Place::Kind::Platform: {
            // `help` is answered before the query, so it lists the names instead of being looked
            // up as one of them.
            if (p.platformName == "help") {
                std::string all;
                for (const std::string& n : Platform().QueryNames())
                    all += (all.empty() ? "" : "\n") + ("platform." + n);
                out.value = all;
                return true;
            }
            auto v = Platform().Query(p.platformName);
            if (!v) {
                error = "unknown platform value " + Quoted("platform." + p.platformName);
                return false;
            }
            out.value = *v;
            return true;
        }
        case Place::Kind::Count:
            out.value = std::int64_t(p.type->size(p.address));
            return true;
        case Place::Kind::VectorPart: {
            Reading whole;
            // Reads the vector the lane belongs to through this same method, so a lane of a field,
            // a property or an engine value needs no code of its own.
            if (!Read(*p.whole, whole, error)) return false;
            float parts[4];
            std::size_t n = 0;
            // The lane must exist in the vector actually read: part 2 (z) of a vec2 has n = 2 and
            // is refused, while part 3 passes for a vec4 or a quaternion.
            if (!VectorParts(whole.value, parts, n) || std::size_t(p.part) >= n) {
                error = "not a vector";
                return false;
            }
            out.value = double(parts[p.part]);
            return true;
        }
    }
    return false;
}

bool Resolver::Write(const Place& p, std::string_view text, bool quoted, std::string& error) const {
    // These kinds are turned away first because TypeOfPlace has no description for them, and the
    // result is dereferenced below.
    if (p.kind == Place::Kind::Object || p.kind == Place::Kind::Component) {
        error = "an object cannot be set; name a field or property";
        return false;
    }
    if (p.kind == Place::Kind::Platform) {
        error = "platform values are read-only";
        return false;
    }
    const TypeDesc* type = TypeOfPlace(p);
    Value v;
    // The text is converted completely before anything is stored, so text that does not parse
    // leaves the place as it was. This also comes before the read-only checks, so bad text for a
    // read-only property gets the parse error.
    if (!Parse(*type, text, quoted, v, error)) return false;
    return WriteValue(p, v, error);
}

bool Resolver::WriteValue(const Place& p, const Value& v, std::string& error) const {
    // Checked here and not in Write, so that a single-lane write, which comes back through this
    // method with the whole vector, meets the same limits. Setting position.y to 2000000 is
    // refused although the lane on its own has no range check.
    if (p.kind == Place::Kind::Property && !PoseWithinLimits(p.property, v, error)) return false;
    switch (p.kind) {
        case Place::Kind::Field:
            return WriteField(p, v, error);
        case Place::Kind::Engine:
            return WriteEngineValue(p, v, error);
        case Place::Kind::Count:
            return WriteCount(p, v, error);
        case Place::Kind::VectorPart: {
            // One component of a vector: the whole is read, changed in that lane and written back.
            Reading whole;
            if (!Read(*p.whole, whole, error)) return false;
            double d = 0;
            ValueToDouble(v, d);
            Value updated = whole.value;
            if (!SetVectorPart(updated, p.part, float(d))) {
                error = "not a vector";
                return false;
            }
            // Goes back through WriteValue so that the whole's own rules apply. For a rotation
            // this means normalising again: x = 1 set on (0, 0, 0, 1) gives (1, 0, 0, 1), which is
            // stored as about (0.707, 0, 0, 0.707), so the lane does not read back as 1.
            return WriteValue(*p.whole, updated, error);
        }
        case Place::Kind::Property:
            return WriteProperty(p, v, error);
        default:
            error = "cannot be set";
            return false;
    }
}

}  // namespace app::console
