// Each Runtime starts the ads, analytics and native utility layers afresh: settings read again, the
// service emptied, the consent caches cleared, and the console values and in-window dialogs installed.
#include "ads/ad_display.h"
#include "ads/admob_mediation_manager.h"
#include "ads/ads_utility.h"
#include "ads/analytics_sink.h"
#include "ads/consent.h"
#include "ads/custom_analytics.h"
#include "ads/game_settings.h"
#include "ads/offline_ads.h"
#include "engine/core/log.h"
#include "engine/platform/services.h"
#include "engine/runtime/runtime.h"

namespace game {

TW_BOOT_HOOK(AdsAndAnalytics) {
    ReloadGameSettings(rt.assetsDir());
    const GameSettings& s = Settings();
    ads::AdService().Reset({s.adFillRate, s.adLatencySeconds, rt.options().seed});
    analytics::Reset();
    CustomAnalytics::ConsentValue = 0;
    Consent::firstRunOnly = true;
    AdsUtility::nativeUtilityClass = s.nativeUtilityClass;
    AdmobMediationManager::_instance = nullptr;

    tw::PlatformServices::SetQuerySource("ads", [] { return ads::AdService().Snapshot(); });
    tw::PlatformServices::SetQuerySource("analytics", [] { return analytics::Snapshot(); });
    tw::PlatformServices::DialogPresenter presenter;
    presenter.exitDialog = [] {
        if (OfflineAdServiceHost* d = EnsureAdDisplay()) d->ShowExitDialog();
    };
    presenter.toast = [](const std::string& text) {
        if (OfflineAdServiceHost* d = EnsureAdDisplay()) d->ShowToast(text);
    };
    tw::PlatformServices::SetDialogPresenter(std::move(presenter));
    tw::PlatformServices::SetBackKeyTaker([] {
        OfflineAdServiceHost* d = ExistingAdDisplay();
        return d && d->takeBackKey();
    });
}

}  // namespace game
