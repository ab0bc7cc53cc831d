// The level controller's ticket-office cut scene and the door sequences of the opening station.
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "level/gameplay_script_handler.h"
#include "level/level_util.h"
#include "level/time_script.h"
#include "motion/spline_walker.h"
#include "state/sound_manager_script.h"

namespace game {

using namespace level_util;

namespace {

void PlayDoors() {
    if (SoundManager_Script::_instance)
        SoundManager_Script::_instance->otherSfx_Sounds(SoundManager_Script::_instance->trainDoors, false);
}

// Sets the door flag on the animators of the wagons in the walker's list; without a locomotive or
// walker nothing happens.
void SetDoorsOpen(tw::GameObject* locomotive, bool open) {
    auto* walker = locomotive ? locomotive->GetComponent<Vantor::Trackwright::SplineWalker>() : nullptr;
    if (!walker) return;
    for (auto& wagon : walker->allLocomotorVagonsList)
        if (wagon)
            if (auto* anim = wagon->GetComponent<tw::Animator>()) anim->SetBool("open_trainDoors", open);
}

}  // namespace

// The level number has no effect: entry 0 of the list is shown for two seconds of game time.
tw::Coroutine Gameplay_Script_Handler::showTicketCounterCutScene(int /*levelNo*/) {
    tw::GameObject* cut = TicketCounterCutScene.empty() ? nullptr : TicketCounterCutScene[0].get();
    Show(cut, true);
    co_await tw::WaitForSeconds(2.0f);
    Show(cut, false);
}

void Gameplay_Script_Handler::openDoor() {
    Show(openDoor_button, false);
    Show(Skip, false);
    // The flag changes at the press, not when the doors move, so the next call runs the other
    // sequence. The button stays hidden until the opening sequence brings it back.
    if (toggleDoorEvent) {
        toggleDoorEvent = false;
        StartCoroutine(delayed_Door_Close_Event());
    } else {
        toggleDoorEvent = true;
        const int level = selectedLevel_Prefs;
        // The delay is used twice: in level 1 the doors open after 2 s and the button returns
        // after 4 s, in level 2 after 4 s and 8 s.
        StartCoroutine(disable_game_play_buttons_on_start(level == 1 || level == 3 ? 2.0f : 4.0f));
    }
}

tw::Coroutine Gameplay_Script_Handler::disable_game_play_buttons_on_start(float disable_time) {
    if (door_Open_button && doors.size() > 1)
        if (auto* img = door_Open_button->GetComponent<tw::UiImage>()) img->sprite = doors[1];
    tw::Log::Info("Level number" + std::to_string(selectedLevel_Prefs));
    announceStation();
    if (tw::GameObject* people = Child(Child(levelObject(), 0), 0)) people->SendMessage("initalize_Movement");
    co_await tw::WaitForSeconds(disable_time);
    SetDoorsOpen(player.get(), true);
    PlayDoors();
    co_await tw::WaitForSeconds(disable_time);
    Show(openDoor_button, true);
}

tw::Coroutine Gameplay_Script_Handler::delayed_Door_Close_Event() {
    co_await tw::WaitForSeconds(1.0f);
    Show(Child(levelObject(), 1), false);
    SetDoorsOpen(player.get(), false);
    if (tw::GameObject* people = Child(Child(levelObject(), 0), 0)) people->SendMessage("disableAll");
    PlayDoors();
    // Above level 10 the buttons come from Ok_dailoug_pressed, since Start runs this sequence
    // before the objective is confirmed.
    if (selectedLevel_Prefs <= 10) show_all_game_play_buttons();
    Show(openDoor_button, false);
    Show(Skip, false);
    // loadNextLevel left the timer stopped; the countdown is released here, once the doors have
    // been told to close.
    if (auto* timer = GetComponent<TimeScript>()) timer->Stop = false;
}

void Gameplay_Script_Handler::skipanimations() {
    StartCoroutine(delayed_Door_Close_Event());
    Show(Skip, false);
}

}  // namespace game
