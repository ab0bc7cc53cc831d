/*
 * Drives banner, interstitial and rewarded ads through one claimed component that keeps its
 * requests, event tokens and timestamps as shared state. Awake claims the shared reference and
 * fills in the settings; initilaizeAds then records the consent, creates the full-screen ads,
 * starts their first loads and attaches handlers. From there the events drive the cycle: a close
 * triggers the next load, and a reward goes to the stored listener. Show calls test is_initialized
 * first, so initilaizeAds has to run before them. Banners follow a simpler path: each show builds
 * a new view and each hide destroys it.
 */
#include "ads/admob_mediation_manager.h"

#include <algorithm>
#include <exception>

#include "ads/game_settings.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "state/run_long.h"

namespace game {
namespace {

// Handlers hold the manager weakly: the ads service may outlive it.
template <class Fn>
auto Weak(AdmobMediationManager* m, Fn fn) {
    tw::Ref<AdmobMediationManager> ref(m);
    // The event's arguments are passed on after the live manager, so every handler takes the
    // manager as its first parameter. Once the manager is gone the call does nothing.
    return [ref, fn](auto&&... args) {
        if (AdmobMediationManager* live = ref.get()) fn(*live, args...);
    };
}

// A value that is already set wins over the settings file.
void FillIfEmpty(std::string& field, const std::string& value) {
    if (field.empty()) field = value;
}

}  // namespace

TW_COMPONENT(AdmobMediationManager, tw::Component) {
    r.Field("AppID", &AdmobMediationManager::AppID);
    r.Field("BannerID", &AdmobMediationManager::BannerID);
    r.Field("BigBannerID", &AdmobMediationManager::BigBannerID);
    r.Field("InterestitialID", &AdmobMediationManager::InterestitialID);
    r.Field("RewardedID", &AdmobMediationManager::RewardedID);
    r.Field("RewardedcallbackObj", &AdmobMediationManager::RewardedcallbackObj);
    r.Field("interstitialMinSeconds", &AdmobMediationManager::interstitialMinSeconds);
    r.Field("m_consent", &AdmobMediationManager::m_consent);
    r.Field("is_initialized", &AdmobMediationManager::is_initialized);
    r.Field("banner_is_called_before_init", &AdmobMediationManager::banner_is_called_before_init);
    r.Method("initilaizeAds", &AdmobMediationManager::initilaizeAds);
    r.Method("showBanner", &AdmobMediationManager::showBanner);
    r.Method("hideBanner", &AdmobMediationManager::hideBanner);
    r.Method("ShowLargeBanner", &AdmobMediationManager::ShowLargeBanner);
    r.Method("hideBigBanner", &AdmobMediationManager::hideBigBanner);
    r.Method("showInterstitialAd", &AdmobMediationManager::showInterstitialAd);
    r.Method("showRewardedAd", &AdmobMediationManager::showRewardedAd);
    r.Method("interstitialReady", &AdmobMediationManager::interstitialReady);
    r.Method("onApplicationQuit", &AdmobMediationManager::onApplicationQuit);
}

AdmobMediationManager* AdmobMediationManager::Instance() {
    if (AdmobMediationManager* live = _instance.get()) return live;
    tw::World* world = tw::World::Current();
    if (!world) return nullptr;
    AdmobMediationManager* found = world->FindObjectOfType<AdmobMediationManager>(true);
    if (found) {
        // Claiming it here lets later calls return at the first test, and Awake, if it runs
        // afterwards, finds itself already claimed.
        _instance = found;
        KeepForTheRun(found->gameObject());
    }
    return found;
}

void AdmobMediationManager::log(std::string_view msg) {
    tw::Log::Info("AdmobMediationManager::" + std::string(msg));
}

void AdmobMediationManager::Awake() {
    const GameSettings& s = Settings();
    FillIfEmpty(AppID, s.AppID);
    FillIfEmpty(BannerID, s.BannerID);
    FillIfEmpty(BigBannerID, s.BigBannerID);
    FillIfEmpty(InterestitialID, s.InterestitialID);
    FillIfEmpty(RewardedID, s.RewardedID);
    // Only a negative value counts as unset. Zero is kept and means no cap, since
    // interstitialHeldFor then always gives 0.
    if (interstitialMinSeconds < 0.0f) interstitialMinSeconds = float(s.interstitialMinSeconds);
    // An AppID of four characters or fewer only causes a warning; start-up goes on with it.
    if (AppID.size() <= 4)
        tw::Log::Warning("AdmobMediationManager::Ad ids are not configured (AppID is \"" + AppID + "\")");

    // Three cases: nobody holds the reference and this one claims it; Instance() has already
    // claimed this one and nothing is left to do; another manager holds it and this object goes.
    if (!_instance) {
        _instance = this;
        KeepForTheRun(gameObject());
    } else if (_instance.get() != this) {
        tw::Destroy(gameObject());
    }
}

void AdmobMediationManager::OnDestroy() {
    // A surplus copy destroyed by Awake stops here, so it cannot clear the reference to the
    // manager that stays.
    if (_instance.get() != this) return;
    DetachFullScreenHandlers();
    DropBanner(bannerView, bannerTokens_);
    DropBanner(bigBannerView, bigBannerTokens_);
    _instance = nullptr;
}

// ---- requests

ads::AdRequest AdmobMediationManager::BuildFullScreenRequest() const {
    ads::SignalboxMediationExtras extras;
    extras.testMode = false;
    extras.gdprRequired = m_consent;
    extras.consentString = m_consent ? "1" : "0";
    ads::AdRequestBuilder builder;
    builder.AddMediationExtras(extras.Build());
    // The "npa" extra asks for non-personalised ads. It is added only when consent was refused;
    // with consent the key is absent rather than "0".
    if (!m_consent) builder.AddExtra("npa", "1");
    return builder.Build();
}

// Banner requests carry no mediation extras, only the "npa" mark when consent was refused.
ads::AdRequest AdmobMediationManager::BuildBannerRequest() const {
    ads::AdRequestBuilder builder;
    if (!m_consent) builder.AddExtra("npa", "1");
    return builder.Build();
}

void AdmobMediationManager::RequestInterstitial() {
    if (!interstitial) return;
    // Built anew for every load, so it follows the current m_consent. The ad object itself is
    // reused, which keeps its handlers attached across reloads.
    inter_request = BuildFullScreenRequest();
    interstitial->LoadAd(inter_request);
    log("Requesting Interetitial Ad");
}

void AdmobMediationManager::RequestRewarded() {
    if (!rewardBasedVideo) return;
    rewarded_request = BuildFullScreenRequest();
    // The unit ID goes in with each load here, whereas the interstitial and the banners receive
    // theirs on construction.
    rewardBasedVideo->LoadAd(rewarded_request, RewardedID);
    log("Requesting Rewarded Ad");
}

// ---- initialisation

void AdmobMediationManager::initilaizeAds(bool consent) {
    // A second call changes nothing, not even m_consent, until onApplicationQuit has cleared the
    // flag.
    if (is_initialized) return;
    // Has to be stored before the first requests below, because the request builders read it.
    m_consent = consent;
    ads::AdService().Initialize(AppID);
    // An exception while passing on the consent is logged, and initialisation still goes on to
    // load the ads.
    try {
        ads::JunctionAdapter::SetConsent(m_consent);
        ads::DepotAdapter::SetConsent(m_consent);
    } catch (const std::exception& e) {
        log(std::string("Error while Setting Network Consent: ") + e.what());
    }

    interstitial = std::make_shared<ads::InterstitialAd>(InterestitialID);
    RequestInterstitial();
    AttachInterstitialHandlers();

    // The rewarded ad is a shared object owned by the ads library, so the manager keeps a plain
    // pointer and never deletes it.
    rewardBasedVideo = &ads::RewardBasedVideoAd::Instance();
    RequestRewarded();
    AttachRewardedHandlers();

    // Set before the postponed banner is shown; otherwise showBanner would merely set
    // banner_is_called_before_init again and return.
    is_initialized = true;
    if (banner_is_called_before_init) {
        banner_is_called_before_init = false;
        showBanner();
    }
}

void AdmobMediationManager::AttachInterstitialHandlers() {
    interTokens_[0] = interstitial->OnAdLoaded.Add(
        Weak(this, [](AdmobMediationManager&) { log("HandleAdLoaded event received"); }));
    // A failed load is only logged, with no retry from here. The next attempt comes when
    // showInterstitialAd finds nothing loaded.
    interTokens_[1] =
        interstitial->OnAdFailedToLoad.Add(Weak(this, [](AdmobMediationManager&, const std::string& m) {
            log("HandleFailedToReceiveAd event received with message: " + m);
        }));
    interTokens_[2] = interstitial->OnAdOpening.Add(
        Weak(this, [](AdmobMediationManager&) { log("HandleAdOpened event received"); }));
    interTokens_[3] = interstitial->OnAdClosed.Add(Weak(this, [](AdmobMediationManager& self) {
        log("HandleAdClosed event received");
        // The cap counts from this moment, so time spent looking at the ad does not use it up.
        self.interstitialClosedAt_ = tw::Time::realtimeSinceStartup();
        self.RequestInterstitial();
    }));
}

void AdmobMediationManager::AttachRewardedHandlers() {
    ads::RewardBasedVideoAd& v = *rewardBasedVideo;
    rewardedTokens_[0] = v.OnAdLoaded.Add(
        Weak(this, [](AdmobMediationManager&) { log("HandleRewardBasedVideoLoaded event received"); }));
    rewardedTokens_[1] = v.OnAdFailedToLoad.Add(Weak(this, [](AdmobMediationManager&, const std::string& m) {
        log("HandleRewardBasedVideoFailedToLoad event received with message: " + m);
    }));
    // The listener is looked up when the reward arrives, not when the video starts. If it no
    // longer exists by then, the reward is only logged.
    rewardedTokens_[2] = v.OnAdRewarded.Add(Weak(this, [](AdmobMediationManager& self, const ads::Reward&) {
        log("Rewarded Video Complete User Shall be rewarded");
        if (RewardedVideoListenrer* l = self.rewardListener())
            l->RewardedVideoComplete();
        else
            log("Call Back Object is Null, Cant Reward Users. Needs a Fix in Code.");
    }));
    rewardedTokens_[3] = v.OnAdClosed.Add(Weak(this, [](AdmobMediationManager& self) {
        log("HandleRewardBasedVideoClosed event received");
        self.RequestRewarded();
    }));
}

// Each token index must match the event it was stored for in the two attach methods. The null
// tests cover a manager that was never initialised.
void AdmobMediationManager::DetachFullScreenHandlers() {
    if (interstitial) {
        interstitial->OnAdLoaded.Remove(interTokens_[0]);
        interstitial->OnAdFailedToLoad.Remove(interTokens_[1]);
        interstitial->OnAdOpening.Remove(interTokens_[2]);
        interstitial->OnAdClosed.Remove(interTokens_[3]);
    }
    if (rewardBasedVideo) {
        rewardBasedVideo->OnAdLoaded.Remove(rewardedTokens_[0]);
        rewardBasedVideo->OnAdFailedToLoad.Remove(rewardedTokens_[1]);
        rewardBasedVideo->OnAdRewarded.Remove(rewardedTokens_[2]);
        rewardBasedVideo->OnAdClosed.Remove(rewardedTokens_[3]);
    }
}

// Clearing the flag first makes later show calls return early. Anything thrown while detaching is
// swallowed so that it cannot disturb the quit, and banners are left as they are.
void AdmobMediationManager::onApplicationQuit() {
    is_initialized = false;
    try {
        DetachFullScreenHandlers();
    } catch (...) {
    }
}

// ---- banners

void AdmobMediationManager::DropBanner(std::shared_ptr<ads::BannerView>& view, int (&tokens)[2]) {
    // An empty view is accepted, so callers may drop without checking. Handlers come off before
    // Destroy, and the reset leaves the null pointer that the hide methods test for.
    if (!view) return;
    view->OnAdLoaded.Remove(tokens[0]);
    view->OnAdFailedToLoad.Remove(tokens[1]);
    view->Destroy();
    view.reset();
}

void AdmobMediationManager::showBanner() {
    if (!is_initialized) {
        banner_is_called_before_init = true;
        return;
    }
    // A repeated call replaces the current banner with a newly loaded one instead of stacking a
    // second view.
    DropBanner(bannerView, bannerTokens_);
    bannerView = std::make_shared<ads::BannerView>(BannerID, ads::AdKind::Banner);
    bannerTokens_[0] = bannerView->OnAdLoaded.Add(
        Weak(this, [](AdmobMediationManager&) { log("HandleBannerAdLoaded event received"); }));
    bannerTokens_[1] =
        bannerView->OnAdFailedToLoad.Add(Weak(this, [](AdmobMediationManager&, const std::string& m) {
            log("HandleBannerFailedToReceiveAd event received with message: " + m);
        }));
    banner_request = BuildBannerRequest();
    bannerView->LoadAd(banner_request);
}

void AdmobMediationManager::ShowLargeBanner(int width, int height, int posX, int posY) {
    // Unlike showBanner, a call made before initialisation is not remembered.
    if (!is_initialized) return;
    DropBanner(bigBannerView, bigBannerTokens_);
    bigBannerView = std::make_shared<ads::BannerView>(BigBannerID, width, height, posX, posY);
    bigBannerTokens_[0] = bigBannerView->OnAdLoaded.Add(
        Weak(this, [](AdmobMediationManager&) { log("HandleBigBannerAdLoaded event received"); }));
    bigBannerTokens_[1] =
        bigBannerView->OnAdFailedToLoad.Add(Weak(this, [](AdmobMediationManager&, const std::string& m) {
            log("HandleBigBannerFailedToReceiveAd event received with message: " + m);
        }));
    bigBannerView_request = BuildBannerRequest();
    bigBannerView->LoadAd(bigBannerView_request);
}

void AdmobMediationManager::hideBanner() {
    if (!bannerView) return;
    bannerView->Hide();
    DropBanner(bannerView, bannerTokens_);
}

void AdmobMediationManager::hideBigBanner() {
    if (!bigBannerView) return;
    bigBannerView->Hide();
    DropBanner(bigBannerView, bigBannerTokens_);
}

// ---- full-screen ads

float AdmobMediationManager::interstitialHeldFor() const {
    // Negative means no interstitial has been shown yet, so the first one is never held back.
    if (interstitialShownAt_ < 0.0) return 0.0f;
    // From the end of the last one (from its start while it is still up).
    const double since =
        tw::Time::realtimeSinceStartup() - std::max(interstitialShownAt_, interstitialClosedAt_);
    // With a cap of 60, an ad shown at 100 and closed at 130 leaves 40 seconds at time 150. Once
    // the cap has passed the difference is negative and becomes 0.
    return std::max(0.0f, interstitialMinSeconds - float(since));
}

bool AdmobMediationManager::interstitialReady() const {
    // These are the same conditions showInterstitialAd tests before showing; a change to one
    // belongs in the other too.
    return is_initialized && interstitial && interstitial->IsLoaded() && interstitialHeldFor() <= 0.0f;
}

void AdmobMediationManager::showInterstitialAd(bool /*isExitAd*/) {
    if (!is_initialized || !interstitial) return;
    // The cap is tested before the load state, so a call that is held back does not start a load
    // either.
    if (interstitialHeldFor() > 0.0f) {
        log("Interstitial held back: at most one in " + std::to_string(int(interstitialMinSeconds)) +
            " s of play.");
        return;
    }
    if (interstitial->IsLoaded()) {
        // Both times are set before Show, so a close event raised during that call would not have
        // its time overwritten. The -1 marks the ad as still open.
        interstitialShownAt_ = tw::Time::realtimeSinceStartup();
        interstitialClosedAt_ = -1.0;
        interstitial->Show();
    } else {
        log("Interestitial Ad is not Loaded.");
        RequestInterstitial();
    }
}

bool AdmobMediationManager::showRewardedAd(tw::Component* listener) {
    if (!is_initialized || !rewardBasedVideo) return false;
    if (!rewardBasedVideo->IsLoaded()) {
        log("Cant Show Rewarded Video, Ad not Loaded Yet.");
        // The new load serves a later call; this one still returns false.
        RequestRewarded();
        return false;
    }
    // A null listener keeps the previous one, while a component that does not implement the
    // interface clears it. This is settled before Show so that the reward handler finds the right
    // receiver.
    if (listener) RewardedcallbackObj = dynamic_cast<RewardedVideoListenrer*>(listener) ? listener : nullptr;
    rewardBasedVideo->Show();
    return true;
}

RewardedVideoListenrer* AdmobMediationManager::rewardListener() const {
    // The cast crosses from the component to its listener interface and gives nullptr for an empty
    // reference as well as for a component without that interface.
    return dynamic_cast<RewardedVideoListenrer*>(RewardedcallbackObj.get());
}

}  // namespace game
