/*
 * Forwards the level's requests to the ad and analytics classes and turns their answers into plain
 * booleans and pixel positions. It keeps no state, so each query reflects the ads layer at the
 * moment of the call.
 */
#include "level/level_services.h"

#include <algorithm>

#include "ads/admob_mediation_manager.h"
#include "ads/ads_utility.h"
#include "ads/custom_analytics.h"
#include "ads/offline_ads.h"

namespace game::level_services {

void HideBanner() {
    AdsUtility::hideBanner();
}
void HideBigBanner() {
    AdsUtility::hideBigBanner();
}
void RequestInterstitial() {
    AdsUtility::showAd(0);
}
void ShowBigBannerRight() {
    AdsUtility::showBigBanner(AdsUtility::BigBannerPosition::Right);
}
// At 320 dpi a unit is two pixels, so a banner at x = 300 starts at pixel 600. The lower bound of
// 1 keeps a zero dpi from collapsing the scale to nothing. Banners marked smartTop are skipped.
float BigBannerLeftEdge(const tw::ScreenInfo& screen) {
    // Banners are laid out in density-independent units, as the ads layer draws them.
    const float perUnit = std::max(screen.dpi, 1.0f) / 160.0f;
    for (const ads::BannerView* b : ads::AdService().VisibleBanners())
        if (!b->layout().smartTop) return float(b->layout().x) * perUnit;
    return float(screen.width);
}
// Uses the planned placement rather than the visible banners, so it works before one is shown; the
// scale matches BigBannerLeftEdge.
float BigBannerLeftEdgeToCome(const tw::ScreenInfo& screen) {
    const float perUnit = std::max(screen.dpi, 1.0f) / 160.0f;
    return float(AdsUtility::bigBannerPlace(screen, AdsUtility::BigBannerPosition::Right).x) * perUnit;
}
bool AdsInitialised() {
    AdmobMediationManager* m = AdmobMediationManager::Instance();
    // Without a manager instance the answer is false, not a crash.
    return m && m->is_initialized;
}
bool InterstitialWouldShow() {
    AdmobMediationManager* m = AdmobMediationManager::Instance();
    return m && m->interstitialReady();
}
bool FullScreenAdShowing() {
    return ads::AdService().interstitialShowing() || ads::AdService().rewardedShowing();
}
void OpenStorePage() {
    AdsUtility::openRateApp();
}

void LogLevelStarted(const std::string& level, const std::string& levelNo) {
    CustomAnalytics::logLevelStarted(level, levelNo);
}
void LogLevelCompleted(const std::string& level, const std::string& levelNo) {
    CustomAnalytics::logLevelCompleted(level, levelNo);
}
void LogLevelFailed(const std::string& level, const std::string& levelNo) {
    CustomAnalytics::logLevelFailed(level, levelNo);
}
void LogDesignEvent(const std::string& eventName) {
    CustomAnalytics::logDesignEvent(eventName);
}

}  // namespace game::level_services
