// MeshRenderer: draws a mesh (a built-in asset or a generated one) with a colour/texture material at its
// object's pose while enabled and active. `isStatic` lets the backend batch geometry that never moves.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace tw {

class MeshRenderer : public Component {
public:
    MeshRef mesh;
    glm::vec4 color{1.0f};
    TextureRef texture;
    bool unlit = false;
    glm::vec3 emissive{0.0f};
    bool transparent = false;
    bool isStatic = false;
    int layer = 0;

    Material material() const;
};

}  // namespace tw
