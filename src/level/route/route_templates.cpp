// Registration of the level content templates: levels from their descriptions, trains, sceneries,
// water effect and sun.
#include "level/route/route_templates.h"

#include <cmath>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "content/content_assets.h"
#include "content/models/model_parts.h"
#include "content/models/route_models.h"
#include "content/models/scenery_models.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "level/route/route_builder.h"
#include "level/route/route_description.h"
#include "level/route/water_effect.h"

namespace game::route {

// Template paths are bound to factory functions here, and nothing is built until a factory is
// called. A level factory reads its description through LoadLevelDescription and hands the result
// to BuildRoute, with the errors of both steps going to the log. The environments and the sun are
// assembled directly from generated meshes and fixed numbers. The boot hook at the end starts the
// registration, taking the world and the assets folder from the runtime.
void RegisterTrainTemplates(tw::World& world);

namespace {

// A null parent makes the object a template root, otherwise it becomes a child and `at` is local
// to the parent. The yaw is in radians. The mesh is taken by value and moved into a shared one, so
// each call owns its own geometry.
tw::GameObject* Drawn(tw::World& w, const std::string& name, tw::GameObject* parent, tw::Mesh mesh,
                      glm::vec3 at, float yaw = 0.0f) {
    tw::GameObject* g = parent ? w.CreateGameObject(name, parent->transform()) : w.CreateTemplateObject(name);
    g->transform()->SetLocalPosition(at);
    g->transform()->SetLocalRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    auto* r = g->AddComponent<tw::MeshRenderer>();
    r->mesh = tw::ShareMesh(std::move(mesh));
    r->isStatic = true;
    return g;
}

// The country around every level: a wide ground disc and a ring of far hills, in the mode's colours.
tw::GameObject* Environment(tw::World& w, bool cargo) {
    tw::GameObject* root = w.CreateTemplateObject(cargo ? "CargoEnviornment" : "TransportEnviornment");
    const glm::vec4 ground = cargo ? glm::vec4(0.50f, 0.56f, 0.32f, 1) : palette::kGrass;
    Drawn(w, "ground", root, MakeGroundDiscMesh(3000.0f, ground, cargo ? 7 : 3), {0, 0, 0});
    for (int i = 0; i < 18; ++i) {
        // Eighteen hills stand 20 degrees apart, and the cargo ring is turned by a further 0.1
        // rad. The sine keeps the distance between 1450 and 1950: transport hill 0 has a = 0 and d
        // = 1700, so it stands at (1700, 0, 0).
        float a = 6.2831853f * float(i) / 18.0f + (cargo ? 0.1f : 0.0f);
        float d = 1700.0f + 250.0f * std::sin(float(i) * 2.3f);
        glm::vec4 hill =
            cargo ? glm::vec4(0.50f, 0.47f, 0.38f, 1) : model_parts::Shade(palette::kGrass, 0.7f);
        Drawn(w, "farHill", root,
              MakeHillMesh(260.0f + 60.0f * std::cos(float(i)), 110.0f + 40.0f * std::sin(float(i) * 1.7f),
                           hill, i),
              {d * std::cos(a), 0, d * std::sin(a)});
    }
    root->SetActive(false);
    return root;
}

tw::GameObject* Sun(tw::World& w) {
    tw::GameObject* g = w.CreateTemplateObject("Sun");
    // Only the rotation is set, because a directional light shines the same way everywhere.
    g->transform()->SetLocalEulerAngles({42.0f, 30.0f, 0.0f});
    auto* light = g->AddComponent<tw::Light>();
    light->type = tw::LightType::Directional;
    light->intensity = 1.05f;
    return g;
}

tw::GameObject* Level(tw::World& w, const std::filesystem::path& assets, int n) {
    std::optional<RouteDescription> route = LoadLevelDescription(assets, n);
    // The reasons are already logged by LoadLevelDescription, so the null result carries no
    // message of its own.
    if (!route) return nullptr;
    BuildResult built = BuildRoute(w, *route, true);
    // Build errors don't stop the level: they are logged and whatever the builder produced is
    // still returned.
    for (const RouteError& e : built.errors) tw::Log::Error(e.ToString());
    return built.level;
}

}  // namespace

std::optional<RouteDescription> LoadLevelDescription(const std::filesystem::path& assetsDir, int level) {
    RouteParseResult parsed = ParseRouteFile((assetsDir / LevelDescriptionPath(level)).string());
    for (const RouteError& e : parsed.errors) tw::Log::Error(e.ToString());
    return parsed.route;
}

std::string LevelTemplatePath(int level) {
    return "Levels/Level" + std::to_string(level);
}

std::string TrainTemplatePath(int index) {
    return "Trains/Train" + std::to_string(index);
}

std::string LevelDescriptionPath(int level) {
    return "levels/level" + std::to_string(level) + ".route";
}

void RegisterRouteTemplates(tw::World& world, const std::filesystem::path& assetsDir) {
    // Levels count from 1 to kLevelCount inclusive, unlike the trains, which count from 0. The
    // lambda copies the folder and the number because it runs after this function has returned.
    for (int n = 1; n <= kLevelCount; ++n)
        world.templates().Register(LevelTemplatePath(n),
                                   [assetsDir, n](tw::World& w) { return Level(w, assetsDir, n); });
    RegisterTrainTemplates(world);
    world.templates().Register(kCargoEnvironmentTemplate, [](tw::World& w) { return Environment(w, true); });
    world.templates().Register(kTransportEnvironmentTemplate,
                               [](tw::World& w) { return Environment(w, false); });
    world.templates().Register(kWaterEffectTemplate, &MakeWaterEffect);
    world.templates().Register(kSunTemplate, &Sun);
}

}  // namespace game::route

TW_BOOT_HOOK(RouteContent) {
    game::RegisterContentAssets();
    game::route::RegisterRouteTemplates(rt.world(), rt.assetsDir());
}
