// Registration of the level content templates: levels from their descriptions, trains, sceneries,
// water effect and sun.
#include "level/route/route_templates.h"

#include <filesystem>

#include "content/content_assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/runtime/runtime.h"
#include "level/route/route_builder.h"
#include "level/route/route_description.h"
#include "level/route/water_effect.h"

namespace game::route {

// Declared here by hand because route_templates.h leaves it out; its definition is in
// route_trains.cpp, and both signatures must stay the same or the program won't link.
void RegisterTrainTemplates(tw::World& world);

namespace {

// The holder of a mode's scenery, which the level controller switches on. The country itself (ground
// and far hills) is each level's own, placed from its route (Landscape/Surroundings).
tw::GameObject* Environment(tw::World& w, bool cargo) {
    tw::GameObject* root = w.CreateTemplateObject(cargo ? "CargoEnviornment" : "TransportEnviornment");
    root->SetActive(false);
    return root;
}

tw::GameObject* Sun(tw::World& w) {
    tw::GameObject* g = w.CreateTemplateObject("Sun");
    g->transform()->SetLocalEulerAngles({42.0f, 30.0f, 0.0f});
    auto* light = g->AddComponent<tw::Light>();
    light->type = tw::LightType::Directional;
    light->intensity = 1.05f;
    return g;
}

// Gives null when no route could be read from the file. Errors from BuildRoute are only logged:
// the level object it made is still handed back, so a flawed route can show up as a partly built
// level.
tw::GameObject* Level(tw::World& w, const std::filesystem::path& assets, int n) {
    std::optional<RouteDescription> route = LoadLevelDescription(assets, n);
    if (!route) return nullptr;
    BuildResult built = BuildRoute(w, *route, true);
    for (const RouteError& e : built.errors) tw::Log::Error(e.ToString());
    return built.level;
}

}  // namespace

// Errors are logged whether or not a route came back, so callers should test the optional and not
// take a logged error as failure. Level 7, for example, reads levels/level7.route below the assets
// folder.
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
    // Levels count from 1, unlike the trains, which count from 0. The lambda copies assetsDir and
    // n because it runs at a later lookup, when the caller's path and this loop's counter may be
    // gone.
    for (int n = 1; n <= kLevelCount; ++n)
        world.templates().Register(LevelTemplatePath(n),
                                   [assetsDir, n](tw::World& w) { return Level(w, assetsDir, n); });
    // Trains need no assets folder: their meshes are made in code.
    RegisterTrainTemplates(world);
    world.templates().Register(kCargoEnvironmentTemplate, [](tw::World& w) { return Environment(w, true); });
    world.templates().Register(kTransportEnvironmentTemplate,
                               [](tw::World& w) { return Environment(w, false); });
    world.templates().Register(kWaterEffectTemplate, &MakeWaterEffect);
    world.templates().Register(kSunTemplate, &Sun);
}

}  // namespace game::route

// The hook's body gets `rt`, the runtime being started, from the macro.
TW_BOOT_HOOK(RouteContent) {
    game::RegisterContentAssets();
    game::route::RegisterRouteTemplates(rt.world(), rt.assetsDir());
}
