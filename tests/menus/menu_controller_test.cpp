// The menu controller: level passes, arrival from the gameplay scene, interstitials, quality, back key,
// the play sequence and the two watch-video controls.
#include "engine/audio/output_device.h"
#include "engine/render/render_settings.h"
#include "engine/ui/slider.h"
#include "menu_fixture.h"
#include "state/sound_manager_script.h"

namespace game {
namespace {

// Level numbers count from 1 and the flags from 0, so Enabled({1, 11}) sets entries 0 and 10 of
// twenty. The numbers must lie between 1 and 20, because out[n - 1] is not range-checked.
std::vector<bool> Enabled(std::initializer_list<int> levels) {
    std::vector<bool> out(20, false);
    for (int n : levels) out[n - 1] = true;
    return out;
}

// With an empty store, each selection pass opens just the first level of its mode: level 1 for
// transport and level 11 for cargo. The two passes work on one row of twenty buttons, which is why
// one comparison covers both.
TEST_F(MenuTest, FirstRunEnablesOnlyTheFirstLevelOfEachMode) {
    LoadMenu();
    menu().LoadLevelselection();
    menu().LoadCargoLevelSelection();
    EXPECT_EQ(Interactable(), Enabled({1, 11}));
    EXPECT_FALSE(tw::Prefs().HasKey("unlockCargoLevel")) << "it reads 11, so the repair stores nothing";
    // The log lines carry the button index and not the level number, so level 1 is logged as 0 and
    // cargo level 11 as 10.
    EXPECT_EQ((int)tw::Log::CountContaining("IntractabeLevel: 0"), 1);
    EXPECT_EQ((int)tw::Log::CountContaining("inCargoLevelCheckplayerPrefUnlockValue:11"), 1);
    EXPECT_EQ((int)tw::Log::CountContaining("IntractabeCargoLevel: 10"), 1);
}

// The label prefers the sum over all runs and falls back to the last run's figure when no sum is
// stored. With both keys present it shows 157, not 66 and not 223, so the two are never added
// together. The menu is loaded again after the second Set so that the label is filled from the new
// value.
TEST_F(MenuTest, MileageLabelAddsEveryRunUp) {
    keys::kTotalMileageTrain.Set(66);
    LoadMenu();
    EXPECT_EQ(menu().totalMilage_Text->text, "66") << "a store from before the sum: the last run";
    keys::kMileageAllRuns.Set(157);
    LoadMenu();
    EXPECT_EQ(menu().totalMilage_Text->text, "157");
    EXPECT_EQ(menu().totalMilage, 157);
}

TEST_F(MenuTest, SettingsSayWhenNoSoundCardWasFound) {
    LoadMenu();
    // Only a device known to be absent brings up the notice; an unknown state counts as no reason
    // to warn. Absent comes first on purpose for the check: the later passes then also prove that
    // a notice once shown is hidden again when the dialog reopens.
    for (auto [state, shown] :
         {std::pair{tw::AudioOutputState::Absent, true}, std::pair{tw::AudioOutputState::Present, false},
          std::pair{tw::AudioOutputState::Unknown, false}}) {
        // The state has to be set before the dialog opens, because the check looks at the notice
        // straight after opening.
        tw::SetAudioOutputDevice(state);
        menu().settingsDialoug(1);
        EXPECT_EQ(Active(menu().noSoundNotice), shown) << int(state);
        menu().settingsDialoug(0);
    }
}

// The two stored values drive two passes over the same buttons. In the first case the transport
// value 12 enables levels 1 to 12, so cargo level 12 is open although the cargo value is only 11.
TEST_F(MenuTest, ButtonPassesFollowTheStoredUnlocks) {
    struct Case {
        int unlockLevel, unlockCargo;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        // Above 10 the transport pass reaches into the cargo buttons.
        {12, 11, Enabled({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
        // A stored cargo value of 10 or less is repaired to 11.
        {3, 5, Enabled({1, 2, 3, 11})},
        // Values past the last button enable up to the last button only.
        {1, 99, Enabled({1, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
    };
    for (const Case& c : cases) {
        // The store is wiped and refilled before the menu loads, so that no unlock from the case
        // before leaks into this one.
        tw::Prefs().DeleteAll();
        keys::kUnlockLevel.Set(c.unlockLevel);
        keys::kUnlockCargoLevel.Set(c.unlockCargo);
        LoadMenu();
        menu().LoadLevelselection();
        menu().LoadCargoLevelSelection();
        EXPECT_EQ(Interactable(), c.expected) << c.unlockLevel << "/" << c.unlockCargo;
        // The repair is written back to the store: the 5 of the second case must read at least 11
        // afterwards, while 11 and 99 already satisfy this.
        EXPECT_GE(keys::kUnlockCargoLevel.Get(0), 11);
    }
}

// The flag from the gameplay scene is used up by one load: its key is gone afterwards and the mode
// choice stands open instead of the main menu. The load marks an interstitial as due but does not
// show it; the first back does.
TEST_F(MenuTest, ReturnFromGameplayOpensTheModeChoiceAndStepsTheTrainLater) {
    keys::kComingFromGP.Set("Yes");
    keys::kUnlockIt.Set(1);
    LoadMenu();
    EXPECT_TRUE(Active(menu().levelType));
    EXPECT_FALSE(Active(menu().main_menu_screen));
    EXPECT_FALSE(tw::Prefs().HasKey("Coming_From_GP"));
    EXPECT_EQ(keys::kChartBoostPart.Get(0), 1);
    EXPECT_EQ(Interstitials(), 0);
    // The step to the next locomotive runs on a delay, so time must pass before it can be seen. By
    // 1.1 seconds the current number is 1 and the stored counter has gone from 1 to 2.
    Run(1.1);
    EXPECT_EQ(trains().CurrentTrainNumber, 1);
    EXPECT_EQ(keys::kUnlockIt.Get(0), 2);
    menu().backButton();
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_TRUE(Active(menu().main_menu_screen));
}

// Showing the interstitial clears its flag in the same load, so the back that follows finds
// nothing due and the count stays at 1.
TEST_F(MenuTest, ADueInterstitialIsShownOncePerFlag) {
    keys::kChartBoostPart.Set(1);
    LoadMenu();
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_EQ(keys::kChartBoostPart.Get(0), 0);
    EXPECT_EQ(keys::kMMAdCall.Get(0), 1);
    menu().backButton();
    EXPECT_EQ(Interstitials(), 1);
}

// The menu's settings are not the engine's levels: setting 3 gives engine level 5 with
// antialiasing 1, and setting 1 gives engine level 1 with antialiasing 0. Going from 3 down to 1
// also shows that the high button loses its selected picture.
TEST_F(MenuTest, QualityThreeThenOneLeavesOnlyLowSelected) {
    LoadMenu();
    menu().changeQuality_Settings(3);
    EXPECT_EQ(tw::GraphicsQuality::GetQualityLevel(), 5);
    EXPECT_EQ(tw::GraphicsQuality::antiAliasing(), 1);
    menu().changeQuality_Settings(1);
    EXPECT_EQ(tw::GraphicsQuality::GetQualityLevel(), 1);
    EXPECT_EQ(tw::GraphicsQuality::antiAliasing(), 0);
    EXPECT_EQ(tw::GraphicsQuality::vSyncCount(), 0);
    auto sprite = [](const tw::Ref<tw::GameObject>& b) { return b->GetComponent<tw::UiImage>()->sprite; };
    EXPECT_EQ(sprite(menu().lowButton), menu().graphicsSettings_Buttons_Selected[0]);
    EXPECT_EQ(sprite(menu().mediumButton), menu().graphicsSettings_Buttons_UnSelected[1]);
    EXPECT_EQ(sprite(menu().highButton), menu().graphicsSettings_Buttons_UnSelected[2]);
    menu().changeQuality_Settings(7);  // unknown: nothing changes
    EXPECT_EQ(tw::GraphicsQuality::GetQualityLevel(), 1);
}

// Each press is held for one frame and then released, so that it counts as one press. On the train
// selection, back raises the exit dialog and leaves the screen as it is.
TEST_F(MenuTest, BackKeyLeavesOnlyTheLevelSelections) {
    LoadMenu();
    menu().playButton();
    menu().playTransport();
    tw::Platform().SetKey("Back", true);
    rt.Frame();
    tw::Platform().SetKey("Back", false);
    EXPECT_EQ(tw::Platform().Query("exitDialog.count"), "1");
    EXPECT_EQ((int)tw::Log::CountContaining("Interstitial Call Sent Now Show Ad = AppExit Interstitial"), 1);
    EXPECT_TRUE(Active(menu().TrainSelectionstuff[0])) << "the train selection stays";
    // The exit confirmation is modal: the next back answers it ("no") and reaches no screen.
    tw::Platform().SetKey("Back", true);
    rt.Frame();
    tw::Platform().SetKey("Back", false);
    EXPECT_EQ(tw::Platform().Query("exitDialog.count"), "1");
    EXPECT_TRUE(Active(menu().TrainSelectionstuff[0]));

    // From a level selection the same key goes to the main menu instead, and the dialog count
    // staying at 1 shows that no second exit question was asked.
    menu().LoadLevelselection();
    tw::Platform().SetKey("Back", true);
    rt.Frame();
    tw::Platform().SetKey("Back", false);
    EXPECT_EQ(tw::Platform().Query("exitDialog.count"), "1");
    EXPECT_TRUE(Active(menu().main_menu_screen));
    EXPECT_FALSE(menu().inLevelSelection);
}

// Level 12 lies above 10 and so counts as cargo, which always runs with locomotive 4. The choice
// is checked after 0.6 seconds because the play sequence takes time to finish.
TEST_F(MenuTest, PlaySequenceHandsTheChoiceToTheGameplayScene) {
    LoadMenu();
    menu().PlayLevel(12);
    Run(0.6);
    EXPECT_EQ(keys::kSelectedLevel.Get(0), 12);
    EXPECT_EQ(keys::kSelectedTrain.Get(0), 4);
    EXPECT_EQ((int)tw::Log::CountContaining("Levels are now From Cargo Sections:12"), 1);
    EXPECT_EQ((int)tw::Log::CountContaining("Level:12 Train: 4"), 1);
    EXPECT_EQ(Interstitials(), 1);
}

// The locomotive that starts is the smaller of the selected and the highest unlocked number: 3
// with 2 unlocked becomes 2, while 2 with 3 unlocked stays 2.
TEST_F(MenuTest, TransportLevelNeverStartsWithALockedLocomotive) {
    struct Case {
        int unlocked, selected, expected;
    };
    const Case cases[] = {{0, 3, 0}, {2, 3, 2}, {1, 4, 1}, {3, 2, 2}};
    for (const Case& c : cases) {
        tw::Prefs().DeleteAll();
        LoadMenu();
        // Both keys are set after the load, so that PlayLevel meets exactly these values.
        keys::kUnlockedTrain.Set(c.unlocked);
        keys::kSelectedTrain.Set(c.selected);
        menu().PlayLevel(2);
        Run(0.6);
        EXPECT_EQ(keys::kSelectedTrain.Get(0), c.expected) << c.unlocked << "/" << c.selected;
    }
}

// The cargo control has a component of its own, while the controller itself pays the transport
// reward. Each raises its own key by one level: cargo from 11 to 12, transport from the first
// level to 2. Level 12 is button 11 and level 2 is button 1.
TEST_F(MenuTest, EachWatchVideoControlReachesItsOwnReward) {
    LoadMenu();
    menu().playCargo();
    EXPECT_EQ(keys::kSelectedTrain.Get(0), 4);
    auto* cargo = menu().watchVideoCargoLevels->GetComponent<CargoVideoReward>();
    ASSERT_NE(cargo, nullptr) << "the cargo control listens for its own reward";
    cargo->watchVideo();
    EXPECT_EQ(menu_ads::Counts().rewardedVideos, 1);
    cargo->RewardedVideoComplete();  // what the ads report once the video was watched
    EXPECT_EQ(keys::kUnlockCargoLevel.Get(0), 12);
    EXPECT_EQ(keys::kUnlockLevel.Get(0), 0) << "the transport reward is not paid";
    EXPECT_TRUE(menu().level[11]->interactable);
    menu().backButton();
    menu().LoadLevelselection();
    menu().watchVideo();
    menu().RewardedVideoComplete();
    EXPECT_EQ(keys::kUnlockLevel.Get(0), 2);
    EXPECT_EQ(keys::kUnlockCargoLevel.Get(0), 12);
    EXPECT_TRUE(menu().level[1]->interactable);
}

// The window is still closed right after the load and open by 3.1 seconds, so this covers the
// delayed opening and not the one on a first run.
TEST_F(MenuTest, DailyRewardOpensWhenEverythingIsUnlocked) {
    keys::kIsFirstTimeReward.Set(1);
    keys::kUnlockLevel.Set(20);
    LoadMenu();
    EXPECT_FALSE(Active(menu().DailyRewardWindow));
    Run(3.1);
    EXPECT_TRUE(Active(menu().DailyRewardWindow));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Values travel both ways: opening the dialog fills its sliders from the sound manager, and moving
// a slider sets the music channel's volume at once. Closing and reopening must show 0.6, not the
// 0.25 the dialog first opened with.
TEST_F(MenuTest, SettingsDialogCarriesTheRunsVolumes) {
    LoadMenu();
    SoundManager_Script& sound = *SoundManager_Script::_instance.get();
    sound.set_AudioListinerVolume(0.4f);
    sound.set_AudioListinerMusic(0.25f);
    menu().settingsDialoug(1);
    auto value = [&](const char* path) { return Obj(path)->GetComponent<tw::Slider>()->value; };
    EXPECT_FLOAT_EQ(value("Canvas/SettingsDialog/Window/VolumeSlider"), 0.4f);
    EXPECT_FLOAT_EQ(value("Canvas/SettingsDialog/Window/MusicSlider"), 0.25f);
    Obj("Canvas/SettingsDialog/Window/MusicSlider")->GetComponent<tw::Slider>()->SetValue(0.6f);
    EXPECT_FLOAT_EQ(sound.channel(SoundManager_Script::kMusicChannel)->volume, 0.6f);
    menu().settingsDialoug(0);
    EXPECT_FALSE(Active(menu().settings_Dialoug));
    menu().settingsDialoug(1);
    EXPECT_FLOAT_EQ(value("Canvas/SettingsDialog/Window/MusicSlider"), 0.6f);
    EXPECT_FLOAT_EQ(sound.musicSilder->value, 0.6f) << "the run's own slider follows";
}

}  // namespace
}  // namespace game
