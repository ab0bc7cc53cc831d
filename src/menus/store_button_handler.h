// StoreButton_Handler: the store screen's video offer. A completed rewarded video pays 1000 coins and
// refreshes the store through the menu's LoadStore.
#pragma once

#include "engine/core/component.h"
#include "menus/menu_ads.h"

namespace game {

class StoreButton_Handler : public tw::Component, public RewardedVideoListenrer {
public:
    static constexpr int kVideoReward = 1000;

    void watchVideo();
    void videoAdShown();
    void RewardedVideoComplete() override { videoAdShown(); }
};

// CargoVideoReward: the cargo level selection's watch-video control. Its video pays the cargo reward
// (the menu's own video pays the transport one).
class CargoVideoReward : public tw::Component, public RewardedVideoListenrer {
public:
    void watchVideo();
    void RewardedVideoComplete() override;
};

}  // namespace game
