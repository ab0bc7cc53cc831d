#include "app/desktop/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/gl_api.h"
#include "app/desktop/gl_resources.h"
#include "app/desktop/gl_shaders.h"
#include "app/desktop/gl_static_batcher.h"
#include "app/desktop/gl_ui_renderer.h"
#include "engine/core/log.h"
#include "engine/render/frustum.h"

namespace tw::desktop {

namespace {

// Caches of meshes and textures that no longer exist are swept this often (frames).
constexpr long kSweepInterval = 120;

int SupportedSamples(int requested) {
    int s = requested >= 8 ? 8 : requested >= 4 ? 4 : requested >= 2 ? 2 : 0;
    if (s == 0) return 0;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    while (s > maxSamples && s > 0) s /= 2;
    return s < 2 ? 0 : s;
}

bool Visible(std::uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }

}  // namespace

struct GlRenderer::State {
    explicit State(GlContext& c) : context(c) {}

    GlContext& context;
    GlPrograms programs;
    bool ok = false;
    std::string error;
    GlMeshCache meshes;
    GlTextureCache textures;
    GlStaticBatcher batcher;
    GlUiRenderer ui;
    GLuint emptyVao = 0;
    GLuint msaaFbo = 0, msaaColour = 0, msaaDepth = 0;
    int msaaSamples = 0, msaaWidth = 0, msaaHeight = 0;
    int vsync = -1;
    long frameCount = 0;

    // Per frame.
    std::vector<std::size_t> dynamicItems;
    std::vector<Bounds> dynamicBounds;
    GLuint boundTexture = 0;
    GLenum frontFace = GL_CW;

    void FreeMsaa() {
        if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
        if (msaaColour) glDeleteRenderbuffers(1, &msaaColour);
        if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
        msaaFbo = msaaColour = msaaDepth = 0;
        msaaSamples = msaaWidth = msaaHeight = 0;
    }

    bool EnsureMsaa(int width, int height, int samples) {
        if (msaaFbo && msaaSamples == samples && msaaWidth == width && msaaHeight == height) return true;
        FreeMsaa();
        glGenFramebuffers(1, &msaaFbo);
        glGenRenderbuffers(1, &msaaColour);
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("Renderer: no multisample framebuffer; drawing without anti-aliasing");
            FreeMsaa();
            return false;
        }
        msaaSamples = samples;
        msaaWidth = width;
        msaaHeight = height;
        return true;
    }

    void BindTexture(const TextureRef& tex) {
        GLuint id = textures.Get(tex);
        if (id != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, id);
            boundTexture = id;
        }
    }

    void SetFrontFace(bool mirrored) {
        // Clockwise is front because the view flips z (see CameraView::View); a mirroring model flips it back.
        GLenum want = mirrored ? GL_CCW : GL_CW;
        if (want != frontFace) {
            glFrontFace(want);
            frontFace = want;
        }
    }

    void ApplyMaterial(const Material& m) {
        const MeshProgram& p = programs.mesh;
        glUniform4fv(p.colour, 1, glm::value_ptr(m.colour));
        glUniform3fv(p.emissive, 1, glm::value_ptr(m.emissive));
        glUniform1i(p.lit, m.unlit ? 0 : 1);
        glUniform1i(p.transparent, m.transparent ? 1 : 0);
        BindTexture(m.texture);
    }

    void SetModel(const glm::mat4& model) {
        const MeshProgram& p = programs.mesh;
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        SetFrontFace(glm::determinant(glm::mat3(model)) < 0.0f);
    }

    void SetCameraUniforms(const RenderFrame& frame, const CameraView& cam, const glm::mat4& viewProj) {
        const MeshProgram& p = programs.mesh;
        const Environment& env = frame.environment;
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glm::vec3 ambient = glm::vec3(env.ambientColour) * env.ambientIntensity;
        glUniform3fv(p.ambient, 1, glm::value_ptr(ambient));
        glm::vec3 dirTo[kMaxDirectionalLights], dirColour[kMaxDirectionalLights];
        int dirs = 0;
        std::vector<std::pair<float, const LightData*>> points;
        for (const LightData& l : frame.lights) {
            if (!l.enabled || l.intensity <= 0.0f) continue;
            if (l.type == LightType::Directional) {
                if (dirs == kMaxDirectionalLights) continue;
                float len = glm::length(l.direction);
                dirTo[dirs] = len > 1e-6f ? -l.direction / len : glm::vec3(0, 1, 0);
                dirColour[dirs] = glm::vec3(l.colour) * l.intensity;
                ++dirs;
            } else if (l.range > 0.0f) {
                float d = glm::length(l.position - cam.position) - l.range;
                points.emplace_back(d, &l);
            }
        }
        glUniform1i(p.dirCount, dirs);
        if (dirs > 0) {
            glUniform3fv(p.dirToLight, dirs, glm::value_ptr(dirTo[0]));
            glUniform3fv(p.dirColour, dirs, glm::value_ptr(dirColour[0]));
        }
        // The lamps nearest the camera win when there are more than the shader takes.
        std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        int np = std::min<int>(static_cast<int>(points.size()), kMaxPointLights);
        glm::vec4 posRange[kMaxPointLights];
        glm::vec3 pointColour[kMaxPointLights];
        for (int i = 0; i < np; ++i) {
            posRange[i] = glm::vec4(points[i].second->position, points[i].second->range);
            pointColour[i] = glm::vec3(points[i].second->colour) * points[i].second->intensity;
        }
        glUniform1i(p.pointCount, np);
        if (np > 0) {
            glUniform4fv(p.pointPosRange, np, glm::value_ptr(posRange[0]));
            glUniform3fv(p.pointColour, np, glm::value_ptr(pointColour[0]));
        }
        glUniform1i(p.fog, env.fog ? 1 : 0);
        glUniform3fv(p.fogColour, 1, glm::value_ptr(glm::vec3(env.fogColour)));
        glUniform1f(p.fogDensity, env.fogDensity);
        glUniform3fv(p.cameraPos, 1, glm::value_ptr(cam.position));
        glUniform1i(p.texture, 0);
        glActiveTexture(GL_TEXTURE0);
        boundTexture = 0;
    }

    void DrawSky(const Environment& env, const glm::mat4& viewProj) {
        const SkyProgram& p = programs.sky;
        const SkyMaterial& sky = env.sky;
        glUseProgram(p.id);
        glm::mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(p.skyColour, 1, glm::value_ptr(glm::vec3(sky.skyColour)));
        glUniform3fv(p.horizonColour, 1, glm::value_ptr(glm::vec3(sky.horizonColour)));
        glUniform3fv(p.groundColour, 1, glm::value_ptr(glm::vec3(sky.groundColour)));
        glUniform3fv(p.sunColour, 1, glm::value_ptr(glm::vec3(sky.sunColour)));
        glm::vec3 sunDir = glm::length(sky.sunDirection) > 1e-6f ? glm::normalize(sky.sunDirection) : glm::vec3(0, 1, 0);
        glUniform3fv(p.sunDir, 1, glm::value_ptr(sunDir));
        glUniform1f(p.exposure, sky.Float("_Exposure", 1.0f));
        glUniform1f(p.sunSize, sky.Float("_SunSize", 0.04f));
        glUniform1f(p.atmosphere, sky.Float("_AtmosphereThickness", 1.0f));
        glUniform1f(p.sunBrightness, sky.Float("_SunBrightness", 1.0f));
        glUniform1i(p.fog, env.fog ? 1 : 0);
        glUniform3fv(p.fogColour, 1, glm::value_ptr(glm::vec3(env.fogColour)));
        glUniform1f(p.fogDensity, env.fogDensity);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }
};

GlRenderer::GlRenderer(GlContext& context) : state_(std::make_unique<State>(context)) {
    State& s = *state_;
    s.context.MakeCurrent();
    const GLubyte* version = glGetString(GL_VERSION);
    bool gles = version && std::string(reinterpret_cast<const char*>(version)).find("OpenGL ES") != std::string::npos;
    s.ok = s.programs.Build(gles, s.error);
    if (!s.ok) Log::Error("Renderer: shaders failed: " + s.error);
    glGenVertexArrays(1, &s.emptyVao);
}

GlRenderer::~GlRenderer() {
    State& s = *state_;
    s.context.MakeCurrent();
    s.ui.Release();
    s.batcher.Release();
    s.meshes.Clear();
    s.textures.Clear();
    s.FreeMsaa();
    if (s.emptyVao) glDeleteVertexArrays(1, &s.emptyVao);
    s.programs.Release();
}

bool GlRenderer::Ok() const { return state_->ok; }
const std::string& GlRenderer::Error() const { return state_->error; }

void GlRenderer::Render(const RenderFrame& frame, int width, int height) {
    State& s = *state_;
    stats_ = RenderStats{};
    stats_.itemsSubmitted = static_cast<int>(frame.items.size());
    if (width <= 0 || height <= 0) return;

    int vsync = std::clamp(frame.quality.vSyncCount, 0, 2);
    if (vsync != s.vsync) {
        s.context.SetVSync(vsync);
        s.vsync = vsync;
    }
    const GLuint target = s.context.TargetFramebuffer();
    GLuint drawFbo = target;
    int samples = SupportedSamples(frame.quality.antiAliasing);
    if (samples > 0 && s.EnsureMsaa(width, height, samples)) {
        drawFbo = s.msaaFbo;
    } else if (samples == 0 && s.msaaFbo) {
        s.FreeMsaa();
    }

    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!s.ok) return;

    s.batcher.Update(frame.items);
    const auto& batches = s.batcher.Batches();
    stats_.staticBatches = static_cast<int>(batches.size());

    s.dynamicItems.clear();
    s.dynamicBounds.clear();
    for (std::size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (item.isStatic || !item.mesh || item.mesh->indices.empty()) continue;
        s.dynamicItems.push_back(i);
        s.dynamicBounds.push_back(item.mesh->bounds.Transformed(item.model));
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    s.frontFace = GL_CW;
    glDisable(GL_BLEND);

    struct Pending {
        float depth;
        const Material* material;
        const GlGeometry* geometry;
        const glm::mat4* model;
        int triangles;
    };
    std::vector<Pending> opaque, transparent;
    const glm::mat4 identity(1.0f);

    for (const CameraView* camPtr : CamerasInOrder(frame.cameras)) {
        const CameraView& cam = *camPtr;
        Rect vp = cam.PixelViewport(width, height);
        if (vp.width < 1 || vp.height < 1) continue;
        ++stats_.cameras;
        auto vx = static_cast<GLint>(vp.x), vy = static_cast<GLint>(vp.y);
        auto vw = static_cast<GLsizei>(vp.width), vh = static_cast<GLsizei>(vp.height);
        glViewport(vx, vy, vw, vh);
        glScissor(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        switch (cam.clearMode) {
            case ClearMode::Sky:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case ClearMode::SolidColour:
                glClearColor(cam.clearColour.r, cam.clearColour.g, cam.clearColour.b, cam.clearColour.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case ClearMode::DepthOnly:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case ClearMode::Nothing:
                break;
        }

        glm::mat4 view = cam.View();
        glm::mat4 viewProj = cam.Projection(vp.width / vp.height) * view;
        Frustum frustum = Frustum::FromMatrix(viewProj);
        auto depthOf = [&view](const Bounds& b) { return -(view * glm::vec4(b.Centre(), 1.0f)).z; };

        opaque.clear();
        transparent.clear();
        for (const StaticBatch& b : batches) {
            if (!Visible(cam.cullingMask, b.layer) || !frustum.Intersects(b.bounds)) {
                stats_.itemsCulled += b.itemCount;
                continue;
            }
            stats_.itemsDrawn += b.itemCount;
            Pending p{depthOf(b.bounds), &b.material, &b.geometry, &identity, b.triangles};
            (b.material.transparent ? transparent : opaque).push_back(p);
        }
        for (std::size_t k = 0; k < s.dynamicItems.size(); ++k) {
            const DrawItem& item = frame.items[s.dynamicItems[k]];
            const Bounds& wb = s.dynamicBounds[k];
            if (!Visible(cam.cullingMask, item.layer) || !frustum.Intersects(wb)) {
                ++stats_.itemsCulled;
                continue;
            }
            ++stats_.itemsDrawn;
            const GlGeometry& g = s.meshes.Get(item.mesh);
            Pending p{depthOf(wb), &item.material, &g, &item.model, static_cast<int>(item.mesh->TriangleCount())};
            (item.material.transparent ? transparent : opaque).push_back(p);
        }
        // Front to back lets the depth test reject hidden pixels before they are shaded.
        std::sort(opaque.begin(), opaque.end(), [](const Pending& a, const Pending& b) { return a.depth < b.depth; });
        std::sort(transparent.begin(), transparent.end(),
                  [](const Pending& a, const Pending& b) { return a.depth > b.depth; });

        s.SetCameraUniforms(frame, cam, viewProj);
        for (const Pending& p : opaque) {
            s.ApplyMaterial(*p.material);
            s.SetModel(*p.model);
            p.geometry->Draw();
            ++stats_.drawCalls;
            stats_.triangles += p.triangles;
        }
        if (cam.clearMode == ClearMode::Sky) {
            s.DrawSky(frame.environment, viewProj);
            glUseProgram(s.programs.mesh.id);
        }
        if (!transparent.empty()) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            for (const Pending& p : transparent) {
                s.ApplyMaterial(*p.material);
                s.SetModel(*p.model);
                p.geometry->Draw();
                ++stats_.drawCalls;
                stats_.triangles += p.triangles;
            }
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);

    stats_.uiCommands = static_cast<int>(frame.ui.size());
    s.ui.Draw(frame.ui, width, height, s.programs.ui, s.textures);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);

    if (drawFbo != target) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);

    if (++s.frameCount % kSweepInterval == 0) {
        s.meshes.Sweep();
        s.textures.Sweep();
    }
}

std::vector<std::uint8_t> GlRenderer::CaptureRGBA(int width, int height) {
    State& s = *state_;
    width = std::max(0, width);
    height = std::max(0, height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    if (pixels.empty()) return pixels;
    GLuint target = s.context.TargetFramebuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glReadBuffer(target == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> bottomUp(pixels.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    pixels.begin() + static_cast<std::size_t>(y) * row);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return pixels;
}

}  // namespace tw::desktop
