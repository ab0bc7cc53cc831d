// Instantiate: deep copy of an object tree, then remapping of references that point inside it.
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw {
namespace {

using IdMap = std::unordered_map<std::uint64_t, ObjectId>;

// Rewrites the references held in the value at this address, going down into list elements and
// struct fields.
void RemapField(void* at, const TypeDesc& type, const IdMap& map) {
    switch (type.kind) {
        case Kind::ObjectRef:
        case Kind::ComponentRef: {
            Value v = type.get(at);
            if (auto id = std::get_if<ObjectId>(&v)) {
                auto it = map.find(id->Packed());
                // The map holds only copied objects and components, so a field naming a child of
                // the tree moves to that child's copy, while one naming something outside keeps
                // its target.
                if (it != map.end()) type.set(at, Value(it->second));
            }
            break;
        }
        case Kind::List: {
            std::size_t n = type.size(at);
            for (std::size_t i = 0; i < n; ++i) RemapField(type.at(at, i), *type.element, map);
            break;
        }
        case Kind::Struct:
            for (const FieldDesc& f : type.fields) RemapField(f.access(at), *f.type, map);
            break;
        default:
            break;
    }
}

void RemapComponent(Component& c, const IdMap& map) {
    const TypeInfo* info = c.typeInfo();
    // Each type in the base chain is handled with its own field list and self pointer. A component
    // without type info skips the loop and keeps its references as copied.
    for (const TypeInfo* t = info; t; t = t->Base()) {
        void* self = t->self(&c);
        for (const FieldDesc& f : t->fields) RemapField(f.access(self), *f.type, map);
    }
}

}  // namespace

// Copies first, then remaps: a component may refer to an object copied after it, so the map must
// be complete before references are rewritten.
GameObject* World::CloneDetached(const GameObject& original) {
    IdMap map;
    std::vector<Component*> copies;
    // Copies are made as detached templates; they join the scene once the whole tree exists.
    std::function<GameObject*(const GameObject&, GameObject*)> copyTree = [&](const GameObject& src,
                                                                              GameObject* dstParent) {
        auto owned = std::make_unique<GameObject>(this, src.name);
        GameObject* dst = owned.get();
        Own(std::move(owned));
        dst->isTemplate_ = true;
        dst->activeSelf_ = src.activeSelf_;
        dst->tag_ = src.tag_;
        dst->transform_.localPosition_ = src.transform_.localPosition_;
        dst->transform_.localRotation_ = src.transform_.localRotation_;
        dst->transform_.localScale_ = src.transform_.localScale_;
        map[src.id().Packed()] = dst->id();
        if (dstParent) InsertRootOrChild(dst, dstParent);
        for (const auto& c : src.components_) {
            // A skipped component gets no map entry, so references to it are left unchanged.
            if (c->destroyPending_) continue;
            if (!c->clone_) {
                Log::Error("Instantiate: a component of \"" + src.name + "\" cannot be copied");
                continue;
            }
            std::unique_ptr<Component> copy = c->clone_(*c);
            copy->owner_ = dst;
            copy->hooks_ = c->hooks_;
            copy->clone_ = c->clone_;
            map[c->id().Packed()] = copy->id();
            copies.push_back(copy.get());
            // The copy is added without Attach; lacking this bit, MayHold would make searches for
            // a final type miss it.
            dst->NoteComponentKind(*copy);
            dst->components_.push_back(std::move(copy));
        }
        for (Transform* child : src.transform_.children_) copyTree(*child->gameObject(), dst);
        return dst;
    };
    GameObject* root = copyTree(original, nullptr);
    root->name += "(Clone)";
    for (Component* c : copies) RemapComponent(*c, map);
    return root;
}

GameObject* World::PlaceClone(GameObject* root, GameObject* parent, const glm::vec3* position,
                              const glm::quat* rotation) {
    // Under a template parent the clone stays a template, with no tag index entry and no
    // activation.
    const bool asTemplate = parent && parent->isTemplate_;
    if (!asTemplate) {
        std::vector<GameObject*> tree;
        CollectPreorder(root->transform(), tree);
        for (GameObject* g : tree) {
            g->isTemplate_ = false;
            // CloneDetached wrote tag_ directly instead of through SetTag, so the index is filled
            // here.
            if (!g->tag_.empty()) tagIndex_[g->tag_].push_back(g);
        }
    }
    InsertRootOrChild(root, parent);
    // Position and rotation are world values, set before activation so Awake already sees them.
    Transform& t = root->transform_;
    // A null position keeps the original's local one. With an unrotated, unscaled parent at (10,
    // 0, 0), world position (12, 0, 0) becomes local (2, 0, 0).
    if (position)
        t.localPosition_ =
            parent ? glm::vec3(parent->transform()->worldToLocalMatrix() * glm::vec4(*position, 1.0f))
                   : *position;
    // The parent's rotation is taken out of the world one: a parent at 90 degrees about Y and a
    // wanted 120 leave 30 local.
    if (rotation)
        t.localRotation_ =
            glm::normalize(parent ? glm::inverse(parent->transform()->rotation()) * *rotation : *rotation);
    // The local fields were written directly, so Invalidate is called by hand, with dirty_ cleared
    // first so that it starts from an unmarked transform.
    t.dirty_ = false;
    t.Invalidate();
    if (asTemplate) return root;
    std::vector<GameObject*> on, off;
    // A clone without a parent is treated as if its parent were active. Activation waits until
    // this call has gone through the tree.
    RecomputeActive(root, parent ? parent->activeInHierarchy_ : true, on, off);
    for (GameObject* g : on) Activate(g);
    return root;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    return PlaceClone(CloneDetached(original), parent ? parent->gameObject() : nullptr, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
    return PlaceClone(CloneDetached(original), parent ? parent->gameObject() : nullptr, &position, &rotation);
}

}  // namespace tw
