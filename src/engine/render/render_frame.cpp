/*
 * Supplies the calculations behind a frame description: camera matrices, pixel viewports and
 * drawing order, sky parameter lookup and UI command construction. View and Projection are meant
 * to be combined, since View turns the engine's forward axis to the one that the projection
 * expects. The functions read the settings as they are and limit unusable values locally, without
 * changing the stored fields.
 */
#include "engine/render/render_frame.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace tw {

glm::mat4 CameraView::View() const {
    // Normalising matters because a quaternion of another length would not give a pure rotation.
    // For an unrotated camera at the origin, the point (0, 0, 5) ends up at (0, 0, -5) in view
    // space.
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    // The engine's cameras look along +Z; OpenGL's view space looks along -Z. Flipping z here (and
    // culling clockwise faces in the backend) keeps +X on the right of the picture.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 CameraView::Projection(float aspect) const {
    // Written as a negated test so that NaN is caught along with zero and negative values.
    if (!(aspect > 0.0f)) aspect = 1.0f;
    float nearZ = std::max(nearClip, 1e-4f);
    // Keeps far beyond near, as the projection divides by their difference.
    float farZ = std::max(farClip, nearZ + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearZ, farZ);
    }
    float fov = std::clamp(fieldOfView, 1e-2f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, nearZ, farZ);
}

Rect CameraView::PixelViewport(int width, int height) const {
    // Edges are rounded rather than sizes, so adjoining viewports meet without gap or overlap. In
    // a window 5 pixels wide, two halves share the edge round(2.5) = 3 and are 3 and 2 pixels
    // wide.
    float x0 = std::round(std::clamp(viewport.x, 0.0f, 1.0f) * width);
    float y0 = std::round(std::clamp(viewport.y, 0.0f, 1.0f) * height);
    float x1 = std::round(std::clamp(viewport.x + viewport.width, 0.0f, 1.0f) * width);
    float y1 = std::round(std::clamp(viewport.y + viewport.height, 0.0f, 1.0f) * height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::vector<const CameraView*> CamerasInOrder(const std::vector<CameraView>& cameras) {
    std::vector<const CameraView*> out;
    out.reserve(cameras.size());
    // The pointers refer to elements of `cameras`, so they hold only while that vector lives and
    // is not resized.
    for (const CameraView& c : cameras) out.push_back(&c);
    std::stable_sort(out.begin(), out.end(),
                     [](const CameraView* a, const CameraView* b) { return a->order < b->order; });
    return out;
}

float SkyMaterial::Float(const std::string& name, float fallback) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
}

UiCommand UiRect(Rect rect, glm::vec4 colour, TextureRef texture, Rect uvRect) {
    UiCommand c;
    c.kind = UiKind::Rect;
    c.rect = rect;
    c.colour = colour;
    c.texture = std::move(texture);
    c.uvRect = uvRect;
    return c;
}

UiCommand UiText(Rect rect, std::string text, float fontSize, glm::vec4 colour, TextAlign alignment) {
    UiCommand c;
    c.kind = UiKind::Text;
    c.rect = rect;
    c.text = std::move(text);
    c.fontSize = fontSize;
    c.colour = colour;
    c.alignment = alignment;
    return c;
}

void RenderFrame::ClearLists() {
    // clear() releases the items' references to meshes but keeps the vectors' capacity for
    // refilling.
    items.clear();
    cameras.clear();
    lights.clear();
    ui.clear();
}

}  // namespace tw
