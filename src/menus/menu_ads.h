// The menu's calls to the ads and analytics, in one place: banner, interstitial, rewarded video, the exit
// ad and analytics events, each handed to AdsUtility / CustomAnalytics and counted here, so tests and
// the console can tell what the menu itself asked for (the ads only show after consent).
#pragma once

#include <string>
#include <string_view>

#include "ads/rewarded_video_listener.h"

namespace tw {
class Component;
}

namespace game {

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
// Asks for a rewarded video; `listener` (a component implementing RewardedVideoListenrer) receives
// RewardedVideoComplete once the player has watched it.
void ShowRewardedVideo(tw::Component* listener);
// The native exit dialog followed by an interstitial request.
void ExitAd();
void AnalyticsEvent(std::string_view name);

// What the menu asked for since the start of the run (or the last Reset).
MenuAdCounts& Counts();
void ResetCounts();

}  // namespace menu_ads
}  // namespace game
