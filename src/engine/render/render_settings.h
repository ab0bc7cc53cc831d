// Scene-wide render settings (ambient light, fog, sky material) and graphics quality settings, per world.
// A scene sets its own through a SceneRenderSettings component, applied when it wakes.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/render_frame.h"

namespace tw {

struct RenderSettings {
    static glm::vec4 ambientLight();
    static void SetAmbientLight(glm::vec4 colour);
    static float ambientIntensity();
    static void SetAmbientIntensity(float intensity);
    static bool fog();
    static void SetFog(bool on);
    static glm::vec4 fogColor();
    static void SetFogColor(glm::vec4 colour);
    static float fogDensity();
    static void SetFogDensity(float density);
    // The sky material: named floats ("_Exposure", "_AtmosphereThickness", "_SunSize"...) and colours.
    static SkyMaterial& skybox();
    // The environment of the current world (a default one when no world exists).
    static Environment& environment();
};

// The engine's graphics quality (level, anti-aliasing, vertical sync) of the current world.
struct GraphicsQuality {
    // Levels by index, from the lowest: "Very Low", "Low", "Medium", "High", "Very High", "Ultra".
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Clamped to the known levels. With applyExpensiveChanges the level's own anti-aliasing is applied
    // too; without it only the level changes.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static int antiAliasing();
    static void SetAntiAliasing(int samples);
    static int vSyncCount();
    static void SetVSyncCount(int count);
};

class SceneRenderSettings : public Component {
public:
    glm::vec4 ambientLight{0.45f, 0.47f, 0.52f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.7f, 0.78f, 0.82f, 1.0f};
    float fogDensity = 0.01f;
    glm::vec4 skyColor{0.32f, 0.55f, 0.86f, 1.0f};
    glm::vec4 horizonColor{0.78f, 0.86f, 0.92f, 1.0f};
    float exposure = 1.0f;
    float atmosphereThickness = 1.0f;
    void Awake() override;
};

}  // namespace tw
