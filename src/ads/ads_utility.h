// AdsUtility: the static front of the ads that every game screen calls. It sizes and places the large
// banner, adds the device-side messages (the native exit dialog, the "no video" toast) and forwards to
// the run-long AdmobMediationManager. Every call is safe before consent, before initialisation and with no
// manager at all: it then does nothing beyond its log line.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/reflection.h"
#include "engine/platform/services.h"

namespace tw {
class Component;
}

namespace game {

class AdsUtility {
public:
    enum class BigBannerPosition { Left = 0, Right = 1 };
    TW_NESTED_ENUM(BigBannerPosition, "Left", "Right")

    // Class name of the game's native utility (showExitDialog, showToast); a setting.
    static std::string nativeUtilityClass;

    // Size and place of the large banner in density-independent units (pixels / (dpi / 160)).
    struct BannerPlace {
        int width = 0;
        int height = 0;
        int x = 0;
        int y = 0;
        bool operator==(const BannerPlace&) const = default;
    };
    // The large banner for `screen`: a third of the height less, two fifths of the width, centred
    // vertically, a twentieth of the width from the chosen edge; any other position gives x = y = 0.
    static BannerPlace bigBannerPlace(const tw::ScreenInfo& screen, BigBannerPosition position);

    // An interstitial; the argument is not used.
    static void showAd(int which);
    // The native exit confirmation, then an interstitial.
    static void showExitAd();
    static void showBanner();
    static void hideBanner();
    // The large banner placed for the current screen.
    static void showBigBanner(BigBannerPosition position);
    static void hideBigBanner();
    // A rewarded video whose reward goes to `listener` (a component implementing
    // RewardedVideoListenrer; any other component receives nothing). When no video is ready the player
    // sees "No Video is Availble, Please Try Later.".
    static void showRewardedVideo(tw::Component* listener);
    // Opens the store page of the game itself.
    static void openRateApp();
    // Opens a mail to `supportEmail` with the game's subject line and body.
    static void sendFeedbackEmail(std::string_view supportEmail);
    // URL-escapes `text` (blanks as "%20", never "+").
    static std::string MyEscapeURL(std::string_view text);
};

}  // namespace game
