// SpriteRenderer: a flat picture in the scene (the editor's tiles, the station panel's indicators), drawn as
// an unlit quad of its object's size facing -Z. The component keeps a MeshRenderer on its object in step
// with its sprite, colour and enabled flag.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace Vantor::Trackwright {

class SpriteRenderer final : public tw::Component {
public:
    tw::SpriteRef sprite;
    glm::vec4 color{1.0f};
    // Render layer of the quad (the station panel's own layer, so only its camera draws it).
    int layer = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Applies sprite and colour to the quad now (also done every frame).
    void Sync();
    // The name of the sprite shown, or empty.
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }

private:
    tw::MeshRenderer* Quad();
    tw::Ref<tw::MeshRenderer> quad_;
};

}  // namespace Vantor::Trackwright
