// The menu's calls to the ads and analytics layer, in one place: banner, interstitial, rewarded video,
// the exit ad and analytics events. Until the ad manager joins the menu these stand in for it offline:
// each request is counted (for tests and the console) and a rewarded video completes at once.
#pragma once

#include <string>
#include <string_view>

namespace game {

// A screen that asked for a rewarded video receives its reward through this.
class RewardedVideoListenrer {
public:
    virtual ~RewardedVideoListenrer() = default;
    virtual void RewardedVideoComplete() = 0;
};

struct MenuAdCounts {
    int bannerShown = 0;
    int bannerHidden = 0;
    int interstitials = 0;
    int rewardedVideos = 0;
    int exitAds = 0;
    std::string lastAnalyticsEvent;
};

namespace menu_ads {

void ShowBanner();
void HideBanner();
void ShowInterstitial();
// Asks for a rewarded video; `listener` receives RewardedVideoComplete when the player earned it.
void ShowRewardedVideo(RewardedVideoListenrer* listener);
// The native exit dialog followed by an interstitial request.
void ExitAd();
void AnalyticsEvent(std::string_view name);

// What was asked since the start of the run (or the last Reset).
MenuAdCounts& Counts();
void ResetCounts();

}  // namespace menu_ads
}  // namespace game
