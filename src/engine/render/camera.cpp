/*
 * Finds cameras in the current world, converts between screen pixels and world space, and packs a
 * camera's settings for the renderer. Both conversions go through Extent, which gives the half
 * size of the view, so a change there moves picking and projection together.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/trig.h"
#include "engine/core/world.h"

namespace tw {

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    for (GameObject* g : w->FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : g->GetComponents<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    World* w = World::Current();
    return w ? w->FindObjectsOfType<Camera>() : std::vector<Camera*>{};
}

namespace {
struct Frustum2D {
    float halfW, halfH;  // at distance 1 (perspective) or absolute (orthographic)
};
// Since the field of view is vertical, the height comes from it and the width follows by aspect:
// 60 degrees at aspect 2 gives halfH tan(30) = 0.577 and halfW 1.155.
Frustum2D Extent(const Camera& c, float aspect) {
    if (c.orthographic) return {c.orthographicSize * aspect, c.orthographicSize};
    float t = tw::Tan(glm::radians(c.fieldOfView) * 0.5f);
    return {t * aspect, t};
}
}  // namespace

Ray Camera::ScreenPointToRay(glm::vec2 px, glm::vec2 screen) const {
    Transform* t = transform();
    float vx = rect.x * screen.x, vy = rect.y * screen.y, vw = rect.z * screen.x, vh = rect.w * screen.y;
    // An empty viewport would divide by zero below, so the ray falls back to straight ahead from
    // the camera.
    if (vw <= 0 || vh <= 0) return Ray{t->position(), t->forward()};
    // Maps the viewport to -1..1: with a viewport 800 pixels wide starting at 0, pixel 600 gives
    // 0.5.
    float nx = (px.x - vx) / vw * 2.0f - 1.0f;
    float ny = (px.y - vy) / vh * 2.0f - 1.0f;
    Frustum2D e = Extent(*this, vw / vh);
    glm::quat q = t->rotation();
    if (orthographic) {
        // Orthographic rays are parallel, so the pixel shifts the origin, which then moves forward
        // to the near plane. A perspective ray starts at the camera position instead.
        glm::vec3 origin = t->position() + q * glm::vec3(nx * e.halfW, ny * e.halfH, 0.0f);
        return Ray{origin + q * glm::vec3(0, 0, nearClipPlane), q * glm::vec3(0, 0, 1)};
    }
    // The z of 1 matches the distance at which Extent measures a perspective view.
    glm::vec3 dir = glm::normalize(q * glm::vec3(nx * e.halfW, ny * e.halfH, 1.0f));
    return Ray{t->position(), dir};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, glm::vec2 screen) const {
    Transform* t = transform();
    // Undoes position and rotation only, leaving +z as the distance ahead in world units.
    glm::vec3 local = glm::inverse(t->rotation()) * (world - t->position());
    float vx = rect.x * screen.x, vy = rect.y * screen.y, vw = rect.z * screen.x, vh = rect.w * screen.y;
    Frustum2D e = Extent(*this, vh > 0 ? vw / vh : 1.0f);
    float nx, ny;
    if (orthographic) {
        nx = local.x / e.halfW;
        ny = local.y / e.halfH;
    } else {
        // Keeps a point level with the camera from dividing by zero. Points behind keep their
        // negative z and project mirrored, so callers need the returned z to tell them apart.
        float z = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
        nx = local.x / (z * e.halfW);
        ny = local.y / (z * e.halfH);
    }
    return {vx + (nx + 1.0f) * 0.5f * vw, vy + (ny + 1.0f) * 0.5f * vh, local.z};
}

CameraView Camera::View() const {
    CameraView v;
    Transform* t = transform();
    v.position = t->position();
    v.rotation = t->rotation();
    v.orthographic = orthographic;
    v.fieldOfView = fieldOfView;
    v.orthographicSize = orthographicSize;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.viewport = Rect{rect.x, rect.y, rect.z, rect.w};
    // Depths that round to the same whole number share one order: 0.6 and 1.4 both give 1.
    v.order = int(std::lround(depth));
    switch (clearFlags) {
        case ClearFlags::Skybox:
            v.clearMode = ClearMode::Sky;
            break;
        case ClearFlags::SolidColor:
            v.clearMode = ClearMode::SolidColour;
            break;
        case ClearFlags::Depth:
            v.clearMode = ClearMode::DepthOnly;
            break;
        case ClearFlags::Nothing:
            v.clearMode = ClearMode::Nothing;
            break;
    }
    v.clearColour = backgroundColor;
    // The default of -1 converts to a mask with all 32 bits set.
    v.cullingMask = std::uint32_t(cullingMask);
    return v;
}

// Registers the same fields that View() reads, each under its member name.
TW_COMPONENT(Camera, tw::Component) {
    r.Field("fieldOfView", &Camera::fieldOfView);
    r.Field("orthographic", &Camera::orthographic);
    r.Field("orthographicSize", &Camera::orthographicSize);
    r.Field("nearClipPlane", &Camera::nearClipPlane);
    r.Field("farClipPlane", &Camera::farClipPlane);
    r.Field("rect", &Camera::rect);
    r.Field("depth", &Camera::depth);
    r.Field("clearFlags", &Camera::clearFlags);
    r.Field("backgroundColor", &Camera::backgroundColor);
    r.Field("cullingMask", &Camera::cullingMask);
}

}  // namespace tw
