/*
 * Finds, creates and dresses scene objects for other code, returning plain pointers that callers
 * can go on configuring.
 */
#include "motion/object_helpers.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

// A null parent and a path that matches nothing both give nullptr, so callers need one check.
tw::GameObject* FindChild(const tw::GameObject* parent, std::string_view path) {
    if (!parent) return nullptr;
    tw::Transform* t = parent->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

tw::GameObject* AddChild(tw::GameObject& parent, std::string name, glm::vec3 localPosition,
                         glm::quat localRotation) {
    tw::GameObject* g = parent.world()->CreateGameObject(std::move(name), parent.transform());
    // Set after parenting, so the pose is relative to the parent: (0, 2, 0) under an unrotated,
    // unscaled parent at (5, 0, 0) lands at (5, 2, 0).
    g->transform()->SetLocalPosition(localPosition);
    g->transform()->SetLocalRotation(localRotation);
    return g;
}

tw::MeshRenderer* Draw(tw::GameObject* g, tw::MeshRef mesh, glm::vec4 colour) {
    auto* r = g->AddComponent<tw::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->color = colour;
    return r;
}

}  // namespace game
