#include "level/level_services.h"

#include "ads/ads_utility.h"
#include "ads/custom_analytics.h"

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
