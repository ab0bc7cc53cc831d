/*
 * Handlers for trying out each kind of ad: the registered show and hide methods pass straight to
 * AdsUtility, and a finished rewarded video comes back through RewardedVideoComplete, which counts
 * it.
 */
#include "ads/demo.h"

#include "ads/admob_mediation_manager.h"
#include "ads/ads_utility.h"
#include "ads/custom_analytics.h"

namespace game {

TW_COMPONENT(Demo, tw::Component) {
    r.Field("rewardsReceived", &Demo::rewardsReceived);
    r.Method("showInterstitial", &Demo::showInterstitial);
    r.Method("showRewarded", &Demo::showRewarded);
    r.Method("showBanner", &Demo::showBanner);
    r.Method("showBigBanner", &Demo::showBigBanner);
    r.Method("hideBanners", &Demo::hideBanners);
    r.Method("showExit", &Demo::showExit);
    r.Method("RewardedVideoComplete", &Demo::RewardedVideoComplete);
}

void Demo::showInterstitial() {
    AdsUtility::showAd(0);
    CustomAnalytics::logDesignEvent("AdShown");
    // Level 100 is above 50, so with consent given this is sent as "level_started" with the
    // parameter "Level" set to "100_2".
    CustomAnalytics::logLevelStarted("100", "2");
}

void Demo::showRewarded() {
    AdsUtility::showRewardedVideo(this);
}

void Demo::showBanner() {
    AdsUtility::showBanner();
}

void Demo::showBigBanner() {
    AdsUtility::showBigBanner(AdsUtility::BigBannerPosition::Right);
}

void Demo::hideBanners() {
    AdsUtility::hideBanner();
    AdsUtility::hideBigBanner();
}

void Demo::showExit() {
    AdsUtility::showExitAd();
}

void Demo::RewardedVideoComplete() {
    ++rewardsReceived;
    AdmobMediationManager::log(": Yohooooooo User has been rewarded.");
}

}  // namespace game
