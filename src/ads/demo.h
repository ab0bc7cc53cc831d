// Demo: the controls of the ad test scene. Each shows one kind of ad through AdsUtility and receives the
// rewarded video's reward itself.
#pragma once

#include "ads/rewarded_video_listener.h"
#include "engine/core/component.h"

namespace game {

class Demo : public tw::Component, public RewardedVideoListenrer {
public:
    int rewardsReceived = 0;  // rewards delivered to this listener

    // An interstitial, then the analytics design event "AdShown" and a level start ("100", "2").
    void showInterstitial();
    // A rewarded video with this component as the listener.
    void showRewarded();
    void showBanner();
    // The large banner on the right.
    void showBigBanner();
    void hideBanners();
    // The native exit confirmation, then an interstitial.
    void showExit();

    void RewardedVideoComplete() override;
};

}  // namespace game
