// The level controller's prompts and dialogs: pause, resume, restart and home, the ad step behind a
// pause or an outcome, the rating and new-train prompts, the tutorial prompts, and the run's volume
// sliders (shown only behind the pause dialog).
#pragma once

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"

namespace game {
class Gameplay_Script_Handler;
}

namespace game::gameplay {

class Prompts {
public:
    // Hides the sound manager's own volume sliders for the level (given back on leaving) and connects
    // the pause dialog's pair ("Panel/VolumeSlider", "Panel/MusicSlider") to the sound manager.
    void TakeSoundSettings(Gameplay_Script_Handler& g);
    void GiveBackSoundSettings();
    // The back key pauses a level in play; behind an outcome or an open pause dialog it does nothing.
    void BackKey(Gameplay_Script_Handler& g);
    // The pause dialog is open and its resume button may be pressed.
    bool CanResume(const Gameplay_Script_Handler& g) const;
    void Pause(Gameplay_Script_Handler& g);
    void Resume(Gameplay_Script_Handler& g);
    void Restart(Gameplay_Script_Handler& g);
    void Home(Gameplay_Script_Handler& g);
    // The ad step: 2 s of real time, then the freeze and, once per scene, an interstitial. A step whose
    // pause was resumed before it fired leaves the game running; an outcome's step (pause 0) always freezes.
    tw::Coroutine AdStep(Gameplay_Script_Handler& g, int pause);
    // 1.5 s after a prompt closes, the game freezes behind the dialog again.
    tw::Coroutine FreezeSoon();
    void Rate(Gameplay_Script_Handler& g);
    void NotNowRate(Gameplay_Script_Handler& g);
    void ShowUnlock(Gameplay_Script_Handler& g);
    void UnlockNow(Gameplay_Script_Handler& g);
    void NotNowUnlock(Gameplay_Script_Handler& g);
    void AccelerateTutorial(Gameplay_Script_Handler& g, bool on);
    void TurnRightTutorial(Gameplay_Script_Handler& g, bool on);
    void BrakeTutorial(Gameplay_Script_Handler& g, bool on);

    int pauseSerial() const { return pauseSerial_; }
    // An ad step is under way that will put an interstitial on the screen; the dialogs keep their
    // buttons from taking a press until it has come and gone.
    bool adPending() const { return adPending_; }
    // The ad step of this scene has not shown the large banner yet, and may (the ads are initialised).
    bool bigBannerToCome(const Gameplay_Script_Handler& g) const;

private:
    void SetTrainSound(Gameplay_Script_Handler& g, bool on);
    static tw::Slider* PauseSlider(Gameplay_Script_Handler& g, const char* path);
    void ShowVolumes();

    // Each pause gets a new serial; the ad step of a pause freezes only while that pause still stands.
    int pauseSerial_ = 0;
    bool paused_ = false;
    bool adPending_ = false;
    tw::Ref<tw::GameObject> soundSettings_;
    tw::Ref<tw::Slider> volume_, music_;
    bool soundSettingsWasShown_ = true;
};

}  // namespace game::gameplay
