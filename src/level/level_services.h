// The level's calls into the ads and analytics layers, in one place: each forwards to the ad manager's
// wrapper and the analytics wrapper once they exist in the build, and until then writes what it would
// have asked for to the log, so play never waits on them.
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
