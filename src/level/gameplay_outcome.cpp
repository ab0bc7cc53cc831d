// The level controller's score check, the two outcomes and their rewards, the prompts after completion
// and the ad step.
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "level/cameras_mileage.h"
#include "level/gameplay_script_handler.h"
#include "level/hud.h"
#include "level/level_services.h"
#include "level/level_util.h"
#include "level/stations.h"
#include "level/time_script.h"
#include "motion/spline_walker.h"
#include "state/my_store_plugin.h"
#include "state/pref_keys.h"
#include "state/sound_manager_script.h"

namespace game {

using namespace level_util;
using Vantor::Trackwright::SplineWalker;

namespace {

int TotalCoins() {
    return MyStorePlugin::instance ? MyStorePlugin::instance->getTotalCoins() : 0;
}

void SetTotalCoins(int coins) {
    if (MyStorePlugin::instance) MyStorePlugin::instance->setTotalCoins(coins);
}

void StopEffects() {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->otherSfx_Sounds({}, false);
}

}  // namespace

// ---------------------------------------------------------------- score

tw::Coroutine Gameplay_Script_Handler::checkScore() {
    float limit = keys::kSpeedLimit.Get(30.0f);
    if (limit < 30.0f) {
        keys::kSpeedLimit.Set(30.0f);
        limit = 30.0f;
    }
    if (speedText) speedText->color = cSpeed > limit ? redColor : greenColor;
    if (!(cSpeed > 25.0f && !level_complete_or_fail_event && scoreLock)) co_return;
    scoreLock = false;
    if (currentScore <= 0) {
        currentScore = 0;
        SetText(currentScoreText, F0(float(currentScore)));
    } else if (cSpeed > limit) {
        addScore(-3);
    }
    if (cSpeed == limit)
        addScore(20);
    else if (cSpeed < limit)
        addScore(5);
    co_await tw::WaitForSeconds(5.0f);
    scoreLock = true;
}

void Gameplay_Script_Handler::addScore(int _Score) {
    currentScore = currentScore + _Score < 0 ? 0 : currentScore + _Score;
    SetText(currentScoreText, F0(float(currentScore)));
}

// ---------------------------------------------------------------- outcomes

void Gameplay_Script_Handler::level_complete_dailoug() {
    if (level_complete_or_fail_event) return;
    level_complete_or_fail_event = true;
    if (tw::AudioSource* engine = EngineSource(player.get())) engine->SetEnabled(false);
    if (auto* timer = GetComponent<TimeScript>()) timer->Stop = true;

    level_services::LogLevelCompleted("User Completed Level Number ", std::to_string(selectedLevel_Prefs));

    const int selected = keys::kSelectedLevel.Get();
    if (selected == keys::kUnlockLevel.Get()) keys::kUnlockLevel.Set(keys::kUnlockLevel.Get() + 1);
    if (keys::kSelectedLevel.Get() > 10 && keys::kSelectedLevel.Get() == keys::kUnlockCargoLevel.Get())
        keys::kUnlockCargoLevel.Set(keys::kUnlockCargoLevel.Get() + 1);
    tw::Log::Info("selectedLevel_Prefs" + std::to_string(selectedLevel_Prefs));

    currentScore += 10 * selectedLevel_Prefs;
    coinsEarned += currentScore;
    SetTotalCoins(TotalCoins() + coinsEarned);

    tw::Platform().Vibrate();
    if (SoundManager_Script::_instance) {
        SoundManager_Script::_instance->gp_Sound_Stop();
        SoundManager_Script::_instance->levelFail_Or_CompleteSound(
            SoundManager_Script::_instance->levelComplete);
    }

    hide_all_game_play_buttons();
    for (auto& amb : temp)
        if (amb)
            if (auto* src = amb->GetComponent<tw::AudioSource>()) src->SetEnabled(false);

    if (keys::kSelectedLevel.Get() == 2 && keys::kRateDialogShow.Get() != 1) {
        keys::kRateDialogShow.Set(1);
        Show(rate_us_dialoug, true);
    } else {
        Show(rate_us_dialoug, false);
        Show(level_complete, true);
    }

    StartCoroutine(showAd(0));
    StartCoroutine(delayedCoinTextShower());
    addMilliage();
    if (MyStorePlugin::instance && MyStorePlugin::instance->_vehiclePricesList.size() > 1 &&
        TotalCoins() >= MyStorePlugin::instance->getPriceofVehicleInCoins(1))
        newTrainUnlock();
}

void Gameplay_Script_Handler::level_fail_dailoug() {
    if (level_complete_or_fail_event) return;
    level_services::LogLevelFailed("User Failed Level Number", std::to_string(selectedLevel_Prefs));
    level_complete_or_fail_event = true;
    if (auto* timer = GetComponent<TimeScript>()) timer->Stop = true;
    if (SoundManager_Script::_instance) {
        SoundManager_Script::_instance->gp_Sound_Stop();
        StopEffects();
        SoundManager_Script::_instance->levelFail_Or_CompleteSound(SoundManager_Script::_instance->levelFail);
    }
    if (tw::AudioSource* engine = EngineSource(player.get())) engine->SetEnabled(false);
    for (auto& amb : temp)
        if (amb)
            if (auto* src = amb->GetComponent<tw::AudioSource>()) src->SetEnabled(false);
    hide_all_game_play_buttons();
    tw::Platform().Vibrate();
    Show(level_fail, true);
    StartCoroutine(showAd(0));
}

void Gameplay_Script_Handler::setFailReason(std::string reason) {
    if (!level_complete_or_fail_event) SetText(failReasonText, std::move(reason));
}

void Gameplay_Script_Handler::CheckEndOfLine() {
    if (endOfLine_ || level_complete_or_fail_event || !player) return;
    auto* walker = player->GetComponent<SplineWalker>();
    if (!walker || !walker->atEndOfTrack()) return;
    // A train that came to a stand in the final station is already being taken in.
    auto* arrival = player->GetComponent<LevelCompleteCall_Handler>();
    if (arrival && arrival->once) return;
    endOfLine_ = true;
    tw::Log::Info("Gameplay_Script_Handler: the train stands at the end of the line; the level is failed");
    // From here no station volume may take the train in: the level ends as a crash does.
    if (arrival) arrival->once = true;
    setFailReason("The train ran off the end of the line.");
    hide_all_game_play_buttons();
    if (HUD* hud = _hud.get()) {
        if (hud->accel_Slider) hud->accel_Slider->SetValue(0.0f);
        hud->slidingVal2 = 0.0f;
    }
    walker->speed = 0.0f;
    for (const auto& wagon : walker->allLocomotorVagonsList)
        if (wagon)
            if (auto* w = wagon->GetComponent<SplineWalker>()) w->speed = 0.0f;
    StartCoroutine(delayedEndOfLineFail());
}

tw::Coroutine Gameplay_Script_Handler::delayedEndOfLineFail() {
    co_await tw::WaitForSeconds(2.0f);
    level_fail_dailoug();
}

void Gameplay_Script_Handler::next_button_pressed() {
    level_services::HideBigBanner();
    if (SoundManager_Script::_instance) {
        SoundManager_Script::_instance->buttonClickSound();
        SoundManager_Script::_instance->Stop_levelFail_Or_CompleteSound();
    }
    tw::Time::SetTimeScale(1.0f);
    if (selectedLevel_Prefs + 1 >= int(totalLevels.size())) {
        keys::kComingFromGP.Set("Yes");
        keys::kChartBoostPart.Set(0);
        world()->scenes().LoadScene(1);
        return;
    }
    selectedLevel_Prefs = keys::kSelectedLevel.Get() + 1;
    keys::kSelectedLevel.Set(selectedLevel_Prefs);
    if (selectedLevel_Prefs > 10) {
        tw::Log::Info("Levels are now From Cargo Sections:" + std::to_string(selectedLevel_Prefs));
        keys::kSelectedTrain.Set(4);
    }
    world()->scenes().LoadScene(world()->scenes().activeIndex());
}

// ---------------------------------------------------------------- prompts

void Gameplay_Script_Handler::rateUSButton() {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
    level_services::LogDesignEvent("User Rated from Gameplay");
    if (!storePageAddress.empty())
        tw::Platform().OpenURL(storePageAddress);
    else
        level_services::OpenStorePage();
}

void Gameplay_Script_Handler::not_now_rate() {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
    Show(rate_us_dialoug, false);
    Show(level_complete, true);
    StartCoroutine(delayedTimeScale());
}

void Gameplay_Script_Handler::newTrainUnlock() {
    Show(unlockNewTrain, true);
}

void Gameplay_Script_Handler::unlockNow() {
    keys::kChartBoostPart.Set(1);
    keys::kComingFromGP.Set("Yes");
    level_services::LogDesignEvent("User went to home screen to unlock train");
    Show(loadingScreenObject, true);
    keys::kUnlockIt.Set(1);
    tw::Time::SetTimeScale(1.0f);
    world()->scenes().LoadScene(1);
}

void Gameplay_Script_Handler::notNowUnlock_Train() {
    Show(unlockNewTrain, false);
    StartCoroutine(delayedTimeScale());
}

// ---------------------------------------------------------------- mileage and count-ups

void Gameplay_Script_Handler::addMilliage() {
    float driven = 0.0f;
    if (player)
        if (auto* odo = player->GetComponent<CalculateMileage>()) driven = odo->mileageCalculated;
    totalMillage = int(driven);
    keys::kTotalMileageTrain.Set(totalMillage);
    if (keys::kTotalMileageTrain.Get() > 150 && keys::kTrainMileage.Get() != "Yes") {
        SetTotalCoins(TotalCoins() + 10000);
        Show(congratsText, true);
        keys::kTrainMileage.Set("Yes");
    }
    StartCoroutine(delayedMilageTextShower());
}

tw::Coroutine Gameplay_Script_Handler::delayedMilageTextShower() {
    // Real-time steps: the coin count-up freezes the game behind the dialog within a frame or two, and a
    // count in game time would then stand at 1 and show a wrong distance for good.
    for (int i = 0; i <= totalMillage; ++i) {
        SetText(milageText, std::to_string(i));
        if (i == totalMillage) break;
        co_await tw::WaitForSecondsRealtime(0.01f);
    }
}

tw::Coroutine Gameplay_Script_Handler::delayedCoinTextShower() {
    int i = TotalCoins() - coinsEarned;
    while (i <= TotalCoins()) {
        SetText(coinText, std::to_string(i));
        co_await tw::WaitForSeconds(0.000000005f);
        i += tw::Random::Range(40, 100);
    }
    if (selectedLevel_Prefs != 3 && !(unlockNewTrain && unlockNewTrain->activeInHierarchy()))
        tw::Time::SetTimeScale(0.00001f);
}

// ---------------------------------------------------------------- ad step

tw::Coroutine Gameplay_Script_Handler::showAd(int id) {
    co_await tw::WaitForSecondsRealtime(2.0f);
    // A pause's step (id = its serial) freezes only while that pause still stands: a game resumed in
    // the meantime keeps running. The outcomes' steps (id 0) always freeze.
    const bool stillPaused = id == 0 || (paused_ && pauseSerial_ == id);
    if (stillPaused) tw::Time::SetTimeScale(0.000001f);
    if (displayAdsOnce) co_return;
    co_await tw::WaitForSecondsRealtime(0.000005f);
    displayAdsOnce = true;
    keys::kChartBoostPart.Set(1);
    tw::Log::Info("Interstitial Call Sent Now Show Ad = Gameplay(Fail/Complete) Interstitial");
    level_services::RequestInterstitial();
    level_services::ShowBigBannerRight();
}

tw::Coroutine Gameplay_Script_Handler::delayedTimeScale() {
    co_await tw::WaitForSeconds(1.5f);
    tw::Time::SetTimeScale(0.0000001f);
}

}  // namespace game
