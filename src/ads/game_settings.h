// The game's settings: ad ids, store, publisher and policy addresses, the offline ads service's fill
// rate and latency, the interstitials' cap, and the native utility's class name.
//
// Read from assets/settings.json, then from $XDG_CONFIG_HOME/trackwright/settings.json (moved by
// --data-dir), whose keys replace those of the first file one by one. A missing file is no error; a
// malformed one, or a value of the wrong type, is logged and the value keeps its default.
#pragma once

#include <filesystem>
#include <string>

namespace game {

struct GameSettings {
    std::string appPackage = "com.vantor.trackwright";
    std::string productName = "Trackwright";
    std::string AppID = "ca-app-pub-0000000000000000~0000000000";
    std::string BannerID = "house-banner-top";
    std::string BigBannerID = "house-banner-large";
    std::string InterestitialID = "house-interstitial";
    std::string RewardedID = "house-rewarded";
    std::string storeURL = "https://play.google.com/store/apps/details?id=com.vantor.trackwright";
    std::string publisherURL = "https://play.google.com/store/apps/developer?id=Vantor";
    std::string privacyLink = "https://vantor.example.com/trackwright/privacy.html";
    std::string privacyTextLink = "https://vantor.example.com/trackwright/privacy.txt";
    double adFillRate = 1.0;
    double adLatencySeconds = 0.5;
    // At most one interstitial in this many seconds of play (from the end of the last one); 0: no cap.
    double interstitialMinSeconds = 90.0;
    std::string nativeUtilityClass = "com.vantor.trackwright.NativeUtility";
};

// The settings in force (the defaults until the first ReloadGameSettings).
const GameSettings& Settings();
// Reads `assetsDir`/settings.json and the user's override again (each Runtime's boot does).
void ReloadGameSettings(const std::filesystem::path& assetsDir);
// Reads `base`, then `userOverride`, onto the defaults.
GameSettings LoadGameSettings(const std::filesystem::path& base, const std::filesystem::path& userOverride);

}  // namespace game
