// The light of the gameplay scenes: a day-night cycle that moves a light through four phases and blends
// ambient light, fog and sky between day and night values while orbiting a pivot; a sun that turns with
// the time of day; and a sun-driven intensity, fog and sky controller. All in scaled game time.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/light.h"

namespace tw {
class World;
}

namespace game {

class DayNightController1 : public tw::Component {
public:
    enum class DayPhase { Night = 0, Dawn = 1, Day = 2, Dusk = 3 };
    TW_NESTED_ENUM(DayPhase, "Night", "Dawn", "Day", "Dusk")

    bool Lights_on_off = false;
    // The train's lights, switched on by train_lights().
    tw::Ref<tw::GameObject> Train_lightsleft;
    // Length L of one cycle and the position t in it, seconds.
    float dayCycleLength = 5000.0f;
    float currentCycleTime = 0.0f;
    // Clock hours per cycle.
    float hoursPerDay = 24.0f;
    // Pivot the object orbits about the world z axis, once per cycle.
    tw::Ref<tw::GameObject> rotation;
    DayPhase currentPhase = DayPhase::Night;
    float dawnTimeOffset = 0.0f;
    int worldTimeHour = 0;
    int minutes = 0;
    glm::vec4 fullLight{253 / 255.0f, 248 / 255.0f, 223 / 255.0f, 1.0f};
    glm::vec4 fullDark{32 / 255.0f, 28 / 255.0f, 46 / 255.0f, 1.0f};
    glm::vec4 dawnDuskFog{133 / 255.0f, 124 / 255.0f, 102 / 255.0f, 1.0f};
    glm::vec4 dayFog{180 / 255.0f, 208 / 255.0f, 209 / 255.0f, 1.0f};
    glm::vec4 nightFog{12 / 255.0f, 15 / 255.0f, 91 / 255.0f, 1.0f};
    // The sky follows the daylight too: the scene's sky by day, these by night.
    glm::vec4 nightSky{0.03f, 0.04f, 0.12f, 1.0f};
    glm::vec4 nightHorizon{0.10f, 0.10f, 0.22f, 1.0f};
    // Track-side lamps (objects tagged "StationLamp", lit parts in child 0) are on while the daylight
    // is below this share (late dusk, the night, early dawn), or while the component's light stands
    // lower than this sine of its elevation (an evening sun near the horizon; 0.17: about 10 degrees).
    float lampsOnBelowDaylight = 0.5f;
    float lampsOnBelowSunHeight = 0.17f;

    void Start() override;
    void Update() override;

    void SetDawn();
    void SetDay();
    void SetDusk();
    void SetNight();
    void train_lights();
    // The sky's colours by day (the cycle blends toward the night ones from these); taken from the
    // scene's sky before the first frame unless set here.
    void SetDaySky(glm::vec4 sky, glm::vec4 horizon);
    // A cycle of another length, its phase boundaries worked out again (also after the first frame).
    void SetCycleLength(float seconds);
    // The full intensity of the component's light (the day's, and what dawn brightens to).
    void SetFullIntensity(float intensity);

    // Phase boundaries (valid after Start).
    float dawnTimeValue() const { return dawnTime; }
    float dayTimeValue() const { return dayTime; }
    float duskTimeValue() const { return duskTime; }
    float nightTimeValue() const { return nightTime; }
    float fullIntensity() const { return lightIntensity; }
    bool lampsLit() const { return lampsLit_ == 1; }

private:
    tw::Light* OwnLight() const { return GetComponent<tw::Light>(); }
    void BlendSky(float daylight);
    void SwitchLamps(bool lit);

    float timePerHour = 0, dawnTime = 0, dayTime = 0, duskTime = 0, nightTime = 0, quarterDay = 0,
          halfquarterDay = 0, lightIntensity = 1;
    glm::vec4 daySky_{0.32f, 0.55f, 0.86f, 1.0f};
    glm::vec4 dayHorizon_{0.78f, 0.86f, 0.92f, 1.0f};
    bool daySkySet_ = false;
    // -1 until the first frame has switched the lamps one way.
    int lampsLit_ = -1;
};

class DayNightController : public tw::Component {
public:
    tw::Ref<tw::Light> sun;
    float secondsInFullDay = 120.0f;
    // 0..1 through the day; 0.25 sunrise, 0.75 sunset.
    float currentTimeOfDay = 1.0f;
    float timeMultiplier = 1.0f;

    void Start() override;
    void Update() override;

    // The share of the initial intensity the sun has at time of day t: ramps up over 0.23-0.25, full until
    // 0.73, ramps down to 0.75, and dark through the night.
    static float IntensityFactor(float t);

private:
    float sunInitialIntensity = 1.0f;
};

class AutoIntensity : public tw::Component {
public:
    // Gradients and curves as evenly spaced keys from 0 (night) to 1 (day).
    std::vector<glm::vec4> nightDayColor{
        {0.20f, 0.22f, 0.40f, 1.0f}, {0.95f, 0.60f, 0.40f, 1.0f}, {1.0f, 0.97f, 0.90f, 1.0f}};
    float maxIntensity = 3.0f;
    float minIntensity = 0.0f;
    float minPoint = -0.2f;
    float maxAmbient = 1.0f;
    float minAmbient = 0.0f;
    float minAmbientPoint = -0.2f;
    std::vector<glm::vec4> nightDayFogColor{{0.05f, 0.06f, 0.15f, 1.0f}, {0.70f, 0.78f, 0.82f, 1.0f}};
    std::vector<float> fogDensityCurve{0.02f, 0.01f};
    // The sky's colour overhead and at the horizon by the same measure; empty: the sky is left alone.
    std::vector<glm::vec4> nightDaySkyColor;
    std::vector<glm::vec4> nightDayHorizonColor;
    float fogScale = 1.0f;
    float dayAtmosphereThickness = 0.4f;
    float nightAtmosphereThickness = 0.87f;
    glm::vec3 dayRotateSpeed{0.0f};
    glm::vec3 nightRotateSpeed{0.0f};
    tw::Ref<tw::Light> mainLight;
    tw::Ref<tw::Component> sky;

    void Start() override;
    void Update() override;
    float skySpeedValue() const { return skySpeed; }

    static glm::vec4 Evaluate(const std::vector<glm::vec4>& keys, float at);
    static float Evaluate(const std::vector<float>& keys, float at);

private:
    float skySpeed = 1.0f;
};

// Lights or darkens every track-side lamp group of the scene: objects tagged "StationLamp" hold their lit
// heads and lights in child 0.
void SwitchStationLamps(tw::World& world, bool lit);

}  // namespace game
