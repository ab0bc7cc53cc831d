#include "menus/menu_ads.h"

#include "engine/platform/services.h"

namespace game::menu_ads {

MenuAdCounts& Counts() {
    static MenuAdCounts counts;
    return counts;
}

void ResetCounts() { Counts() = {}; }

void ShowBanner() { ++Counts().bannerShown; }

void HideBanner() { ++Counts().bannerHidden; }

void ShowInterstitial() { ++Counts().interstitials; }

void ShowRewardedVideo(RewardedVideoListenrer* listener) {
    ++Counts().rewardedVideos;
    if (listener) listener->RewardedVideoComplete();
}

void ExitAd() {
    ++Counts().exitAds;
    tw::Platform().ShowExitDialog();
    ShowInterstitial();
}

void AnalyticsEvent(std::string_view name) { Counts().lastAnalyticsEvent = std::string(name); }

}  // namespace game::menu_ads
