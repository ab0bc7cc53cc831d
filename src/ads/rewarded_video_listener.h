// RewardedVideoListenrer: what a screen that asks for a rewarded video implements to receive the reward.
#pragma once

namespace game {

class RewardedVideoListenrer {
public:
    virtual ~RewardedVideoListenrer() = default;
    // Called once when the video the listener asked for has been watched to the end.
    virtual void RewardedVideoComplete() = 0;
};

}  // namespace game
