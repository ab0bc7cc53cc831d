/*
 * Checks how the sound manager drives its four audio sources: channel 0 carries the music, channel
 * 2 the effects and button clicks, channel 3 the end-of-level jingles. Tests that need a manager
 * call LoadMenu first, which loads the fixture scene and caches the manager and its channels; they
 * then call the manager and let world time pass through Run. Two tests cover the opposite state,
 * where the shared _instance slot is empty and calls made through it must do nothing.
 */
#include <gtest/gtest.h>

#include "content/sounds/game_sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/slider.h"
#include "state/sound_manager_script.h"

namespace game {
namespace {

// A scene holding only the run-long fixture (the menu's own start would play its music over these
// checks), loaded in a booted headless runtime.
class SoundManagerTest : public ::testing::Test {
protected:
    // The log is cleared before Boot, so whatever Boot logs still counts in the tests that expect
    // no error message. Both scenes are registered here because LoadNow looks them up by name.
    SoundManagerTest() : rt({.persistentPrefs = false}) {
        tw::Log::SetEcho(false);
        tw::Log::Clear();
        rt.Boot();
        rt.world().scenes().RegisterFile("RunLongFixture",
                                         TRACKWRIGHT_TEST_DIR "/state/run_long_fixture_scene.json");
        rt.world().scenes().Register(
            "Empty", [](tw::World&, std::vector<tw::GameObject*>&, std::string&) { return true; });
    }
    // Must run before manager or ch is used, since both are null until then. It returns void
    // because gtest's fatal assertions require that.
    void LoadMenu() {
        ASSERT_TRUE(rt.world().scenes().LoadNow("RunLongFixture"));
        manager = SoundManager_Script::_instance.get();
        ASSERT_NE(manager, nullptr);
        for (int i = 0; i < 4; ++i) {
            ch[i] = manager->channel(i);
            ASSERT_NE(ch[i], nullptr) << "channel " << i;
        }
    }
    void Run(double seconds) { rt.world().Advance(seconds); }
    tw::Runtime rt;
    SoundManager_Script* manager = nullptr;
    tw::AudioSource* ch[4] = {};
};

TEST_F(SoundManagerTest, SceneDataGivesEveryClipAndLoopingMusic) {
    LoadMenu();
    EXPECT_EQ(manager->mmSound, GameSound("menuMusic"));
    EXPECT_EQ(manager->gpSound, GameSound("gameplayMusic"));
    EXPECT_EQ(manager->buttonClick, GameSound("click"));
    EXPECT_EQ(manager->levelFail, GameSound("levelFail"));
    EXPECT_EQ(manager->levelComplete, GameSound("levelComplete"));
    EXPECT_EQ(manager->trainDoors, GameSound("doors"));
    EXPECT_EQ(manager->explosion, GameSound("explosion"));
    EXPECT_EQ(manager->trainBrake, GameSound("brakeSqueal"));

    manager->playMusic_Sound(manager->gpSound, 0.45f);
    EXPECT_EQ(ch[0]->clip, manager->gpSound);
    EXPECT_FLOAT_EQ(ch[0]->volume, 0.45f);
    // Two seconds past the clip's end, a looping source is about 2 s into its second pass. A
    // position under 3 s therefore shows that it wrapped round.
    Run(manager->gpSound->length() + 2.0);
    EXPECT_TRUE(ch[0]->isPlaying()) << "the music loops";
    EXPECT_LT(ch[0]->time(), 3.0f);
}

TEST_F(SoundManagerTest, PauseAndResumeRestartTheMusicFromItsBeginning) {
    LoadMenu();
    manager->playMusic_Sound(manager->mmSound);
    Run(3.0);
    manager->gp_Sound_Stop();
    EXPECT_FALSE(ch[0]->isPlaying());
    Run(1.0);
    manager->gp_Sound_Resume();
    EXPECT_TRUE(ch[0]->isPlaying());
    // The music had played for 3 s before the stop, so a position near zero proves a restart and
    // not a continuation.
    EXPECT_LT(ch[0]->time(), 0.05f);
}

TEST_F(SoundManagerTest, EffectsChannelLoopsTheBrakeAndFallsSilentWithNoClip) {
    LoadMenu();
    manager->otherSfx_Sounds(manager->trainDoors, false);
    EXPECT_TRUE(ch[2]->isPlaying()) << "callers test this before starting the squeal";
    Run(manager->trainDoors->length() + 0.1);
    EXPECT_FALSE(ch[2]->isPlaying());

    manager->otherSfx_Sounds(manager->trainBrake, true);
    EXPECT_TRUE(ch[2]->loop);
    // Two and a half lengths end in the middle of the third pass, well away from the moment where
    // the clip wraps.
    Run(manager->trainBrake->length() * 2.5);
    EXPECT_TRUE(ch[2]->isPlaying()) << "the squeal goes on while the brake is held";

    // A click shares channel 2 with the squeal: it replaces the clip but does not touch the loop
    // flag, which the next otherSfx_Sounds call sets again.
    manager->buttonClickSound();
    EXPECT_EQ(ch[2]->clip, manager->buttonClick);
    EXPECT_TRUE(ch[2]->loop) << "a click leaves the looping as it was";

    manager->otherSfx_Sounds(nullptr, false);
    EXPECT_EQ(ch[2]->clip, nullptr);
    EXPECT_FALSE(ch[2]->loop);
    EXPECT_FALSE(ch[2]->isPlaying()) << "no clip plays nothing, not the clip that was there";
    EXPECT_FALSE(ch[0]->isPlaying());
    EXPECT_FALSE(ch[3]->isPlaying());
}

TEST_F(SoundManagerTest, JinglesPlayOnTheirOwnChannel) {
    LoadMenu();
    manager->playMusic_Sound(manager->gpSound, 0.45f);
    manager->gp_Sound_Stop();
    manager->levelFail_Or_CompleteSound(manager->levelComplete);
    EXPECT_TRUE(ch[3]->isPlaying());
    EXPECT_EQ(ch[3]->clip, manager->levelComplete);
    EXPECT_FALSE(ch[2]->isPlaying());
    manager->Stop_levelFail_Or_CompleteSound();
    EXPECT_FALSE(ch[3]->isPlaying());
}

TEST_F(SoundManagerTest, MusicSliderTouchesOnlyChannelZeroAndMasterSliderTheListener) {
    LoadMenu();
    tw::Slider* music = manager->musicSilder.get();
    tw::Slider* master = manager->volumeSilder.get();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(music->value, 1.0f);
    EXPECT_EQ(master->value, 1.0f);

    music->SetValue(0.3f);  // what dragging it does: the scene's binding calls changeMusic_Vol
    EXPECT_FLOAT_EQ(ch[0]->volume, 0.3f);
    for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(ch[i]->volume, 1.0f) << i;
    EXPECT_FLOAT_EQ(tw::AudioListener::volume(), 1.0f);

    master->SetValue(0.25f);
    // The master volume acts on the listener and is not multiplied into the sources: channel 0
    // stays at 0.3 and does not become 0.075.
    EXPECT_FLOAT_EQ(tw::AudioListener::volume(), 0.25f);
    EXPECT_FLOAT_EQ(ch[0]->volume, 0.3f);

    // The setters move the sliders with the volumes.
    manager->set_AudioListinerMusic(0.6f);
    EXPECT_FLOAT_EQ(ch[0]->volume, 0.6f);
    EXPECT_FLOAT_EQ(music->value, 0.6f);
    manager->set_AudioListinerVolume(0.8f);
    EXPECT_FLOAT_EQ(tw::AudioListener::volume(), 0.8f);
    EXPECT_FLOAT_EQ(master->value, 0.8f);

    // The sliders belong to the manager's own object, so they outlive the scene with it.
    ASSERT_TRUE(rt.world().scenes().LoadNow("Level1"));
    // The same pointer after the load means the manager was carried over and not rebuilt, which is
    // also why the cached ch pointers may still be used below.
    EXPECT_EQ(SoundManager_Script::_instance.get(), manager);
    ASSERT_EQ(manager->musicSilder.get(), music);
    music->SetValue(0.1f);
    EXPECT_FLOAT_EQ(ch[0]->volume, 0.1f);
}

TEST_F(SoundManagerTest, WithoutAManagerEveryCallIsSilent) {
    ASSERT_TRUE(rt.world().scenes().LoadNow("Empty"));  // a scene with no manager
    ASSERT_FALSE(SoundManager_Script::_instance);
    // Held by reference so that every call goes through the slot itself. Even reading s->gpSound
    // has to work while the slot is empty.
    auto& s = SoundManager_Script::_instance;
    // The level is read first and compared afterwards, so the check does not depend on what the
    // listener starts with.
    const float master = tw::AudioListener::volume();
    s->playMusic_Sound(s->gpSound, 0.45f);
    s->playMusic_Sound(GameSound("menuMusic"));
    s->buttonClickSound();
    s->gp_Sound_Stop();
    s->gp_Sound_Resume();
    s->otherSfx_Sounds(GameSound("brakeSqueal"), true);
    s->otherSfx_Sounds(nullptr, false);
    s->levelFail_Or_CompleteSound(GameSound("levelFail"));
    s->Stop_levelFail_Or_CompleteSound();
    s->set_AudioListinerVolume(0.1f);
    s->set_AudioListinerMusic(0.1f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->channel(i), nullptr);
    Run(0.5);
    EXPECT_FLOAT_EQ(tw::AudioListener::volume(), master);
    EXPECT_EQ(rt.audio().mixer().ActiveVoices(), 0);
    // The search text leaves out the first letter so that it matches both "Error" and "error".
    EXPECT_EQ(tw::Log::CountContaining("rror"), 0u);
}

TEST_F(SoundManagerTest, DestroyedManagerLeavesTheSlotEmpty) {
    LoadMenu();
    rt.world().Destroy(manager->gameObject());
    // The slot is checked only after a whole frame has run; nothing here requires it to be empty
    // straight after Destroy.
    rt.Frame();
    EXPECT_FALSE(SoundManager_Script::_instance);
    SoundManager_Script::_instance->buttonClickSound();
    EXPECT_EQ(tw::Log::CountContaining("rror"), 0u);
}

}  // namespace
}  // namespace game
