/*
 * Works out the sky's colours on the CPU and draws them behind the scene. A SkyGradient reduces
 * the environment to a few colours and weights, and its At turns a direction into a colour. Build
 * compiles the programs and lays out the dome's directions once, and has to succeed before Draw.
 * Draw then asks the gradient for a colour at each dome vertex, uploads the result and adds the
 * sun quad as light on top. SkyColour and SkyBelowDome use the same gradient, so a view cleared
 * with them matches the dome.
 */
#include "app/desktop/gl_sky.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/gl_shaders.h"

namespace app::desktop {
using namespace tw;

namespace {

// Both programs place their vertices on the far plane (z = w) around the camera, so the sky passes the
// depth test only where nothing was drawn.
const char* kDomeVertex = R"(
layout(location = 0) in vec3 aDir;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProj;
uniform vec3 uCamera;
out vec4 vColour;
void main() {
    vColour = aColour;
    vec4 p = uViewProj * vec4(uCamera + aDir * 10.0, 1.0);
    gl_Position = p.xyww;
}
)";

const char* kDomeFragment = R"(
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vec4(vColour.rgb, 1.0); }
)";

// Needs no vertex buffer: gl_VertexID 0 to 5 picks the corners (-1,-1), (1,-1), (1,1) and (-1,-1),
// (1,1), (-1,1), two triangles that share a diagonal.
const char* kSunVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uCamera;
uniform vec3 uCentre;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4 ? 1.0 : -1.0,
                       gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5 ? 1.0 : -1.0);
    vUv = corner;
    vec3 dir = uCentre + uRight * corner.x + uUp * corner.y;
    vec4 p = uViewProj * vec4(uCamera + dir * 10.0, 1.0);
    gl_Position = p.xyww;
}
)";

// The quad spans four disc radii; the disc is solid to its edge, with a tight glow around it.
const char* kSunFragment = R"(
in vec2 vUv;
uniform vec3 uColour;
uniform float uDisc;
uniform float uFlat;
out vec4 fragColour;
void main() {
    if (uFlat > 0.5) {
        fragColour = vec4(uColour, 1.0);
        return;
    }
    float r = length(vUv);
    float disc = 1.0 - smoothstep(uDisc * 0.8, uDisc, r);
    float glow = pow(max(1.0 - r, 0.0), 3.0) * 0.35;
    fragColour = vec4(uColour * (disc * 3.0 + glow), 1.0);
}
)";

// One of the sky's programs; the driver's message names the sky.
GLuint LinkPair(bool gles, const char* vs, const char* fs, std::string& error) {
    const GLuint p = LinkProgram(gles, vs, fs, error);
    if (!p) error = "sky " + error;
    return p;
}

}  // namespace

// Parameters the material lacks fall back to 1. Negative thickness counts as 0, which keeps the
// exponent in At positive.
SkyGradient::SkyGradient(const Environment& env) {
    const SkyMaterial& sky = env.sky;
    thick = std::max(sky.Float("_AtmosphereThickness", 1.0f), 0.0f);
    exposure = sky.Float("_Exposure", 1.0f);
    brightness = sky.Float("_SunBrightness", 1.0f);
    // Normalising a zero vector would spread NaN through every colour, so a missing direction
    // becomes straight up.
    sunDir = glm::length(sky.sunDirection) > 1e-6f ? glm::normalize(sky.sunDirection) : glm::vec3(0, 1, 0);
    // A low sun behind thick air turns the horizon warm.
    float sunset = std::clamp(1.0f - sunDir.y * 4.0f, 0.0f, 1.0f) * std::clamp(thick, 0.0f, 2.0f) * 0.5f *
                   (sunDir.y >= -0.3f ? 1.0f : 0.0f);
    // With the sun on the horizon and thickness 1, sunset is 1 * 1 * 0.5 = 0.5 and the horizon
    // takes 35% of the warm colour. From a sunDir.y of 0.25 upwards, or below -0.3, it takes none.
    horizon = glm::mix(glm::vec3(sky.horizonColour), glm::vec3(1.0f, 0.55f, 0.32f), sunset * 0.7f);
    // Thickness up to 1 leaves the zenith as it is; from there it darkens, down to 75% at
    // thickness 2 and beyond.
    zenith = glm::vec3(sky.skyColour) * glm::mix(1.0f, 0.75f, std::clamp(thick - 1.0f, 0.0f, 1.0f));
    ground = glm::vec3(sky.groundColour);
    sun = glm::vec3(sky.sunColour);
    fog = env.fog && env.fogDensity > 0.0f;
    fogColour = glm::vec3(env.fogColour);
    // The weight grows linearly with density and saturates: 0.01 gives 0.4, and 0.025 or more
    // gives full fog at the horizon.
    fogWeight = std::clamp(env.fogDensity * 40.0f, 0.0f, 1.0f);
}

// Blends from horizon to zenith or ground by height, adds the glow around the sun, applies
// exposure and lays fog over the result. Fog comes last, so exposure does not change the fog
// colour. The result is not clamped here; Draw does that for the dome.
glm::vec3 SkyGradient::At(glm::vec3 d) const {
    float h = d.y;
    // Thicker air raises the exponent, so the horizon colour reaches higher. At thickness 1 the
    // exponent is 0.7, and a height of 0.5 is about 62% of the way to the zenith colour.
    float t = std::pow(std::clamp(h, 0.0f, 1.0f), 0.35f + 0.35f * thick);
    glm::vec3 rgb = glm::mix(horizon, zenith, t);
    // The ground colour is complete at h = -0.2, about 11.5 degrees below the horizon.
    if (h < 0.0f) rgb = glm::mix(horizon, ground, std::clamp(-h * 5.0f, 0.0f, 1.0f));
    // Both powers below are even, so without this floor a second glow would appear opposite the
    // sun.
    float c = std::max(glm::dot(d, sunDir), 0.0f);
    rgb += sun * (std::pow(c, 6.0f) * 0.12f + std::pow(c, 24.0f) * 0.2f) * brightness;
    rgb *= exposure;
    if (fog) {
        // A smoothstep over heights 0 to 0.3: fog has its full weight at and below the horizon,
        // half of it at 0.15, and none from 0.3 up.
        float edge = std::clamp(h / 0.3f, 0.0f, 1.0f);
        float haze = (1.0f - edge * edge * (3.0f - 2.0f * edge)) * fogWeight;
        rgb = glm::mix(rgb, fogColour, haze);
    }
    return rgb;
}

// Builds a new gradient per call; for many directions it is cheaper to keep one SkyGradient and
// call At, as Draw does.
glm::vec3 SkyColour(const Environment& env, glm::vec3 d) {
    return SkyGradient(env).At(d);
}

glm::vec3 SkyBelowDome(const Environment& env) {
    return SkyGradient(env).At(glm::vec3(0, -1, 0));
}

bool GlSky::Build(bool gles, std::string& error) {
    domeProgram_ = LinkPair(gles, kDomeVertex, kDomeFragment, error);
    // The sun program is linked only after the dome's succeeded, so `error` keeps the message of
    // the first failure.
    sunProgram_ = domeProgram_ ? LinkPair(gles, kSunVertex, kSunFragment, error) : 0;
    if (!sunProgram_) return false;
    domeViewProj_ = glGetUniformLocation(domeProgram_, "uViewProj");
    domeCamera_ = glGetUniformLocation(domeProgram_, "uCamera");
    sunViewProj_ = glGetUniformLocation(sunProgram_, "uViewProj");
    sunCamera_ = glGetUniformLocation(sunProgram_, "uCamera");
    sunCentre_ = glGetUniformLocation(sunProgram_, "uCentre");
    sunRight_ = glGetUniformLocation(sunProgram_, "uRight");
    sunUp_ = glGetUniformLocation(sunProgram_, "uUp");
    sunColour_ = glGetUniformLocation(sunProgram_, "uColour");
    sunDisc_ = glGetUniformLocation(sunProgram_, "uDisc");
    sunFlat_ = glGetUniformLocation(sunProgram_, "uFlat");

    // Rings crowd toward the horizon, where the colour changes fastest. Below the lowest ring is the view's
    // clear (SkyBelowDome), which the scene's ground covers anyway.
    const float elevations[] = {kLowestElevation, -2, 0, 2, 5, 9, 15, 24, 36, 52, 70, 90};
    const int segments = 40;
    for (float e : elevations) {
        float el = glm::radians(e);
        // The last vertex of a ring repeats the first one's position, so the index loop needs no
        // wrap-around. That makes 41 vertices per ring, and the colours stay zero until Draw fills
        // them in.
        for (int s = 0; s <= segments; ++s) {
            float az = glm::two_pi<float>() * static_cast<float>(s) / segments;
            dome_.push_back(
                {glm::vec3(std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az)),
                 glm::vec4(0.0f)});
        }
    }
    const int rings = static_cast<int>(std::size(elevations));
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours on ring r, c and d the ones above them. For r = 1 and s = 0
            // they are 41, 42, 82 and 83. On the top ring c and d meet at the zenith, so the first
            // triangle there has no area.
            auto a = static_cast<std::uint32_t>(r * (segments + 1) + s), b = a + 1;
            auto c = a + segments + 1, d = c + 1;
            domeIndices_.insert(domeIndices_.end(), {a, c, d, a, d, b});
        }
    }
    glGenVertexArrays(1, &domeVao_);
    glGenBuffers(1, &domeVbo_);
    glGenBuffers(1, &domeIbo_);
    glBindVertexArray(domeVao_);
    glBindBuffer(GL_ARRAY_BUFFER, domeVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome_.size() * sizeof(Vertex)), dome_.data(),
                 GL_DYNAMIC_DRAW);
    // The index buffer binding is recorded in the bound vertex array, so this has to happen while
    // domeVao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(domeIndices_.size() * sizeof(std::uint32_t)), domeIndices_.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, dir)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    // The sun's vertex array has no attributes; it exists because a core profile does not draw
    // without one bound.
    glGenVertexArrays(1, &sunVao_);
    glBindVertexArray(0);
    return true;
}

void GlSky::Draw(const Environment& env, const CameraView& camera, const glm::mat4& viewProj,
                 glm::vec4 tint) {
    if (!domeProgram_) return;
    const SkyGradient gradient(env);
    for (Vertex& v : dome_)
        v.colour = glm::vec4(glm::mix(glm::clamp(gradient.At(v.dir), glm::vec3(0.0f), glm::vec3(1.0f)),
                                      glm::vec3(tint), tint.a),
                             1.0f);
    // The buffer keeps the size Build gave it. Directions go up again unchanged because they are
    // interleaved with the colours.
    glBindBuffer(GL_ARRAY_BUFFER, domeVbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(dome_.size() * sizeof(Vertex)), dome_.data());

    // Vertices with z = w land at depth 1, the usual clear value, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(domeProgram_);
    glUniformMatrix4fv(domeViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(domeCamera_, 1, glm::value_ptr(camera.position));
    glBindVertexArray(domeVao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(domeIndices_.size()), GL_UNSIGNED_INT, nullptr);

    const SkyMaterial& sky = env.sky;
    // The same fallback as in SkyGradient, so that the disc sits in the middle of the dome's glow.
    glm::vec3 sunDir =
        glm::length(sky.sunDirection) > 1e-6f ? glm::normalize(sky.sunDirection) : glm::vec3(0, 1, 0);
    float disc = std::max(sky.Float("_SunSize", 0.04f), 1e-3f);
    // Once the sun's centre is more than the quad's half height below the horizon (y under -0.16
    // at the default size) nothing is drawn.
    if (sunDir.y > -disc * 4.0f && !camera.orthographic) {
        // A quad four disc radii across, facing the camera along the sun's direction.
        glm::vec3 ref = std::abs(sunDir.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // `ref` switches to the x axis for a nearly vertical sun, where the cross product with the
        // y axis would vanish and could not be normalised.
        glm::vec3 right = glm::normalize(glm::cross(ref, sunDir)) * disc * 4.0f;
        glm::vec3 up = glm::normalize(glm::cross(sunDir, right)) * disc * 4.0f;
        // The dome underneath is already tinted, so the added light is scaled by what the tint
        // leaves. This equals mixing the tint into the sum of sky and sun.
        glm::vec3 colour = glm::vec3(sky.sunColour) * sky.Float("_SunBrightness", 1.0f) *
                           sky.Float("_Exposure", 1.0f) * (1.0f - tint.a);
        glEnable(GL_BLEND);
        // Light adds to the sky; the target's alpha stays as it is.
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        glUseProgram(sunProgram_);
        glUniformMatrix4fv(sunViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(sunCamera_, 1, glm::value_ptr(camera.position));
        glUniform3fv(sunCentre_, 1, glm::value_ptr(sunDir));
        glUniform3fv(sunRight_, 1, glm::value_ptr(right));
        glUniform3fv(sunUp_, 1, glm::value_ptr(up));
        glUniform3fv(sunColour_, 1, glm::value_ptr(colour));
        // The quad reaches four disc radii from its centre to each edge, so the disc's edge is at
        // a quarter of that.
        glUniform1f(sunDisc_, 0.25f);
        glUniform1f(sunFlat_, 0.0f);
        glBindVertexArray(sunVao_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        if (tint.a > 0.0f) {
            // Under a tint the light saturates where the untinted picture would: at the tint of white.
            glm::vec3 ceiling = glm::mix(glm::vec3(1.0f), glm::vec3(tint), tint.a);
            // GL_MIN ignores the blend factors and keeps the smaller value per channel. With black
            // at weight 0.5 the ceiling is 0.5. The flat output has alpha 1, so the target's alpha
            // does not rise.
            glBlendEquation(GL_MIN);
            glUniform3fv(sunColour_, 1, glm::value_ptr(ceiling));
            glUniform1f(sunFlat_, 1.0f);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            // The blend equation is separate from GL_BLEND, so disabling blending would not reset
            // it for later passes.
            glBlendEquation(GL_FUNC_ADD);
        }
        glDisable(GL_BLEND);
    }
    // Leaves fixed values rather than the caller's earlier ones: culling on, depth writes on,
    // GL_LESS.
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Handles are zeroed, so a further call, such as the destructor's, deletes nothing. The GL context
// must still be current if anything was built.
void GlSky::Release() {
    if (domeProgram_) glDeleteProgram(domeProgram_);
    if (sunProgram_) glDeleteProgram(sunProgram_);
    if (domeVao_) glDeleteVertexArrays(1, &domeVao_);
    if (domeVbo_) glDeleteBuffers(1, &domeVbo_);
    if (domeIbo_) glDeleteBuffers(1, &domeIbo_);
    if (sunVao_) glDeleteVertexArrays(1, &sunVao_);
    domeProgram_ = sunProgram_ = domeVao_ = domeVbo_ = domeIbo_ = sunVao_ = 0;
}

}  // namespace app::desktop
