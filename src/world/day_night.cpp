/*
 * Runs the daily cycle of light in three separate components. DayNightController1 steps through
 * dawn, day, dusk and night on a clock in seconds, and each frame derives light, sky, lamps, orbit
 * and fog from that one time before advancing it. DayNightController turns a sun by a day fraction
 * from 0 to 1. AutoIntensity keeps no clock: it spins its own object and reads brightness and
 * colours from where the light points. The first and last write the global render settings, so in
 * one scene they would overwrite each other's ambient light and fog.
 */
#include "world/day_night.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/render/render_settings.h"

namespace game {
namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// The factor is clamped, so callers may pass a time ratio that is negative or past 1 and still get
// one of the end colours.
glm::vec4 Blend(glm::vec4 a, glm::vec4 b, float f) {
    return a + (b - a) * Clamp01(f);
}

}  // namespace

// ---------------------------------------------------------------- DayNightController1

void DayNightController1::Start() {
    // The phase times must exist before the first Update compares against them. The light's
    // present intensity then becomes the peak that dawn climbs to and dusk falls from.
    SetCycleLength(dayCycleLength);
    if (tw::Light* l = OwnLight()) lightIntensity = l->intensity;
    // The scene's sky has to be copied before BlendSky starts overwriting it. Colours given
    // earlier through SetDaySky take precedence.
    if (!daySkySet_) {
        const tw::SkyMaterial& sky = tw::RenderSettings::skybox();
        daySky_ = sky.skyColour;
        dayHorizon_ = sky.horizonColour;
    }
}

// Splits the cycle into eighths: dawn takes one, day three, dusk one and night three. With 240
// seconds, day starts at 30, dusk at 120 and night at 150; with 24 hours, an hour lasts 10
// seconds.
void DayNightController1::SetCycleLength(float seconds) {
    const float L = dayCycleLength = seconds;
    timePerHour = hoursPerDay != 0 ? L / hoursPerDay : L;
    quarterDay = L / 4;
    halfquarterDay = L / 8;
    dawnTime = 0;
    dayTime = L / 8;
    duskTime = L / 2;
    nightTime = 5 * L / 8;
}

void DayNightController1::SetFullIntensity(float intensity) {
    lightIntensity = intensity;
    // Only full day needs the direct write: dawn and dusk recompute the light from lightIntensity
    // every frame, and SetNight has switched it off.
    if (tw::Light* l = OwnLight(); l && currentPhase == DayPhase::Day) l->intensity = intensity;
}

void DayNightController1::SetDaySky(glm::vec4 sky, glm::vec4 horizon) {
    daySky_ = sky;
    dayHorizon_ = horizon;
    daySkySet_ = true;
}

// Undoes the switch-off in SetNight. The dawn ramp in the same Update then sets the intensity, so
// the light returns dim instead of at its old strength.
void DayNightController1::SetDawn() {
    if (tw::Light* l = OwnLight()) l->SetEnabled(true);
    currentPhase = DayPhase::Dawn;
}

// Sets the full values outright, because the last dawn frame usually falls a little short of the
// end of its ramp.
void DayNightController1::SetDay() {
    tw::RenderSettings::SetAmbientLight(fullLight);
    if (tw::Light* l = OwnLight()) l->intensity = lightIntensity;
    currentPhase = DayPhase::Day;
}

void DayNightController1::SetDusk() {
    currentPhase = DayPhase::Dusk;
}

void DayNightController1::SetNight() {
    tw::RenderSettings::SetAmbientLight(fullDark);
    if (tw::Light* l = OwnLight()) l->SetEnabled(false);
    currentPhase = DayPhase::Night;
}

void DayNightController1::train_lights() {
    if (Train_lightsleft) Train_lightsleft->SetActive(true);
}

void DayNightController1::BlendSky(float daylight) {
    tw::SkyMaterial& sky = tw::RenderSettings::skybox();
    sky.skyColour = Blend(nightSky, daySky_, daylight);
    sky.horizonColour = Blend(nightHorizon, dayHorizon_, daylight);
}

// Update asks for this every frame, but the search by tag runs only when the state changes. A lamp
// added between changes keeps its own state until the next one.
void DayNightController1::SwitchLamps(bool lit) {
    if (lampsLit_ == int(lit)) return;
    lampsLit_ = int(lit);
    SwitchStationLamps(*world(), lit);
}

void SwitchStationLamps(tw::World& world, bool lit) {
    // Only the first child is switched, so the tagged object itself stays active; a lamp without
    // that child is skipped.
    for (tw::GameObject* lamps : world.FindGameObjectsWithTag("StationLamp"))
        if (tw::Transform* glow = lamps->transform()->GetChild(0)) glow->gameObject()->SetActive(lit);
}

void DayNightController1::Update() {
    float t = currentCycleTime;
    float L = dayCycleLength;
    float dt = tw::Time::deltaTime();
    // A cycle without length would divide by zero below, so the whole update is skipped.
    if (L <= 0) return;

    // Each branch requires the preceding phase, so phases advance in order and at most one per
    // frame. With a 240 second cycle, Dawn at t = 130 becomes Day now and Dusk on the next frame.
    // Night ends only after the clock has wrapped to below dayTime.
    if (t > nightTime && currentPhase == DayPhase::Dusk)
        SetNight();
    else if (t > duskTime && currentPhase == DayPhase::Day)
        currentPhase = DayPhase::Dusk;
    else if (t > dayTime && currentPhase == DayPhase::Dawn)
        SetDay();
    else if (t > dawnTime && t < dayTime && currentPhase == DayPhase::Night)
        SetDawn();

    float H = hoursPerDay;
    if (H > 0) {
        // The result runs from 1 to H for a whole, non-negative offset. With L = 240, H = 24 and
        // offset 6, t = 60 gives 6 + 6 = 12, hence hour 13; t = 239 gives 24 + 6 = 30, which wraps
        // to 6, hence hour 7.
        worldTimeHour = int(std::fmod(std::ceil(t / L * H) + dawnTimeOffset, H)) + 1;
        minutes = int(std::ceil(std::fmod(t * 120.0f / timePerHour, 120.0f)));
    }

    float daylight = currentPhase == DayPhase::Day ? 1.0f : 0.0f;
    tw::Light* own = OwnLight();
    if (currentPhase == DayPhase::Dawn) {
        float f = Clamp01((t - dawnTime) / halfquarterDay);
        tw::RenderSettings::SetAmbientLight(Blend(fullDark, fullLight, f));
        if (own) own->intensity = lightIntensity * f;
        daylight = f;
    } else if (currentPhase == DayPhase::Dusk) {
        // With a 240 second cycle, t = 127.5 gives d = 7.5 of 30, so light and daylight are both
        // at 0.75. The lower limit of zero matters when a long frame carries t past the end of
        // dusk.
        float d = t - duskTime;
        tw::RenderSettings::SetAmbientLight(Blend(fullLight, fullDark, d / halfquarterDay));
        if (own) own->intensity = lightIntensity * std::max(0.0f, (halfquarterDay - d) / halfquarterDay);
        daylight = 1.0f - Clamp01(d / halfquarterDay);
    }
    BlendSky(daylight);
    // This is 1 when the object points straight down, 0 when level and negative when it points
    // upwards. It is read before this frame's orbit step.
    const float sunHeight = -transform()->forward().y;
    // Either condition is enough, so a low sun can light the lamps while the phase is still Day.
    SwitchLamps(daylight < lampsOnBelowDaylight || sunHeight < lampsOnBelowSunHeight);
    if (rotation && dt != 0) {
        // Orbit the pivot about the world z axis, one turn per cycle.
        glm::vec3 pivot = rotation->transform()->position();
        // Position and rotation turn by the same step, so the object keeps its aim relative to the
        // pivot. Steps accumulate from frame time, so changing currentCycleTime alone does not
        // move it.
        glm::quat q = glm::angleAxis(glm::radians(dt / L * 360.0f), glm::vec3(0, 0, 1));
        tw::Transform* me = transform();
        me->SetPosition(pivot + q * (me->position() - pivot));
        me->SetRotation(q * me->rotation());
    }

    // Each fade begins with the colour the preceding phase ends on, which avoids jumps. Night and
    // day fade over their full three eighths, dawn and dusk over one.
    switch (currentPhase) {
        case DayPhase::Night:
            tw::RenderSettings::SetFogColor(
                Blend(nightFog, dawnDuskFog, (t - nightTime) / (quarterDay + halfquarterDay)));
            break;
        case DayPhase::Dawn:
            tw::RenderSettings::SetFogColor(Blend(dawnDuskFog, dayFog, (t - dawnTime) / halfquarterDay));
            break;
        case DayPhase::Day:
            tw::RenderSettings::SetFogColor(
                Blend(dayFog, dawnDuskFog, (t - dayTime) / (quarterDay + halfquarterDay)));
            break;
        case DayPhase::Dusk:
            tw::RenderSettings::SetFogColor(Blend(dawnDuskFog, nightFog, (t - duskTime) / halfquarterDay));
            break;
    }
    // The remainder is kept on wrapping, so the cycle does not lose time: 239.99 + 0.02 continues
    // at 0.01 when L is 240.
    currentCycleTime = std::fmod(t + dt, L);
}

// ---------------------------------------------------------------- DayNightController

float DayNightController::IntensityFactor(float t) {
    // Both ramps are 0.02 of a day wide, hence the factor 50: 0.24 and 0.74 each give 0.5.
    if (t > 0.23f && t <= 0.25f) return Clamp01((t - 0.23f) * 50.0f);
    if (t >= 0.73f && t < 0.75f) return Clamp01(1.0f - (t - 0.73f) * 50.0f);
    if (t > 0.25f && t < 0.73f) return 1.0f;
    // Night: the ramps start from and end at darkness, and it stays dark between them.
    return 0.0f;
}

void DayNightController::Start() {
    if (sun) sunInitialIntensity = sun->intensity;
}

void DayNightController::Update() {
    if (!sun) return;
    float t = currentTimeOfDay;
    sun->transform()->SetLocalEulerAngles(glm::vec3(t * 360.0f - 90.0f, 170.0f, 0.0f));
    // Scales the intensity stored at Start; scaling the current one would compound from frame to
    // frame and never recover from zero.
    sun->intensity = IntensityFactor(t) * sunInitialIntensity;
    t += tw::Time::deltaTime() / secondsInFullDay * timeMultiplier;
    currentTimeOfDay = t >= 1.0f ? 0.0f : t;
}

// ---------------------------------------------------------------- AutoIntensity

glm::vec4 AutoIntensity::Evaluate(const std::vector<glm::vec4>& keys, float at) {
    if (keys.empty()) return glm::vec4(1.0f);
    if (keys.size() == 1) return keys[0];
    float x = Clamp01(at) * float(keys.size() - 1);
    // Keys are evenly spaced over 0 to 1. With three keys, 0.75 gives x = 1.5, halfway between the
    // second and third. Capping the index at the last pair lets 1 reach the final key without
    // reading past it; the early return for a single key keeps size() - 2 from wrapping round.
    std::size_t i = std::min(std::size_t(x), keys.size() - 2);
    return Blend(keys[i], keys[i + 1], x - float(i));
}

float AutoIntensity::Evaluate(const std::vector<float>& keys, float at) {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys[0];
    float x = Clamp01(at) * float(keys.size() - 1);
    std::size_t i = std::min(std::size_t(x), keys.size() - 2);
    return keys[i] + (keys[i + 1] - keys[i]) * (x - float(i));
}

void AutoIntensity::Start() {
    mainLight = GetComponent<tw::Light>();
}

void AutoIntensity::Update() {
    tw::Light* light = mainLight.get();
    if (!light) return;
    float dot = glm::dot(light->transform()->forward(), glm::vec3(0, -1, 0));
    // Remaps the range from minPoint to straight down onto 0 to 1: with minPoint -0.2, a dot of
    // 0.4 gives 0.6 / 1.2 = 0.5. minPoint must stay below 1.
    float i = Clamp01((dot - minPoint) / (1 - minPoint));
    light->intensity = minIntensity + (maxIntensity - minIntensity) * i;
    float a = Clamp01((dot - minAmbientPoint) / (1 - minAmbientPoint));
    tw::RenderSettings::SetAmbientIntensity(minAmbient + (maxAmbient - minAmbient) * a);
    light->color = Evaluate(nightDayColor, a);
    tw::RenderSettings::SetAmbientLight(light->color);
    tw::RenderSettings::SetFogColor(Evaluate(nightDayFogColor, a));
    tw::RenderSettings::SetFogDensity(Evaluate(fogDensityCurve, a) * fogScale);
    tw::SkyMaterial& skyColours = tw::RenderSettings::skybox();
    // Evaluate returns white for an empty list, so without keys the sky colour is left alone.
    if (!nightDaySkyColor.empty()) skyColours.skyColour = Evaluate(nightDaySkyColor, a);
    if (!nightDayHorizonColor.empty()) skyColours.horizonColour = Evaluate(nightDayHorizonColor, a);
    tw::RenderSettings::skybox().SetFloat(
        "_AtmosphereThickness",
        nightAtmosphereThickness + (dayAtmosphereThickness - nightAtmosphereThickness) * a);
    // The light sits on this same object, so the spin decides the next frame's dot. The night
    // speed applies once the dot is at or below minAmbientPoint.
    glm::vec3 spin = (a > 0 ? dayRotateSpeed : nightRotateSpeed) * tw::Time::deltaTime() * skySpeed;
    transform()->Rotate(spin, tw::Space::Self);
    if (tw::Platform().GetKeyDown("Q")) skySpeed *= 0.5f;
    if (tw::Platform().GetKeyDown("E")) skySpeed *= 2.0f;
}

// The phase times and the peak intensity are not registered, since Start works them out from
// dayCycleLength and the light.
TW_COMPONENT(DayNightController1, tw::Component) {
    r.Field("Lights_on_off", &DayNightController1::Lights_on_off);
    r.Field("Train_lightsleft", &DayNightController1::Train_lightsleft);
    r.Field("dayCycleLength", &DayNightController1::dayCycleLength);
    r.Field("currentCycleTime", &DayNightController1::currentCycleTime);
    r.Field("hoursPerDay", &DayNightController1::hoursPerDay);
    r.Field("rotation", &DayNightController1::rotation);
    r.Field("currentPhase", &DayNightController1::currentPhase);
    r.Field("dawnTimeOffset", &DayNightController1::dawnTimeOffset);
    r.Field("worldTimeHour", &DayNightController1::worldTimeHour);
    r.Field("minutes", &DayNightController1::minutes);
    r.Field("fullLight", &DayNightController1::fullLight);
    r.Field("fullDark", &DayNightController1::fullDark);
    r.Field("dawnDuskFog", &DayNightController1::dawnDuskFog);
    r.Field("dayFog", &DayNightController1::dayFog);
    r.Field("nightFog", &DayNightController1::nightFog);
    r.Field("nightSky", &DayNightController1::nightSky);
    r.Field("nightHorizon", &DayNightController1::nightHorizon);
    r.Field("lampsOnBelowDaylight", &DayNightController1::lampsOnBelowDaylight);
    r.Field("lampsOnBelowSunHeight", &DayNightController1::lampsOnBelowSunHeight);
    r.Method("SetDawn", &DayNightController1::SetDawn);
    r.Method("SetDay", &DayNightController1::SetDay);
    r.Method("SetDusk", &DayNightController1::SetDusk);
    r.Method("SetNight", &DayNightController1::SetNight);
    r.Method("train_lights", &DayNightController1::train_lights);
}

TW_COMPONENT(DayNightController, tw::Component) {
    r.Field("sun", &DayNightController::sun);
    r.Field("secondsInFullDay", &DayNightController::secondsInFullDay);
    r.Field("currentTimeOfDay", &DayNightController::currentTimeOfDay);
    r.Field("timeMultiplier", &DayNightController::timeMultiplier);
}

TW_COMPONENT(AutoIntensity, tw::Component) {
    r.Field("nightDayColor", &AutoIntensity::nightDayColor);
    r.Field("maxIntensity", &AutoIntensity::maxIntensity);
    r.Field("minIntensity", &AutoIntensity::minIntensity);
    r.Field("minPoint", &AutoIntensity::minPoint);
    r.Field("maxAmbient", &AutoIntensity::maxAmbient);
    r.Field("minAmbient", &AutoIntensity::minAmbient);
    r.Field("minAmbientPoint", &AutoIntensity::minAmbientPoint);
    r.Field("nightDayFogColor", &AutoIntensity::nightDayFogColor);
    r.Field("fogDensityCurve", &AutoIntensity::fogDensityCurve);
    r.Field("fogScale", &AutoIntensity::fogScale);
    r.Field("nightDaySkyColor", &AutoIntensity::nightDaySkyColor);
    r.Field("nightDayHorizonColor", &AutoIntensity::nightDayHorizonColor);
    r.Field("dayAtmosphereThickness", &AutoIntensity::dayAtmosphereThickness);
    r.Field("nightAtmosphereThickness", &AutoIntensity::nightAtmosphereThickness);
    r.Field("dayRotateSpeed", &AutoIntensity::dayRotateSpeed);
    r.Field("nightRotateSpeed", &AutoIntensity::nightRotateSpeed);
    // Start replaces whatever is set here with the light on the component's own object.
    r.Field("mainLight", &AutoIntensity::mainLight);
    r.Field("sky", &AutoIntensity::sky);
}

}  // namespace game
