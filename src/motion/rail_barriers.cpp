/*
 * Lowers both arms of a level crossing by animator triggers and raises them again by a delayed
 * call, with barrierState recording which way they were last sent.
 */
#include "motion/rail_barriers.h"

namespace Vantor::Trackwright {

void KXRailBarriersController::animateBarrier(bool hasWagon) {
    barrierAnim_1->SetTrigger(goDown_1_Hash);
    barrierAnim_2->SetTrigger(goDown_2_Hash);
    barrierState = BarrierState::isDown;
    Invoke("upBarrier", hasWagon ? 5.0f : 3.0f);
}

void KXRailBarriersController::upBarrier() {
    // Overlapping calls of animateBarrier each schedule a raise; the first to fire sets isUp, and
    // the rest stop here.
    if (barrierState != BarrierState::isDown) return;
    barrierAnim_1->SetTrigger(goUp_1_Hash);
    barrierAnim_2->SetTrigger(goUp_2_Hash);
    barrierState = BarrierState::isUp;
}

TW_COMPONENT(KXRailBarriersController, tw::Component) {
    r.Field("barrierState", &KXRailBarriersController::barrierState);
    r.Field("barrierAnim_1", &KXRailBarriersController::barrierAnim_1);
    r.Field("barrierAnim_2", &KXRailBarriersController::barrierAnim_2);
    r.Method("animateBarrier", &KXRailBarriersController::animateBarrier);
    r.Method("upBarrier", &KXRailBarriersController::upBarrier);
}

}  // namespace Vantor::Trackwright
