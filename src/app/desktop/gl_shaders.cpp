/*
 * Holds the GLSL bodies for meshes and the UI and turns them into linked programs. Build compiles
 * a few common mesh variants and then the UI program; other variants are built when Mesh is first
 * asked for them. Mesh writes the feature bits and sun count as #define lines, and LinkProgram
 * sends these with a body through Compile for each stage. Results, failures included, stay in
 * meshVariants until Release, so a combination is not compiled twice in between.
 */
#include "app/desktop/gl_shaders.h"

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace app::desktop {
using namespace tw;

namespace {

// GLES gives fragment shaders no default precision for float, so the bodies would not compile
// there without the precision line.
const char* Prelude(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision mediump int;\n" : "#version 330 core\n";
}

// Lighting from the sun(s) and ambient is per vertex: the models are flat-shaded low-poly, so a face's
// vertices agree and nothing is lost, and the fragment stage stays cheap on software rasterisers. Each
// feature (texture, lamps, fog, lighting, blending, world-space input, the count of suns) is a
// compile-time switch, so a draw runs only the code it needs: a branch or a loop on a uniform still
// costs every vertex and pixel on a software rasteriser.
const char* kMeshVertex = R"(
// Without a texture or lamps the whole colour (fog and material included) is worked out per vertex, and
// a pixel only interpolates it: flat faces come out exactly the same, at a fraction of the pixel work.
#if !defined(TEXTURED) && !defined(POINT_LIGHTS)
#define COLOUR_PER_VERTEX 1
uniform vec4 uColour;
uniform vec3 uEmissive;
#ifdef FOG
uniform vec3 uFogColour;
#endif
#endif
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec3 uAmbient;
#if DIR_LIGHTS > 0
uniform vec3 uDirToLight[DIR_LIGHTS];
uniform vec3 uDirColour[DIR_LIGHTS];
#endif
#ifdef FOG
uniform float uFogDensity;
uniform vec3 uCameraPos;
#ifndef COLOUR_PER_VERTEX
out float vFog;
#endif
#endif
out vec4 vColour;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef POINT_LIGHTS
out vec3 vWorld;
#endif
#ifdef POINT_LIGHTS
out vec3 vNormal;
out vec3 vLight;
#endif
void main() {
#ifdef WORLD_SPACE
    vec4 world = vec4(aPosition, 1.0);
#else
    vec4 world = uModel * vec4(aPosition, 1.0);
#endif
#ifdef LIT
#ifdef WORLD_SPACE
    vec3 n = aNormal;
#else
    vec3 n = normalize(uNormalMatrix * aNormal);
#endif
    vec3 light = uAmbient;
#if DIR_LIGHTS > 0
    for (int i = 0; i < DIR_LIGHTS; ++i) light += uDirColour[i] * max(dot(n, uDirToLight[i]), 0.0);
#endif
#ifdef POINT_LIGHTS
    vColour = aColour;
    vLight = light;
#else
    vColour = vec4(aColour.rgb * light, aColour.a);
#endif
#else
    vColour = aColour;
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
#ifdef POINT_LIGHTS
    vWorld = world.xyz;
    vNormal = n;
#endif
#ifdef FOG
    // Per vertex: fog changes slowly across the low-poly faces, and exp() per pixel is dear.
    float fd = uFogDensity * length(world.xyz - uCameraPos);
    float fog = clamp(exp(-fd * fd), 0.0, 1.0);
#ifndef COLOUR_PER_VERTEX
    vFog = fog;
#endif
#endif
#ifdef COLOUR_PER_VERTEX
    vec4 base = uColour * vColour;
    vec3 rgb = base.rgb + uEmissive;
#ifdef FOG
    rgb = mix(uFogColour, rgb, fog);
#endif
    // Clamped first, as the framebuffer would have held it under a blended tint.
    vColour = vec4(clamp(rgb, 0.0, 1.0), base.a);
#endif
    gl_Position = uViewProj * world;
}
)";

// Both stages must agree on COLOUR_PER_VERTEX, since it decides which varyings exist and where
// material and fog are applied. The lamp loop's fixed bound of 8 equals kMaxPointLights. A lamp
// fades by the square of 1 - (dist / range)^2: at half the range that is 0.75 squared, about 0.56,
// and at the full range 0. The normal is normalised again because interpolation shortens it, and
// the 1e-4 floor avoids dividing by zero at the lamp itself.
const char* kMeshFragment = R"(
#if !defined(TEXTURED) && !defined(POINT_LIGHTS)
#define COLOUR_PER_VERTEX 1
#endif
in vec4 vColour;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
// A full-screen tint over the whole view (the UI's own, folded in here to save a blended pass).
uniform vec4 uTint;
out vec4 fragColour;
#ifdef COLOUR_PER_VERTEX
void main() {
    vec3 rgb = mix(vColour.rgb, uTint.rgb, uTint.a);
#ifdef TRANSPARENT
    fragColour = vec4(rgb, vColour.a);
#else
    fragColour = vec4(rgb, 1.0);
#endif
}
#else
uniform vec4 uColour;
uniform vec3 uEmissive;
#ifdef POINT_LIGHTS
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLight;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColour[8];
#endif
#ifdef FOG
uniform vec3 uFogColour;
in float vFog;
#endif
void main() {
    vec4 base = uColour * vColour;
#ifdef TEXTURED
    vec4 tex = texture(uTexture, vUv);
    base *= tex;
#endif
    vec3 rgb = base.rgb;
#ifdef POINT_LIGHTS
    vec3 n = normalize(vNormal);
    vec3 light = vLight;
    for (int i = 0; i < 8; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPosRange[i].xyz - vWorld;
        float dist = length(d);
        float r = uPointPosRange[i].w;
        float fade = clamp(1.0 - (dist * dist) / (r * r), 0.0, 1.0);
        light += uPointColour[i] * fade * fade * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    rgb *= light;
#endif
    rgb += uEmissive;
#ifdef FOG
    rgb = mix(uFogColour, rgb, vFog);
#endif
    // Clamped first, as the framebuffer would have held it under a blended tint.
    rgb = mix(clamp(rgb, 0.0, 1.0), uTint.rgb, uTint.a);
#ifdef TRANSPARENT
    fragColour = vec4(rgb, base.a);
#else
    fragColour = vec4(rgb, 1.0);
#endif
}
#endif
)";

// Positions are in the units of uScreen with y counted up from the bottom edge: on an 800 by 600
// screen, (400, 150) becomes (0, -0.5), halfway across and a quarter of the way up.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A white texel leaves the vertex colour as it is, so untextured shapes can use this program too.
// The tint leaves alpha alone: with ordinary alpha blending over a backdrop tinted the same way,
// the result equals tinting the finished picture.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
// A full-window tint over what is drawn here, folded in instead of blended over it afterwards.
uniform vec4 uTint;
out vec4 fragColour;
void main() {
    vec4 c = texture(uTexture, vUv) * vColour;
    fragColour = vec4(mix(c.rgb, uTint.rgb, uTint.a), c.a);
}
)";

GLuint Compile(GLenum type, bool gles, const char* body, std::string& error,
               const std::string& defines = "") {
    GLuint shader = glCreateShader(type);
    // The prelude comes first because #version must precede all other code, and the defines must
    // stand before the body that tests them.
    const char* sources[3] = {Prelude(gles), defines.c_str(), body};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so data() is a terminated string even when the driver reports
        // no log.
        std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint LinkProgram(bool gles, const char* vs, const char* fs, std::string& error,
                   const std::string& defines) {
    GLuint v = Compile(GL_VERTEX_SHADER, gles, vs, error, defines);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, gles, fs, error, defines);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program, so from
    // here on only the program needs managing.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1));
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Features are first reduced so that requests with the same outcome share one program. The slot is
// the sun count times 64 plus the bits: fog (4) with two suns lands at 2 * 64 + 4 = 132, and the
// largest, 4 * 64 + 63 = 319, is the last of 320 elements. The returned pointer refers into that
// array, and Release resets what it points to.
MeshProgram* GlPrograms::Mesh(unsigned features, int dirLights) {
    features &= kMeshFeatureMask;
    // Lamps light lit surfaces only; unlit ones need no suns.
    if (features & kMeshUnlit) {
        // The vertex body declares the normal n only under LIT but reads it for POINT_LIGHTS, so
        // an unlit variant with lamps would not compile.
        features &= ~kMeshPointLights;
        dirLights = 0;
    }
    dirLights = dirLights < 0 ? 0 : dirLights > kMaxDirectionalLights ? kMaxDirectionalLights : dirLights;
    MeshProgram& mesh = meshVariants[static_cast<unsigned>(dirLights) * (kMeshFeatureMask + 1) + features];
    if (mesh.id) return &mesh;
    // A failed variant is remembered; otherwise each draw asking for it would compile and log
    // again.
    if (mesh.failed) return nullptr;
    // Defined even when 0, because the body tests its value in #if and GLSL ES rejects an
    // undefined name there.
    std::string defines = "#define DIR_LIGHTS " + std::to_string(dirLights) + "\n";
    if (!(features & kMeshUnlit)) defines += "#define LIT 1\n";
    if (features & kMeshTextured) defines += "#define TEXTURED 1\n";
    if (features & kMeshPointLights) defines += "#define POINT_LIGHTS 1\n";
    if (features & kMeshFog) defines += "#define FOG 1\n";
    if (features & kMeshTransparent) defines += "#define TRANSPARENT 1\n";
    if (features & kMeshWorldSpace) defines += "#define WORLD_SPACE 1\n";
    std::string error;
    mesh.id = LinkProgram(gles_, kMeshVertex, kMeshFragment, error, defines);
    if (!mesh.id) {
        mesh.failed = true;
        lastError = error;
        Log::Error("Renderer: mesh shader variant " + std::to_string(features) + " failed: " + error);
        return nullptr;
    }
    // A uniform this variant does not use, such as uModel with WORLD_SPACE, gives -1. GL ignores
    // values set at location -1, so a caller can set it without checking the features.
    auto m = [&mesh](const char* name) { return glGetUniformLocation(mesh.id, name); };
    mesh.model = m("uModel");
    mesh.viewProj = m("uViewProj");
    mesh.normalMatrix = m("uNormalMatrix");
    mesh.colour = m("uColour");
    mesh.emissive = m("uEmissive");
    mesh.texture = m("uTexture");
    mesh.ambient = m("uAmbient");
    mesh.dirToLight = m("uDirToLight");
    mesh.dirColour = m("uDirColour");
    mesh.pointCount = m("uPointCount");
    mesh.pointPosRange = m("uPointPosRange");
    mesh.pointColour = m("uPointColour");
    mesh.fogColour = m("uFogColour");
    mesh.fogDensity = m("uFogDensity");
    mesh.cameraPos = m("uCameraPos");
    mesh.tint = m("uTint");
    return &mesh;
}

bool GlPrograms::Build(bool gles, std::string& error) {
    gles_ = gles;
    // The common variants are built now, so the first frames do not stall on compiles.
    for (unsigned f : {0u, unsigned(kMeshFog), unsigned(kMeshPointLights | kMeshFog),
                       unsigned(kMeshWorldSpace), unsigned(kMeshWorldSpace | kMeshFog)}) {
        // Uses the default of one sun; any other sun count is a separate variant, compiled when
        // first asked for.
        if (!Mesh(f)) {
            error = lastError;
            return false;
        }
    }
    ui.id = LinkProgram(gles, kUiVertex, kUiFragment, error);
    if (!ui.id) return false;
    ui.screen = glGetUniformLocation(ui.id, "uScreen");
    ui.texture = glGetUniformLocation(ui.id, "uTexture");
    ui.tint = glGetUniformLocation(ui.id, "uTint");
    return true;
}

void GlPrograms::Release() {
    for (MeshProgram& m : meshVariants) {
        if (m.id) glDeleteProgram(m.id);
        // Resetting the whole slot also clears the failed flag and cameraPass, so a later Build
        // starts afresh and tries failed variants again.
        m = MeshProgram{};
    }
    for (GLuint* id : {&ui.id}) {
        if (*id) glDeleteProgram(*id);
        *id = 0;
    }
}

}  // namespace app::desktop
