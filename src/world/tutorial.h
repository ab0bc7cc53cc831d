// Level 1 teaches the controls: tutorial volumes freeze the game and show a prompt (turn right, brake)
// until the player does what it asks; a loading-screen label cycles through random hints.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "level/gameplay_script_handler.h"

namespace game {

class TutorailHandlerScript : public tw::Component {
public:
    bool turnRight = false;
    // A right-turn prompt is waiting for the player.
    bool isRight = false;
    // This volume only freezes time (the brake button releases it).
    bool turnLeft = false;
    bool brake = false;
    bool isBrake = false;
    static tw::Ref<TutorailHandlerScript> THS;
    // The junction control (a Scrollbar); empty: the scene HUD's `leftRight_scroll`.
    tw::Ref<tw::GameObject> leftRight_scroll;
    // The level controller; empty: the scene's `gsh`.
    tw::Ref<Gameplay_Script_Handler> Gameplay_Handler;

    // The game's freeze while a prompt waits.
    static constexpr float kFrozen = 0.000001f;

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(tw::Collider& other) override;
    // Bound to the junction control's value change: full right releases a right-turn prompt.
    void checkIfIsRight();

private:
    tw::Scrollbar* Control() const;
    // Makes sure checkIfIsRight hears the control (once it exists).
    void Listen();
    int listener_ = 0;
    tw::Ref<tw::Scrollbar> listenedTo_;
    bool missingController_ = false;
};

class Hint_Populate_Data : public tw::Component {
public:
    std::vector<std::string> hint_data;
    int display_hintNumber = 0;
    int previousHint = -1;
    // Set by the main menu from its scene setting.
    static bool enableHints;

    void Start() override;

private:
    tw::Coroutine HintCycle();
    void Show(int index);
};

}  // namespace game
