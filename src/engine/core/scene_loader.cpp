/*
 * Builds objects in a World from JSON scene and template documents. Text is parsed under a nesting
 * bound, then a Loader walks the entries, creating objects and components and writing their fields
 * as it goes. References to other objects are given as paths and only queued during the walk; they
 * are resolved once the whole document is built, so an entry may point at one that comes later. A
 * failed check throws, and the builders catch it, destroy the roots made so far and return an
 * error text.
 */
#include "engine/core/scene_loader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/pose_limits.h"
#include "engine/core/world.h"

namespace tw {
namespace {

using nlohmann::json;

// Carries the finished message, place included. It does not derive from std::exception, so the
// builders need a catch of their own for it.
struct LoadError {
    std::string message;
};

// Thrown out of the parser callback to abandon the parse; a separate type, so the catch can tell
// it from the JSON library's own errors.
struct TooDeep {};

// Holds the state of one document's load: the roots built, the references still to resolve and the
// temporary holder. Use a new Loader for each document, call BuildObject for its entries, then
// ResolveReferences, and finish with DropHolder on success or Cleanup on failure.
class Loader {
public:
    Loader(World& world, std::string file) : world_(world), file_(std::move(file)) {}

    // Creates the object from a template or by name, applies the entry's own keys, then its
    // components, then recurses into its children. For a template copy the entry works as a set of
    // overrides: keys it leaves out keep the template's values, and its children are added by the
    // same recursion.
    GameObject* BuildObject(const json& entry, GameObject* parent, const std::string& parentPath,
                            int depth = 1) {
        if (!entry.is_object()) Fail(parentPath + "/?", "", "an object entry must be a JSON object");
        // A root counts as level 1, so this bounds the recursion for documents that were handed
        // over already parsed.
        if (depth > kMaxObjectDepth)
            Fail(parentPath, "children",
                 "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        GameObject* g = nullptr;
        // The object has no name yet, so errors up to this point show "?" as the last part of its
        // path.
        std::string name = entry.contains("name") ? String(entry["name"], parentPath + "/?", "name") : "";
        if (entry.contains("prefab")) {
            std::string prefab = String(entry["prefab"], parentPath + "/" + name, "prefab");
            GameObject* tmpl = world_.templates().Find(prefab);
            // Find gives nullptr both for a template that does not exist and for one that could
            // not be built; Has separates the two so that the message names the real cause.
            if (!tmpl && world_.templates().Has(prefab)) {
                const std::string why = world_.templates().BuildError(prefab);
                Fail(parentPath + "/" + name, "prefab",
                     "template \"" + prefab + "\" is malformed" + (why.empty() ? "" : " (" + why + ")"));
            }
            if (!tmpl) Fail(parentPath + "/" + name, "prefab", "no template \"" + prefab + "\"");
            // Instantiate is given a parent transform here, so a root copy is made under the
            // holder and detached a few lines below.
            GameObject* holder = parent ? parent : Holder();
            g = world_.Instantiate(*tmpl, holder->transform());
            // The entry's name wins; without one the copy takes the template's name, not whatever
            // Instantiate gave it.
            g->name = name.empty() ? tmpl->name : name;
            if (!parent) {
                g->transform()->SetParent(nullptr, false);
                // Only roots are recorded: this list is what Cleanup destroys, what FindPath
                // searches and what a scene build returns.
                created_.push_back(g);
            }
        } else {
            if (name.empty()) Fail(parentPath + "/?", "name", "every object needs a name");
            g = parent ? world_.CreateTemplateObject(name, parent->transform())
                       : world_.CreateTemplateObject(name);
            if (!parent) created_.push_back(g);
        }
        // Built from the final name, so a copy that took its template's name is reported under
        // that name.
        const std::string path = parentPath + "/" + g->name;
        for (const auto& [key, value] : entry.items()) {
            // These four are handled outside the loop; any key that is neither here nor in the
            // chain below is an error, so a misspelt key cannot pass silently.
            if (key == "name" || key == "prefab" || key == "components" || key == "children") continue;
            if (key == "tag")
                g->SetTag(String(value, path, "tag"));
            else if (key == "active")
                g->SetActive(Bool(value, path, "active"));
            else if (key == "position")
                g->transform()->SetLocalPosition(Position(value, path));
            else if (key == "rotation")
                g->transform()->SetLocalRotation(Rotation(value, path, "rotation"));
            else if (key == "scale")
                g->transform()->SetLocalScale(Scale(value, path));
            else
                Fail(path, key, "unknown object key");
        }
        if (entry.contains("components")) {
            const json& comps = entry["components"];
            if (!comps.is_array()) Fail(path, "components", "expected a list");
            for (const json& c : comps) BuildComponent(c, g, path);
        }
        if (entry.contains("children")) {
            const json& kids = entry["children"];
            if (!kids.is_array()) Fail(path, "children", "expected a list");
            for (const json& k : kids) BuildObject(k, g, path, depth + 1);
        }
        return g;
    }

    // Must run after the last BuildObject call, because a path may lead to an object built later
    // than the field that names it.
    void ResolveReferences() {
        for (const Pending& p : pending_) {
            GameObject* target = FindPath(p.path);
            if (!target) Fail(p.objectPath, p.field, "no object at \"" + p.path + "\"");
            Value v;
            if (p.type->kind == Kind::ObjectRef) {
                v = target->id();
            } else {
                Component* found = nullptr;
                for (const auto& c : target->components())
                    if (p.type->accepts(c.get())) {
                        found = c.get();
                        break;
                    }
                if (!found)
                    Fail(p.objectPath, p.field, "\"" + p.path + "\" has no component of the field's type");
                v = found->id();
            }
            if (!p.type->set(p.address, v)) Fail(p.objectPath, p.field, "reference of the wrong type");
        }
    }

    // Undoes a failed load. Each catch block in the builders calls it before reporting, while a
    // successful build calls DropHolder alone and keeps the roots.
    void Cleanup() {
        for (GameObject* g : created_)
            if (Object::Resolve(g->id())) world_.DestroyImmediate(g);
        created_.clear();
        DropHolder();
    }
    void DropHolder() {
        if (holder_) world_.DestroyImmediate(holder_);
        // Reset so that a second call does nothing and Holder() would make a new one.
        holder_ = nullptr;
    }

    std::vector<GameObject*> created_;

    // Composes "file: object path: field: reason", for example "a.json: /Gate: position: expected
    // 3 numbers", with "/" standing in for an empty path. It always throws, and the checks in this
    // class rely on that: the code after them assumes the value is good.
    [[noreturn]] void Fail(const std::string& objectPath, const std::string& field, const std::string& why) {
        std::string msg = file_ + ": " + (objectPath.empty() ? "/" : objectPath);
        if (!field.empty()) msg += ": " + field;
        throw LoadError{msg + ": " + why};
    }

private:
    // A reference field waiting for its target. The type pointer leads to a description in a
    // function-local static of TypeOf, so it stays valid, while address points straight into the
    // component or list element to be written.
    struct Pending {
        void* address;
        const TypeDesc* type;
        std::string path, objectPath, field;
    };

    // Made on first use, so a document without root-level templates never creates one.
    GameObject* Holder() {
        if (!holder_) holder_ = world_.CreateTemplateObject("(loading)");
        return holder_;
    }

    void BuildComponent(const json& entry, GameObject* g, const std::string& path) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            Fail(path, "components", "each component needs a \"type\"");
        std::string typeName = entry["type"];
        const TypeInfo* info = TypeRegistry::Get().Find(typeName);
        if (!info) Fail(path, typeName, "unknown component type");
        // A component the object already has is edited in place, which is how an entry overrides
        // the fields of a template's component. It also lets data set fields on a type without a
        // create function, as long as the object has one.
        Component* c = g->GetComponent(*info);
        if (!c) {
            if (!info->create) Fail(path, typeName, "component type cannot be created");
            c = g->AddComponent(*info);
        }
        for (const auto& [key, value] : entry.items()) {
            // "type" has been used above and is not a field; "enabled" and "fields" are reserved
            // as well, which is why a field with one of these names must go inside "fields".
            if (key == "type") continue;
            if (key == "enabled") {
                c->SetEnabled(Bool(value, path, typeName + ".enabled"));
                continue;
            }
            if (key == "fields") {
                // Fields whose names the entry itself uses ("type", "enabled") are written here.
                if (!value.is_object()) Fail(path, typeName + ".fields", "expected an object");
                for (const auto& [fkey, fvalue] : value.items())
                    SetComponentField(*info, c, fkey, fvalue, path);
                continue;
            }
            SetComponentField(*info, c, key, value, path);
        }
    }

    void SetComponentField(const TypeInfo& info, Component* c, const std::string& key, const json& value,
                           const std::string& path) {
        const TypeInfo* owner = nullptr;
        const FieldDesc* f = info.FindField(key, &owner);
        if (!f) Fail(path, info.name + "." + key, "unknown field");
        // The field may be declared in a base, and access casts a void* to exactly that declaring
        // type. owner->self(c) supplies the matching address; passing c itself would be wrong
        // wherever the two addresses differ.
        SetField(f->access(owner->self(c)), *f->type, value, path, info.name + "." + key);
    }

    // Checks that the JSON has the right form for the kind, then leaves range checks to the type's
    // own set. Lists and structs recurse with a longer field name, so an error deep inside reads
    // like "SplineWalker.points.2.x".
    void SetField(void* at, const TypeDesc& type, const json& v, const std::string& path,
                  const std::string& field) {
        switch (type.kind) {
            case Kind::Bool:
                Set(at, type, Value(Bool(v, path, field)), path, field);
                return;
            case Kind::Int:
                Set(at, type, Value(WholeNumber(v, path, field)), path, field);
                return;
            case Kind::Float:
                if (!v.is_number()) Fail(path, field, "expected a number");
                // Passed on as a double; set refuses what the field cannot hold, so 1e39 fails for
                // a float field but not for a double one.
                Set(at, type, Value(v.get<double>()), path, field);
                return;
            case Kind::String:
                Set(at, type, Value(String(v, path, field)), path, field);
                return;
            case Kind::Vec2:
                Set(at, type, Value(glm::vec2(Vec(v, 2, path, field))), path, field);
                return;
            case Kind::Vec3:
                Set(at, type, Value(Vec3(v, path, field)), path, field);
                return;
            case Kind::Vec4:
                Set(at, type, Value(Vec(v, 4, path, field)), path, field);
                return;
            case Kind::Quat:
                // Goes through Rotation, so a quaternion field also accepts three Euler angles.
                Set(at, type, Value(Rotation(v, path, field)), path, field);
                return;
            case Kind::Enum: {
                if (v.is_string()) {
                    // A member's position in the list is its value, so the second name is stored
                    // as 1.
                    for (std::size_t i = 0; i < type.enumNames.size(); ++i)
                        if (type.enumNames[i] == v.get<std::string>()) {
                            Set(at, type, Value(std::int64_t(i)), path, field);
                            return;
                        }
                    Fail(path, field, "no member \"" + v.get<std::string>() + "\"");
                }
                // A plain integer is accepted too, and set then checks it against the number of
                // names, if the enum declares them.
                if (!v.is_number_integer()) Fail(path, field, "expected a member name");
                Set(at, type, Value(WholeNumber(v, path, field)), path, field);
                return;
            }
            case Kind::ObjectRef:
            case Kind::ComponentRef:
                // null needs no lookup and clears the reference at once, which lets an entry
                // remove one that came with a template.
                if (v.is_null()) {
                    Set(at, type, Value(), path, field);
                    return;
                }
                if (!v.is_string()) Fail(path, field, "expected an object path");
                // The target may not exist yet, so only the path is kept; the object path and
                // field go along for the error message.
                pending_.push_back(Pending{at, &type, v.get<std::string>(), path, field});
                return;
            case Kind::List: {
                if (!v.is_array()) Fail(path, field, "expected a list");
                // The list takes the length of the data, dropping surplus elements a template had.
                // This comes before the loop because resizing can move the elements whose
                // addresses at returns.
                type.resize(at, v.size());
                for (std::size_t i = 0; i < v.size(); ++i)
                    SetField(type.at(at, i), *type.element, v[i], path, field + "." + std::to_string(i));
                return;
            }
            case Kind::Struct: {
                if (!v.is_object()) Fail(path, field, "expected an object");
                // Only the members named in the data are written; the others keep the values they
                // had.
                for (const auto& [key, sub] : v.items()) {
                    const FieldDesc* f = type.FindField(key);
                    if (!f) Fail(path, field + "." + key, "unknown field");
                    SetField(f->access(at), *f->type, sub, path, field + "." + key);
                }
                return;
            }
            case Kind::Asset:
                if (v.is_null()) {
                    Set(at, type, Value(), path, field);
                    return;
                }
                if (!v.is_string()) Fail(path, field, "expected an asset path");
                // Calls set directly instead of Set, so that a refusal names the missing asset
                // rather than a value of the wrong kind.
                if (!type.set(at, Value(v.get<std::string>())))
                    Fail(path, field, "no asset \"" + v.get<std::string>() + "\"");
                return;
            // Void and Opaque end up here, having no form in JSON.
            default:
                Fail(path, field, "this field cannot be set from data");
        }
    }

    void Set(void* at, const TypeDesc& type, const Value& v, const std::string& path,
             const std::string& field) {
        if (!type.set(at, v)) Fail(path, field, "value out of range or of the wrong kind");
    }

    bool Bool(const json& v, const std::string& path, const std::string& field) {
        if (!v.is_boolean()) Fail(path, field, "expected true or false");
        return v.get<bool>();
    }
    std::string String(const json& v, const std::string& path, const std::string& field) {
        if (!v.is_string()) Fail(path, field, "expected a string");
        return v.get<std::string>();
    }
    // A JSON integer as int64; one beyond it (2^64 - 1, say) is refused rather than wrapped.
    std::int64_t WholeNumber(const json& v, const std::string& path, const std::string& field) {
        if (!v.is_number_integer()) Fail(path, field, "expected a whole number");
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            Fail(path, field, "value out of range");
        return v.get<std::int64_t>();
    }
    // Reads exactly n numbers, n being at most 4; components past n stay 0 and the callers cut
    // them off.
    glm::vec4 Vec(const json& v, std::size_t n, const std::string& path, const std::string& field) {
        if (!v.is_array() || v.size() != n) Fail(path, field, "expected " + std::to_string(n) + " numbers");
        glm::vec4 out(0.0f);
        for (std::size_t i = 0; i < n; ++i) {
            if (!v[i].is_number()) Fail(path, field, "expected numbers");
            const double d = v[i].get<double>();
            // Tested as a double, because converting one beyond float's range is undefined. 1e39
            // is refused here, and so is NaN, since the negated <= fails for it.
            if (!(std::fabs(d) <= double(std::numeric_limits<float>::max())))
                Fail(path, field, "number out of range");
            out[int(i)] = float(d);
        }
        return out;
    }
    glm::vec3 Vec3(const json& v, const std::string& path, const std::string& field) {
        return glm::vec3(Vec(v, 3, path, field));
    }
    glm::vec3 Position(const json& v, const std::string& path) {
        glm::vec3 p = Vec3(v, path, "position");
        // Narrower than the float limit that Vec has already applied: 2000000 is a valid float but
        // not a valid coordinate.
        if (!PositionInRange(p)) Fail(path, "position", "each coordinate must lie within ±1000000");
        return p;
    }
    glm::vec3 Scale(const json& v, const std::string& path) {
        glm::vec3 s = Vec3(v, path, "scale");
        if (!ScaleInRange(s)) Fail(path, "scale", "each factor must lie within ±10000");
        return s;
    }
    // Three numbers are Euler degrees; four a quaternion (x, y, z, w).
    glm::quat Rotation(const json& v, const std::string& path, const std::string& field) {
        if (v.is_array() && v.size() == 4) {
            glm::vec4 q = Vec(v, 4, path, field);
            // The data puts w last while this constructor takes it first: [0, 0, 0, 1] becomes (1,
            // 0, 0, 0), the identity.
            glm::quat r(q.w, q.x, q.y, q.z);
            // Refuses a length near zero, and also one whose squares overflow to infinity, such as
            // components of 1e20. Other lengths are fine: [0, 0, 0, 2] is scaled back to the
            // identity.
            if (!RotationUsable(r)) Fail(path, field, "a rotation needs a non-zero quaternion");
            return glm::normalize(r);
        }
        // Anything but a list of four comes here, so a list of two or five fails with "expected 3
        // numbers".
        glm::vec3 e = Vec3(v, path, field);
        if (!EulerInRange(e)) Fail(path, field, "each angle must lie within ±1000000 degrees");
        return EulerToQuat(e);
    }

    // Looks only among the roots of this document. "/Gate/Arm" splits into root "Gate" and the
    // rest "Arm", which Transform::Find looks up; "/Gate" has no second slash and gives the root
    // itself. A path without a leading slash finds nothing.
    GameObject* FindPath(const std::string& path) {
        std::string_view rest = path;
        if (rest.empty() || rest.front() != '/') return nullptr;
        rest.remove_prefix(1);
        std::size_t slash = rest.find('/');
        std::string_view rootName = rest.substr(0, slash);
        for (GameObject* r : created_) {
            if (r->name != rootName) continue;
            if (slash == std::string_view::npos) return r;
            // When this root lacks the rest of the path, the search goes on, since another root
            // may have the same name.
            if (Transform* t = r->transform()->Find(rest.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }

    World& world_;
    std::string file_;
    std::vector<Pending> pending_;
    GameObject* holder_ = nullptr;
};

}  // namespace

bool ParseJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseJsonText(text.str(), file.string(), out, error);
}

bool ParseJsonText(std::string_view text, const std::string& fileName, nlohmann::json& out,
                   std::string& error) {
    // Nesting is bounded while parsing, so no later walk over the document can run out of stack.
    auto bounded = [](int depth, json::parse_event_t, json&) {
        if (depth > kMaxJsonDepth) throw TooDeep{};
        // true keeps the parsed value; false would make the parser drop it from the document.
        return true;
    };
    try {
        // out is assigned only after the parse returns, so it keeps its earlier content when the
        // parse throws.
        out = nlohmann::json::parse(text, bounded);
    } catch (const TooDeep&) {
        error =
            fileName + ": malformed JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    } catch (const nlohmann::json::exception& e) {
        error = fileName + ": malformed JSON: " + e.what();
        return false;
    }
    return true;
}

// Builds the entries of "objects" as roots, in order. roots is written only on success; on failure
// it is left as it was and error holds the reason.
bool BuildObjectsFromJson(World& world, const nlohmann::json& doc, const std::string& fileName,
                          std::vector<GameObject*>& roots, std::string& error) {
    Loader loader(world, fileName);
    try {
        // Inside the try because Fail throws like any other check.
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            loader.Fail("", "objects", "a scene file holds a list \"objects\"");
        for (const auto& entry : doc["objects"]) loader.BuildObject(entry, nullptr, "");
        loader.ResolveReferences();
    } catch (const LoadError& e) {
        loader.Cleanup();
        error = e.message;
        return false;
    } catch (const std::exception& e) {
        loader.Cleanup();
        error = fileName + ": " + e.what();
        return false;
    }
    // Comes after the references are resolved; by now the root copies have been detached, so the
    // holder can go without them.
    loader.DropHolder();
    roots = loader.created_;
    return true;
}

bool BuildSceneFile(World& world, const std::filesystem::path& file, std::vector<GameObject*>& roots,
                    std::string& error) {
    nlohmann::json doc;
    if (!ParseJsonFile(file, doc, error)) return false;
    return BuildObjectsFromJson(world, doc, file.string(), roots, error);
}

// Returns nullptr both when the file cannot be parsed and when the object cannot be built; error
// tells which.
GameObject* BuildTemplateFile(World& world, const std::filesystem::path& file, std::string& error) {
    nlohmann::json doc;
    if (!ParseJsonFile(file, doc, error)) return nullptr;
    return BuildTemplateFromJson(world, doc, file.string(), error);
}

// Here the document is itself one object entry, without an "objects" list. Its root is the only
// one the Loader knows, so reference paths start with the root's own name and cannot reach outside
// the template.
GameObject* BuildTemplateFromJson(World& world, const nlohmann::json& doc, const std::string& fileName,
                                  std::string& error) {
    Loader loader(world, fileName);
    GameObject* root = nullptr;
    try {
        root = loader.BuildObject(doc, nullptr, "");
        loader.ResolveReferences();
    } catch (const LoadError& e) {
        loader.Cleanup();
        error = e.message;
        return nullptr;
    } catch (const std::exception& e) {
        loader.Cleanup();
        error = fileName + ": " + e.what();
        return nullptr;
    }
    loader.DropHolder();
    return root;
}

}  // namespace tw
