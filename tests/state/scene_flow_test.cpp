// The scenes the game boots with and the objects that live for the whole run.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/platform/services.h"
#include "engine/runtime/runtime.h"
#include "state/my_store_plugin.h"
#include "state/pref_keys.h"
#include "state/sound_manager_script.h"

namespace game {
namespace {

// Each test boots a runtime of its own with preferences that are not persistent, so nothing stored
// by one run can reach the next.
class SceneFlowTest : public ::testing::Test {
protected:
    SceneFlowTest() : rt({.persistentPrefs = false}) {
        tw::Log::SetEcho(false);
        tw::Log::Clear();
        rt.Boot();
        // The run-long fixture alone: the menu's own start (music, daily-reward window) stays out of it.
        rt.world().scenes().RegisterFile("RunLongFixture",
                                         TRACKWRIGHT_TEST_DIR "/state/run_long_fixture_scene.json");
    }
    // LoadScene only accepts the request; the frame after it carries the load out. ASSERT leaves
    // just this helper, so the calling test goes on even when loading failed.
    void LoadFixture() {
        ASSERT_TRUE(rt.world().scenes().LoadScene("RunLongFixture"));
        rt.Frame();
        ASSERT_EQ(rt.world().scenes().activeName(), "RunLongFixture") << rt.world().scenes().lastError();
    }
    // Loads by build index the way a component asks for it, at the end of a frame.
    void LoadIndex(int index) {
        ASSERT_TRUE(rt.world().scenes().LoadScene(index));
        rt.Frame();
        ASSERT_EQ(rt.world().scenes().activeIndex(), index) << rt.world().scenes().lastError();
    }
    template <class T>
    std::size_t Count() {
        return rt.world().FindObjectsOfType<T>(true).size();
    }
    // Looks at root objects alone, so an object of that name under a parent is not counted. Each
    // comparison adds 0 or 1.
    std::size_t RootsNamed(const std::string& name) {
        std::size_t n = 0;
        for (tw::Transform* t : rt.world().RootTransforms()) n += t->gameObject()->name == name;
        return n;
    }
    tw::Runtime rt;
};

TEST_F(SceneFlowTest, BuildOrderStartsWithSplashMenuAndGameplay) {
    auto& scenes = rt.world().scenes();
    const char* order[] = {"Splash",
                           "Menu",
                           "Level1",
                           "MainMenu",
                           "createTrackScenePlayMode",
                           "CreateGameUsingCreatedTrack",
                           "CreateGameUsingCreatedTrackAndChoice"};
    // These indices are what LoadIndex takes in the tests below: 0 for the splash, 1 for the menu,
    // 2 for the gameplay scene.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(scenes.BuildIndexOf(order[i]), i) << order[i];
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(scenes.Has(order[i])) << order[i] << " has a scene file";
}

TEST_F(SceneFlowTest, SplashHandsOverToTheMenuAfterItsVideo) {
    // With automatic ending off, the hand-over cannot depend on the video reporting its end. The
    // cast throws if the platform is not the headless one.
    dynamic_cast<tw::HeadlessPlatformServices&>(tw::Platform()).SetMovieAutoEnd(false);
    LoadIndex(0);
    rt.world().Advance(0.5);
    EXPECT_EQ(rt.world().scenes().activeName(), "Splash");
    tw::Time::SetTimeScale(0.000001f);  // a freeze does not hold the hand-over up
    rt.world().Advance(2.0);
    EXPECT_EQ(rt.world().scenes().activeIndex(), 1);
    // Both run-long objects must exist once the menu is active.
    EXPECT_TRUE(MyStorePlugin::instance);
    EXPECT_TRUE(SoundManager_Script::_instance);
}

// Checks the value each key gives when nothing is stored, then again after other values were
// written and the store was deleted. The same economy object serves both rounds, so a balance
// remembered in the object would show up.
TEST_F(SceneFlowTest, EmptyStoreIsTheFirstRun) {
    LoadFixture();
    ASSERT_TRUE(MyStorePlugin::instance);
    MyStorePlugin& economy = *MyStorePlugin::instance;
    const auto check = [&](const char* when) {
        EXPECT_EQ(economy.getTotalCoins(), 1000) << when;
        EXPECT_EQ(economy.isItemUnlocked(1), 0) << when;
        EXPECT_EQ(keys::kUnlockLevel.Get(), 1) << when;
        EXPECT_EQ(keys::kUnlockCargoLevel.Get(), 11) << when;
        EXPECT_EQ(keys::kUnlockedTrain.Get(), 0) << when;
        EXPECT_EQ(keys::kSelectedTrain.Get(), 0) << when;
        EXPECT_EQ(keys::kConsentValue.Get(), 0) << when;
        EXPECT_EQ(tw::Prefs().GetInt(MyGameConstants::IsfirsttimeReward), 0) << when;
        EXPECT_EQ(keys::kComingFromGP.Get(), "") << when;
        EXPECT_EQ(keys::kSpeedLimit.Get(), 30.0f) << when;
    };
    check("empty store");
    economy.setTotalCoins(99);
    keys::kUnlockLevel.Set(7);
    keys::kUnlockedTrain.Set(3);
    keys::kComingFromGP.Set("Yes");
    keys::kSpeedLimit.Set(60.0f);
    tw::Prefs().SetInt(MyGameConstants::IsfirsttimeReward, 1);
    // A stored value wins over the default passed to the call; after the deletion, the same call
    // gives that default, 0, while Get() without one gives 1.
    EXPECT_EQ(keys::kUnlockLevel.Get(0), 7);
    tw::Prefs().DeleteAll();
    check("store deleted");
    EXPECT_EQ(keys::kUnlockLevel.Get(0), 0) << "a read with its own default";
    EXPECT_EQ(MyGameConstants::IsfirsttimeReward, "IsfirsttimeReward");
}

TEST_F(SceneFlowTest, LoadingTheMenuAgainKeepsTheFirstEconomyAndSoundManager) {
    LoadFixture();
    ASSERT_TRUE(SoundManager_Script::_instance);
    // Plain pointers to the first instances, kept to compare identity after each load: the
    // survivors must be these very objects and not equal copies.
    SoundManager_Script* manager = SoundManager_Script::_instance.get();
    MyStorePlugin* economy = MyStorePlugin::instance.get();
    manager->playMusic_Sound(manager->mmSound, 0.7f);
    rt.world().Advance(2.0);
    tw::AudioSource* music = manager->channel(0);
    const float before = music->time();
    // Nothing was stored before, so this makes 1000 + 5. Finding 1005 at the end shows that no
    // load reset the balance.
    economy->addCoins(5);

    // -1 stands for the fixture scene, which is loaded by name; other values are build indices.
    for (int index : {-1, 2, -1}) {  // the fixture again, the gameplay scene, the fixture once more
        if (index < 0)
            LoadFixture();
        else
            LoadIndex(index);
        // No frame has run since the load: the copies are already gone.
        EXPECT_EQ(Count<SoundManager_Script>(), 1u) << index;
        // Each load of the fixture brings its own copies of both components, and these must remove
        // themselves in favour of the first ones.
        EXPECT_EQ(Count<MyStorePlugin>(), 1u) << index;
        EXPECT_EQ(SoundManager_Script::_instance.get(), manager);
        EXPECT_EQ(MyStorePlugin::instance.get(), economy);
        EXPECT_EQ(RootsNamed("RunLongObjects"), 1u) << "only the new scene's own (empty) fixture container";
    }
    // The gameplay scene starts its own tune on the same channel; the menu scene here plays none.
    EXPECT_TRUE(music->isPlaying()) << "the music goes on across the loads";
    // The clip is the gameplay tune because scene 2 was loaded in between, and the last fixture
    // load did not change it.
    EXPECT_EQ(music->clip, manager->gpSound);
    (void)before;
    EXPECT_EQ(economy->getTotalCoins(), 1005);
    // The first letter is left out so that both "Error" and "error" match.
    EXPECT_EQ(tw::Log::CountContaining("rror"), 0u);
}

}  // namespace
}  // namespace game
