/*
 * Simulates ad loads and full-screen shows on a clock advanced by Tick. An ad object's LoadAd
 * files a numbered request and keeps the number; when the request falls due, Complete compares the
 * two, so only the object's newest load counts. One slot, showingAd_, holds the full-screen ad
 * from Show until CloseFullScreen, while opening and closing events wait in due_ for a later Tick.
 * Interstitials and banners are held as plain pointers, so their destructors call Forget and
 * queued work looks a pointer up before using it. A load fails unless Initialize has run before it
 * completes.
 */
#include "ads/offline_ads.h"

#include <algorithm>

#include "ads/ad_display.h"
#include "engine/core/log.h"
#include "engine/platform/services.h"

namespace game::ads {
namespace {

bool junctionConsent = false;
bool depotConsent = false;
std::unique_ptr<RewardBasedVideoAd> rewardedInstance;

// The house creatives a fill picks from, in turn.
constexpr int kCreatives = 3;

std::string Bool(bool b) {
    return b ? "true" : "false";
}

}  // namespace

// ---- requests

MediationExtras SignalboxMediationExtras::Build() const {
    return {"Signalbox",
            {{"gdpr", Bool(gdprRequired)}, {"consent", consentString}, {"test", Bool(testMode)}}};
}

// Each separator is added only once text precedes it, so an empty request gives an empty string.
std::string AdRequest::Describe() const {
    std::string out;
    for (const auto& [k, v] : extras) out += (out.empty() ? "" : " ") + k + "=" + v;
    for (const MediationExtras& m : mediationExtras) {
        std::string inner;
        for (const auto& [k, v] : m.values) inner += (inner.empty() ? "" : ",") + k + "=" + v;
        out += (out.empty() ? "" : " ") + m.network + "{" + inner + "}";
    }
    return out;
}

AdRequestBuilder& AdRequestBuilder::AddExtra(std::string key, std::string value) {
    request_.extras[std::move(key)] = std::move(value);
    return *this;
}

AdRequestBuilder& AdRequestBuilder::AddMediationExtras(MediationExtras extras) {
    request_.mediationExtras.push_back(std::move(extras));
    return *this;
}

void JunctionAdapter::SetConsent(bool consent) {
    junctionConsent = consent;
}
bool JunctionAdapter::consent() {
    return junctionConsent;
}
void DepotAdapter::SetConsent(bool consent) {
    depotConsent = consent;
}
bool DepotAdapter::consent() {
    return depotConsent;
}

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::Banner:
            return "banner";
        case AdKind::BigBanner:
            return "bigBanner";
    }
    return "?";
}

// ---- the ad objects

InterstitialAd::InterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {}

InterstitialAd::~InterstitialAd() {
    AdService().Forget(this);
}

// Reloading gives up an ad that was already loaded. Adopt has to run before the next Tick, because
// Complete looks for the owner in interstitials_ and marks the request "dropped" when it isn't
// there.
void InterstitialAd::LoadAd(const AdRequest& request) {
    Service& s = AdService();
    // An older load still under way is superseded by this one.
    pendingLoad_ = s.Request(AdKind::Interstitial, unitId_, request, this);
    loaded_ = false;
    s.Adopt(this);
}

bool InterstitialAd::IsLoaded() const {
    return loaded_;
}

void InterstitialAd::Show() {
    if (loaded_) AdService().ShowInterstitial(this);
}

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    if (!rewardedInstance) rewardedInstance = std::make_unique<RewardBasedVideoAd>();
    return *rewardedInstance;
}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& unitId) {
    unitId_ = unitId;
    loaded_ = false;
    pendingLoad_ = AdService().Request(AdKind::Rewarded, unitId, request, this);
}

bool RewardBasedVideoAd::IsLoaded() const {
    return loaded_;
}

void RewardBasedVideoAd::Show() {
    if (loaded_) AdService().ShowRewarded(this);
}

BannerView::BannerView(std::string unitId, AdKind kind) : unitId_(std::move(unitId)), kind_(kind) {
    AdService().AddBanner(this);
}

BannerView::BannerView(std::string unitId, int width, int height, int x, int y, AdKind kind)
    : unitId_(std::move(unitId)), kind_(kind) {
    layout_ = {false, width, height, x, y};
    AdService().AddBanner(this);
}

BannerView::~BannerView() {
    AdService().Forget(this);
}

// A banner already on screen stays there during a reload and after a failed one, since the load
// path changes visible_ only on a fill. A destroyed view has left banners_, so its request could
// only end as "dropped".
void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    pendingLoad_ = AdService().Request(kind_, unitId_, request, this);
}

void BannerView::Hide() {
    visible_ = false;
    hidden_ = true;
}

void BannerView::Destroy() {
    visible_ = false;
    destroyed_ = true;
    AdService().Forget(this);
}

// ---- the service

Service& AdService() {
    static Service service;
    return service;
}

void Service::Reset(ServiceSettings settings) {
    *this = Service();
    settings_ = settings;
    rng_ = settings.seed * 0x9E3779B97F4A7C15ull + 1;
    rewardedInstance.reset();
    junctionConsent = depotConsent = false;
}

void Service::Initialize(const std::string& appId) {
    ++initializeCount_;
    appId_ = appId;
    initialized_ = true;
    EnsureAdDisplay();
    tw::Log::Info("Ads: service initialised for " + appId);
}

int Service::Request(AdKind kind, const std::string& unitId, const AdRequest& request, const void* owner) {
    EnsureAdDisplay();
    RequestRecord r;
    // Numbers start at 1, which leaves 0 free to mean "no load", and request n sits at index n -
    // 1. Record relies on that, so entries must not be removed or reordered.
    r.number = int(requests_.size()) + 1;
    r.kind = kind;
    r.unitId = unitId;
    r.request = request;
    requests_.push_back(r);
    pending_.push_back({r.number, now_ + std::max(0.0, settings_.latencySeconds), owner});
    return r.number;
}

RequestRecord* Service::Record(int number) {
    if (number < 1 || number > int(requests_.size())) return nullptr;
    return &requests_[std::size_t(number - 1)];
}

void Service::Adopt(InterstitialAd* ad) {
    if (std::find(interstitials_.begin(), interstitials_.end(), ad) == interstitials_.end())
        interstitials_.push_back(ad);
}

void Service::AddBanner(BannerView* view) {
    view->id_ = ++nextBanner_;
    banners_.push_back(view);
}

// The address is compared with both lists, so forgetting an object twice, as Destroy followed by
// the destructor does, changes nothing more. showing_ keeps its value, but the showing accessors
// also test showingAd_ and so report false.
void Service::Forget(const void* ad) {
    std::erase(interstitials_, static_cast<const InterstitialAd*>(ad));
    std::erase(banners_, static_cast<const BannerView*>(ad));
    if (showingAd_ == ad) showingAd_ = nullptr;
}

bool Service::Draw() {
    // splitmix64: a fixed sequence per seed, so runs repeat exactly.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits divided by 2^53 lie in [0, 1), so with the strict comparison a rate of 1
    // fills every time and a rate of 0 never does.
    return double(z >> 11) / double(1ull << 53) < settings_.fillRate;
}

void Service::Complete(const PendingLoad& load) {
    const int number = load.number;
    RequestRecord* r = Record(number);
    if (!r) return;
    // Initialisation is tested at completion, not at request time, and a load that fails this test
    // uses up no draw.
    const bool fill = initialized_ && Draw();
    const std::string failure = initialized_ ? "No fill." : "The ads service is not initialised.";
    // Requests of all kinds share the rotation: numbers 1, 2, 3 and 4 get creatives 0, 1, 2 and 0.
    const int creative = (number - 1) % kCreatives;
    auto finish = [&](auto& ad, auto onLoaded) {
        // If an object asked with request 4 and then with 5, it holds 5, so the completion of 4
        // ends here without an event.
        if (ad.pendingLoad_ != number) {
            r->outcome = "superseded";
            return;
        }
        // The bookkeeping comes before the events because a handler may call LoadAd: that stores a
        // new number in pendingLoad_, which must survive, and may move the contents of requests_,
        // which would leave r dangling.
        ad.pendingLoad_ = 0;
        r->outcome = fill ? "loaded" : "failed";
        if (fill) {
            ad.creative_ = creative;
            onLoaded();
            ad.OnAdLoaded.Raise();
        } else {
            ad.OnAdFailedToLoad.Raise(failure);
        }
    };
    switch (r->kind) {
        case AdKind::Interstitial:
            for (InterstitialAd* ad : std::vector(interstitials_))
                if (ad == load.owner) return finish(*ad, [ad] { ad->loaded_ = true; });
            break;
        case AdKind::Rewarded:
            if (rewardedInstance && rewardedInstance.get() == load.owner) {
                RewardBasedVideoAd& v = *rewardedInstance;
                return finish(v, [&v] { v.loaded_ = true; });
            }
            break;
        case AdKind::Banner:
        case AdKind::BigBanner:
            for (BannerView* b : std::vector(banners_))
                if (b == load.owner)
                    return finish(*b, [this, b] {
                        // Set before OnAdLoaded is raised, so handlers see the final visibility.
                        // bannersShown_ counts visible fills, so a reload of a banner on screen
                        // adds one.
                        b->visible_ = !b->hidden_;
                        if (b->visible_) ++bannersShown_;
                    });
            break;
    }
    r->outcome = "dropped";  // the ad object went away before its load finished
}

void Service::ShowInterstitial(InterstitialAd* ad) {
    // While another ad holds the slot the call is ignored and loaded_ stays true, so Show can be
    // tried again later.
    if (showingAd_ || !ad->loaded_) return;
    ad->loaded_ = false;
    showing_ = AdKind::Interstitial;
    showingAd_ = ad;
    showingCreative_ = ad->creative_;
    closeDelay_ = kInterstitialCloseSeconds;
    ++interstitialsShown_;
    due_.push_back([this, ad] {
        if (std::find(interstitials_.begin(), interstitials_.end(), ad) != interstitials_.end())
            ad->OnAdOpening.Raise();
    });
}

void Service::ShowRewarded(RewardBasedVideoAd* ad) {
    if (showingAd_ || !ad->loaded_) return;
    ad->loaded_ = false;
    showing_ = AdKind::Rewarded;
    showingAd_ = ad;
    showingCreative_ = ad->creative_;
    rewardCountdown_ = kRewardedSeconds;
    rewardGrantedNow_ = false;
    // Tick lowers both timers by the same amount, so closing becomes possible in the same Tick
    // that grants the reward, not before.
    closeDelay_ = kRewardedSeconds;
    ++rewardedShown_;
}

void Service::CloseFullScreen() {
    if (!showing_ || closeDelay_ > 0) return;
    const AdKind kind = *showing_;
    void* ad = showingAd_;
    // The slot is free at once, so another ad can be shown before the closing event of this one is
    // raised.
    showing_.reset();
    showingAd_ = nullptr;
    due_.push_back([this, kind, ad] {
        if (kind == AdKind::Interstitial) {
            auto* i = static_cast<InterstitialAd*>(ad);
            if (std::find(interstitials_.begin(), interstitials_.end(), i) != interstitials_.end())
                i->OnAdClosed.Raise();
        } else if (rewardedInstance && ad == rewardedInstance.get()) {
            rewardedInstance->OnAdClosed.Raise();
        }
    });
}

void Service::ClickThrough(const std::string& address) {
    ++clickThroughs_;
    tw::Platform().OpenURL(address);
}

// Deferred events run first, then due loads, then the timers of the ad on screen, so an ad shown
// by a handler in this pass already loses realSeconds from its timers.
void Service::Tick(double realSeconds) {
    now_ += std::max(0.0, realSeconds);
    // Taking the queue first leaves whatever the handlers add for the next Tick and keeps the loop
    // off a vector that may grow.
    auto due = std::move(due_);
    due_.clear();
    for (auto& fn : due) fn();

    std::vector<PendingLoad> ready;
    // Due loads leave pending_ before any completes, since a handler's LoadAd appends to it.
    std::erase_if(pending_, [&](const PendingLoad& p) {
        // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0.
        if (p.due > now_ + 1e-9) return false;
        ready.push_back(p);
        return true;
    });
    for (const PendingLoad& p : ready) Complete(p);

    if (!showing_) return;
    closeDelay_ = std::max(0.0, closeDelay_ - realSeconds);
    if (*showing_ == AdKind::Rewarded && !rewardGrantedNow_) {
        rewardCountdown_ = std::max(0.0, rewardCountdown_ - realSeconds);
        if (rewardCountdown_ <= 0) {
            // Set before the event, so each showing grants one reward. With steps of 0.5 the tenth
            // step brings the countdown from 5 to zero.
            rewardGrantedNow_ = true;
            ++rewardsGranted_;
            if (rewardedInstance && showingAd_ == rewardedInstance.get())
                rewardedInstance->OnAdRewarded.Raise(Reward{});
        }
    }
}

std::vector<const BannerView*> Service::VisibleBanners() const {
    std::vector<const BannerView*> out;
    for (const BannerView* b : banners_)
        if (b->visible_ && !b->destroyed_) out.push_back(b);
    return out;
}

std::map<std::string, std::string> Service::Snapshot() const {
    std::map<std::string, std::string> m;
    auto num = [](auto v) { return std::to_string(v); };
    m["initialized"] = Bool(initialized_);
    m["initialize.count"] = num(initializeCount_);
    m["appId"] = appId_;
    m["fillRate"] = std::to_string(settings_.fillRate);
    m["latency"] = std::to_string(settings_.latencySeconds);
    m["adapter.junction.consent"] = Bool(junctionConsent);
    m["adapter.depot.consent"] = Bool(depotConsent);
    m["requests.count"] = num(requests_.size());
    m["requests.pending"] = num(pending_.size());
    std::string all;
    for (const RequestRecord& r : requests_) {
        const std::string p = "request." + num(r.number) + ".";
        m[p + "kind"] = AdKindName(r.kind);
        m[p + "unit"] = r.unitId;
        m[p + "extras"] = r.request.Describe();
        m[p + "outcome"] = r.outcome;
        all += (all.empty() ? "" : "\n") + num(r.number) + " " + AdKindName(r.kind) + " " + r.unitId + " [" +
               r.request.Describe() + "] " + r.outcome;
    }
    m["requests.all"] = all;
    if (!requests_.empty()) {
        const RequestRecord& last = requests_.back();
        m["requests.last"] =
            std::string(AdKindName(last.kind)) + " " + last.unitId + " [" + last.request.Describe() + "]";
    } else {
        m["requests.last"] = "";
    }
    m["interstitial.showing"] = Bool(interstitialShowing());
    m["interstitial.shown"] = num(interstitialsShown_);
    m["rewarded.showing"] = Bool(rewardedShowing());
    m["rewarded.shown"] = num(rewardedShown_);
    // Rounds up to whole seconds: 4.2 left gives int(5.199), which is 5, and 0 stays 0.
    m["rewarded.countdown"] = num(int(rewardCountdown_ + 0.999));
    m["rewards.granted"] = num(rewardsGranted_);
    m["clicks"] = num(clickThroughs_);
    m["banners.shown"] = num(bannersShown_);
    int top = 0, large = 0;
    std::string largePlace;
    for (const BannerView* b : VisibleBanners()) {
        if (b->layout_.smartTop) {
            ++top;
        } else {
            ++large;
            largePlace = num(b->layout_.width) + "x" + num(b->layout_.height) + " at " + num(b->layout_.x) +
                         "," + num(b->layout_.y);
        }
    }
    m["banner.visible"] = num(top);
    m["bigBanner.visible"] = num(large);
    m["bigBanner.place"] = largePlace;
    return m;
}

}  // namespace game::ads
