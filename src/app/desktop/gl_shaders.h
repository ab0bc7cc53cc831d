// The backend's GLSL programs for meshes (one variant per feature set) and the UI, with their uniforms.
//
// Sources are written once without a #version line; Prelude() adds "#version 330 core" on desktop GL
// or "#version 300 es" with default precisions on GLES, and the bodies use only what both accept.
#pragma once

#include <string>

#include "app/desktop/gl_api.h"

namespace app::desktop {

constexpr int kMaxDirectionalLights = 4;
constexpr int kMaxPointLights = 8;

// Features of a mesh program variant, combined as bits.
enum MeshFeature : unsigned {
    kMeshTextured = 1,
    kMeshPointLights = 2,
    kMeshFog = 4,
    kMeshUnlit = 8,
    kMeshTransparent = 16,
    // Positions and normals are already in world space (static batches): no model transform.
    kMeshWorldSpace = 32,
    kMeshFeatureMask = 63,
};

struct MeshProgram {
    GLuint id = 0;
    bool failed = false;
    // Camera pass for which the per-camera uniforms were last set.
    long cameraPass = -1;
    GLint model = -1, viewProj = -1, normalMatrix = -1, colour = -1, emissive = -1, texture = -1,
          ambient = -1, dirToLight = -1, dirColour = -1, pointCount = -1, pointPosRange = -1,
          pointColour = -1, fogColour = -1, fogDensity = -1, cameraPos = -1, tint = -1;
};

struct UiProgram {
    GLuint id = 0;
    GLint screen = -1, texture = -1, tint = -1;
};

// Compiles a vertex and a fragment body (after Prelude() and `defines`) and links them; 0 with the
// driver's message in `error` when either stage or the link fails.
GLuint LinkProgram(bool gles, const char* vertex, const char* fragment, std::string& error,
                   const std::string& defines = "");

struct GlPrograms {
    UiProgram ui;
    // One per feature set and count of directional lights (0 to kMaxDirectionalLights).
    MeshProgram meshVariants[(kMeshFeatureMask + 1) * (kMaxDirectionalLights + 1)];
    std::string lastError;

    // Compiles and links the UI and the common mesh variants; false with the driver's message.
    bool Build(bool gles, std::string& error);
    // The mesh program with these features (MeshFeature bits) lit by `dirLights` directional lights,
    // compiled on first use; null if it failed.
    MeshProgram* Mesh(unsigned features, int dirLights = 1);
    void Release();

private:
    bool gles_ = false;
};

}  // namespace app::desktop
