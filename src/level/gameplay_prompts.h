// The level controller's prompts and dialogs: pause, resume, restart and home, the ad step behind a
// pause or an outcome, the rating and new-train prompts, the tutorial prompts, and the run's volume
// sliders (shown only behind the pause dialog).
#pragma once

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"

namespace game {
class Gameplay_Script_Handler;
}

namespace game::gameplay {

class Prompts {
public:
    // Takes the sound manager's volume sliders off the driving display (given back on leaving).
    void TakeSoundSettings();
    void GiveBackSoundSettings();
    // The back key pauses a level in play; behind an outcome or an open pause dialog it does nothing.
    void BackKey(Gameplay_Script_Handler& g);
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

private:
    void SetTrainSound(Gameplay_Script_Handler& g, bool on);

    // Each pause gets a new serial; the ad step of a pause freezes only while that pause still stands.
    int pauseSerial_ = 0;
    bool paused_ = false;
    tw::Ref<tw::GameObject> soundSettings_;
    bool soundSettingsWasShown_ = true;
};

}  // namespace game::gameplay
