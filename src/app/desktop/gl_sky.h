// The sky: a low dome around the camera whose vertex colours follow the sky material, plus a small
// billboard for the sun disc. Colours are worked out on the CPU per camera, so the pixels behind the
// scene cost only an interpolated colour (a full-screen sky shader is the dearest pass on a software
// rasteriser).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "app/desktop/gl_api.h"
#include "engine/render/render_frame.h"

namespace app::desktop {

// The sky material's colours worked out once, for the colour along many directions.
struct SkyGradient {
    explicit SkyGradient(const tw::Environment& env);
    // Colour of the sky seen along the unit direction `d` (no sun disc).
    glm::vec3 At(glm::vec3 d) const;

    float thick, exposure, brightness, fogWeight;
    bool fog;
    glm::vec3 sunDir, horizon, zenith, ground, sun, fogColour;
};

// Colour of the sky seen along the unit direction `dir` (no sun disc), for clearing orthographic views.
glm::vec3 SkyColour(const tw::Environment& env, glm::vec3 dir);
// What a perspective view is cleared to before the dome is drawn: the sky straight down, the colour it
// takes from about 12 degrees below the horizon while the sun is up. The scene's ground covers what lies
// below the dome's lowest ring.
glm::vec3 SkyBelowDome(const tw::Environment& env);

class GlSky {
public:
    // Elevation of the dome's lowest ring, in degrees.
    static constexpr float kLowestElevation = -5.0f;
    ~GlSky() { Release(); }
    // Compiles the two small programs; false with the message in `error`.
    bool Build(bool gles, std::string& error);
    // Draws the dome and the sun behind everything drawn so far (depth test against the far plane).
    // `tint` (alpha: its weight) is mixed into every colour drawn.
    void Draw(const tw::Environment& env, const tw::CameraView& camera, const glm::mat4& viewProj,
              glm::vec4 tint = glm::vec4(0.0f));
    void Release();

private:
    struct Vertex {
        glm::vec3 dir;
        glm::vec4 colour;
    };
    std::vector<Vertex> dome_;
    std::vector<std::uint32_t> domeIndices_;
    GLuint domeProgram_ = 0, sunProgram_ = 0;
    GLint domeViewProj_ = -1, domeCamera_ = -1;
    GLint sunViewProj_ = -1, sunCamera_ = -1, sunCentre_ = -1, sunRight_ = -1, sunUp_ = -1, sunColour_ = -1,
          sunDisc_ = -1, sunFlat_ = -1;
    GLuint domeVao_ = 0, domeVbo_ = 0, domeIbo_ = 0, sunVao_ = 0;
};

}  // namespace app::desktop
