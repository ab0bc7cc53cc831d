// The path grammar of the console's names (resolve.h): object forms, steps, components and members.
// Sections: text helpers · property names · steps (children, tags, types) · chains.
#include <algorithm>
#include <cctype>

#include "app/console/resolve.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"

namespace app::console {
using namespace tw;
namespace {

// ---------------------------------------------------------------- text helpers
bool AllDigits(std::string_view s) {
    // Nine digits stay below 1,000,000,000 and so fit an int, which keeps the std::stoi, std::stol
    // and std::stoul calls below from throwing.
    return !s.empty() && s.size() <= 9 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Gives the size of `s` when no stop character follows, so callers can cut out `e - from`
// characters without a special case for the last part.
std::size_t EndOf(std::string_view s, std::size_t from, const char* stops) {
    std::size_t e = s.find_first_of(stops, from);
    return e == std::string_view::npos ? s.size() : e;
}

// Where a name that may hold dots can end: the whole segment first, then before each dot, right to left.
std::vector<std::size_t> NameEnds(std::string_view segment) {
    // For "a.b.c" the ends are 5, 3 and 1. The loop stops before index 0, so a leading dot never
    // yields an empty name.
    std::vector<std::size_t> ends{segment.size()};
    for (std::size_t i = segment.size(); i-- > 1;)
        if (segment[i] == '.') ends.push_back(i);
    return ends;
}

// ---------------------------------------------------------------- property names
struct PropertyName {
    const char* name;
    Property property;
};
// Properties of the game object itself. `enabled` is left out because it needs a component;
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

// `out` is written only on a match, so callers must test the result before using it.
bool FindProperty(std::string_view name, Property& out) {
    for (const PropertyName& p : kProperties)
        if (name == p.name) return out = p.property, true;
    return false;
}

// Looks no further than the vector's own size, so `z` on a two-part vector gives -1. The colour
// letters count only for Vec4: `b` is part 2 there and -1 on a Vec3.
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
    // The exact name goes first, so a child really called "B[2]" is found before the text is read
    // as an index.
    for (Transform* t : kids)
        if (t->gameObject()->name == name) return t->gameObject();
    // "B[2]": the third child named B.
    if (name.size() < 4 || name.back() != ']') return nullptr;
    // In "B[2]" the bracket is at 1, so the digits are the 4 - 1 - 2 = 1 character from position
    // 2. The length test above fits the shortest form, such as "B[0]".
    std::size_t open = name.rfind('[');
    if (open == std::string_view::npos || open == 0) return nullptr;
    std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    if (!AllDigits(digits)) return nullptr;
    int wanted = std::stoi(std::string(digits));
    std::string_view base = name.substr(0, open);
    // The count drops only on a name match, because && skips the decrement otherwise. With
    // `wanted` at 2, the matching children see 2, 1 and 0, and the last of these is returned.
    for (Transform* t : kids)
        if (t->gameObject()->name == base && wanted-- == 0) return t->gameObject();
    return nullptr;
}

// Reads one expression from left to right. `place_` holds what the text before `i_` names; each
// step starts from that place, replaces it and moves `i_` past the text it used. `/A:T.f.x` thus
// goes from object to component to field to vector part. The expression is held as a view, so the
// caller's text must outlive the run.
class Chain {
public:
    Chain(World& world, std::string_view expr) : world_(world), s_(expr) {}

    // The first character picks the head, then the loop applies one step per separator until the
    // text ends or a step fails. `out` is written only on success, so a failed call leaves the
    // caller's place as it was.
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
                // Engine and platform names contain dots of their own, so EngineHead takes the
                // whole text and the step loop is not entered.
                return EngineHead(out, error);
        }
        while (ok && i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '/') {
                ++i_;
                GameObject* g = nullptr;
                Component* comp = nullptr;
                // Accepts more than plain objects: a component, a set reference field or `.parent`
                // can also be followed by a child step. Only the object is used here, not the
                // component.
                if (!Resolver::ObjectLike(place_, g, comp, error)) return false;
                ok = Step(g->transform()->children(), ObjectPath(*g), g, error);
                if (ok) place_ = ObjectPlace(g);
            } else if (c == ':') {
                ++i_;
                ok = ComponentStep(error);
            } else if (c == '.') {
                ++i_;
                // A member name ends at the next dot, so nested members take one turn of the loop
                // each. List elements are written `.0`, not `[0]`.
                std::size_t e = EndOf(s_, i_, "./:");
                std::string_view name = s_.substr(i_, e - i_);
                if (name.empty()) return Fail(error, "empty member name in " + Quoted(s_));
                i_ = e;
                ok = Member(name, error);
            } else {
                // Reached when a step stops short of a separator: `/#1x` uses up `#1` and leaves
                // `x`.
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
    // The owning object is filled in as well, so later steps and members can use `place_.object`
    // without asking which kind of place it is.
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
        // Dots are not stops here because object names may contain them; the loop over NameEnds
        // decides where the name ends and members begin.
        std::size_t segEnd = EndOf(s_, i_, "/:");
        std::string_view seg = s_.substr(i_, segEnd - i_);
        if (seg.empty()) return Fail(error, "empty path step in " + Quoted(s_));
        // Only `#` followed by a digit is an index; `#abc` is looked up as a name.
        if (seg[0] == '#' && seg.size() > 1 && std::isdigit(static_cast<unsigned char>(seg[1]))) {
            std::size_t k = 1;
            while (k < seg.size() && std::isdigit(static_cast<unsigned char>(seg[k]))) ++k;
            std::string_view digits = seg.substr(1, k - 1);
            // A number of more than nine digits becomes -1 and gets the same error as an index
            // past the end.
            long index = AllDigits(digits) ? std::stol(std::string(digits)) : -1;
            if (index < 0 || std::size_t(index) >= kids.size())
                return Fail(error, (where.empty() ? std::string("the scene") : where) + " has no child #" +
                                       std::string(digits) + " (it has " + std::to_string(kids.size()) + ")");
            found = kids[std::size_t(index)]->gameObject();
            // Only the `#` and its digits are used up, so `#1.position` leaves `.position` for the
            // loop in Run.
            i_ += k;
            return true;
        }
        // Tries the longest name first. For `Box.v2.position` that is the whole text, then
        // `Box.v2`, then `Box`; if `Box.v2` exists, `i_` moves by 6 and `.position` is read as a
        // member. A child whose name has a dot therefore wins over a member of a shorter-named
        // one.
        for (std::size_t e : NameEnds(seg))
            if (GameObject* g = ChildByName(kids, seg.substr(0, e))) {
                found = g;
                i_ += e;
                return true;
            }
        // With no dot, find returns npos and std::min falls back to the full segment.
        std::string_view shown = seg.substr(0, std::min(seg.find('.'), seg.size()));
        return Fail(error, "no object " + Quoted(where + "/" + std::string(shown)));
    }

    // Splits a dotted tag as Step does a dotted name: the longest candidate that finds an object
    // wins, and the rest is left for members.
    bool TagHead(std::string& error) {
        std::size_t segEnd = EndOf(s_, 1, "/:");
        std::string_view seg = s_.substr(1, segEnd - 1);
        if (seg.empty()) return Fail(error, "empty tag in " + Quoted(s_));
        for (std::size_t e : NameEnds(seg))
            if (GameObject* g = world_.FindWithTag(seg.substr(0, e))) {
                place_ = ObjectPlace(g);
                // The 1 accounts for the `@`, since `e` counts from the start of the segment.
                i_ = 1 + e;
                return true;
            }
        std::string_view shown = seg.substr(0, std::min(seg.find('.'), seg.size()));
        return Fail(error, "no active object tagged " + Quoted(shown));
    }

    // Picks the first enabled component of the type on an object active in the hierarchy, in the
    // order AllObjects gives. It takes no index: `[` ends the type name, and Run then reports it
    // as unexpected.
    bool TypeHead(std::string& error) {
        std::size_t e = EndOf(s_, 1, "/:.[");
        std::string_view name = s_.substr(1, e - 1);
        const TypeInfo* type = FindType(name, error);
        if (!type) return false;
        i_ = e;
        for (GameObject* g : world_.AllObjects()) {
            if (!g->activeInHierarchy()) continue;
            // Goes through all components of this type on the object, so a disabled first one does
            // not hide an enabled second one. A null result ends the search.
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

    // Returns null only after setting `error`, so callers can simply return false. An empty name
    // gets its own message before the registry is asked.
    static const TypeInfo* FindType(std::string_view name, std::string& error) {
        if (name.empty()) return Fail(error, "empty component type name"), nullptr;
        const TypeInfo* type = TypeRegistry::Get().Find(name);
        if (!type) Fail(error, "unknown component type " + Quoted(name));
        return type;
    }

    // Also works from a component, where it looks on the same object: `/A:X:Y` gives the Y beside
    // X. Unlike TypeHead it does not test whether the object is active or the component enabled,
    // so switched-off ones can still be named.
    bool ComponentStep(std::string& error) {
        GameObject* g = nullptr;
        Component* comp = nullptr;
        if (!Resolver::ObjectLike(place_, g, comp, error)) return false;
        std::size_t e = EndOf(s_, i_, "./:[");
        std::string_view name = s_.substr(i_, e - i_);
        const TypeInfo* type = FindType(name, error);
        if (!type) return false;
        i_ = e;
        // Indexes count from zero, so `:T` and `:T[0]` name the same component.
        int nth = 0;
        std::string shown(name);
        if (i_ < s_.size() && s_[i_] == '[') {
            // A missing `]` leaves `digits` empty, which AllDigits rejects, so `close` is a real
            // position by the time `i_` is set from it.
            std::size_t close = s_.find(']', i_);
            std::string_view digits =
                close == std::string_view::npos ? std::string_view() : s_.substr(i_ + 1, close - i_ - 1);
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

    // Chooses by what has been reached so far. A vector part or a list count has no members, so
    // something like `.position.x.y` ends in the default case.
    bool Member(std::string_view name, std::string& error) {
        switch (place_.kind) {
            case Place::Kind::Object:
                return ObjectMember(place_.object, name, error);
            case Place::Kind::Component:
                return ComponentMember(place_.component, name, error);
            case Place::Kind::Field:
                return FieldMember(name, error);
            case Place::Kind::Property:
                // `.parent` stands for another object, so the next member is looked up on that
                // object; other properties can only be split into vector parts.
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

    // Only records which property of which object is meant; no value is read here.
    bool ObjectMember(GameObject* g, std::string_view name, std::string& error) {
        Property p;
        if (!FindProperty(name, p))
            return Fail(error, "unknown property " + Quoted(name) + " of " + ObjectPath(*g) +
                                   " (a field needs :Type." + std::string(name) + ")");
        // Starting from an empty Place drops the component, address and type of the previous step,
        // which would not belong to this property.
        place_ = Place{};
        place_.kind = Place::Kind::Property;
        place_.object = g;
        place_.property = p;
        return true;
    }

    // Looks for a reflected field first, then `enabled`, then the owning object's properties. A
    // field called `name` therefore hides the object's name, while `/A:T.position` falls through
    // to the object's position when T has no such field.
    bool ComponentMember(Component* c, std::string_view name, std::string& error) {
        const TypeInfo* info = TypeRegistry::Get().Of(*c);
        if (info) {
            const TypeInfo* owner = nullptr;
            if (const FieldDesc* f = info->FindField(name, &owner)) {
                place_ = Place{};
                place_.kind = Place::Kind::Field;
                place_.object = c->gameObject();
                place_.component = c;
                // `access` starts from the address that the field's owner type gives for this
                // component. The result points into the live component, so the place must not be
                // used after that component is destroyed.
                place_.address = f->access(owner->self(c));
                place_.type = f->type;
                return true;
            }
        }
        if (name == "enabled") {
            place_ = Place{};
            place_.kind = Place::Kind::Property;
            place_.object = c->gameObject();
            // The component is kept here, unlike for object properties, because `enabled` belongs
            // to it and not to the object.
            place_.component = c;
            place_.property = Property::Enabled;
            return true;
        }
        Property p;
        if (FindProperty(name, p)) return ObjectMember(c->gameObject(), name, error);
        return Fail(error,
                    (info ? info->name : std::string("the component")) + " has no field " + Quoted(name));
    }

    // Goes deeper by moving `address` and `type` together; they must keep describing the same
    // value. `object` and `component` still name the component where the walk began.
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
                    // Address and type stay those of the list, since the count is a property of
                    // the list and has no storage to point at.
                    place_.kind = Place::Kind::Count;
                    return true;
                }
                if (!AllDigits(name))
                    return Fail(error, "a list takes .count or an index, not ." + std::string(name));
                std::size_t index = std::stoul(std::string(name));
                // Valid indexes run from 0 to n - 1: with three elements, `.2` is accepted and
                // `.3` is refused, as is any index into an empty list.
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
                // Follows the reference, so the next member is taken from the target. A target
                // component goes through ComponentMember and offers its own fields first; a plain
                // object offers only the object properties. An empty reference fails with the
                // message set by ObjectLike.
                if (!Resolver::ObjectLike(place_, g, c, error)) return false;
                return c ? ComponentMember(c, name, error) : ObjectMember(g, name, error);
            }
            default:
                return VectorMember(name, error);
        }
    }

    // Turns the current place into one part of it: `.position.y` becomes part 1 of the position
    // place. A place without a type, or a name that is no part of that type, is an error.
    bool VectorMember(std::string_view name, std::string& error) {
        const TypeDesc* t = Resolver::TypeOfPlace(place_);
        int part = t ? VectorPartIndex(name, t->kind) : -1;
        if (part < 0) return Fail(error, "no member ." + std::string(name) + " in " + Quoted(s_));
        Place p;
        p.kind = Place::Kind::VectorPart;
        p.object = place_.object;
        // A part keeps a copy of the whole place because a property or engine value has no address
        // into which a part could point. The copy is taken before `place_` is overwritten below.
        p.whole = std::make_shared<Place>(place_);
        p.part = part;
        place_ = std::move(p);
        return true;
    }

    // Handles the text that starts with none of `/`, `@` or `~`. The `platform.` prefix is tested
    // first, so engine values registered under that prefix are not reached from here.
    bool EngineHead(Place& out, std::string& error) {
        std::string_view s = s_;
        if (s.substr(0, 9) == "platform.") {
            std::string what(s.substr(9));
            // The name is queried now so that an unknown one fails while resolving; `help` is let
            // through without a query.
            if (what != "help" && !Platform().Query(what))
                return Fail(error, "unknown platform value " + Quoted(s) + " (get platform.help lists them)");
            out = Place{};
            out.kind = Place::Kind::Platform;
            out.platformName = what;
            return true;
        }
        // A vector engine value may go on with .x/.y/.z.
        std::string_view name = s;
        // The full text goes first because engine names contain dots. `render.fogColor.x` is not
        // registered, so it is cut at the last dot into `render.fogColor` and the part `x`.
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
            // A word without a dot is more likely an object written without its prefix, so its
            // message shows the object forms.
            if (s[0] != '/' && s[0] != '@' && s[0] != '~' && s.find('.') == std::string_view::npos)
                return Fail(error, "unknown name " + Quoted(s) + " (objects are named /Path, @Tag or ~Type)");
            return Fail(error, "unknown engine value " + Quoted(s));
        }
        place_ = Place{};
        place_.kind = Place::Kind::Engine;
        // Points at the entry in the engine value table rather than copying it, so a later
        // registration under the same name shows through this place.
        place_.engine = v;
        if (!rest.empty() && !VectorMember(rest, error)) return false;
        out = place_;
        return true;
    }

    World& world_;
    std::string_view s_;
    // Index in `s_` of the next unread character; it never passes `s_.size()`, which the substr
    // calls rely on.
    std::size_t i_ = 0;
    Place place_;
};

}  // namespace

// Each call builds its own Chain, so nothing carries over from one expression to the next.
bool Resolver::Resolve(std::string_view expr, Place& out, std::string& error) const {
    return Chain(world_, expr).Run(out, error);
}

// On success `object` is set, while `component` is set only when the place names a component or a
// reference to one. Both are cleared first, so values from an earlier call cannot leak through.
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
                // The field holds an id, not a pointer, so it is looked up each time. An id that
                // no longer leads to an object is reported as an empty reference.
                Value v = place.type->get(place.address);
                auto id = std::get_if<ObjectId>(&v);
                Object* o = id ? Object::Resolve(*id) : nullptr;
                if (!o) {
                    error = "the reference is empty (null)";
                    return false;
                }
                if ((object = dynamic_cast<GameObject*>(o))) return true;
                // A component counts only if it has a game object, because callers use `object`
                // without testing it.
                if ((component = dynamic_cast<Component*>(o)) && component->gameObject()) {
                    object = component->gameObject();
                    return true;
                }
                error = "the reference names no object";
                return false;
            }
            break;
        case Place::Kind::Property:
            // Parent is the one property that leads to an object; the others fall to the general
            // error at the end.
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
        // ObjectLike does not know the text that was typed, so it is put in front here; errors
        // from Resolve are passed on unchanged.
        error = std::string(expr) + ": " + error;
        return false;
    }
    return true;
}

}  // namespace app::console
