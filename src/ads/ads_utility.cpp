/*
 * Turns static calls from the screens into calls on the live manager, which is looked up afresh
 * each time through Manager(), so no pointer is kept between calls. Messages on the device go
 * through NativeUtility, and links and mails through the platform's OpenURL with their variable
 * text escaped by MyEscapeURL. The only state held here is nativeUtilityClass; while it is empty,
 * the setting of the same name is used.
 */
#include "ads/ads_utility.h"

#include "ads/admob_mediation_manager.h"
#include "ads/game_settings.h"
#include "ads/native_utility.h"
#include "engine/core/log.h"

namespace game {
namespace {

constexpr const char* kNoVideo = "No Video is Availble, Please Try Later.";

AdmobMediationManager* Manager() {
    AdmobMediationManager* m = AdmobMediationManager::Instance();
    if (!m) tw::Log::Warning("AdmobMediationManager::no ad manager in the scene; the ad call is ignored");
    return m;
}

}  // namespace

std::string AdsUtility::nativeUtilityClass;

AdsUtility::BannerPlace AdsUtility::bigBannerPlace(const tw::ScreenInfo& screen, BigBannerPosition position) {
    // A dpi of zero or less counts as 160, one pixel per unit. Example: 1920 x 1080 at 320 dpi
    // gives perUnit 2 and a screen of 960 x 540 units, so the banner is 384 x 360. Left puts it at
    // x = 48, Right at x = 960 - 48 - 384 = 528, both at y = 270 - 180 = 90.
    const float perUnit = (screen.dpi > 0 ? screen.dpi : 160.0f) / 160.0f;
    const int screenH = int(float(screen.height) / perUnit);
    const int screenW = int(float(screen.width) / perUnit);
    BannerPlace p;
    p.height = int(screenH / 1.5);
    p.width = int(screenW / 2.5);
    if (position == BigBannerPosition::Left) {
        p.x = screenW / 20;
        p.y = screenH / 2 - p.height / 2;
    } else if (position == BigBannerPosition::Right) {
        p.x = screenW - screenW / 20 - p.width;
        p.y = screenH / 2 - p.height / 2;
    }
    return p;
}

void AdsUtility::showAd(int /*which*/) {
    if (auto* m = Manager()) m->showInterstitialAd(false);
}

void AdsUtility::showExitAd() {
    NativeUtility::CallStatic(nativeUtilityClass.empty() ? Settings().nativeUtilityClass : nativeUtilityClass,
                              "showExitDialog");
    showAd(1);
}

void AdsUtility::showBanner() {
    if (auto* m = Manager()) m->showBanner();
}

void AdsUtility::hideBanner() {
    tw::Log::Info("Hiding Banner in Utils.");
    if (auto* m = Manager()) m->hideBanner();
}

void AdsUtility::showBigBanner(BigBannerPosition position) {
    const BannerPlace p = bigBannerPlace(tw::Platform().Screen(), position);
    if (auto* m = Manager()) m->ShowLargeBanner(p.width, p.height, p.x, p.y);
}

void AdsUtility::hideBigBanner() {
    tw::Log::Info("Hiding Banner in Utils.");
    if (auto* m = Manager()) m->hideBigBanner();
}

void AdsUtility::showRewardedVideo(tw::Component* listener) {
    tw::Log::Info("Rewarded Button Clicked... showRewardedVideo");
    AdmobMediationManager* m = Manager();
    // A missing manager and a video that is not ready take the same way out, so the player sees
    // the toast in both cases. In the second case showRewardedAd has already asked for a new load.
    if (m && m->showRewardedAd(listener)) {
        tw::Log::Info("Rewarded Button Clicked... IsRewardedVideoAvailable 4");
        return;
    }
    tw::Log::Info("Rewarded Button Clicked... NotRewardedVideoAvailable 4");
    NativeUtility::CallStatic(nativeUtilityClass.empty() ? Settings().nativeUtilityClass : nativeUtilityClass,
                              "showToast", {kNoVideo});
}

void AdsUtility::openRateApp() {
    tw::Platform().OpenURL("https://play.google.com/store/apps/details?id=" +
                           MyEscapeURL(Settings().appPackage));
}

void AdsUtility::sendFeedbackEmail(std::string_view supportEmail) {
    // Escaped so that a blank, "&" or "=" in the product name cannot break the link or start
    // another mail field.
    const std::string subject =
        MyEscapeURL("Issues With: " + Settings().productName + " Platform: " + "LinuxPlayer");
    const std::string body = MyEscapeURL("Please Type Your Feedback Below");
    tw::Platform().OpenURL("mailto:" + std::string(supportEmail) + "?subject=" + subject + "&body=" + body);
}

std::string AdsUtility::MyEscapeURL(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes from 0x80 up positive, so both halves are valid indices into
    // hex: the UTF-8 bytes of "é" become "%C3%A9".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    // Form escaping writes blanks as "+", which mail programs show as is.
    std::string spaced;
    // A plus sign in the input is already "%2B" here, so each "+" left stands for a blank: "a b+c"
    // becomes "a+b%2Bc" and then "a%20b%2Bc".
    for (char c : out) spaced += c == '+' ? std::string("%20") : std::string(1, c);
    return spaced;
}

}  // namespace game
