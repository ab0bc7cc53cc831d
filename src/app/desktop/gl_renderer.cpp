#include "app/desktop/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "app/desktop/gl_api.h"
#include "app/desktop/gl_frame_fences.h"
#include "app/desktop/gl_resources.h"
#include "app/desktop/gl_shaders.h"
#include "app/desktop/gl_sky.h"
#include "app/desktop/gl_static_batcher.h"
#include "app/desktop/gl_ui_renderer.h"
#include "engine/core/log.h"
#include "engine/render/frustum.h"

namespace app::desktop {
using namespace tw;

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

// The model matrix of static batches, whose vertices are already in world space.
const glm::mat4 kIdentity(1.0f);

// The largest stretch of a model matrix along any of its axes.
float MaxScale(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

bool Visible(std::uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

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
    GlSky sky;
    GLuint msaaFbo = 0, msaaColour = 0, msaaDepth = 0;
    int msaaSamples = 0, msaaWidth = 0, msaaHeight = 0;
    int vsync = -1;
    long frameCount = 0;

    // Per frame.
    std::vector<std::size_t> dynamicItems;
    std::vector<Bounds> dynamicBounds;
    // Per camera: what it sees, sorted for drawing.
    struct Pending {
        float depth;
        const Bounds* bounds;
        const Material* material;
        const GlGeometry* geometry;
        const glm::mat4* model;
        int triangles;
    };
    std::vector<Pending> opaque, transparent;
    GLuint boundTexture = 0;
    GLenum frontFace = GL_CW;
    GlFrameFences fences;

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
        // Depth only, as in the window: nothing draws with a stencil.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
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
        // Clockwise is front because the view flips z (see CameraView::View); a mirroring model flips it
        // back.
        GLenum want = mirrored ? GL_CCW : GL_CW;
        if (want != frontFace) {
            glFrontFace(want);
            frontFace = want;
        }
    }

    // Per camera pass: what every mesh program variant needs, set on a variant when it is first used.
    struct CameraUniforms {
        glm::mat4 viewProj{1.0f};
        glm::vec3 ambient{0.0f};
        int dirCount = 0;
        glm::vec3 dirToLight[kMaxDirectionalLights];
        glm::vec3 dirColour[kMaxDirectionalLights];
        glm::vec3 fogColour{0.0f};
        float fogDensity = 0.0f;
        bool fog = false;
        glm::vec3 cameraPos{0.0f};
    } camera;
    // The frame's full-screen UI tint when it is drawn into the scene (alpha 0: none).
    glm::vec4 tint{0.0f};
    long cameraPass = 0;
    MeshProgram* current = nullptr;
    // The frame's lamps, and those reaching the item being drawn.
    std::vector<const LightData*> points;
    glm::vec4 itemPointPosRange[kMaxPointLights];
    glm::vec3 itemPointColour[kMaxPointLights];
    int itemPointCount = 0;

    void BeginCamera(const RenderFrame& frame, const CameraView& cam, const glm::mat4& viewProj) {
        const Environment& env = frame.environment;
        ++cameraPass;
        current = nullptr;
        camera.viewProj = viewProj;
        camera.ambient = glm::vec3(env.ambientColour) * env.ambientIntensity;
        camera.dirCount = 0;
        for (const LightData& l : frame.lights) {
            if (!l.enabled || l.intensity <= 0.0f || l.type != LightType::Directional) continue;
            if (camera.dirCount == kMaxDirectionalLights) break;
            float len = glm::length(l.direction);
            camera.dirToLight[camera.dirCount] = len > 1e-6f ? -l.direction / len : glm::vec3(0, 1, 0);
            camera.dirColour[camera.dirCount] = glm::vec3(l.colour) * l.intensity;
            ++camera.dirCount;
        }
        camera.fog = env.fog && env.fogDensity > 0.0f;
        camera.fogColour = glm::vec3(env.fogColour);
        camera.fogDensity = env.fogDensity;
        camera.cameraPos = cam.position;
        boundTexture = 0;
        glActiveTexture(GL_TEXTURE0);
    }

    // Whether the lamp's reach touches `bounds`.
    static bool Reaches(const LightData& l, const Bounds& bounds) {
        glm::vec3 d = glm::clamp(l.position, bounds.min, bounds.max) - l.position;
        return glm::dot(d, d) < l.range * l.range;
    }

    // Gathers the lamps whose reach touches `bounds` (at most the shader's count, nearest first).
    void GatherPoints(const Bounds& bounds) {
        itemPointCount = 0;
        for (const LightData* l : points) {
            if (!Reaches(*l, bounds)) continue;
            if (itemPointCount == kMaxPointLights) break;
            itemPointPosRange[itemPointCount] = glm::vec4(l->position, l->range);
            itemPointColour[itemPointCount] = glm::vec3(l->colour) * l->intensity;
            ++itemPointCount;
        }
    }

    bool AnyPointReaches(const Bounds& bounds) const {
        for (const LightData* l : points)
            if (Reaches(*l, bounds)) return true;
        return false;
    }

    // Selects the program for `m` on an item within `bounds` (already in world space: a static batch);
    // false when no variant could be built.
    bool UseProgramFor(const Material& m, const Bounds& bounds, bool worldSpace) {
        unsigned features = worldSpace ? kMeshWorldSpace : 0u;
        if (m.texture) features |= kMeshTextured;
        if (camera.fog) features |= kMeshFog;
        if (m.unlit) features |= kMeshUnlit;
        if (m.transparent) features |= kMeshTransparent;
        if (!m.unlit && !points.empty()) {
            GatherPoints(bounds);
            if (itemPointCount > 0) features |= kMeshPointLights;
        }
        MeshProgram* p = programs.Mesh(features, camera.dirCount);
        if (!p) return false;
        if (p != current) {
            glUseProgram(p->id);
            current = p;
        }
        if (p->cameraPass != cameraPass) {
            p->cameraPass = cameraPass;
            glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(camera.viewProj));
            glUniform3fv(p->ambient, 1, glm::value_ptr(camera.ambient));
            if (camera.dirCount > 0) {
                glUniform3fv(p->dirToLight, camera.dirCount, glm::value_ptr(camera.dirToLight[0]));
                glUniform3fv(p->dirColour, camera.dirCount, glm::value_ptr(camera.dirColour[0]));
            }
            glUniform3fv(p->fogColour, 1, glm::value_ptr(camera.fogColour));
            glUniform1f(p->fogDensity, camera.fogDensity);
            glUniform3fv(p->cameraPos, 1, glm::value_ptr(camera.cameraPos));
            glUniform4fv(p->tint, 1, glm::value_ptr(tint));
            glUniform1i(p->texture, 0);
        }
        if (features & kMeshPointLights) {
            glUniform1i(p->pointCount, itemPointCount);
            glUniform4fv(p->pointPosRange, itemPointCount, glm::value_ptr(itemPointPosRange[0]));
            glUniform3fv(p->pointColour, itemPointCount, glm::value_ptr(itemPointColour[0]));
        }
        glUniform4fv(p->colour, 1, glm::value_ptr(m.colour));
        glUniform3fv(p->emissive, 1, glm::value_ptr(m.emissive));
        if (m.texture) BindTexture(m.texture);
        return true;
    }

    void SetModel(const glm::mat4& model) {
        const MeshProgram& p = *current;
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        SetFrontFace(glm::determinant(glm::mat3(model)) < 0.0f);
    }

    // ---- the steps of a frame (GlRenderer::Render)

    // Applies the frame's vsync and binds the framebuffer to draw into (the multisampled one when
    // anti-aliasing is on and available, else `target`), with the full viewport; returns it.
    GLuint BindFrameTarget(const QualitySettings& quality, GLuint target, int width, int height) {
        const int wantVsync = std::clamp(quality.vSyncCount, 0, 2);
        if (wantVsync != vsync) {
            context.SetVSync(wantVsync);
            vsync = wantVsync;
        }
        GLuint drawFbo = target;
        const int samples = SupportedSamples(quality.antiAliasing);
        if (samples > 0 && EnsureMsaa(width, height, samples)) {
            drawFbo = msaaFbo;
        } else if (samples == 0 && msaaFbo) {
            FreeMsaa();
        }
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        return drawFbo;
    }

    // Whatever no camera covers is black. When the first camera fills the window and paints every pixel
    // itself (sky or solid colour), clearing here first would only cost a full-screen pass.
    void ClearUncovered(const std::vector<const CameraView*>& cameras) {
        const bool firstPaintsAll =
            ok && !cameras.empty() && cameras[0]->viewport == Rect{0, 0, 1, 1} &&
            (cameras[0]->clearMode == ClearMode::Sky || cameras[0]->clearMode == ClearMode::SolidColour);
        if (firstPaintsAll) return;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The items outside the static batches that have something to draw, with their world bounds.
    void GatherDynamicItems(const std::vector<DrawItem>& items) {
        dynamicItems.clear();
        dynamicBounds.clear();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const DrawItem& item = items[i];
            if (item.isStatic || !item.mesh || item.mesh->indices.empty()) continue;
            dynamicItems.push_back(i);
            dynamicBounds.push_back(item.mesh->bounds.Transformed(item.model));
        }
    }

    // The frame's lamps that can light anything.
    void GatherPointLights(const std::vector<LightData>& lights) {
        points.clear();
        for (const LightData& l : lights) {
            if (l.enabled && l.intensity > 0.0f && l.type == LightType::Point && l.range > 0.0f)
                points.push_back(&l);
        }
    }

    void SetOpaqueState() {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        frontFace = GL_CW;
        glDisable(GL_BLEND);
    }

    // One camera: its viewport and clear, the visible items sorted into the opaque pass (front to back)
    // and the transparent one (back to front), the sky between them.
    void DrawCamera(const RenderFrame& frame, const CameraView& cam, int width, int height,
                    RenderStats& stats) {
        const Rect vp = cam.PixelViewport(width, height);
        if (vp.width < 1 || vp.height < 1) return;
        ++stats.cameras;
        auto vx = static_cast<GLint>(vp.x), vy = static_cast<GLint>(vp.y);
        auto vw = static_cast<GLsizei>(vp.width), vh = static_cast<GLsizei>(vp.height);
        glViewport(vx, vy, vw, vh);
        glScissor(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        ClearView(frame.environment, cam);

        const glm::mat4 view = cam.View();
        const glm::mat4 viewProj = cam.Projection(vp.width / vp.height) * view;
        SortVisible(frame.items, cam, vp.height, view, Frustum::FromMatrix(viewProj), stats);

        BeginCamera(frame, cam, viewProj);
        DrawPass(opaque, stats);
        if (cam.clearMode == ClearMode::Sky && !cam.orthographic) {
            sky.Draw(frame.environment, cam, viewProj, tint);
            current = nullptr;
        }
        if (!transparent.empty()) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            DrawPass(transparent, stats);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
    }

    glm::vec3 Tinted(glm::vec3 c) const {
        return glm::mix(glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f)), glm::vec3(tint), tint.a);
    }

    // A plain see-through rect over the whole window, drawn over cameras that paint every pixel, is the
    // same as mixing its colour into every pixel drawn before it: the cameras' and the UI commands' ahead
    // of it. That is done in their shaders instead of by a blended full-screen pass (the mix commutes with
    // alpha blending). Returns the index of the folded command, or the command count when none is.
    std::size_t FoldTint(const std::vector<UiCommand>& ui, const std::vector<const CameraView*>& cameras,
                         int width, int height) {
        tint = glm::vec4(0.0f);
        if (ui.empty() || cameras.empty() || cameras[0]->viewport != Rect{0, 0, 1, 1}) return ui.size();
        if (cameras[0]->clearMode != ClearMode::Sky && cameras[0]->clearMode != ClearMode::SolidColour)
            return ui.size();
        for (std::size_t i = 0; i < ui.size(); ++i) {
            const UiCommand& c = ui[i];
            const bool plainCover = c.kind == UiKind::Rect && !c.texture && !c.clip && c.rect.x <= 0.0f &&
                                    c.rect.y <= 0.0f &&
                                    c.rect.x + c.rect.width >= static_cast<float>(width) &&
                                    c.rect.y + c.rect.height >= static_cast<float>(height);
            if (!plainCover || c.colour.a <= 0.0f || c.colour.a >= 1.0f) continue;
            tint = glm::clamp(c.colour, glm::vec4(0.0f), glm::vec4(1.0f));
            return i;
        }
        return ui.size();
    }

    // The camera's own clear of its viewport. A perspective sky is drawn after the opaque pass instead.
    void ClearView(const Environment& env, const CameraView& cam) {
        switch (cam.clearMode) {
            case ClearMode::Sky:
                if (cam.orthographic) {
                    // Every ray of an orthographic view looks the same way: the sky is one colour.
                    glm::vec3 c = Tinted(SkyColour(env, glm::mat3_cast(cam.rotation) * glm::vec3(0, 0, 1)));
                    glClearColor(c.r, c.g, c.b, 1.0f);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                } else {
                    // The dome is drawn after the opaque pass and reaches only a little below the
                    // horizon; what it leaves out has the colour of the sky below it.
                    glm::vec3 c = Tinted(SkyBelowDome(env));
                    glClearColor(c.r, c.g, c.b, 1.0f);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                }
                break;
            case ClearMode::SolidColour: {
                glm::vec3 c = Tinted(glm::vec3(cam.clearColour));
                glClearColor(c.r, c.g, c.b, cam.clearColour.a);
            }
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case ClearMode::DepthOnly:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case ClearMode::Nothing:
                break;
        }
    }

    // Fills `opaque` and `transparent` with the batches and dynamic items the camera sees, counting the
    // culled and drawn items, and sorts them for drawing.
    void SortVisible(const std::vector<DrawItem>& items, const CameraView& cam, float viewportHeight,
                     const glm::mat4& view, const Frustum& frustum, RenderStats& stats) {
        const std::uint32_t cullingMask = cam.cullingMask;
        // From how far a batch's far versions are drawn in this view: where a cell is a pixel or two.
        float farFrom[kFarLevels];
        const float pixelsPerRadian =
            viewportHeight / (2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f));
        for (int level = 0; level < kFarLevels; ++level)
            farFrom[level] = cam.orthographic ? std::numeric_limits<float>::infinity()
                                              : kFarCells[level] * pixelsPerRadian / kFarCellPixels;
        auto depthOf = [&view](const Bounds& b) { return -(view * glm::vec4(b.Centre(), 1.0f)).z; };
        opaque.clear();
        transparent.clear();
        const std::vector<StaticBatch>& batches = batcher.Batches();
        // A node of squares is drawn in one piece unless a lamp reaches it or it is too big to draw whole
        // where only part of it may be in view; then its squares are.
        auto visit = [&](auto&& self, const StaticBatch& b) -> void {
            if (!Visible(cullingMask, b.layer) || !frustum.Intersects(b.bounds)) {
                stats.itemsCulled += b.itemCount;
                return;
            }
            if (!b.children.empty() && (b.triangles > GlStaticBatcher::kWholeNodeTriangles ||
                                        (!b.material.unlit && AnyPointReaches(b.bounds)))) {
                for (std::size_t child : b.children) self(self, batches[child]);
                return;
            }
            stats.itemsDrawn += b.itemCount;
            Pending p{depthOf(b.bounds), &b.bounds, &b.material, &b.geometry, &kIdentity, b.triangles};
            const glm::vec3 nearest = glm::clamp(cam.position, b.bounds.min, b.bounds.max);
            const float distance = glm::length(nearest - cam.position);
            for (int level = kFarLevels - 1; level >= 0; --level) {
                if (b.farTriangles[level] > 0 && distance > farFrom[level]) {
                    p.geometry = &b.far[level];
                    p.triangles = b.farTriangles[level];
                    break;
                }
            }
            (b.material.transparent ? transparent : opaque).push_back(p);
        };
        for (const StaticBatch& b : batches)
            if (b.root) visit(visit, b);
        for (std::size_t k = 0; k < dynamicItems.size(); ++k) {
            const DrawItem& item = items[dynamicItems[k]];
            const Bounds& wb = dynamicBounds[k];
            if (!Visible(cullingMask, item.layer) || !frustum.Intersects(wb)) {
                ++stats.itemsCulled;
                continue;
            }
            ++stats.itemsDrawn;
            const GlGeometry& g = meshes.Get(item.mesh);
            Pending p{depthOf(wb), &wb,         &item.material,
                      &g,          &item.model, static_cast<int>(item.mesh->TriangleCount())};
            // The far versions as for batches, their cells in mesh units scaled by the item's size.
            const float distance = glm::length(glm::clamp(cam.position, wb.min, wb.max) - cam.position);
            p.geometry =
                &meshes.ForDistance(item.mesh, distance / MaxScale(item.model), farFrom, p.triangles);
            (item.material.transparent ? transparent : opaque).push_back(p);
        }
        // Front to back lets the depth test reject hidden pixels before they are shaded.
        std::sort(opaque.begin(), opaque.end(),
                  [](const Pending& a, const Pending& b) { return a.depth < b.depth; });
        std::sort(transparent.begin(), transparent.end(),
                  [](const Pending& a, const Pending& b) { return a.depth > b.depth; });
    }

    void DrawPass(const std::vector<Pending>& pass, RenderStats& stats) {
        for (const Pending& p : pass) {
            const bool worldSpace = p.model == &kIdentity;
            if (!UseProgramFor(*p.material, *p.bounds, worldSpace)) continue;
            if (worldSpace)
                SetFrontFace(false);
            else
                SetModel(*p.model);
            p.geometry->Draw();
            ++stats.drawCalls;
            stats.triangles += p.triangles;
        }
    }

    // Copies the multisampled frame into `target` when it was drawn elsewhere; leaves `target` bound.
    static void ResolveInto(GLuint drawFbo, GLuint target, int width, int height) {
        if (drawFbo != target) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
};

GlRenderer::GlRenderer(GlContext& context) : state_(std::make_unique<State>(context)) {
    State& s = *state_;
    s.context.MakeCurrent();
    const GLubyte* version = glGetString(GL_VERSION);
    bool gles =
        version && std::string(reinterpret_cast<const char*>(version)).find("OpenGL ES") != std::string::npos;
    s.ok = s.programs.Build(gles, s.error) && s.sky.Build(gles, s.error);
    if (!s.ok) Log::Error("Renderer: shaders failed: " + s.error);
}

GlRenderer::~GlRenderer() {
    State& s = *state_;
    s.context.MakeCurrent();
    s.ui.Release();
    s.batcher.Release();
    s.meshes.Clear();
    s.textures.Clear();
    s.FreeMsaa();
    s.sky.Release();
    s.programs.Release();
    s.fences.Release();
}

bool GlRenderer::Ok() const {
    return state_->ok;
}
const std::string& GlRenderer::Error() const {
    return state_->error;
}

// A frame, in the order of its steps: target, dynamic items and lamps, every camera, the UI, then the
// resolve and the periodic cache sweep. Each step is a State member below the State definition.
void GlRenderer::Render(const RenderFrame& frame, int width, int height) {
    State& s = *state_;
    stats_ = RenderStats{};
    stats_.itemsSubmitted = static_cast<int>(frame.items.size());
    if (width <= 0 || height <= 0) return;

    s.fences.WaitForEarlierFrames();
    const GLuint target = s.context.TargetFramebuffer();
    const GLuint drawFbo = s.BindFrameTarget(frame.quality, target, width, height);
    const std::vector<const CameraView*> cameras = CamerasInOrder(frame.cameras);
    s.ClearUncovered(cameras);
    if (!s.ok) return;
    const std::size_t folded = s.FoldTint(frame.ui, cameras, width, height);

    s.batcher.Update(frame.items);
    stats_.staticBatches = static_cast<int>(s.batcher.Batches().size());
    s.GatherDynamicItems(frame.items);
    s.GatherPointLights(frame.lights);
    s.SetOpaqueState();
    for (const CameraView* cam : cameras) s.DrawCamera(frame, *cam, width, height, stats_);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);

    stats_.uiCommands = static_cast<int>(frame.ui.size());
    s.ui.Draw(frame.ui, width, height, s.programs.ui, s.textures, UiTintFold{folded, s.tint});
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);

    s.ResolveInto(drawFbo, target, width, height);
    s.fences.FrameDrawn();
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

}  // namespace app::desktop
