// AdSafeDialog: on a dialog panel of the gameplay scene. Its buttons take no press while a full-screen
// ad is on its way for this dialog (the controller's ad step is under way and an interstitial will
// show), while one is on the screen, and for `afterAd` seconds after it has gone: a tap meant for the
// dialog never lands on an ad appearing under the finger, and a tap that closes the ad never presses
// the dialog's button beneath it. It holds the buttons through the CanvasGroup on its own object (the
// scene puts one there), which also shows them dimmed meanwhile.
#pragma once

#include "engine/core/component.h"

namespace game {

class AdSafeDialog : public tw::Component {
public:
    // Real seconds after a full-screen ad has gone before the buttons take presses again.
    float afterAd = 1.0f;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The buttons take presses now.
    bool pressable() const { return pressable_; }

private:
    void Hold(bool held);

    double adSeenAt_ = -1.0;
    bool pressable_ = true;
};

}  // namespace game
