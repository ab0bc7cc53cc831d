#include "app/desktop/gl_shaders.h"

#include <vector>

namespace tw::desktop {

namespace {

const char* Prelude(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision mediump int;\n" : "#version 330 core\n";
}

// Lighting from the sun(s) and ambient is per vertex: the models are flat-shaded low-poly, so a face's
// vertices agree and nothing is lost, and the fragment stage stays cheap on software rasterisers.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec3 uAmbient;
uniform int uDirCount;
uniform vec3 uDirToLight[4];
uniform vec3 uDirColour[4];
out vec4 vColour;
out vec2 vUv;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < 4; ++i) {
        if (i >= uDirCount) break;
        light += uDirColour[i] * max(dot(n, uDirToLight[i]), 0.0);
    }
    vColour = aColour;
    vUv = aUv;
    vWorld = world.xyz;
    vNormal = n;
    vLight = light;
    gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(
in vec4 vColour;
in vec2 vUv;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLight;
uniform vec4 uColour;
uniform vec3 uEmissive;
uniform int uLit;
uniform int uTransparent;
uniform sampler2D uTexture;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColour[8];
uniform int uFog;
uniform vec3 uFogColour;
uniform float uFogDensity;
uniform vec3 uCameraPos;
out vec4 fragColour;
void main() {
    vec4 base = uColour * vColour * texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        vec3 light = vLight;
        vec3 n = normalize(vNormal);
        for (int i = 0; i < 8; ++i) {
            if (i >= uPointCount) break;
            vec3 d = uPointPosRange[i].xyz - vWorld;
            float dist = length(d);
            float r = uPointPosRange[i].w;
            float fade = clamp(1.0 - (dist * dist) / (r * r), 0.0, 1.0);
            light += uPointColour[i] * fade * fade * max(dot(n, d / max(dist, 1e-4)), 0.0);
        }
        rgb *= light;
    }
    rgb += uEmissive;
    if (uFog == 1) {
        float fd = uFogDensity * length(vWorld - uCameraPos);
        rgb = mix(uFogColour, rgb, clamp(exp(-fd * fd), 0.0, 1.0));
    }
    fragColour = vec4(rgb, uTransparent == 1 ? base.a : 1.0);
}
)";

// One triangle covering the viewport at the far plane; each pixel looks up the sky along its view ray.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 farPoint = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInvViewProj * vec4(p, -1.0, 1.0);
    vDir = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uSkyColour;
uniform vec3 uHorizonColour;
uniform vec3 uGroundColour;
uniform vec3 uSunColour;
uniform vec3 uSunDir;
uniform float uExposure;
uniform float uSunSize;
uniform float uAtmosphere;
uniform float uSunBrightness;
uniform int uFog;
uniform vec3 uFogColour;
uniform float uFogDensity;
out vec4 fragColour;
void main() {
    vec3 d = normalize(vDir);
    float h = d.y;
    float thick = max(uAtmosphere, 0.0);
    // A low sun behind thick air turns the horizon warm.
    float sunset = clamp(1.0 - uSunDir.y * 4.0, 0.0, 1.0) * clamp(thick, 0.0, 2.0) * 0.5 *
                   step(-0.3, uSunDir.y);
    vec3 horizon = mix(uHorizonColour, vec3(1.0, 0.55, 0.32), sunset * 0.7);
    vec3 zenith = uSkyColour * mix(1.0, 0.75, clamp(thick - 1.0, 0.0, 1.0));
    float t = pow(clamp(h, 0.0, 1.0), 0.35 + 0.35 * thick);
    vec3 sky = mix(horizon, zenith, t);
    if (h < 0.0) sky = mix(horizon, uGroundColour, clamp(-h * 5.0, 0.0, 1.0));
    float c = dot(d, normalize(uSunDir));
    float size = max(uSunSize, 1e-4);
    float disc = smoothstep(cos(size), cos(size * 0.7), c);
    float glow = pow(max(c, 0.0), 48.0) * 0.5 + pow(max(c, 0.0), 6.0) * 0.12;
    vec3 rgb = (sky + uSunColour * (disc * 4.0 + glow) * uSunBrightness) * uExposure;
    if (uFog == 1) {
        float haze = (1.0 - smoothstep(0.0, 0.3, h)) * clamp(uFogDensity * 40.0, 0.0, 1.0);
        rgb = mix(rgb, uFogColour, haze);
    }
    fragColour = vec4(rgb, 1.0);
}
)";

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

const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    fragColour = texture(uTexture, vUv) * vColour;
}
)";

GLuint Compile(GLenum type, bool gles, const char* body, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* sources[2] = {Prelude(gles), body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(bool gles, const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, gles, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, gles, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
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

}  // namespace

bool GlPrograms::Build(bool gles, std::string& error) {
    mesh.id = Link(gles, kMeshVertex, kMeshFragment, error);
    if (!mesh.id) return false;
    auto m = [this](const char* name) { return glGetUniformLocation(mesh.id, name); };
    mesh.model = m("uModel");
    mesh.viewProj = m("uViewProj");
    mesh.normalMatrix = m("uNormalMatrix");
    mesh.colour = m("uColour");
    mesh.emissive = m("uEmissive");
    mesh.lit = m("uLit");
    mesh.texture = m("uTexture");
    mesh.ambient = m("uAmbient");
    mesh.dirCount = m("uDirCount");
    mesh.dirToLight = m("uDirToLight");
    mesh.dirColour = m("uDirColour");
    mesh.pointCount = m("uPointCount");
    mesh.pointPosRange = m("uPointPosRange");
    mesh.pointColour = m("uPointColour");
    mesh.fog = m("uFog");
    mesh.fogColour = m("uFogColour");
    mesh.fogDensity = m("uFogDensity");
    mesh.cameraPos = m("uCameraPos");
    mesh.transparent = m("uTransparent");

    sky.id = Link(gles, kSkyVertex, kSkyFragment, error);
    if (!sky.id) return false;
    auto s = [this](const char* name) { return glGetUniformLocation(sky.id, name); };
    sky.invViewProj = s("uInvViewProj");
    sky.skyColour = s("uSkyColour");
    sky.horizonColour = s("uHorizonColour");
    sky.groundColour = s("uGroundColour");
    sky.sunColour = s("uSunColour");
    sky.sunDir = s("uSunDir");
    sky.exposure = s("uExposure");
    sky.sunSize = s("uSunSize");
    sky.atmosphere = s("uAtmosphere");
    sky.sunBrightness = s("uSunBrightness");
    sky.fog = s("uFog");
    sky.fogColour = s("uFogColour");
    sky.fogDensity = s("uFogDensity");

    ui.id = Link(gles, kUiVertex, kUiFragment, error);
    if (!ui.id) return false;
    ui.screen = glGetUniformLocation(ui.id, "uScreen");
    ui.texture = glGetUniformLocation(ui.id, "uTexture");
    return true;
}

void GlPrograms::Release() {
    for (GLuint* id : {&mesh.id, &sky.id, &ui.id}) {
        if (*id) glDeleteProgram(*id);
        *id = 0;
    }
}

}  // namespace tw::desktop
