/*
 * Gathers one world's cameras, meshes, lights and interface commands into a RenderFrame for the
 * backend, and lets static settings calls reach the current world. Render and Capture both go
 * through BuildFrame and reuse the same frame object. The RenderSettings and GraphicsQuality
 * functions work on the current RenderSystem's environment and quality, which BuildFrame copies,
 * so a change shows from the next built frame on. SceneRenderSettings writes to that same
 * environment when it wakes. The static initialisers at the end register its fields and the
 * built-in meshes.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <chrono>

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/save_notice.h"

namespace tw {
namespace {

// Each level's anti-aliasing, from "Very Low" to "Ultra".
constexpr int kLevelAntiAliasing[] = {0, 0, 0, 2, 4, 8};

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
    return World::CurrentSystem<RenderSystem>();
}

void RenderSystem::SetScreenSize(int width, int height) {
    // Each side is at least 1: a call with (0, 720) stores 1 x 720, so neither the backend nor the
    // interface builder gets an empty or negative size.
    screen_ = glm::ivec2(std::max(1, width), std::max(1, height));
}

void RenderSystem::BuildFrame(RenderFrame& frame) {
    // Render and Capture pass the same frame object again and again; without this, the last
    // frame's items, cameras and lights would be drawn twice.
    frame.ClearLists();
    // The frame gets its own copy, so the sun direction written into it further down leaves the
    // world's settings as they were.
    frame.environment = environment;
    frame.quality = quality;
    for (MeshRenderer* r : world_.FindObjectsOfType<MeshRenderer>()) {
        if (!r->mesh) continue;
        DrawItem item;
        item.mesh = r->mesh;
        item.material = r->material();
        item.model = r->transform()->localToWorldMatrix();
        item.isStatic = r->isStatic;
        item.layer = r->layer;
        frame.items.push_back(std::move(item));
    }
    std::vector<Camera*> cams = Camera::allCameras();
    // Cameras go in from the lowest depth to the highest. The stable sort keeps cameras of equal
    // depth in the order allCameras gave them, so their order does not flicker between frames
    // because of the sort.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cams) frame.cameras.push_back(c->View());
    bool sunSet = false;
    for (Light* l : world_.FindObjectsOfType<Light>()) {
        frame.lights.push_back(l->Data());
        // The first directional light is the sun the sky shows.
        if (l->type == LightType::Directional && !sunSet) {
            // Negated to point towards the sun: a light facing straight down, (0, -1, 0), gives
            // (0, 1, 0). With no directional light the direction from the environment stays.
            frame.environment.sky.sunDirection = -l->transform()->forward();
            sunSet = true;
        }
    }
    // The builder is optional, and calling an empty std::function would throw. The save notice is
    // appended after it so that the banner comes last in the list and lies over the interface.
    if (uiBuilder_) uiBuilder_(frame.ui, glm::vec2(screen_));
    AppendSaveNotice(frame.ui, glm::vec2(screen_));
}

void RenderSystem::Render() {
    // Returns before any building or timing, so lastStats and lastFrameSeconds keep their earlier
    // values while there is no renderer.
    if (!renderer_) return;
    auto start = std::chrono::steady_clock::now();
    BuildFrame(frame_);
    renderer_->Render(frame_, screen_.x, screen_.y);
    lastStats = renderer_->LastStats();
    // The time covers both building the frame and the backend's Render call. The steady clock
    // keeps it from jumping when the system time is changed.
    lastFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Builds and draws its own frame, so no Render call is needed first. It leaves lastStats and
// lastFrameSeconds alone, so a screenshot does not disturb the frame statistics.
std::optional<Image> RenderSystem::Capture() {
    if (!renderer_) return std::nullopt;
    BuildFrame(frame_);
    renderer_->Render(frame_, screen_.x, screen_.y);
    Image img;
    img.width = screen_.x;
    img.height = screen_.y;
    img.pixels = renderer_->CaptureRGBA(screen_.x, screen_.y);
    // A picture of the wrong length counts as a failed capture: 1280 x 720 must give exactly
    // 3,686,400 bytes. Widening to size_t first keeps the product from overflowing int.
    if (img.pixels.size() != std::size_t(img.width) * std::size_t(img.height) * 4) return std::nullopt;
    return img;
}

// ---------------------------------------------------------------- settings facades
namespace {
RenderSystem* RS() {
    return RenderSystem::Current();
}
// Returns a reference, so the setters below write straight into the world's environment. Values
// set while there is no current system stay in the one static fallback and are not carried over to
// a world created later.
Environment& Env() {
    static Environment fallback;
    RenderSystem* s = RS();
    return s ? s->environment : fallback;
}
}  // namespace

glm::vec4 RenderSettings::ambientLight() {
    return Env().ambientColour;
}
void RenderSettings::SetAmbientLight(glm::vec4 c) {
    Env().ambientColour = c;
}
float RenderSettings::ambientIntensity() {
    return Env().ambientIntensity;
}
void RenderSettings::SetAmbientIntensity(float i) {
    Env().ambientIntensity = i;
}
bool RenderSettings::fog() {
    return Env().fog;
}
void RenderSettings::SetFog(bool on) {
    Env().fog = on;
}
glm::vec4 RenderSettings::fogColor() {
    return Env().fogColour;
}
void RenderSettings::SetFogColor(glm::vec4 c) {
    Env().fogColour = c;
}
float RenderSettings::fogDensity() {
    return Env().fogDensity;
}
void RenderSettings::SetFogDensity(float d) {
    Env().fogDensity = d;
}
// This is the live sky of the current environment, not a copy. Fetch it again after a change of
// world instead of keeping the reference.
SkyMaterial& RenderSettings::skybox() {
    return Env().sky;
}
Environment& RenderSettings::environment() {
    return Env();
}

const std::vector<std::string>& GraphicsQuality::names() {
    static const std::vector<std::string> n{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return n;
}
int GraphicsQuality::GetQualityLevel() {
    RenderSystem* s = RS();
    // 3 is "High", the same level a new RenderSystem starts with.
    return s ? s->qualityLevel : 3;
}
void GraphicsQuality::SetQualityLevel(int level, bool applyExpensiveChanges) {
    RenderSystem* s = RS();
    if (!s) return;
    // The clamp also keeps the table lookup below in range: 9 becomes 5 and -2 becomes 0. A level
    // added to names() needs an entry in kLevelAntiAliasing too.
    s->qualityLevel = std::clamp(level, 0, int(names().size()) - 1);
    // Overwrites any value from SetAntiAliasing: level 3 sets 2 samples and level 5 sets 8.
    if (applyExpensiveChanges) s->quality.antiAliasing = kLevelAntiAliasing[s->qualityLevel];
}
int GraphicsQuality::antiAliasing() {
    RenderSystem* s = RS();
    return s ? s->quality.antiAliasing : 0;
}
void GraphicsQuality::SetAntiAliasing(int samples) {
    if (RenderSystem* s = RS()) s->quality.antiAliasing = std::max(0, samples);
}
int GraphicsQuality::vSyncCount() {
    RenderSystem* s = RS();
    return s ? s->quality.vSyncCount : 1;
}
void GraphicsQuality::SetVSyncCount(int count) {
    // Held to 0..4, so 7 is stored as 4 and -1 as 0.
    if (RenderSystem* s = RS()) s->quality.vSyncCount = std::clamp(count, 0, 4);
}

// Copies the values once, so a later change to the component's fields does not reach the
// environment by itself. If several of these wake in one world, the last one wins. The ambient
// intensity is not touched and keeps its earlier value.
void SceneRenderSettings::Awake() {
    Environment& e = Env();
    e.ambientColour = ambientLight;
    e.fog = fog;
    e.fogColour = fogColor;
    e.fogDensity = fogDensity;
    e.sky.skyColour = skyColor;
    e.sky.horizonColour = horizonColor;
    e.sky.SetFloat("_Exposure", exposure);
    e.sky.SetFloat("_AtmosphereThickness", atmosphereThickness);
}

// Ties each name to its member; a field added to the class needs its own line here to be
// registered.
TW_COMPONENT(SceneRenderSettings, tw::Component) {
    r.Field("ambientLight", &SceneRenderSettings::ambientLight);
    r.Field("fog", &SceneRenderSettings::fog);
    r.Field("fogColor", &SceneRenderSettings::fogColor);
    r.Field("fogDensity", &SceneRenderSettings::fogDensity);
    r.Field("skyColor", &SceneRenderSettings::skyColor);
    r.Field("horizonColor", &SceneRenderSettings::horizonColor);
    r.Field("exposure", &SceneRenderSettings::exposure);
    r.Field("atmosphereThickness", &SceneRenderSettings::atmosphereThickness);
}

// Built-in meshes by name, for scene data.
[[maybe_unused]] static const bool twPrimitiveMeshes = [] {
    // Runs during static initialisation, just for its effect; the bool only gives the lambda
    // something to initialise. Each entry hands over a function that makes the mesh, not a
    // finished mesh.
    Assets::Register<const Mesh>("Meshes/Cube", [] { return ShareMesh(MakeCube()); });
    Assets::Register<const Mesh>("Meshes/Plane", [] { return ShareMesh(MakePlane()); });
    // A finely divided plane for large grounds: fog is worked out per vertex, so a huge two-triangle
    // plane would take the fog of its far corners everywhere.
    Assets::Register<const Mesh>("Meshes/GroundPlane", [] { return ShareMesh(MakePlane(10.0f, 10.0f, 48)); });
    Assets::Register<const Mesh>("Meshes/Quad", [] { return ShareMesh(MakeQuad()); });
    Assets::Register<const Mesh>("Meshes/Sphere", [] { return ShareMesh(MakeSphere()); });
    Assets::Register<const Mesh>("Meshes/Cylinder", [] { return ShareMesh(MakeCylinder()); });
    Assets::Register<const Mesh>("Meshes/Cone", [] { return ShareMesh(MakeCone()); });
    return true;
}();

}  // namespace tw
