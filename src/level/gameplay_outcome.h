// The level controller's outcome: completion (progress, pay, mileage bonus, count-ups, the rating and
// new-train prompts) and failure, the train standing at the end of the line, and the next level.
#pragma once

#include <string>

#include "engine/core/coroutine.h"

namespace game {
class Gameplay_Script_Handler;
}

namespace game::gameplay {

class Outcome {
public:
    void Complete(Gameplay_Script_Handler& g);
    void Fail(Gameplay_Script_Handler& g);
    void SetFailReason(Gameplay_Script_Handler& g, std::string reason);
    // A train that stands at the end of the line has run into its buffer stop (heard and felt) and can no
    // longer reach the final station: it is stopped like a crashed one and the level fails 2 s later.
    // Checked every frame.
    void CheckEndOfLine(Gameplay_Script_Handler& g);
    // The test switches `level_complete_test` / `level_fail_test`, every frame.
    void RunTestSwitches(Gameplay_Script_Handler& g);
    void NextLevel(Gameplay_Script_Handler& g);
    void AddMileage(Gameplay_Script_Handler& g);

    // The level whose first completion asks for a rating.
    static constexpr int kRatingLevel = 2;
    // The level whose completion leaves the game running behind the dialog once the coins have counted up.
    static constexpr int kLevelRunningAfterCoins = 3;
    // Mileage past which the one-time bonus is paid, and the bonus.
    static constexpr int kMileageForBonus = 150;
    static constexpr int kMileageBonusCoins = 10000;

private:
    tw::Coroutine EndOfLineFail(Gameplay_Script_Handler& g);
    void HitBuffer(Gameplay_Script_Handler& g, float speed);
    tw::Coroutine CountUpCoins(Gameplay_Script_Handler& g);
    tw::Coroutine CountUpMileage(Gameplay_Script_Handler& g);
    void SilenceTrains(Gameplay_Script_Handler& g);

    bool endOfLine_ = false;
};

}  // namespace game::gameplay
