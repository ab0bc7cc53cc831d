/*
 * Checks the two day cycles, the lights and fog they drive, and some scenery: blinking boards, a
 * windmill, the head-light button and the explosion. The cycle tests write the clock field
 * directly and then step single frames, so a phase change can be pinned to the exact frame in
 * which it happens. Light and fog are read from the light component and from RenderSettings, which
 * is shared state and not part of the scene objects. The pause test sets the world's time scale to
 * 0 and checks that phase, clock and boards all stand still.
 */
#include "world/day_night.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/ui/selectable.h"
#include "world/decorations.h"
#include "world/explosion_effect.h"
#include "world/trackside_content.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

using game::DayNightController1;
using Phase = DayNightController1::DayPhase;

class DayNightTest : public WorldTest {
protected:
    // The light starts disabled at intensity 2, which is the peak the dawn ramp climbs to, so the
    // tests can see both the switching on and the scaling.
    DayNightController1* Cycle() {
        GameObject* sun = world().CreateGameObject("sun");
        auto* light = sun->AddComponent<tw::Light>();
        light->intensity = 2.0f;
        light->SetEnabled(false);
        auto* c = sun->AddComponent<DayNightController1>();
        c->hoursPerDay = 24;
        return c;
    }
    // Frames of a fixed length, so that the cycle time moves in known steps.
    void Frames(int n, double seconds) {
        for (int i = 0; i < n; ++i) world().Frame(seconds);
    }
};

// Dawn, day and dusk end at 1/8, 1/2 and 5/8 of the cycle: 625, 2500 and 3125 of 5000.
TEST_F(DayNightTest, PhaseBoundariesWithACycleOf5000) {
    DayNightController1* c = Cycle();
    // Frame 1 runs with t = 0 (still Night); frame 2 has t > 0 and enters Dawn.
    world().Frame(0.25);
    EXPECT_EQ(c->currentPhase, Phase::Night);
    world().Frame(0.25);
    EXPECT_EQ(c->currentPhase, Phase::Dawn);
    EXPECT_FLOAT_EQ(c->dayTimeValue(), 625);
    EXPECT_FLOAT_EQ(c->duskTimeValue(), 2500);
    EXPECT_FLOAT_EQ(c->nightTimeValue(), 3125);

    struct Boundary {
        float at;
        Phase before, after;
    };
    for (const Boundary& b : {Boundary{625, Phase::Dawn, Phase::Day}, Boundary{2500, Phase::Day, Phase::Dusk},
                              Boundary{3125, Phase::Dusk, Phase::Night}}) {
        // A frame tests the phase first and advances the clock afterwards. With the clock set to
        // exactly 625 the comparison still says Dawn; that frame then moves it to 625.25, and the
        // next one enters Day.
        c->currentCycleTime = b.at - 0.001f;
        world().Frame(0.25);
        EXPECT_EQ(c->currentPhase, b.before) << "at " << b.at << " itself";
        c->currentCycleTime = b.at;
        world().Frame(0.25);
        EXPECT_EQ(c->currentPhase, b.before) << "t = " << b.at << " is not past it";
        world().Frame(0.25);
        EXPECT_EQ(c->currentPhase, b.after) << "first frame with t > " << b.at;
    }
}

// The dawn ramp is peak times t / 625: 2 * 0.25 / 625 = 0.0008 in its first frame and 1.0 at
// 312.5. Dusk runs the other way over the same length, so 0.1 before its end the light is down to
// about 0.0003.
TEST_F(DayNightTest, DawnLightRampsUpAndDuskDimsItToOff) {
    DayNightController1* c = Cycle();
    auto* light = c->GetComponent<tw::Light>();
    world().Frame(0.25);
    world().Frame(0.25);
    EXPECT_TRUE(light->enabled()) << "dawn switches the light on";
    EXPECT_NEAR(light->intensity, 2.0f * 0.25f / 625.0f, 1e-4f) << "from nearly nothing";
    c->currentCycleTime = 312.5f;
    world().Frame(0.25);
    EXPECT_NEAR(light->intensity, 1.0f, 1e-3f) << "half way at L / 16";
    glm::vec4 mid = tw::RenderSettings::ambientLight();
    EXPECT_NEAR(mid.r, (c->fullDark.r + c->fullLight.r) / 2, 1e-3f);
    // Set just short of the boundary so that one frame shows the end of the ramp and the next, at
    // 625.15, is the first of the day. The jumps to 2499.9 and 3124.9 work the same way.
    c->currentCycleTime = 624.9f;
    world().Frame(0.25);
    EXPECT_NEAR(light->intensity, 2.0f, 2e-3f);
    world().Frame(0.25);
    EXPECT_EQ(c->currentPhase, Phase::Day);
    EXPECT_NEAR(tw::RenderSettings::fogColor().g, c->dayFog.g, 2e-3f) << "the day starts in day fog";

    c->currentCycleTime = 2499.9f;
    world().Frame(0.25);
    EXPECT_NEAR(tw::RenderSettings::fogColor().g, c->dawnDuskFog.g, 2e-3f) << "and ends in dusk fog";
    world().Frame(0.25);
    EXPECT_EQ(c->currentPhase, Phase::Dusk);
    c->currentCycleTime = 3124.9f;
    world().Frame(0.25);
    EXPECT_LT(light->intensity, 0.01f) << "dimmed to nothing at the end of dusk";
    world().Frame(0.25);
    EXPECT_EQ(c->currentPhase, Phase::Night);
    EXPECT_FALSE(light->enabled());
    EXPECT_EQ(tw::RenderSettings::ambientLight(), c->fullDark);
}

// 200 frames of 0.25 s are 50 s, which would take the clock from 600 past the end of dawn at 625
// if paused time counted.
TEST_F(DayNightTest, PausedTimeAdvancesNoPhaseAndStopsTheBoards) {
    DayNightController1* c = Cycle();
    c->currentCycleTime = 600;
    c->currentPhase = Phase::Dawn;
    GameObject* board = world().CreateGameObject("board");
    auto* blink = world().CreateGameObject("blinker")->AddComponent<game::lightseffect1>();
    blink->Boards = board;
    world().clock().timeScale = 0.0;
    bool shown = board->activeSelf();
    Frames(200, 0.25);
    EXPECT_EQ(c->currentPhase, Phase::Dawn);
    EXPECT_FLOAT_EQ(c->currentCycleTime, 600);
    EXPECT_EQ(board->activeSelf(), shown);
    world().clock().timeScale = 1.0;
    int changes = 0;
    // 240 frames make 4 s, room for six blinks of 0.6 s. Counting changes, not states, makes the
    // result independent of whether the board starts shown or hidden.
    for (int i = 0; i < 240; ++i) {
        bool before = board->activeSelf();
        world().Frame(1.0 / 60);
        changes += before != board->activeSelf();
    }
    EXPECT_GE(changes, 6) << "blinks every 0.6 s again";
}

// The sun rises between 0.23 and 0.25 and is gone again by 0.75, with half strength at 0.24 and
// 0.74. At 0.24 an initial intensity of 1.6 therefore gives 0.8.
TEST_F(DayNightTest, SunByTimeOfDayRampsAndStaysDarkAtNight) {
    GameObject* sunObject = world().CreateGameObject("sun");
    auto* sun = sunObject->AddComponent<tw::Light>();
    sun->intensity = 1.6f;
    auto* c = world().CreateGameObject("clock")->AddComponent<game::DayNightController>();
    c->sun = sun;
    c->currentTimeOfDay = 0.24f;
    world().Frame(1.0 / 60);
    EXPECT_NEAR(sun->intensity, 0.8f, 1e-4f) << "half the initial intensity at 0.24";
    struct Case {
        float t, factor;
    };
    for (const Case& k : {Case{0.1f, 0}, Case{0.23f, 0}, Case{0.25f, 1}, Case{0.5f, 1}, Case{0.74f, 0.5f},
                          Case{0.75f, 0}, Case{0.9f, 0}})
        EXPECT_NEAR(game::DayNightController::IntensityFactor(k.t), k.factor, 1e-3f) << k.t;
    // One long frame pushes the time over 1; the clock restarts at exactly 0 and drops the
    // remainder.
    c->currentTimeOfDay = 0.9999f;
    world().Frame(1.0);
    EXPECT_EQ(c->currentTimeOfDay, 0.0f) << "wraps to 0";
}

TEST_F(DayNightTest, WindmillTurnsAndHeadLightButtonWorksWithoutAHeadLight) {
    auto* rotor = world().CreateGameObject("rotor")->AddComponent<game::windmill>();
    Frames(60, 1.0 / 60);
    glm::vec3 fwd = rotor->transform()->forward();
    // The rotor starts facing +z, so the arc cosine of forward.z is the angle turned in one
    // second, converted to degrees. The clamp keeps rounding slightly above 1 from turning acos
    // into NaN.
    EXPECT_NEAR(std::acos(std::clamp(fwd.z, -1.0f, 1.0f)) * 57.2958f, 50.0f, 0.5f) << "50 degrees a second";

    GameObject* button = world().CreateGameObject("button");
    auto* b = button->AddComponent<tw::Button>();
    auto* on = world().CreateGameObject("on")->AddComponent<tw::UiImage>();
    auto* off = world().CreateGameObject("off")->AddComponent<tw::UiImage>();
    auto* lights = button->AddComponent<game::Lightson>();
    lights->_Onoffbutton = b;
    lights->_lightsonimage = on;
    lights->_lightsoffimage = off;
    world().Frame(1.0 / 60);
    EXPECT_EQ(b->targetGraphic.get(), on);
    // The image already shows "on" before the first press, so that press changes only the flag;
    // the second turns both off. Neither press has a HeadLight object to act on.
    lights->lights_onoff();
    EXPECT_TRUE(lights->_islights_On);
    EXPECT_EQ(b->targetGraphic.get(), on);
    lights->lights_onoff();
    EXPECT_FALSE(lights->_islights_On);
    EXPECT_EQ(b->targetGraphic.get(), off);

    // The head light is added only now, so the third press shows that it is picked up later and
    // that its child lamp is switched on.
    GameObject* head = world().CreateGameObject("head");
    head->SetTag("HeadLight");
    GameObject* lamp = world().CreateGameObject("lamp", head->transform());
    lamp->SetActive(false);
    lights->lights_onoff();
    EXPECT_TRUE(lamp->activeSelf());
}

// After 12 frames, 0.2 s, the blast should be at its height; after 15 s more it must have removed
// itself. The last check searches by type, because boom and e may no longer be used once the
// object is gone.
TEST_F(DayNightTest, ExplosionTemplateBlastsAndClearsAway) {
    GameObject* tmpl = world().templates().Find(game::kExplosionTemplate);
    ASSERT_NE(tmpl, nullptr);
    GameObject* boom = world().Instantiate(*tmpl, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* e = boom->GetComponent<game::ExplosionEffect>();
    Frames(12, 1.0 / 60);
    EXPECT_GT(e->ParticleCount(), 40) << "flash, fireball, smoke and debris";
    EXPECT_TRUE(boom->GetComponent<tw::AudioSource>()->isPlaying()) << "and the sound";
    EXPECT_GT(boom->GetComponent<tw::Light>()->intensity, 3.0f);
    Frames(60 * 15, 1.0 / 60);
    EXPECT_EQ(world().FindObjectsOfType<game::ExplosionEffect>().size(), 0u) << "gone once the smoke clears";
}

}  // namespace
}  // namespace worldtest
