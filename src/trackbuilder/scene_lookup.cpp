/*
 * Compares names exactly over the current world's object list or down a subtree; null means no
 * match, no world or no root, so callers must test the result.
 */
#include "trackbuilder/scene_lookup.h"

#include "engine/core/world.h"

namespace Vantor::Trackwright {

tw::GameObject* FindObjectNamed(std::string_view name) {
    tw::World* w = tw::World::Current();
    if (!w) return nullptr;
    tw::GameObject* inactive = nullptr;
    for (tw::GameObject* g : w->AllObjects()) {
        if (g->name != name || g->destroyPending()) continue;
        if (g->activeInHierarchy()) return g;
        // Remembered rather than returned, because an active namesake may still follow.
        if (!inactive) inactive = g;
    }
    return inactive;
}

tw::GameObject* FindChildNamed(tw::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    tw::Transform* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        tw::GameObject* child = t->GetChild(i)->gameObject();
        if (child->name == name) return child;
        if (tw::GameObject* deeper = FindChildNamed(child, name)) return deeper;
    }
    return nullptr;
}

std::string AfterFirstUnderscore(std::string_view name) {
    const std::size_t at = name.find('_');
    // "base_12" gives "12"; without the test, npos + 1 would wrap to 0 and return the whole name.
    return at == std::string_view::npos ? std::string() : std::string(name.substr(at + 1));
}

}  // namespace Vantor::Trackwright
