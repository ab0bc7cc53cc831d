/*
 * Ends a level once, as completed or failed, and leads on to the next. Complete and Fail share a
 * flag on the controller: the first of them to raise it decides the result, and later calls return
 * at once. A train at the end of the track is stopped first and failed after a delay, with a flag
 * of its own covering the gap. Completion stores progress and pay before the count-ups start, so
 * these only display what is already owned. Game time is slowed almost to a stop behind the
 * dialogs, and NextLevel restores it before loading a scene.
 */
#include "level/gameplay_outcome.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "level/cameras_mileage.h"
#include "level/chase_camera.h"
#include "level/gameplay_script_handler.h"
#include "level/hud.h"
#include "level/level_services.h"
#include "level/level_util.h"
#include "level/route/route_templates.h"
#include "level/stations.h"
#include "level/time_script.h"
#include "motion/spline_walker.h"
#include "state/my_store_plugin.h"
#include "state/pref_keys.h"
#include "state/sound_manager_script.h"

namespace game::gameplay {

using level_util::SetText;
using level_util::Show;
using Vantor::Trackwright::SplineWalker;

namespace {

// Without the store plugin the total reads as 0 and writes are dropped, so callers need no check
// of their own.
int TotalCoins() {
    return MyStorePlugin::instance ? MyStorePlugin::instance->getTotalCoins() : 0;
}

void SetTotalCoins(int coins) {
    if (MyStorePlugin::instance) MyStorePlugin::instance->setTotalCoins(coins);
}

// Progress: the next level (and the next cargo level) opens when the newest one is completed.
void UnlockNextLevel() {
    // Only the newest level moves progress on: with level 5 unlocked last, completing 5 opens 6,
    // while replaying 3 changes nothing. Above level 10 the cargo key is compared and raised
    // separately, so one completion can move both.
    const int selected = keys::kSelectedLevel.Get();
    if (selected == keys::kUnlockLevel.Get()) keys::kUnlockLevel.Set(keys::kUnlockLevel.Get() + 1);
    if (keys::kSelectedLevel.Get() > 10 && keys::kSelectedLevel.Get() == keys::kUnlockCargoLevel.Get())
        keys::kUnlockCargoLevel.Set(keys::kUnlockCargoLevel.Get() + 1);
}

bool CanBuyNextTrain() {
    // The size is tested before the price of entry 1 is read, so a list with a single vehicle
    // offers nothing.
    return MyStorePlugin::instance && MyStorePlugin::instance->_vehiclePricesList.size() > 1 &&
           TotalCoins() >= MyStorePlugin::instance->getPriceofVehicleInCoins(1);
}

}  // namespace

void Outcome::SilenceTrains(Gameplay_Script_Handler& g) {
    if (tw::AudioSource* engine = level_util::EngineSource(g.player.get())) engine->SetEnabled(false);
    level_util::EnableOwnSounds(g.temp, false);
}

void Outcome::Complete(Gameplay_Script_Handler& g) {
    if (g.level_complete_or_fail_event) return;
    // Raised before anything is unlocked or paid, so a second call cannot reward the same run
    // twice.
    g.level_complete_or_fail_event = true;
    if (tw::AudioSource* engine = level_util::EngineSource(g.player.get())) engine->SetEnabled(false);
    if (auto* timer = g.GetComponent<TimeScript>()) timer->Stop = true;

    level_services::LogLevelCompleted("User Completed Level Number ", std::to_string(g.selectedLevel_Prefs));
    UnlockNextLevel();
    tw::Log::Info("selectedLevel_Prefs" + std::to_string(g.selectedLevel_Prefs));

    // Level 4 with a score of 50 gives 50 + 4 * 10 = 90. That is added to whatever coinsEarned
    // already holds, and the sum goes into the total at once; CountUpCoins works its starting
    // value back from it.
    g.currentScore += 10 * g.selectedLevel_Prefs;
    g.coinsEarned += g.currentScore;
    SetTotalCoins(TotalCoins() + g.coinsEarned);
    SetText(g.coinsEarnedText, "+" + std::to_string(g.coinsEarned));

    tw::Platform().Vibrate();
    if (SoundManager_Script::_instance) {
        SoundManager_Script::_instance->gp_Sound_Stop();
        SoundManager_Script::_instance->levelFail_Or_CompleteSound(
            SoundManager_Script::_instance->levelComplete);
    }
    g.hide_all_game_play_buttons();
    SilenceTrains(g);

    // The rating request takes the place of the completion panel, which NotNowRate shows
    // afterwards. The key is set before the dialog opens, so the request comes up once even if the
    // player leaves without answering.
    if (keys::kSelectedLevel.Get() == kRatingLevel && keys::kRateDialogShow.Get() != 1) {
        keys::kRateDialogShow.Set(1);
        Show(g.rate_us_dialoug, true);
    } else {
        Show(g.rate_us_dialoug, false);
        Show(g.level_complete, true);
    }

    // The 0 marks an outcome instead of a pause, so AdStep slows the game after its wait without
    // checking that the pause dialog is still open.
    g.StartCoroutine(g.prompts().AdStep(g, 0));
    g.StartCoroutine(CountUpCoins(g));
    AddMileage(g);
    // Checked after AddMileage, so a mileage bonus paid just now counts towards the price.
    if (CanBuyNextTrain()) g.newTrainUnlock();
}

void Outcome::Fail(Gameplay_Script_Handler& g) {
    if (g.level_complete_or_fail_event) return;
    level_services::LogLevelFailed("User Failed Level Number", std::to_string(g.selectedLevel_Prefs));
    g.level_complete_or_fail_event = true;
    if (auto* timer = g.GetComponent<TimeScript>()) timer->Stop = true;
    if (SoundManager_Script* sm = SoundManager_Script::_instance.get()) {
        sm->gp_Sound_Stop();
        sm->otherSfx_Sounds({}, false);
        sm->levelFail_Or_CompleteSound(sm->levelFail);
    }
    SilenceTrains(g);
    g.hide_all_game_play_buttons();
    tw::Platform().Vibrate();
    Show(g.level_fail, true);
    g.StartCoroutine(g.prompts().AdStep(g, 0));
}

void Outcome::SetFailReason(Gameplay_Script_Handler& g, std::string reason) {
    // The reason has to be set before Fail raises the flag. Later calls are ignored, so the text
    // keeps naming what ended the level.
    if (!g.level_complete_or_fail_event) SetText(g.failReasonText, std::move(reason));
}

void Outcome::CheckEndOfLine(Gameplay_Script_Handler& g) {
    // endOfLine_ covers the 2 seconds before Fail raises the shared flag. Without it this check,
    // made every frame, would repeat the blow and start another failure each time.
    if (endOfLine_ || g.level_complete_or_fail_event || !g.player) return;
    auto* walker = g.player->GetComponent<SplineWalker>();
    if (!walker || !walker->atEndOfTrack()) return;
    // A train that came to a stand in the final station is already being taken in.
    auto* arrival = g.player->GetComponent<LevelCompleteCall_Handler>();
    if (arrival && arrival->once) return;
    endOfLine_ = true;
    tw::Log::Info("Gameplay_Script_Handler: the train stands at the end of the line; the level is failed");
    // From here no station volume may take the train in: the level ends as a crash does.
    if (arrival) arrival->once = true;
    // Has to come before the speeds are cleared, since the blow is scaled by the speed of the
    // impact.
    HitBuffer(g, walker->speed);
    SetFailReason(g, "The train ran into the buffer stop at the end of the line.");
    g.hide_all_game_play_buttons();
    // The throttle is cleared along with the speed, so no old setting is left in the HUD to drive
    // the train on.
    if (HUD* hud = g._hud.get()) {
        if (hud->accel_Slider) hud->accel_Slider->SetValue(0.0f);
        hud->slidingVal2 = 0.0f;
    }
    walker->speed = 0.0f;
    // Every wagon's walker holds a speed of its own, which stopping the locomotive does not change
    // here.
    for (const auto& wagon : walker->allLocomotorVagonsList)
        if (wagon)
            if (auto* w = wagon->GetComponent<SplineWalker>()) w->speed = 0.0f;
    g.StartCoroutine(EndOfLineFail(g));
}

void Outcome::HitBuffer(Gameplay_Script_Handler& g, float speed) {
    // The end of every line is a buffer stop: the player hears the blow and feels it in the view, harder
    // the faster the train came.
    const float k = std::clamp(speed / 10.0f, 0.0f, 1.0f);
    // At speed 5 the factor is 0.5, giving volume 0.75 and a jolt of 0.9. From speed 10 up they
    // stay at 1.0 and 1.5, and even at speed 0 the blow keeps volume 0.5 and a jolt of 0.3.
    if (tw::AudioSource* src = g.hornSource(); src && g.bufferClip) {
        src->PlayOneShot(g.bufferClip, 0.5f + 0.5f * k);
        tw::Log::Info("Gameplay_Script_Handler: the train ran into the buffer stop");
    }
    if (auto* camera = g.world()->FindObjectOfType<ChaseCamera>()) camera->Jolt(0.3f + 1.2f * k);
    tw::Platform().Vibrate();
}

tw::Coroutine Outcome::EndOfLineFail(Gameplay_Script_Handler& g) {
    co_await tw::WaitForSeconds(2.0f);
    g.level_fail_dailoug();
}

void Outcome::RunTestSwitches(Gameplay_Script_Handler& g) {
    if (g.level_complete_test) {
        // The switch is cleared before the call, so setting it triggers the outcome once and not
        // on every frame.
        g.level_complete_test = false;
        g.level_complete_dailoug();
    }
    if (g.level_fail_test) {
        g.level_fail_test = false;
        g.level_fail_dailoug();
    }
}

void Outcome::NextLevel(Gameplay_Script_Handler& g) {
    level_services::HideBigBanner();
    if (SoundManager_Script::_instance) {
        SoundManager_Script::_instance->buttonClickSound();
        SoundManager_Script::_instance->Stop_levelFail_Or_CompleteSound();
    }
    tw::Time::SetTimeScale(1.0f);
    tw::SceneManager& scenes = g.world()->scenes();
    // The list starts at index 0, so with 21 entries level 20 is the last: 20 + 1 reaches the
    // size, and scene 1 is loaded instead of a further level.
    if (g.selectedLevel_Prefs + 1 >= int(g.totalLevels.size())) {
        keys::kComingFromGP.Set("Yes");
        keys::kChartBoostPart.Set(0);
        scenes.LoadScene(1);
        return;
    }
    g.selectedLevel_Prefs = keys::kSelectedLevel.Get() + 1;
    // The key must be written before the scene loads again, because Begin reads the level to play
    // from it. The same holds for the train, where a cargo level replaces the player's earlier
    // choice.
    keys::kSelectedLevel.Set(g.selectedLevel_Prefs);
    if (g.selectedLevel_Prefs > 10) {
        tw::Log::Info("Levels are now From Cargo Sections:" + std::to_string(g.selectedLevel_Prefs));
        keys::kSelectedTrain.Set(route::kCargoTrain);
    }
    scenes.LoadScene(scenes.activeIndex());
}

void Outcome::AddMileage(Gameplay_Script_Handler& g) {
    float driven = 0.0f;
    if (g.player)
        if (auto* odo = g.player->GetComponent<CalculateMileage>()) driven = odo->mileageCalculated;
    // The fraction is cut off, so 150.9 becomes 150 and earns no bonus; it takes 151. The stored
    // mileage is replaced by this reading, not added to.
    g.totalMillage = int(driven);
    keys::kTotalMileageTrain.Set(g.totalMillage);
    if (keys::kTotalMileageTrain.Get() > kMileageForBonus && keys::kTrainMileage.Get() != "Yes") {
        SetTotalCoins(TotalCoins() + kMileageBonusCoins);
        Show(g.congratsText, true);
        keys::kTrainMileage.Set("Yes");
    }
    g.StartCoroutine(CountUpMileage(g));
}

tw::Coroutine Outcome::CountUpMileage(Gameplay_Script_Handler& g) {
    // Real-time steps: the coin count-up freezes the game behind the dialog within a frame or two, and a
    // count in game time would then stand at 1 and show a wrong distance for good.
    for (int i = 0; i <= g.totalMillage; ++i) {
        SetText(g.milageText, std::to_string(i));
        if (i == g.totalMillage) break;
        co_await tw::WaitForSecondsRealtime(0.01f);
    }
}

tw::Coroutine Outcome::CountUpCoins(Gameplay_Script_Handler& g) {
    // With a total of 500 and 90 earned the count starts at 410; steps of 60 show 410 and 470,
    // then 530 ends the loop and the last line writes 500. The total is read anew on each pass, so
    // a bonus paid meanwhile is counted too.
    int i = TotalCoins() - g.coinsEarned;
    while (i <= TotalCoins()) {
        SetText(g.coinText, std::to_string(i));
        co_await tw::WaitForSeconds(0.000000005f);
        i += tw::Random::Range(40, 100);
    }
    // The steps of 40-99 stop short of the total by up to 99; the count ends on what the player owns.
    SetText(g.coinText, std::to_string(TotalCoins()));
    // Tested only after the count, when the offer of a new train may be open. Time then runs on,
    // and turning the offer down slows it later through NotNowUnlock.
    if (g.selectedLevel_Prefs != kLevelRunningAfterCoins &&
        !(g.unlockNewTrain && g.unlockNewTrain->activeInHierarchy()))
        tw::Time::SetTimeScale(0.00001f);
}

}  // namespace game::gameplay
