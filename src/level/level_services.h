// The level's calls into the ads and analytics layers, in one place (AdsUtility and CustomAnalytics of
// src/ads), so the controller's outcome code reads as the game's own steps.
#pragma once

#include <string>

namespace game::level_services {

// AdsUtility.hideBanner / hideBigBanner / showAd(false) / showBigBanner(Right).
void HideBanner();
void HideBigBanner();
void RequestInterstitial();
void ShowBigBannerRight();

// CustomAnalytics.logLevelStarted / logLevelCompleted / logLevelFailed / logDesignEvent.
void LogLevelStarted(const std::string& level, const std::string& levelNo);
void LogLevelCompleted(const std::string& level, const std::string& levelNo);
void LogLevelFailed(const std::string& level, const std::string& levelNo);
void LogDesignEvent(const std::string& eventName);

}  // namespace game::level_services
