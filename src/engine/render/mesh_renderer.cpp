/*
 * Turns component settings into the plain values used for drawing, and registers the fields of
 * both components by name. Material and light data are built anew on each call, so they reflect
 * the fields and pose of that moment.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/render/light.h"

namespace tw {

Material MeshRenderer::material() const {
    Material m;
    m.colour = color;
    m.texture = texture;
    m.unlit = unlit;
    m.emissive = emissive;
    m.transparent = transparent;
    return m;
}

LightData Light::Data() const {
    LightData d;
    d.type = type;
    d.colour = color;
    d.intensity = intensity;
    // Direction and position are both filled whatever the type is, so a change of `type` needs no
    // other handling here.
    d.direction = transform()->forward();
    d.position = transform()->position();
    d.range = range;
    d.enabled = true;
    return d;
}

TW_COMPONENT(MeshRenderer, tw::Component) {
    r.Field("mesh", &MeshRenderer::mesh);
    r.Field("color", &MeshRenderer::color);
    r.Field("texture", &MeshRenderer::texture);
    r.Field("unlit", &MeshRenderer::unlit);
    r.Field("emissive", &MeshRenderer::emissive);
    r.Field("transparent", &MeshRenderer::transparent);
    r.Field("isStatic", &MeshRenderer::isStatic);
    r.Field("layer", &MeshRenderer::layer);
}

TW_COMPONENT(Light, tw::Component) {
    r.Field("type", &Light::type);
    r.Field("color", &Light::color);
    r.Field("intensity", &Light::intensity);
    r.Field("range", &Light::range);
}

}  // namespace tw
