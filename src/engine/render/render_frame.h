// RenderFrame: the complete description of one frame, filled by the engine's components and drawn by a
// Renderer backend. It holds no GPU state; meshes and textures are shared by reference and carry ids and
// versions so a backend can cache them.
//
// Conventions: world +X right, +Y up, +Z forward; a camera looks along the +Z of its rotation with +Y up
// and +X to the right of the picture. Screen and viewport coordinates have their origin at the bottom-left
// corner of the window, y upwards; UI rectangles are in drawable pixels.
//
// Sections: draw items, cameras, lights, environment (ambient, fog, sky), UI commands, quality.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace tw {

// ---- Draw items ----------------------------------------------------------------------------------------

struct DrawItem {
    MeshRef mesh;
    Material material;
    // Model to world.
    glm::mat4 model{1.0f};
    // Static items do not move from frame to frame; the backend may merge them into shared buffers.
    bool isStatic = false;
    // Layer 0..31, matched against each camera's culling mask.
    int layer = 0;
};

// ---- Cameras -------------------------------------------------------------------------------------------

enum class ClearMode {
    Sky,          // depth cleared, sky drawn behind everything
    SolidColour,  // colour and depth cleared to `clearColour`
    DepthOnly,    // depth cleared, colour kept (draws on top of earlier cameras)
    Nothing,      // nothing cleared: draws into the earlier cameras' colour and depth
};

struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool orthographic = false;
    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    // Half the vertical extent of the view in world units (orthographic).
    float orthographicSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Part of the window, normalised 0..1 from the bottom-left corner.
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};
    // Cameras draw in increasing order; equal orders keep their list order.
    int order = 0;
    ClearMode clearMode = ClearMode::Sky;
    glm::vec4 clearColour{0.19f, 0.30f, 0.47f, 1.0f};
    // Bit i set: items on layer i are drawn.
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    // World to view: the inverse of the pose, with the view's +Z turned to OpenGL's -Z.
    glm::mat4 View() const;
    // View to clip for a viewport of `aspect` = width / height (OpenGL depth range -1..1).
    glm::mat4 Projection(float aspect) const;
    // Pixel rectangle of the viewport in a window of width x height (rounded to whole pixels).
    Rect PixelViewport(int width, int height) const;
};

// Draw order of the cameras: sorted by `order`, stable for equal orders.
std::vector<const CameraView*> CamerasInOrder(const std::vector<CameraView>& cameras);

// ---- Lights --------------------------------------------------------------------------------------------

enum class LightType { Directional, Point };

struct LightData {
    LightType type = LightType::Directional;
    glm::vec4 colour{1.0f};
    float intensity = 1.0f;
    // Directional: the way the light travels (the light's forward), unit length.
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    // Point: world position and the distance at which its light has faded to nothing.
    glm::vec3 position{0.0f};
    float range = 10.0f;
    bool enabled = true;
};

// ---- Environment ---------------------------------------------------------------------------------------

// The sky behind cameras that clear to the sky: a gradient from the horizon to the zenith with a sun disc.
// Named floats tune it; the backend reads "_Exposure" (brightness, 1), "_SunSize" (disc radius in
// radians-ish, 0.04), "_AtmosphereThickness" (haze toward the horizon, 1: thicker reddens a low sun and
// dims the zenith) and "_SunBrightness" (1); other names are kept and ignored.
struct SkyMaterial {
    std::map<std::string, float> floats;
    glm::vec4 skyColour{0.32f, 0.55f, 0.86f, 1.0f};
    glm::vec4 horizonColour{0.78f, 0.86f, 0.92f, 1.0f};
    glm::vec4 groundColour{0.42f, 0.44f, 0.42f, 1.0f};
    glm::vec4 sunColour{1.0f, 0.95f, 0.82f, 1.0f};
    // Unit vector from the scene toward the sun (the negated forward of the sun light).
    glm::vec3 sunDirection = glm::normalize(glm::vec3(0.3f, 0.6f, 0.5f));

    // The named float, or `fallback` when it is not set.
    float Float(const std::string& name, float fallback) const;
    // Sets a named float.
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
};

struct Environment {
    glm::vec4 ambientColour{0.45f, 0.47f, 0.52f, 1.0f};
    float ambientIntensity = 1.0f;
    bool fog = false;
    glm::vec4 fogColour{0.7f, 0.78f, 0.82f, 1.0f};
    // Exponential-squared fog: visibility = exp(-(density * distance)^2).
    float fogDensity = 0.01f;
    SkyMaterial sky;
};

// ---- User interface ------------------------------------------------------------------------------------

enum class TextAlign {
    UpperLeft,
    UpperCentre,
    UpperRight,
    MiddleLeft,
    MiddleCentre,
    MiddleRight,
    LowerLeft,
    LowerCentre,
    LowerRight,
};

enum class UiKind { Rect, Text };

// One UI drawing step, in drawable pixels (origin bottom-left). Commands draw in list order, over all
// cameras, with alpha blending.
struct UiCommand {
    UiKind kind = UiKind::Rect;
    Rect rect;
    // Tint (rect) or text colour.
    glm::vec4 colour{1.0f};
    // Rect: the picture to show (none: a filled rect) and the part of it, in texture coordinates.
    TextureRef texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    // Text: UTF-8, '\n' breaks lines; `fontSize` is the em size in pixels.
    std::string text;
    float fontSize = 14.0f;
    TextAlign alignment = TextAlign::UpperLeft;
    // Text: break lines at spaces to fit the rect width.
    bool wrap = false;
    // When set, nothing is drawn outside `clipRect`.
    bool clip = false;
    Rect clipRect;
};

// A filled or textured rect command.
UiCommand UiRect(Rect rect, glm::vec4 colour, TextureRef texture = nullptr, Rect uvRect = Rect{0, 0, 1, 1});
// A text command.
UiCommand UiText(Rect rect, std::string text, float fontSize, glm::vec4 colour,
                 TextAlign alignment = TextAlign::UpperLeft);

// ---- Quality -------------------------------------------------------------------------------------------

struct QualitySettings {
    // Multisample anti-aliasing: 0 (off), 2, 4 or 8 samples; other values round down to one of these.
    int antiAliasing = 0;
    // Swap interval in vertical blanks: 0 (off), 1 or 2.
    int vSyncCount = 1;
};

// ---- The frame -----------------------------------------------------------------------------------------

struct RenderFrame {
    std::vector<DrawItem> items;
    std::vector<CameraView> cameras;
    std::vector<LightData> lights;
    Environment environment;
    std::vector<UiCommand> ui;
    QualitySettings quality;

    // Empties the lists and keeps environment and quality.
    void ClearLists();
};

}  // namespace tw
