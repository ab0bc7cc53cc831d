/*
 * Forwards the menu's ad and analytics requests, updating one shared tally just before each
 * hand-off, so the numbers stand for requests made and not for ads that appeared.
 */
#include "menus/menu_ads.h"

#include "ads/ads_utility.h"
#include "ads/custom_analytics.h"

namespace game::menu_ads {

// The tally is built on first use, and ResetCounts assigns into it, so references held by callers
// stay valid.
MenuAdCounts& Counts() {
    static MenuAdCounts counts;
    return counts;
}

void ResetCounts() {
    Counts() = {};
}

void ShowBanner() {
    ++Counts().bannerShown;
    AdsUtility::showBanner();
}

void HideBanner() {
    ++Counts().bannerHidden;
    AdsUtility::hideBanner();
}

void ShowInterstitial() {
    ++Counts().interstitials;
    AdsUtility::showAd(0);
}

void ShowRewardedVideo(tw::Component* listener) {
    ++Counts().rewardedVideos;
    AdsUtility::showRewardedVideo(listener);
}

void ExitAd() {
    ++Counts().exitAds;
    AdsUtility::showExitAd();
}

void AnalyticsEvent(std::string_view name) {
    Counts().lastAnalyticsEvent = std::string(name);
    CustomAnalytics::logDesignEvent(name);
}

}  // namespace game::menu_ads
