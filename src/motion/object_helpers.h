// Small object helpers shared by the game's folders: finding a child by name, adding a posed child,
// drawing a mesh on an object, and a substring test for object names.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace game {

// The object at `path` below `parent` ("a/b": children by name, inactive included), or nullptr; a null
// parent gives nullptr.
tw::GameObject* FindChild(const tw::GameObject* parent, std::string_view path);
// A new child of `parent` named `name` at a local pose, made the way `parent` was made (a template object
// under a template, a scene object otherwise).
tw::GameObject* AddChild(tw::GameObject& parent, std::string name, glm::vec3 localPosition = glm::vec3(0.0f),
                         glm::quat localRotation = glm::quat(1, 0, 0, 0));
// A MeshRenderer on `g` drawing `mesh` tinted `colour`.
tw::MeshRenderer* Draw(tw::GameObject* g, tw::MeshRef mesh, glm::vec4 colour = glm::vec4(1.0f));
// Whether `text` holds `part` anywhere.
inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace game
