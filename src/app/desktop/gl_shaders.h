// The backend's three GLSL programs (lit meshes, sky, UI) and their uniform locations.
//
// Sources are written once without a #version line; Prelude() adds "#version 330 core" on desktop GL
// or "#version 300 es" with default precisions on GLES, and the bodies use only what both accept.
#pragma once

#include <string>

#include "app/desktop/gl_api.h"

namespace tw::desktop {

constexpr int kMaxDirectionalLights = 4;
constexpr int kMaxPointLights = 8;

struct MeshProgram {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, normalMatrix = -1, colour = -1, emissive = -1, lit = -1, texture = -1,
          ambient = -1, dirCount = -1, dirToLight = -1, dirColour = -1, pointCount = -1, pointPosRange = -1,
          pointColour = -1, fog = -1, fogColour = -1, fogDensity = -1, cameraPos = -1, transparent = -1;
};

struct SkyProgram {
    GLuint id = 0;
    GLint invViewProj = -1, skyColour = -1, horizonColour = -1, groundColour = -1, sunColour = -1, sunDir = -1,
          exposure = -1, sunSize = -1, atmosphere = -1, sunBrightness = -1, fog = -1, fogColour = -1,
          fogDensity = -1;
};

struct UiProgram {
    GLuint id = 0;
    GLint screen = -1, texture = -1;
};

struct GlPrograms {
    MeshProgram mesh;
    SkyProgram sky;
    UiProgram ui;

    // Compiles and links all three; false with the driver's message in `error`.
    bool Build(bool gles, std::string& error);
    void Release();
};

}  // namespace tw::desktop
