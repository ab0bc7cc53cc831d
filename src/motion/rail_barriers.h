// KXRailBarriersController: the two barrier arms of a level crossing, lowered when a locomotive enters the
// crossing block and raised again a few seconds later.
//
// Sits on the root object of a level-crossing block; each arm has an Animator with the triggers "goDown" and
// "goUp".
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/component.h"

namespace Vantor::Trackwright {

class KXRailBarriersController final : public tw::Component {
public:
    enum class BarrierState { isUp = 0, isDown = 1 };
    TW_NESTED_ENUM(BarrierState, "isUp", "isDown")

    BarrierState barrierState = BarrierState::isUp;
    tw::Ref<tw::Animator> barrierAnim_1;
    tw::Ref<tw::Animator> barrierAnim_2;

    // Lowers both arms and schedules "upBarrier" after 5 s (`hasWagon`) or 3 s (scaled time). Lowering
    // arms that are already down changes nothing visible but schedules a further raise.
    void animateBarrier(bool hasWagon);
    // Raises both arms if they are down; a call that finds them up does nothing.
    void upBarrier();

private:
    int goUp_1_Hash = tw::Animator::StringToHash("goUp");
    int goDown_1_Hash = tw::Animator::StringToHash("goDown");
    int goUp_2_Hash = tw::Animator::StringToHash("goUp");
    int goDown_2_Hash = tw::Animator::StringToHash("goDown");
};

}  // namespace Vantor::Trackwright
