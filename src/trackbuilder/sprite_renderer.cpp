#include "trackbuilder/sprite_renderer.h"

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"

namespace Vantor::Trackwright {

tw::MeshRenderer* SpriteRenderer::Quad() {
    if (!quad_) {
        quad_ = gameObject()->GetComponent<tw::MeshRenderer>();
        if (!quad_) {
            auto* r = gameObject()->AddComponent<tw::MeshRenderer>();
            r->mesh = tw::Assets::Get<const tw::Mesh>("Meshes/Quad");
            r->unlit = true;
            r->transparent = true;
            quad_ = r;
        }
    }
    return quad_.get();
}

void SpriteRenderer::Awake() {
    Sync();
    // Awake comes even to a disabled display; its quad stays hidden until it is enabled.
    if (!enabled())
        if (tw::MeshRenderer* q = Quad()) q->SetEnabled(false);
}

void SpriteRenderer::OnEnable() {
    if (tw::MeshRenderer* q = Quad()) q->SetEnabled(true);
    Sync();
}

void SpriteRenderer::OnDisable() {
    if (tw::MeshRenderer* q = quad_.get()) q->SetEnabled(false);
}

void SpriteRenderer::LateUpdate() {
    Sync();
}

void SpriteRenderer::Sync() {
    tw::MeshRenderer* q = Quad();
    if (!q) return;
    q->texture = sprite ? sprite->texture : nullptr;
    // A tile whose part has no picture shows nothing rather than a white square.
    q->color = sprite ? color : glm::vec4(color.r, color.g, color.b, 0.0f);
    q->layer = layer;
}

TW_COMPONENT(SpriteRenderer, tw::Component) {
    r.Field("sprite", &SpriteRenderer::sprite);
    r.Field("color", &SpriteRenderer::color);
    r.Field("layer", &SpriteRenderer::layer);
    r.Method("spriteName", &SpriteRenderer::spriteName);
}

}  // namespace Vantor::Trackwright
