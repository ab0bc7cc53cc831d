// The level controller's opening: the level and train copied in from their templates, the level's
// settings and the locomotive's row applied, the loading screen, the cut scene's start and the objective
// dialog. It keeps no state of its own: what it sets up lives on the controller for the others to read.
#pragma once

#include <string>

#include "engine/core/coroutine.h"

namespace tw {
class GameObject;
}

namespace game {
class Gameplay_Script_Handler;
}

namespace game::gameplay {

class Opening {
public:
    // Everything the controller's Awake sets up, in order; starts the loading screen.
    void Begin(Gameplay_Script_Handler& g);
    // Activates level `levelNumber`, wires its stop, copies the train to its start point, arms the
    // countdown.
    void LoadLevel(Gameplay_Script_Handler& g, int levelNumber);
    // The objective of the level being played, in the objective dialog (shown).
    void ShowObjective(Gameplay_Script_Handler& g);
    void SetObjective(Gameplay_Script_Handler& g, std::string text);
    // The objective dialog's OK: the ticket office on a passenger level, else straight to driving.
    void ObjectiveConfirmed(Gameplay_Script_Handler& g);
    // Rain, the water overlay and fog, on or off.
    void ShowWater(Gameplay_Script_Handler& g, bool on);

private:
    void CopyLevelTemplate(Gameplay_Script_Handler& g);
    void ResolveTrainTemplates(Gameplay_Script_Handler& g);
    void ShowLevel(Gameplay_Script_Handler& g);
    // Leaves out the far hills of the surroundings that the level's line would run into.
    void ClearSurroundingsOffTheLine(Gameplay_Script_Handler& g, const tw::GameObject& level);
    void ApplyLevelSettings(Gameplay_Script_Handler& g);
    void PlaceTrain(Gameplay_Script_Handler& g);
    void ArmCountdown(Gameplay_Script_Handler& g);
    // Loading screen 4 s (game time), then the cut scene animation and the objective dialog.
    tw::Coroutine LoadingScreen(Gameplay_Script_Handler& g);
    void StartCutScene(Gameplay_Script_Handler& g);
};

}  // namespace game::gameplay
