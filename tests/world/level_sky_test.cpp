// A level's time of day and weather set the scene's sky through its day-night components: night and
// dawn through the day-night cycle, an evening through the turning sun and the sun-driven sky, fog and
// overcast through the mist and the sky's colours; the lamps and the head lights follow.
#include "world/level_sky.h"

#include "engine/render/render_settings.h"
#include "level/level_settings.h"
#include "world/day_night.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

// The scene starts as a plain day with the station lamp and head light dark, so whatever a test
// finds changed was set by the level it switches on through Level().
class LevelSkyTest : public WorldTest {
protected:
    LevelSkyTest() {
        GameObject* sunObject = world().CreateGameObject("Sun");
        sunObject->transform()->SetEulerAngles({42.0f, 30.0f, 0.0f});
        sun = sunObject->AddComponent<tw::Light>();
        cycle = sunObject->AddComponent<game::DayNightController1>();
        cycle->currentCycleTime = 700.0f;
        cycle->currentPhase = game::DayNightController1::DayPhase::Day;
        GameObject* lamps = world().CreateGameObject("lamps");
        lamps->SetTag("StationLamp");
        // The tag sits on the parent, while the checks read this child's own active flag. It
        // starts off so that finding it on proves the level lit it.
        lit = world().CreateGameObject("lit", lamps->transform());
        lit->SetActive(false);
        GameObject* head = world().CreateGameObject("head");
        head->SetTag("HeadLight");
        beams = world().CreateGameObject("beams", head->transform());
        beams->SetActive(false);
        rt.Frame();
    }
    // A level object switched on with the given time and weather.
    void Level(int timeOfDay, int weather) {
        GameObject* level = world().CreateGameObject("Level");
        auto* s = level->AddComponent<game::LevelSettings>();
        // The tests use 0 for day, 1 for dawn, 2 for evening and 3 for night; weather 3 is the
        // foggy, overcast case.
        s->timeOfDay = timeOfDay;
        s->weather = weather;
        // The waits below are measured against this countdown: 200 s is all of it, and 160 s is
        // 160 / 200 = 0.8 of it.
        s->countdown = 200.0f;
        // Added last, once the settings are filled in, so it cannot pick up default values.
        level->AddComponent<game::LevelSky>();
        rt.Frame();
        rt.Frame();
    }
    tw::Light* sun;
    game::DayNightController1* cycle;
    GameObject* lit;
    GameObject* beams;
};

TEST_F(LevelSkyTest, ADayLevelLeavesTheDayAsItIs) {
    Level(0, 0);
    EXPECT_EQ(cycle->currentPhase, game::DayNightController1::DayPhase::Day);
    EXPECT_FALSE(lit->activeSelf());
    EXPECT_FALSE(beams->activeSelf());
}

TEST_F(LevelSkyTest, ANightLevelIsNightWithLampsHeadLightsAndAMoon) {
    Level(3, 0);
    EXPECT_EQ(cycle->currentPhase, game::DayNightController1::DayPhase::Night);
    EXPECT_FALSE(sun->enabled());
    EXPECT_TRUE(lit->activeSelf());
    EXPECT_TRUE(beams->activeSelf());
    // The path requires the moon to be a child of the level object, not of the scene's sun.
    EXPECT_NE(world().Find("/Level/Moon"), nullptr);
}

TEST_F(LevelSkyTest, DawnBrightensOverTheCountdown) {
    Level(1, 0);
    EXPECT_EQ(cycle->currentPhase, game::DayNightController1::DayPhase::Dawn);
    EXPECT_TRUE(lit->activeSelf()) << "still dark";
    world().Advance(200.0, rt.frameSeconds());
    EXPECT_EQ(cycle->currentPhase, game::DayNightController1::DayPhase::Day);
    EXPECT_FALSE(lit->activeSelf());
}

TEST_F(LevelSkyTest, AnEveningSunSinksAndTheLampsComeOn) {
    Level(2, 0);
    EXPECT_FALSE(cycle->enabled()) << "the day-night cycle stands aside";
    auto* turn = sun->gameObject()->GetComponent<game::DayNightController>();
    auto* light = sun->gameObject()->GetComponent<game::AutoIntensity>();
    // The fixture adds neither component, so both must come from switching the level on. The
    // assertion ends the test before a null pointer is used below.
    ASSERT_TRUE(turn && light);
    EXPECT_TRUE(turn->enabled() && light->enabled());
    // The light points down from the sun, so its negated y is the sine of the sun's elevation:
    // 0.17 is about 10 degrees, and 0.05 below is about 3.
    const float early = -sun->transform()->forward().y;
    EXPECT_GT(early, 0.17f) << "the sun is still up";
    EXPECT_FALSE(lit->activeSelf());
    world().Advance(160.0, rt.frameSeconds());
    EXPECT_LT(-sun->transform()->forward().y, 0.05f) << "and at the horizon four fifths into the countdown";
    EXPECT_TRUE(lit->activeSelf());
    EXPECT_TRUE(beams->activeSelf());
}

TEST_F(LevelSkyTest, FogThickensTheMistAndOvercastGreysTheSky) {
    // Read before the level exists, because the level dims this same light.
    const float full = sun->intensity;
    Level(0, 3);
    EXPECT_TRUE(tw::RenderSettings::fog());
    EXPECT_GT(tw::RenderSettings::fogDensity(), 0.005f);
    EXPECT_LT(sun->intensity, full);
    EXPECT_TRUE(beams->activeSelf()) << "head lights in fog";
    const glm::vec4 sky = tw::RenderSettings::skybox().skyColour;
    // Grey has nearly equal channels: blue 0.6 less red 0.55 gives 0.05 and passes, while 0.8 less
    // 0.4 gives 0.4 and fails.
    EXPECT_LT(sky.b - sky.r, 0.1f) << "a grey sky, not a blue one";
}

}  // namespace
}  // namespace worldtest
