#include "level/level_services.h"

#include "engine/core/log.h"

namespace game::level_services {

void HideBanner() { tw::Log::Info("LevelAds: hideBanner"); }
void HideBigBanner() { tw::Log::Info("LevelAds: hideBigBanner"); }
void RequestInterstitial() { tw::Log::Info("LevelAds: showAd(false)"); }
void ShowBigBannerRight() { tw::Log::Info("LevelAds: showBigBanner(Right)"); }

void LogLevelStarted(const std::string& level, const std::string& levelNo) {
    tw::Log::Info("LevelAnalytics: " + level + levelNo);
}
void LogLevelCompleted(const std::string& level, const std::string& levelNo) {
    tw::Log::Info("LevelAnalytics: " + level + levelNo);
}
void LogLevelFailed(const std::string& level, const std::string& levelNo) {
    tw::Log::Info("LevelAnalytics: " + level + levelNo);
}
void LogDesignEvent(const std::string& eventName) { tw::Log::Info("LevelAnalytics: " + eventName); }

}  // namespace game::level_services
