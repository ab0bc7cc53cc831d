#include "level/gameplay_prompts.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "level/gameplay_script_handler.h"
#include "level/hud.h"
#include "level/level_services.h"
#include "level/level_util.h"
#include "level/time_script.h"
#include "motion/object_helpers.h"
#include "motion/train_sound.h"
#include "state/pref_keys.h"
#include "state/sound_manager_script.h"

namespace game::gameplay {

using level_util::Show;

namespace {

void Click() {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
}

// Leaving the level: the big banner goes, time runs again, and scene `index` loads.
void Leave(Gameplay_Script_Handler& g, int index) {
    level_services::HideBigBanner();
    Click();
    tw::Time::SetTimeScale(1.0f);
    g.world()->scenes().LoadScene(index);
}

}  // namespace

void Prompts::TakeSoundSettings(Gameplay_Script_Handler& g) {
    // The run's own pair of sliders sits in a corner of the screen; the pause dialog has a pair of its
    // own inside the panel, so the run's pair stays hidden for the whole level.
    SoundManager_Script* sm = SoundManager_Script::_instance.get();
    if (tw::GameObject* sliders = sm ? FindChild(sm->gameObject(), "SoundSettings") : nullptr) {
        soundSettings_ = sliders;
        soundSettingsWasShown_ = sliders->activeSelf();
        Show(soundSettings_, false);
    }
    volume_ = PauseSlider(g, "Panel/VolumeSlider");
    music_ = PauseSlider(g, "Panel/MusicSlider");
    if (volume_)
        volume_->onValueChanged.AddListener([](float v) {
            if (SoundManager_Script::_instance) SoundManager_Script::_instance->set_AudioListinerVolume(v);
        });
    if (music_)
        music_->onValueChanged.AddListener([](float v) {
            if (SoundManager_Script::_instance) SoundManager_Script::_instance->set_AudioListinerMusic(v);
        });
}

tw::Slider* Prompts::PauseSlider(Gameplay_Script_Handler& g, const char* path) {
    tw::GameObject* control = FindChild(g.pause_dailoug.get(), path);
    return control ? control->GetComponent<tw::Slider>() : nullptr;
}

void Prompts::ShowVolumes() {
    // The dialog's sliders show the run's volumes as they stand (the menu may have changed them).
    SoundManager_Script* sm = SoundManager_Script::_instance.get();
    if (!sm) return;
    if (tw::Slider* v = volume_.get(); v && sm->volumeSilder)
        v->SetValueWithoutNotify(sm->volumeSilder->value);
    if (tw::Slider* m = music_.get(); m && sm->musicSilder) m->SetValueWithoutNotify(sm->musicSilder->value);
}

void Prompts::GiveBackSoundSettings() {
    Show(soundSettings_, soundSettingsWasShown_);
}

void Prompts::BackKey(Gameplay_Script_Handler& g) {
    // A pause behind an outcome would let "resume" bring the driving buttons back over the result.
    if (!tw::Platform().BackKeyDown() || g.level_complete_or_fail_event) return;
    // The back key pauses, and on the open pause dialog it resumes, as the dialog's key list says.
    if (!paused_)
        g.pause_game_play();
    else if (CanResume(g))
        g.resume_game_play();
}

bool Prompts::CanResume(const Gameplay_Script_Handler& g) const {
    if (!paused_) return false;
    tw::GameObject* button = FindChild(g.pause_dailoug.get(), "Panel/ResumeButton");
    auto* b = button ? button->GetComponent<tw::Button>() : nullptr;
    return !b || b->IsInteractable();
}

void Prompts::SetTrainSound(Gameplay_Script_Handler& g, bool on) {
    if (tw::GameObject* loco = g.player.get()) {
        if (tw::AudioSource* engine = level_util::EngineSource(loco)) engine->SetEnabled(on);
        if (on)
            if (auto* sound = loco->GetComponent<Vantor::Trackwright::KXTrainSoundController>())
                sound->setBackgroundSound(true);
    }
    level_util::EnableOwnSounds(g.temp, on);
}

void Prompts::Pause(Gameplay_Script_Handler& g) {
    if (SoundManager_Script::_instance) {
        SoundManager_Script::_instance->buttonClickSound();
        SoundManager_Script::_instance->gp_Sound_Stop();
    }
    SetTrainSound(g, false);
    g.hide_all_game_play_buttons();
    if (auto* timer = g.GetComponent<TimeScript>()) timer->Stop = true;
    ShowVolumes();
    Show(g.pause_dailoug, true);
    paused_ = true;
    g.StartCoroutine(AdStep(g, ++pauseSerial_));
}

void Prompts::Resume(Gameplay_Script_Handler& g) {
    level_services::HideBigBanner();
    if (SoundManager_Script::_instance) {
        SoundManager_Script::_instance->buttonClickSound();
        SoundManager_Script::_instance->gp_Sound_Resume();
    }
    SetTrainSound(g, true);
    if (auto* timer = g.GetComponent<TimeScript>()) timer->Stop = false;
    g.show_all_game_play_buttons();
    Show(g.pause_dailoug, false);
    paused_ = false;
    tw::Time::SetTimeScale(1.0f);
}

void Prompts::Restart(Gameplay_Script_Handler& g) {
    Leave(g, g.world()->scenes().activeIndex());
}

void Prompts::Home(Gameplay_Script_Handler& g) {
    Leave(g, 1);
}

tw::Coroutine Prompts::AdStep(Gameplay_Script_Handler& g, int pause) {
    // The dialog's buttons wait for an interstitial that is going to come, so that a press meant for
    // them never lands on the ad appearing under the finger.
    const bool comes = !g.displayAdsOnce && level_services::InterstitialWouldShow();
    if (comes) adPending_ = true;
    co_await tw::WaitForSecondsRealtime(2.0f);
    const bool stillPaused = pause == 0 || (paused_ && pauseSerial_ == pause);
    if (stillPaused) tw::Time::SetTimeScale(0.000001f);
    if (g.displayAdsOnce) {
        if (comes) adPending_ = false;
        co_return;
    }
    co_await tw::WaitForSecondsRealtime(0.000005f);
    g.displayAdsOnce = true;
    keys::kChartBoostPart.Set(1);
    tw::Log::Info("Interstitial Call Sent Now Show Ad = Gameplay(Fail/Complete) Interstitial");
    level_services::RequestInterstitial();
    level_services::ShowBigBannerRight();
    if (comes) adPending_ = false;
}

bool Prompts::bigBannerToCome(const Gameplay_Script_Handler& g) const {
    return !g.displayAdsOnce && level_services::AdsInitialised();
}

tw::Coroutine Prompts::FreezeSoon() {
    co_await tw::WaitForSeconds(1.5f);
    tw::Time::SetTimeScale(0.0000001f);
}

void Prompts::Rate(Gameplay_Script_Handler& g) {
    Click();
    level_services::LogDesignEvent("User Rated from Gameplay");
    if (!g.storePageAddress.empty())
        tw::Platform().OpenURL(g.storePageAddress);
    else
        level_services::OpenStorePage();
}

void Prompts::NotNowRate(Gameplay_Script_Handler& g) {
    Click();
    Show(g.rate_us_dialoug, false);
    Show(g.level_complete, true);
    g.StartCoroutine(FreezeSoon());
}

void Prompts::ShowUnlock(Gameplay_Script_Handler& g) {
    Show(g.unlockNewTrain, true);
}

void Prompts::UnlockNow(Gameplay_Script_Handler& g) {
    keys::kChartBoostPart.Set(1);
    keys::kComingFromGP.Set("Yes");
    level_services::LogDesignEvent("User went to home screen to unlock train");
    Show(g.loadingScreenObject, true);
    keys::kUnlockIt.Set(1);
    tw::Time::SetTimeScale(1.0f);
    g.world()->scenes().LoadScene(1);
}

void Prompts::NotNowUnlock(Gameplay_Script_Handler& g) {
    Show(g.unlockNewTrain, false);
    g.StartCoroutine(FreezeSoon());
}

void Prompts::AccelerateTutorial(Gameplay_Script_Handler& g, bool on) {
    Show(g.AccelerateTutorial, on);
}

void Prompts::TurnRightTutorial(Gameplay_Script_Handler& g, bool on) {
    Show(g.TurnRightTutorial, on);
}

void Prompts::BrakeTutorial(Gameplay_Script_Handler& g, bool on) {
    tw::GameObject* prompt = g.BrakeTutorial.get();
    if (!prompt) return;
    // The prompt is shown only while it pulses, so it never sits over the display unasked.
    Show(prompt, on);
    if (auto* anim = prompt->GetComponent<tw::Animator>()) anim->SetEnabled(on);
    if (!on) prompt->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // A player who already holds the brake has done what the prompt asks; without a new press to answer
    // it the game would stay frozen until the brake is let go and pressed again. The held brake counts
    // as that press.
    if (on && g._hud && g._hud->brakeHeld()) g._hud->applyBrakes_Down();
}

}  // namespace game::gameplay
