// The level's calls into the ads and analytics layers, in one place (AdsUtility and CustomAnalytics of
// src/ads), so the controller's outcome code reads as the game's own steps.
#pragma once

#include <string>

#include "engine/platform/services.h"

namespace game::level_services {

// AdsUtility.hideBanner / hideBigBanner / showAd(false) / showBigBanner(Right).
void HideBanner();
void HideBigBanner();
void RequestInterstitial();
void ShowBigBannerRight();
// The left edge, in screen pixels, of the large banner while one shows; the screen's width otherwise.
float BigBannerLeftEdge(const tw::ScreenInfo& screen);
// Where the large banner's left edge will be when the ad step shows it on this screen (pixels).
float BigBannerLeftEdgeToCome(const tw::ScreenInfo& screen);
// The ads are initialised (consent answered): the ad step's banner and interstitial can show.
bool AdsInitialised();
// An interstitial asked for now would show (loaded, and not held back by the cap).
bool InterstitialWouldShow();
// A full-screen ad (an interstitial or a rewarded video) covers the screen now.
bool FullScreenAdShowing();
// AdsUtility.openRateApp: the game's page in the store (the address is a setting of the ads layer).
void OpenStorePage();

// CustomAnalytics.logLevelStarted / logLevelCompleted / logLevelFailed / logDesignEvent.
void LogLevelStarted(const std::string& level, const std::string& levelNo);
void LogLevelCompleted(const std::string& level, const std::string& levelNo);
void LogLevelFailed(const std::string& level, const std::string& levelNo);
void LogDesignEvent(const std::string& eventName);

}  // namespace game::level_services
