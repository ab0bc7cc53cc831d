// The level controller's camera cycle: the main camera, then the locomotive's own cameras.
#pragma once

namespace game {
class Gameplay_Script_Handler;
}

namespace game::gameplay {

class Cameras {
public:
    // The cycle of five positions: the camera tagged "MainCamera", then the walker's additional cameras.
    void Build(Gameplay_Script_Handler& g);
    // The next position that has a camera; only its camera is shown.
    void Next(Gameplay_Script_Handler& g);

    static constexpr int kPositions = 5;
};

}  // namespace game::gameplay
