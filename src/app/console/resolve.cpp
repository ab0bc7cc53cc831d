// Sections: text helpers · properties · steps (children, tags, types) · chains · reading · writing.
#include "app/console/resolve.h"

#include <algorithm>
#include <cctype>

#include "app/console/pose_check.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"

namespace tw::console {
namespace {

// ---------------------------------------------------------------- text helpers
std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// The cap of nine digits keeps the std::stoi, std::stol and std::stoul calls behind this test from
// overflowing: 999999999 fits a 32-bit int. A sign or a blank fails too, so no negative index gets
// through.
bool AllDigits(std::string_view s) {
    return !s.empty() && s.size() <= 9 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Gives the size of s when no stop character follows, so callers can cut with the result without
// testing for npos.
std::size_t EndOf(std::string_view s, std::size_t from, const char* stops) {
    std::size_t e = s.find_first_of(stops, from);
    return e == std::string_view::npos ? s.size() : e;
}

// Where a name that may hold dots can end: the whole segment first, then before each dot, right to left.
std::vector<std::size_t> NameEnds(std::string_view segment) {
    // "a.b.c" gives 5, 3 and 1, that is "a.b.c", "a.b" and "a". The loop stops before index 0, so
    // a leading dot does not produce an empty name.
    std::vector<std::size_t> ends{segment.size()};
    for (std::size_t i = segment.size(); i-- > 1;)
        if (segment[i] == '.') ends.push_back(i);
    return ends;
}

// ---------------------------------------------------------------- properties
struct PropertyName {
    const char* name;
    Property property;
};
// The names an object takes after a dot. A new property also needs its case in PropertyType,
// PropertyValue and WriteValue; without them it is typed as a vec3, reads as an empty value and
// cannot be set. Property::Enabled is left out because it belongs to a component, and
// ComponentMember handles it.
constexpr PropertyName kProperties[] = {
    {"name", Property::Name},
    {"tag", Property::Tag},
    {"active", Property::Active},
    {"activeInHierarchy", Property::ActiveInHierarchy},
    {"childCount", Property::ChildCount},
    {"parent", Property::Parent},
    {"position", Property::Position},
    {"localPosition", Property::LocalPosition},
    {"rotation", Property::Rotation},
    {"localRotation", Property::LocalRotation},
    {"eulerAngles", Property::EulerAngles},
    {"localEulerAngles", Property::LocalEulerAngles},
    {"localScale", Property::LocalScale},
};

bool FindProperty(std::string_view name, Property& out) {
    for (const PropertyName& p : kProperties)
        if (name == p.name) return out = p.property, true;
    return false;
}

// Has to agree with PropertyValue and WriteValue: this type decides which alternative Parse puts
// into the Value, and WriteValue takes it out with std::get, which throws on a mismatch.
// Positions, angles and scale share the default.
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

// "x" gives 0 and "w" gives 3; on a Vec4, "r" and "a" mean the same parts. The size of the kind
// bounds the search, so "z" on a Vec2 gives -1.
int VectorPartIndex(std::string_view name, Kind kind) {
    const std::size_t n = VectorSize(kind);
    static constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
    static constexpr const char* kRgba[] = {"r", "g", "b", "a"};
    for (std::size_t i = 0; i < n; ++i) {
        if (name == kXyzw[i]) return int(i);
        if (kind == Kind::Vec4 && name == kRgba[i]) return int(i);
    }
    return -1;
}

// ---------------------------------------------------------------- steps
GameObject* ChildByName(const std::vector<Transform*>& kids, std::string_view name) {
    for (Transform* t : kids)
        if (t->gameObject()->name == name) return t->gameObject();
    // "B[2]": the third child named B.
    if (name.size() < 4 || name.back() != ']') return nullptr;
    std::size_t open = name.rfind('[');
    if (open == std::string_view::npos || open == 0) return nullptr;
    std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    if (!AllDigits(digits)) return nullptr;
    int wanted = std::stoi(std::string(digits));
    std::string_view base = name.substr(0, open);
    // wanted drops only on a child with the base name, because && stops before the decrement
    // otherwise. For "B[2]" among B, A, B, B it goes from 2 to 1, skips A, goes to 0, and the last
    // B is returned.
    for (Transform* t : kids)
        if (t->gameObject()->name == base && wanted-- == 0) return t->gameObject();
    return nullptr;
}

// Walks one expression from left to right. i_ is the first character not yet consumed and place_
// is what the consumed part names; a step that succeeds replaces place_ and moves i_ past its own
// text. s_ is a view of the caller's text, so a Chain must not outlive it; Resolve builds a fresh
// one for each expression and runs it once.
class Chain {
public:
    Chain(World& world, std::string_view expr) : world_(world), s_(expr) {}

    // The first character picks the head, and each separator after it picks a step: '/' a child,
    // ':' a component, '.' a member. "/Lamp:Light.color.r" goes to the root Lamp, its Light, the
    // field color and, if that is a Vec4, its part 0. Engine and platform names are handled whole
    // by EngineHead and skip the loop. out is written on success only.
    bool Run(Place& out, std::string& error) {
        if (s_.empty()) return Fail(error, "empty name");
        bool ok = false;
        switch (s_[0]) {
            case '/': {
                i_ = 1;
                GameObject* g = nullptr;
                ok = Step(world_.RootTransforms(), "", g, error);
                if (ok) place_ = ObjectPlace(g);
                break;
            }
            case '@':
                ok = TagHead(error);
                break;
            case '~':
                ok = TypeHead(error);
                break;
            default:
                return EngineHead(out, error);
        }
        while (ok && i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '/') {
                ++i_;
                GameObject* g = nullptr;
                Component* comp = nullptr;
                // ObjectLike lets a path go on from a component, a parent or a reference field as
                // well as from an object: "/A.parent/B" looks for B among the children of A's
                // parent.
                if (!Resolver::ObjectLike(place_, g, comp, error)) return false;
                ok = Step(g->transform()->children(), ObjectPath(*g), g, error);
                if (ok) place_ = ObjectPlace(g);
            } else if (c == ':') {
                ++i_;
                ok = ComponentStep(error);
            } else if (c == '.') {
                ++i_;
                std::size_t e = EndOf(s_, i_, "./:");
                std::string_view name = s_.substr(i_, e - i_);
                if (name.empty()) return Fail(error, "empty member name in " + Quoted(s_));
                i_ = e;
                ok = Member(name, error);
            } else {
                return Fail(error, "unexpected '" + std::string(1, c) + "' in " + Quoted(s_));
            }
        }
        if (ok) out = place_;
        return ok;
    }

private:
    static bool Fail(std::string& error, std::string why) {
        error = std::move(why);
        return false;
    }
    static Place ObjectPlace(GameObject* g) {
        Place p;
        p.kind = Place::Kind::Object;
        p.object = g;
        return p;
    }
    static Place ComponentPlace(Component* c) {
        Place p;
        p.kind = Place::Kind::Component;
        p.component = c;
        p.object = c->gameObject();
        return p;
    }

    // One path step among `kids`: "#i", "Name" or "Name[i]"; `where` is the parent's path ("" for roots).
    bool Step(const std::vector<Transform*>& kids, const std::string& where, GameObject*& found,
              std::string& error) {
        // A dot does not end the segment, since object names may hold dots; the member part is
        // split off further down by trying shorter names.
        std::size_t segEnd = EndOf(s_, i_, "/:");
        std::string_view seg = s_.substr(i_, segEnd - i_);
        if (seg.empty()) return Fail(error, "empty path step in " + Quoted(s_));
        // '#' followed by a digit is read as a zero-based child index and not tried as a name,
        // even when the index is out of range. A number too long for AllDigits becomes -1 and gets
        // the same "no child" error.
        if (seg[0] == '#' && seg.size() > 1 && std::isdigit(static_cast<unsigned char>(seg[1]))) {
            std::size_t k = 1;
            while (k < seg.size() && std::isdigit(static_cast<unsigned char>(seg[k]))) ++k;
            std::string_view digits = seg.substr(1, k - 1);
            long index = AllDigits(digits) ? std::stol(std::string(digits)) : -1;
            if (index < 0 || std::size_t(index) >= kids.size())
                return Fail(error, (where.empty() ? std::string("the scene") : where) + " has no child #" +
                                       std::string(digits) + " (it has " + std::to_string(kids.size()) + ")");
            found = kids[std::size_t(index)]->gameObject();
            // Consumes just the '#' and its digits. After "#1.position" the cursor stands on the
            // dot; after "#1x" it stands on the x, which Run reports as unexpected.
            i_ += k;
            return true;
        }
        // The longest name wins: "Door.v2.position" is tried whole, then as "Door.v2", then as
        // "Door", and what is left over goes back to Run as members. A child really named
        // "Door.position" therefore hides the position of its sibling Door.
        for (std::size_t e : NameEnds(seg))
            if (GameObject* g = ChildByName(kids, seg.substr(0, e))) {
                found = g;
                i_ += e;
                return true;
            }
        // Where the name ends and the members begin is unknown after a failure, so the message
        // shows the part before the first dot.
        std::string_view shown = seg.substr(0, std::min(seg.find('.'), seg.size()));
        return Fail(error, "no object " + Quoted(where + "/" + std::string(shown)));
    }

    // Cuts at dots from the right as Step does: "@Player.position" is looked up as the tag
    // "Player.position" and then as "Player". The new cursor, 1 + e, counts the '@' and the name
    // that matched.
    bool TagHead(std::string& error) {
        std::size_t segEnd = EndOf(s_, 1, "/:");
        std::string_view seg = s_.substr(1, segEnd - 1);
        if (seg.empty()) return Fail(error, "empty tag in " + Quoted(s_));
        for (std::size_t e : NameEnds(seg))
            if (GameObject* g = world_.FindWithTag(seg.substr(0, e))) {
                place_ = ObjectPlace(g);
                i_ = 1 + e;
                return true;
            }
        std::string_view shown = seg.substr(0, std::min(seg.find('.'), seg.size()));
        return Fail(error, "no active object tagged " + Quoted(shown));
    }

    // Stands for the first enabled component of the type on an object that is active in the
    // hierarchy, in the order of AllObjects. The name ends at '[' too, but no index is taken here,
    // so Run reports the bracket as unexpected.
    bool TypeHead(std::string& error) {
        std::size_t e = EndOf(s_, 1, "/:.[");
        std::string_view name = s_.substr(1, e - 1);
        const TypeInfo* type = FindType(name, error);
        if (!type) return false;
        i_ = e;
        for (GameObject* g : world_.AllObjects()) {
            if (!g->activeInHierarchy()) continue;
            // Goes on past disabled components of the same type, so an object counts as long as
            // one of them is enabled.
            for (int n = 0;; ++n) {
                Component* c = g->GetComponent(*type, n);
                if (!c) break;
                if (c->enabled()) {
                    place_ = ComponentPlace(c);
                    return true;
                }
            }
        }
        return Fail(error, "no active " + std::string(name));
    }

    static const TypeInfo* FindType(std::string_view name, std::string& error) {
        if (name.empty()) return Fail(error, "empty component type name"), nullptr;
        const TypeInfo* type = TypeRegistry::Get().Find(name);
        if (!type) Fail(error, "unknown component type " + Quoted(name));
        return type;
    }

    // Moves from anything object-like to one of its components. The number in ":Type[n]" goes to
    // GetComponent unchanged, the same count that Matches prints, and without brackets it is 0. No
    // test for enabled is made here, so a disabled component can be named and switched on.
    bool ComponentStep(std::string& error) {
        GameObject* g = nullptr;
        Component* comp = nullptr;
        if (!Resolver::ObjectLike(place_, g, comp, error)) return false;
        std::size_t e = EndOf(s_, i_, "./:[");
        std::string_view name = s_.substr(i_, e - i_);
        const TypeInfo* type = FindType(name, error);
        if (!type) return false;
        i_ = e;
        int nth = 0;
        std::string shown(name);
        if (i_ < s_.size() && s_[i_] == '[') {
            std::size_t close = s_.find(']', i_);
            std::string_view digits =
                close == std::string_view::npos ? std::string_view() : s_.substr(i_ + 1, close - i_ - 1);
            // A missing ']' leaves digits empty and fails here with the same message as "[]" or
            // "[x]", so close is a real position below.
            if (!AllDigits(digits)) return Fail(error, "expected :Type[number] in " + Quoted(s_));
            nth = std::stoi(std::string(digits));
            shown += "[" + std::string(digits) + "]";
            i_ = close + 1;
        }
        Component* c = g->GetComponent(*type, nth);
        if (!c) return Fail(error, ObjectPath(*g) + " has no " + shown);
        place_ = ComponentPlace(c);
        return true;
    }

    bool Member(std::string_view name, std::string& error) {
        switch (place_.kind) {
            case Place::Kind::Object:
                return ObjectMember(place_.object, name, error);
            case Place::Kind::Component:
                return ComponentMember(place_.component, name, error);
            case Place::Kind::Field:
                return FieldMember(name, error);
            case Place::Kind::Property:
                // Members of a parent are members of the parent object, so "/A.parent.position"
                // reads the position of A's parent.
                if (place_.property == Property::Parent) {
                    Transform* parent = place_.object->transform()->parent();
                    if (!parent) return Fail(error, ObjectPath(*place_.object) + " has no parent");
                    return ObjectMember(parent->gameObject(), name, error);
                }
                return VectorMember(name, error);
            case Place::Kind::Engine:
                return VectorMember(name, error);
            default:
                return Fail(error, "nothing to take ." + std::string(name) + " of in " + Quoted(s_));
        }
    }

    bool ObjectMember(GameObject* g, std::string_view name, std::string& error) {
        Property p;
        if (!FindProperty(name, p))
            return Fail(error, "unknown property " + Quoted(name) + " of " + ObjectPath(*g) +
                                   " (a field needs :Type." + std::string(name) + ")");
        // Starts from an empty Place so that no component, address or type from the step before
        // stays behind. g came in by value, so the reset does not lose it.
        place_ = Place{};
        place_.kind = Place::Kind::Property;
        place_.object = g;
        place_.property = p;
        return true;
    }

    // A reflected field comes first, then "enabled", then the properties of the object that holds
    // the component. A component with a field named "position" thus hides the object's position,
    // and one without it passes the name on, so "/A:Type.position" works.
    bool ComponentMember(Component* c, std::string_view name, std::string& error) {
        const TypeInfo* info = TypeRegistry::Get().Of(*c);
        if (info) {
            const TypeInfo* owner = nullptr;
            if (const FieldDesc* f = info->FindField(name, &owner)) {
                place_ = Place{};
                place_.kind = Place::Kind::Field;
                place_.object = c->gameObject();
                place_.component = c;
                // FindField sets owner along with the field, and owner->self turns the component
                // into the address that the field's accessor works from.
                place_.address = f->access(owner->self(c));
                place_.type = f->type;
                return true;
            }
        }
        if (name == "enabled") {
            place_ = Place{};
            place_.kind = Place::Kind::Property;
            place_.object = c->gameObject();
            place_.component = c;
            place_.property = Property::Enabled;
            return true;
        }
        Property p;
        if (FindProperty(name, p)) return ObjectMember(c->gameObject(), name, error);
        return Fail(error,
                    (info ? info->name : std::string("the component")) + " has no field " + Quoted(name));
    }

    // Goes one level into a field. Struct members and list elements keep the kind Field and change
    // the address and type, so they can nest to any depth: in "items.2.name" the 2 picks the third
    // element and name a field of it.
    bool FieldMember(std::string_view name, std::string& error) {
        const TypeDesc& t = *place_.type;
        switch (t.kind) {
            case Kind::Struct: {
                const FieldDesc* f = t.FindField(name);
                if (!f) return Fail(error, t.name + " has no field " + Quoted(name));
                place_.address = f->access(place_.address);
                place_.type = f->type;
                return true;
            }
            case Kind::List: {
                const std::size_t n = t.size(place_.address);
                if (name == "count") {
                    // The address and type stay those of the list itself, because Read and
                    // WriteValue call size and resize through them.
                    place_.kind = Place::Kind::Count;
                    return true;
                }
                if (!AllDigits(name))
                    return Fail(error, "a list takes .count or an index, not ." + std::string(name));
                std::size_t index = std::stoul(std::string(name));
                // An index equal to the count is refused too, so writing an element cannot grow
                // the list; setting its count can.
                if (index >= n)
                    return Fail(error, "index " + std::string(name) + " out of range (count " +
                                           std::to_string(n) + ")");
                place_.address = t.at(place_.address, index);
                place_.type = t.element;
                return true;
            }
            case Kind::ObjectRef:
            case Kind::ComponentRef: {
                GameObject* g = nullptr;
                Component* c = nullptr;
                // Follows the reference and takes the member from what it names, with the
                // component's own members first when it names a component. An empty reference is
                // an error here.
                if (!Resolver::ObjectLike(place_, g, c, error)) return false;
                return c ? ComponentMember(c, name, error) : ObjectMember(g, name, error);
            }
            default:
                return VectorMember(name, error);
        }
    }

    // Names one number inside a vector. TypeOfPlace gives nullptr for a place without a type of
    // its own, and part then stays -1, so such places end in the error as well.
    bool VectorMember(std::string_view name, std::string& error) {
        const TypeDesc* t = Resolver::TypeOfPlace(place_);
        int part = t ? VectorPartIndex(name, t->kind) : -1;
        if (part < 0) return Fail(error, "no member ." + std::string(name) + " in " + Quoted(s_));
        Place p;
        p.kind = Place::Kind::VectorPart;
        p.object = place_.object;
        // A copy of the whole vector's place is kept because a part cannot be written alone:
        // WriteValue reads the whole, changes one number and writes it all back.
        p.whole = std::make_shared<Place>(place_);
        p.part = part;
        place_ = std::move(p);
        return true;
    }

    // Takes the entire expression at once, since the names in the table contain dots themselves.
    // The "platform." prefix is tested first, so a table entry with that prefix cannot be reached
    // from here.
    bool EngineHead(Place& out, std::string& error) {
        std::string_view s = s_;
        if (s.substr(0, 9) == "platform.") {
            std::string what(s.substr(9));
            // "help" is no platform query but a word that Read answers with the list of names, so
            // it is let through without asking.
            if (what != "help" && !Platform().Query(what))
                return Fail(error, "unknown platform value " + Quoted(s) + " (get platform.help lists them)");
            out = Place{};
            out.kind = Place::Kind::Platform;
            out.platformName = what;
            return true;
        }
        // A vector engine value may go on with .x/.y/.z.
        std::string_view name = s;
        // The full name is tried before the last dot is cut: "render.fogColor.x" is not in the
        // table, so "render.fogColor" is looked up and "x" becomes part 0 of it.
        const EngineValue* v = FindEngineValue(name);
        std::string_view rest;
        if (!v) {
            std::size_t dot = s.rfind('.');
            if (dot != std::string_view::npos) {
                v = FindEngineValue(s.substr(0, dot));
                if (v) rest = s.substr(dot + 1);
            }
        }
        if (!v) {
            // A word without a dot is more likely a bare object name, so the message explains how
            // objects are written.
            if (s[0] != '/' && s[0] != '@' && s[0] != '~' && s.find('.') == std::string_view::npos)
                return Fail(error, "unknown name " + Quoted(s) + " (objects are named /Path, @Tag or ~Type)");
            return Fail(error, "unknown engine value " + Quoted(s));
        }
        place_ = Place{};
        place_.kind = Place::Kind::Engine;
        place_.engine = v;
        if (!rest.empty() && !VectorMember(rest, error)) return false;
        out = place_;
        return true;
    }

    World& world_;
    std::string_view s_;
    std::size_t i_ = 0;
    Place place_;
};

// ---------------------------------------------------------------- reading
Value PropertyValue(const Place& p) {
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
            return std::int64_t(t->childCount());
        case Property::Parent:
            // A root object reads as a default id and not as an error, though taking a member of
            // its missing parent does fail.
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
            return p.component ? p.component->enabled() : false;
    }
    return {};
}

// Spreads a vector into floats in the order x, y, z, w, the order of VectorPartIndex, so part 3 of
// a quaternion is its w. For a value that is no vector it returns false and leaves out and n
// untouched.
bool VectorParts(const Value& v, float (&out)[4], std::size_t& n) {
    if (auto a = std::get_if<glm::vec2>(&v)) return out[0] = a->x, out[1] = a->y, n = 2, true;
    if (auto a = std::get_if<glm::vec3>(&v)) return out[0] = a->x, out[1] = a->y, out[2] = a->z, n = 3, true;
    if (auto a = std::get_if<glm::vec4>(&v))
        return out[0] = a->x, out[1] = a->y, out[2] = a->z, out[3] = a->w, n = 4, true;
    if (auto q = std::get_if<glm::quat>(&v))
        return out[0] = q->x, out[1] = q->y, out[2] = q->z, out[3] = q->w, n = 4, true;
    return false;
}

}  // namespace

bool Resolver::Resolve(std::string_view expr, Place& out, std::string& error) const {
    return Chain(world_, expr).Run(out, error);
}

// Turns a place into the object it stands for, following references and parents. component is set
// as well when the place is or refers to a component, and stays null for a plain object or a
// parent. The outputs count only when it returns true.
bool Resolver::ObjectLike(const Place& place, GameObject*& object, Component*& component,
                          std::string& error) {
    object = nullptr;
    component = nullptr;
    switch (place.kind) {
        case Place::Kind::Object:
            object = place.object;
            return true;
        case Place::Kind::Component:
            component = place.component;
            object = place.object;
            return true;
        case Place::Kind::Field:
            if (place.type->kind == Kind::ObjectRef || place.type->kind == Kind::ComponentRef) {
                // An empty reference and an id that Object::Resolve cannot find end in the same
                // error.
                Value v = place.type->get(place.address);
                auto id = std::get_if<ObjectId>(&v);
                Object* o = id ? Object::Resolve(*id) : nullptr;
                if (!o) {
                    error = "the reference is empty (null)";
                    return false;
                }
                // The id may belong to a GameObject or to a Component, whichever of the two
                // reference kinds the field has, so both casts are tried. For a component, its
                // object is reported too.
                if ((object = dynamic_cast<GameObject*>(o))) return true;
                if ((component = dynamic_cast<Component*>(o)) && component->gameObject()) {
                    object = component->gameObject();
                    return true;
                }
                error = "the reference names no object";
                return false;
            }
            break;
        case Place::Kind::Property:
            if (place.property == Property::Parent) {
                Transform* parent = place.object->transform()->parent();
                if (!parent) {
                    error = ObjectPath(*place.object) + " has no parent";
                    return false;
                }
                object = parent->gameObject();
                return true;
            }
            break;
        default:
            break;
    }
    error = "not an object (a path, @Tag, ~Type or a reference is needed)";
    return false;
}

bool Resolver::ResolveObject(std::string_view expr, GameObject*& object, Component*& component,
                             std::string& error) const {
    Place p;
    if (!Resolve(expr, p, error)) return false;
    if (!ObjectLike(p, object, component, error)) {
        // ObjectLike does not know the text that was typed, so its error gets the expression in
        // front.
        error = std::string(expr) + ": " + error;
        return false;
    }
    return true;
}

// Returns nullptr for objects and components. Read fills in a reference type for them, and Write
// has to turn them away before it uses the result.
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
            // Lists, structs and opaque fields are passed on by address and type with an empty
            // value; other kinds have their value fetched as well.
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
            if (p.platformName == "help") {
                std::string all;
                for (const std::string& n : Platform().QueryNames())
                    all += (all.empty() ? "" : "\n") + ("platform." + n);
                out.value = all;
                return true;
            }
            // Asked again even though EngineHead checked the name, because the value is wanted now
            // and Query can still come back empty.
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
            // Reads the whole vector through this same function, so a part works alike for fields,
            // properties and engine values.
            if (!Read(*p.whole, whole, error)) return false;
            float parts[4];
            std::size_t n = 0;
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

// ---------------------------------------------------------------- writing
bool Resolver::Parse(const TypeDesc& type, std::string_view text, bool quoted, Value& out,
                     std::string& error) const {
    // Only references and assets look at this flag. For a string field, null is ordinary text with
    // or without quotes.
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
            // A float is parsed at its own precision and then widened, so "0.1" becomes
            // 0.10000000149011612, the nearest number a float can hold. A double keeps the closer
            // value.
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
            // The text lists x, y, z, w, but the quaternion is built with w first, hence c[3] in
            // front: "(0, 0, 0, 1)" gives w = 1, the identity.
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
            // The text is an expression like any other, so a reference can be set from a path, a
            // tag, a type or another reference. What gets stored is the id of the object or
            // component found.
            if (!ResolveObject(text, g, c, error)) return false;
            if (type.kind == Kind::ObjectRef) return out = g->id(), true;
            // A component named in the expression is used if its type fits. Otherwise the object's
            // components are searched in order and the first that fits is taken, so naming the
            // object alone is enough.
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

bool Resolver::Write(const Place& p, std::string_view text, bool quoted, std::string& error) const {
    // These kinds must leave before Parse, because TypeOfPlace returns nullptr for them and the
    // type is dereferenced below.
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
    // Parsing comes before the test for read-only places, so a badly written value for
    // "childCount" is reported as a bad number, and a good one as read-only.
    if (!Parse(*type, text, quoted, v, error)) return false;
    return WriteValue(p, v, error);
}

// Writes a value that is already parsed. v must hold the alternative that belongs to the place's
// type, because the property cases take it out with std::get.
bool Resolver::WriteValue(const Place& p, const Value& v, std::string& error) const {
    // Checked before anything changes. A single coordinate passes through here too, when its
    // rebuilt vector is written: setting "/A.position.x" to 2000000 is refused and leaves the
    // position as it was.
    if (p.kind == Place::Kind::Property && !PoseWithinLimits(p.property, v, error)) return false;
    switch (p.kind) {
        case Place::Kind::Field:
            // A type without a setter is refused with the same message as a value its setter turns
            // down.
            if (!p.type->set || !p.type->set(p.address, v)) {
                error = "value out of range or of the wrong kind";
                return false;
            }
            return true;
        case Place::Kind::Engine:
            if (!p.engine->set) {
                error = "read-only";
                return false;
            }
            if (!p.engine->set(v)) {
                error = "value refused";
                return false;
            }
            return true;
        case Place::Kind::Count: {
            std::int64_t n = 0;
            // Keeps a mistyped count from allocating the machine away.
            if (!ValueToInt(v, n) || n < 0 || n > 1000000) {
                error = "a count between 0 and 1000000 is needed";
                return false;
            }
            // p.type is the list type here, kept by FieldMember for this call.
            p.type->resize(p.address, std::size_t(n));
            return true;
        }
        case Place::Kind::VectorPart: {
            // Read, change, write back: with a position of (1, 2, 3), setting y to 5 builds (1, 5,
            // 3) and hands it to the whole place. The other parts are the ones read at this
            // moment.
            Reading whole;
            if (!Read(*p.whole, whole, error)) return false;
            double d = 0;
            ValueToDouble(v, d);
            Value updated = whole.value;
            const auto f = float(d);
            if (auto a = std::get_if<glm::vec2>(&updated))
                (*a)[p.part] = f;
            else if (auto b = std::get_if<glm::vec3>(&updated))
                (*b)[p.part] = f;
            else if (auto c = std::get_if<glm::vec4>(&updated))
                (*c)[p.part] = f;
            else if (auto q = std::get_if<glm::quat>(&updated)) {
                // Pointers in the order x, y, z, w make the part index independent of how the
                // quaternion is laid out in memory.
                float* parts[4] = {&q->x, &q->y, &q->z, &q->w};
                *parts[p.part] = f;
            } else {
                error = "not a vector";
                return false;
            }
            // Goes through WriteValue again so that the range check, a read-only refusal and the
            // normalising of rotations apply to a part as they do to the whole.
            return WriteValue(*p.whole, updated, error);
        }
        case Place::Kind::Property: {
            GameObject* g = p.object;
            Transform* t = g->transform();
            switch (p.property) {
                case Property::Name:
                    // A plain assignment, while the tag and the active state go through setters of
                    // the object.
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
                case Property::LocalRotation: {
                    glm::quat q = std::get<glm::quat>(v);
                    float len = glm::length(q);
                    // The negated test catches NaN along with lengths close to zero, and isfinite
                    // catches infinity; dividing by any of these would not give a unit quaternion.
                    if (!(len > 1e-6f) || !std::isfinite(len)) {
                        error = "a rotation needs a non-zero quaternion (x, y, z, w)";
                        return false;
                    }
                    // Normalising means a part may read back differently from what was set.
                    // Setting x to 1 on the identity gives (1, 0, 0, 1) with length 1.414, so
                    // about 0.707 is stored for both x and w.
                    q /= len;
                    if (p.property == Property::Rotation)
                        t->SetRotation(q);
                    else
                        t->SetLocalRotation(q);
                    return true;
                }
                default:
                    // Reached by activeInHierarchy, childCount and parent, which can be read but
                    // have no case above.
                    error = "read-only";
                    return false;
            }
        }
        default:
            error = "cannot be set";
            return false;
    }
}

}  // namespace tw::console
