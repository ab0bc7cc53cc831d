#include "world/level_sky.h"

#include <algorithm>

#include "content/models/vehicle_models.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "level/gameplay_script_handler.h"
#include "level/level_settings.h"
#include "level/route/route_items.h"
#include "motion/object_helpers.h"
#include "world/day_night.h"
#include "world/decorations.h"

namespace game {
namespace {

enum : int { kDay = 0, kDawn = 1, kEvening = 2, kNight = 3 };
enum : int { kClear = 0, kOvercast = 1, kRain = 2, kFog = 3 };

constexpr glm::vec4 kOvercastSky{0.56f, 0.59f, 0.63f, 1}, kOvercastHorizon{0.72f, 0.74f, 0.76f, 1};
constexpr glm::vec4 kOvercastAmbient{0.58f, 0.60f, 0.64f, 1}, kOvercastFog{0.63f, 0.66f, 0.69f, 1};
constexpr glm::vec4 kFogColour{0.75f, 0.77f, 0.78f, 1}, kFogSky{0.70f, 0.73f, 0.76f, 1};
constexpr float kRainFogDensity = 0.0035f, kFogDensity = 0.0065f;
// The evening sun starts this far through the day (about 13 degrees up) and sets at 0.75, a fifth of the
// countdown before it runs out.
constexpr float kEveningStart = 0.715f, kSunset = 0.75f;
// Lamps light when the sun stands lower than this sine of its height (about 10 degrees).
constexpr float kLampsBelowSunHeight = 0.17f;

template <class T>
T* OnObject(tw::Light* sun) {
    return sun ? sun->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

tw::Light* LevelSky::FindSun() const {
    if (auto* gsh = Gameplay_Script_Handler::gsh.get(); gsh && gsh->directionLight)
        if (auto* l = gsh->directionLight->GetComponent<tw::Light>()) return l;
    if (auto* cycle = world()->FindObjectOfType<DayNightController1>())
        return cycle->GetComponent<tw::Light>();
    for (tw::Light* l : world()->FindObjectsOfType<tw::Light>())
        if (l->type == tw::LightType::Directional) return l;
    return nullptr;
}

void LevelSky::Start() {
    const LevelSettings* s = GetComponent<LevelSettings>();
    if (!s) return;
    tw::Light* sun = FindSun();
    Weather(*s, sun);
    if (s->timeOfDay == kDawn) Dawn(*s, sun);
    if (s->timeOfDay == kEvening) Evening(*s, sun);
    if (s->timeOfDay == kNight) Night(sun);
    if (s->timeOfDay != kDay || s->weather == kFog) HeadLightsOn();
}

void LevelSky::Update() {
    // In the evening the day-night cycle stands aside: the lamps follow the sinking sun here.
    tw::Light* sun = eveningSun_.get();
    if (!sun) return;
    const bool lit = -sun->transform()->forward().y < kLampsBelowSunHeight;
    if (lampsLit_ == int(lit)) return;
    lampsLit_ = int(lit);
    SwitchStationLamps(*world(), lit);
}

void LevelSky::Weather(const LevelSettings& s, tw::Light* sun) {
    if (s.weather == kClear) return;
    const bool fog = s.weather == kFog;
    const glm::vec4 sky = fog ? kFogSky : kOvercastSky, horizon = fog ? kFogColour : kOvercastHorizon;
    const glm::vec4 mist = fog ? kFogColour : kOvercastFog;
    tw::RenderSettings::skybox().skyColour = sky;
    tw::RenderSettings::skybox().horizonColour = horizon;
    tw::RenderSettings::SetAmbientLight(kOvercastAmbient);
    tw::RenderSettings::SetFogColor(mist);
    if (fog || s.weather == kRain) {
        tw::RenderSettings::SetFog(true);
        tw::RenderSettings::SetFogDensity(fog ? kFogDensity : kRainFogDensity);
    }
    if (!sun) return;
    sun->intensity *= fog ? 0.6f : 0.55f;
    sun->color = {0.92f, 0.93f, 0.95f, 1.0f};
    if (auto* cycle = OnObject<DayNightController1>(sun)) {
        cycle->SetDaySky(sky, horizon);
        cycle->SetFullIntensity(sun->intensity);
        cycle->dayFog = mist;
        cycle->dawnDuskFog = mist;
        cycle->fullLight = kOvercastAmbient;
    }
}

void LevelSky::Dawn(const LevelSettings& s, tw::Light* sun) {
    if (!sun) return;
    // Low in the east, just above the height at which the lamps go out.
    if (!s.turnsSun) sun->transform()->SetEulerAngles({12.0f, 80.0f, 0.0f});
    auto* cycle = OnObject<DayNightController1>(sun);
    if (!cycle) return;
    // Dawn takes an eighth of the cycle: the whole countdown.
    cycle->SetCycleLength(8.0f * std::max(s.countdown, 30.0f));
    cycle->SetNight();
    cycle->currentCycleTime = 0.0f;
}

void LevelSky::Evening(const LevelSettings& s, tw::Light* sun) {
    if (!sun) return;
    tw::GameObject* g = sun->gameObject();
    if (auto* cycle = g->GetComponent<DayNightController1>()) cycle->SetEnabled(false);
    auto* turn = g->GetComponent<DayNightController>();
    if (!turn) turn = g->AddComponent<DayNightController>();
    turn->sun = sun;
    turn->currentTimeOfDay = kEveningStart;
    turn->secondsInFullDay = 0.8f * std::max(s.countdown, 30.0f) / (kSunset - kEveningStart);
    // Enabled after the sun's turn, so the light it sets each frame is the one the sky gets.
    auto* light = g->GetComponent<AutoIntensity>();
    if (!light) light = g->AddComponent<AutoIntensity>();
    if (s.weather == kFog) light->fogScale *= 2.5f;
    turn->SetEnabled(true);
    light->SetEnabled(true);
    eveningSun_ = sun;
}

void LevelSky::Night(tw::Light* sun) {
    if (auto* cycle = OnObject<DayNightController1>(sun)) {
        cycle->currentCycleTime = 0.7f * cycle->dayCycleLength;
        cycle->SetNight();
    } else {
        tw::RenderSettings::SetAmbientLight({32 / 255.0f, 28 / 255.0f, 46 / 255.0f, 1.0f});
        if (sun) sun->SetEnabled(false);
        SwitchStationLamps(*world(), true);
    }
    // A faint moon, high in the south-west, so the country is not black.
    tw::GameObject* moon = AddChild(*gameObject(), "Moon");
    moon->transform()->SetEulerAngles({38.0f, 215.0f, 0.0f});
    auto* light = moon->AddComponent<tw::Light>();
    light->type = tw::LightType::Directional;
    light->color = {0.62f, 0.68f, 0.92f, 1.0f};
    light->intensity = 0.32f;
}

void LevelSky::HeadLightsOn() {
    // Through the button, hidden with the driving controls until the doors close, so the two agree.
    for (Lightson* button : world()->FindObjectsOfType<Lightson>(true)) {
        if (!button->_islights_On) button->lights_onoff();
        return;
    }
    if (tw::GameObject* head = world()->FindWithTag("HeadLight"))
        if (tw::Transform* lamps = head->transform()->GetChild(0)) lamps->gameObject()->SetActive(true);
}

namespace {

// The locomotive's head lights: a lamp at the nose and a pool of light on the track ahead.
void AddHeadLights(tw::World&, tw::GameObject* loco, int) {
    if (loco->transform()->Find("HeadLight")) return;
    tw::GameObject* head = AddChild(*loco, "HeadLight");
    head->SetTag("HeadLight");
    tw::GameObject* lamps = AddChild(*head, "Lamps");
    auto lamp = [&](const char* name, glm::vec3 at, float range, float intensity) {
        auto* l = AddChild(*lamps, name, at)->AddComponent<tw::Light>();
        l->type = tw::LightType::Point;
        l->color = {1.0f, 0.93f, 0.78f, 1.0f};
        l->range = range;
        l->intensity = intensity;
    };
    const glm::vec3 nose = LocomotiveHeadlightPosition();
    lamp("Nose", nose + glm::vec3(0, 0, 1.0f), 9.0f, 1.2f);
    lamp("Track", nose + glm::vec3(0, 0.6f, 16.0f), 22.0f, 1.8f);
    lamps->SetActive(false);
}

}  // namespace

void RegisterLevelSky() {
    route::RouteItems::Register("sky", [](tw::World&, tw::GameObject*, const route::ItemPlacement& p,
                                          const route::RouteItem&) { p.object->AddComponent<LevelSky>(); });
    route::AddTrainDecorator(&AddHeadLights);
}

TW_COMPONENT(LevelSky, tw::Component) {}

}  // namespace game
