// The offline ads service: the game's own stand-in for a mobile ads SDK with mediation.
//
// It keeps the SDK's contract — initialise with an app id; an interstitial object per unit id; one
// shared rewarded-video object; banner views at the top (smart size) or at a custom size and place;
// requests built with extras and mediation extras — and serves house creatives the game draws itself.
// A load completes after `latencySeconds` of real time and fills with probability `fillRate`
// (deterministic: the draws come from a seeded generator). Shown ads appear in the window as user
// interface objects above the scene's own (see ad_display.h), so the offscreen renderer shows them and
// the console can click them.
//
// Events are raised from the service's tick (once a frame, real time, so a frozen game still loads
// ads), never inside the call that caused them. Every request the service received is kept, with its
// extras, for tests: Requests() and the console values "platform.ads.*". Main thread only.
//
// Sections: events, requests and mediation extras, the ad objects, the service.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::ads {

// ---- events: handlers attach with Add (a token) and detach with Remove(token).
template <class... A>
class AdEvent {
public:
    using Handler = std::function<void(A...)>;
    int Add(Handler h) {
        handlers_.push_back({++next_, std::move(h)});
        return next_;
    }
    void Remove(int token) {
        std::erase_if(handlers_, [token](const auto& e) { return e.first == token; });
    }
    int count() const { return int(handlers_.size()); }
    void Raise(A... args) const {
        auto copy = handlers_;  // a handler may attach or detach others
        for (auto& [token, h] : copy) h(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 0;
};

// ---- requests

// Per-request extras of a mediation network (the first adapter takes these).
struct MediationExtras {
    std::string network;
    std::map<std::string, std::string> values;
};

// Extras of the "Signalbox" network, the first adapter: GDPR flag, consent string, test mode.
struct SignalboxMediationExtras {
    bool gdprRequired = false;
    std::string consentString;
    bool testMode = false;
    MediationExtras Build() const;
};

struct AdRequest {
    std::map<std::string, std::string> extras;
    std::vector<MediationExtras> mediationExtras;
    bool empty() const { return extras.empty() && mediationExtras.empty(); }
    // "npa=1 Signalbox{consent=0,gdpr=false,test=false}" — extras, then each network's values.
    std::string Describe() const;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& AddExtra(std::string key, std::string value);
    AdRequestBuilder& AddMediationExtras(MediationExtras extras);
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

// The second and third adapters take one consent flag each, at initialisation.
class JunctionAdapter {
public:
    static void SetConsent(bool consent);
    static bool consent();
};
class DepotAdapter {
public:
    static void SetConsent(bool consent);
    static bool consent();
};

// ---- the ad objects

enum class AdKind { Interstitial, Rewarded, Banner, BigBanner };
const char* AdKindName(AdKind kind);

// Where a banner goes: the top of the screen at full width, or a custom size at a place (dp units,
// from the top-left corner).
struct BannerLayout {
    bool smartTop = true;
    int width = 0, height = 0, x = 0, y = 0;
};

class InterstitialAd {
public:
    explicit InterstitialAd(std::string unitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // Shows the loaded ad full screen; does nothing when none is loaded.
    void Show();
    const std::string& unitId() const { return unitId_; }

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

private:
    friend class Service;
    std::string unitId_;
    int pendingLoad_ = 0;  // request number of the load under way, 0 when none
    bool loaded_ = false;
    int creative_ = 0;
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// The SDK's one rewarded-video object, shared by every caller.
class RewardBasedVideoAd {
public:
    static RewardBasedVideoAd& Instance();

    void LoadAd(const AdRequest& request, const std::string& unitId);
    bool IsLoaded() const;
    void Show();

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<const Reward&> OnAdRewarded;
    AdEvent<> OnAdClosed;

private:
    friend class Service;
    std::string unitId_;
    int pendingLoad_ = 0;
    bool loaded_ = false;
    int creative_ = 0;
};

class BannerView {
public:
    // A full-width banner at the top of the screen (the adaptive smart size).
    BannerView(std::string unitId, AdKind kind = AdKind::Banner);
    // A banner of width x height at (x, y), density-independent units from the top-left corner.
    BannerView(std::string unitId, int width, int height, int x, int y, AdKind kind = AdKind::BigBanner);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Loads and, once filled, shows the banner.
    void LoadAd(const AdRequest& request);
    void Hide();
    // Removes the banner from the screen for good.
    void Destroy();
    bool visible() const { return visible_; }
    const BannerLayout& layout() const { return layout_; }
    // The house creative it shows (valid once loaded).
    int creative() const { return creative_; }

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;

private:
    friend class Service;
    std::string unitId_;
    AdKind kind_;
    BannerLayout layout_;
    int pendingLoad_ = 0;
    bool visible_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    int creative_ = 0;
    int id_ = 0;
};

// ---- the service

// One request as the service received it.
struct RequestRecord {
    int number = 0;  // from 1, in arrival order
    AdKind kind = AdKind::Interstitial;
    std::string unitId;
    AdRequest request;
    std::string outcome = "pending";  // pending, loaded, failed, superseded
};

struct ServiceSettings {
    double fillRate = 1.0;        // chance that a load fills, 0..1
    double latencySeconds = 0.5;  // real seconds from request to loaded or failed
    std::uint64_t seed = 1;
};

class Service {
public:
    // Forgets every ad object, request and setting (each Runtime starts afresh).
    void Reset(ServiceSettings settings);
    ServiceSettings& settings() { return settings_; }

    void Initialize(const std::string& appId);
    bool initialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }
    int initializeCount() const { return initializeCount_; }

    // Advances loads and shown ads by `realSeconds`; raises due events.
    void Tick(double realSeconds);

    const std::vector<RequestRecord>& Requests() const { return requests_; }
    // Recorded values for the console ("requests.count", "request.3.extras", "interstitial.showing", ...).
    std::map<std::string, std::string> Snapshot() const;

    // What is on screen now (the display draws it).
    bool interstitialShowing() const { return showing_ == AdKind::Interstitial && showingAd_; }
    bool rewardedShowing() const { return showing_ == AdKind::Rewarded && showingAd_; }
    int interstitialsShown() const { return interstitialsShown_; }
    int rewardedShown() const { return rewardedShown_; }
    int rewardsGranted() const { return rewardsGranted_; }
    // Seconds left before the rewarded video grants its reward (0 once granted).
    double rewardCountdown() const { return rewardCountdown_; }
    bool rewardGranted() const { return rewardGrantedNow_; }
    int showingCreative() const { return showingCreative_; }
    // Seconds until a full-screen ad may be closed (its close button appears at 0).
    double closeDelay() const { return closeDelay_; }
    // The player closes the full-screen ad (the close button); ignored while it may not close yet.
    void CloseFullScreen();
    // The player taps the ad itself: the store page of the advertised game opens.
    void ClickThrough(const std::string& address);

    // Banners on screen, in the order they were loaded.
    std::vector<const BannerView*> VisibleBanners() const;
    int bannersShown() const { return bannersShown_; }

    // Seconds a rewarded video plays before its reward; seconds before a full-screen ad may close.
    static constexpr double kRewardedSeconds = 5.0;
    static constexpr double kInterstitialCloseSeconds = 1.0;

    // ---- used by the ad objects
    int Request(AdKind kind, const std::string& unitId, const AdRequest& request, const void* owner);
    void Adopt(InterstitialAd* ad);
    void Forget(const void* ad);
    void AddBanner(BannerView* view);
    void ShowInterstitial(InterstitialAd* ad);
    void ShowRewarded(RewardBasedVideoAd* ad);

private:
    struct PendingLoad {
        int number;
        double due;
        const void* owner;  // the ad object that asked
    };
    void Complete(const PendingLoad& load);
    bool Draw();
    RequestRecord* Record(int number);

    ServiceSettings settings_;
    bool initialized_ = false;
    std::string appId_;
    int initializeCount_ = 0;
    double now_ = 0;
    std::uint64_t rng_ = 1;
    std::vector<RequestRecord> requests_;
    std::vector<PendingLoad> pending_;
    std::vector<std::function<void()>> due_;
    std::vector<InterstitialAd*> interstitials_;
    std::vector<BannerView*> banners_;
    int nextBanner_ = 0;
    int bannersShown_ = 0;

    std::optional<AdKind> showing_;
    void* showingAd_ = nullptr;
    int showingCreative_ = 0;
    double closeDelay_ = 0;
    double rewardCountdown_ = 0;
    bool rewardGrantedNow_ = false;
    int interstitialsShown_ = 0;
    int rewardedShown_ = 0;
    int rewardsGranted_ = 0;
    int clickThroughs_ = 0;
};

// The process-wide service.
Service& AdService();

}  // namespace game::ads
