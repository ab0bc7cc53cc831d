// Camera component: a view into the scene drawn in order of `depth`; the one tagged "MainCamera" is
// Camera::main(). Screen points are in pixels from the bottom-left corner of the window.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/render_frame.h"

namespace tw {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera final : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
    TW_NESTED_ENUM(ClearFlags, "Skybox", "SolidColor", "Depth", "Nothing")

    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport x, y, width, height
    float depth = 0.0f;                      // draw order: lower first
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main();
    // Every enabled camera on an active object, in hierarchy order.
    static std::vector<Camera*> allCameras();

    // The ray from the camera through a screen point (pixels, origin bottom-left) of a screen of that size.
    Ray ScreenPointToRay(glm::vec2 screenPx, glm::vec2 screenSize) const;
    // Pixel position (x, y) and distance in front of the camera (z; negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const;
    // The renderer's description of this camera.
    CameraView View() const;
};

}  // namespace tw
