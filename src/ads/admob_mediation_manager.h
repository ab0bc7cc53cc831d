// AdmobMediationManager: the run-long owner of the ads. It initialises the ads service once the
// consent dialog has been answered, builds every request according to that consent, reloads the
// interstitial and the rewarded video after each use, and hands the reward of a rewarded video to the
// screen that asked for it. One instance lives for the run; a later copy destroys its own object.
//
// Every show before initialisation is ignored, except that a banner asked for then is shown once
// initialisation completes. Diagnostic lines go through log() with the prefix "AdmobMediationManager::".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ads/offline_ads.h"
#include "ads/rewarded_video_listener.h"
#include "engine/core/component.h"

namespace game {

class AdmobMediationManager : public tw::Component {
public:
    // Settings (from assets/settings.json when the scene leaves them empty).
    std::string AppID;
    std::string BannerID;
    std::string BigBannerID;
    std::string InterestitialID;
    std::string RewardedID;

    // The ads service's objects.
    std::shared_ptr<ads::InterstitialAd> interstitial;
    ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    // The listener that receives the next reward (a component implementing RewardedVideoListenrer).
    tw::Ref<tw::Component> RewardedcallbackObj;
    std::shared_ptr<ads::BannerView> bannerView;
    std::shared_ptr<ads::BannerView> bigBannerView;

    // At most one interstitial in this many seconds of play, counted from the end of the last one;
    // below 0 (the default) the setting "ads.interstitialMinSeconds" is taken at creation.
    float interstitialMinSeconds = -1.0f;

    bool m_consent = true;
    bool is_initialized = false;
    bool banner_is_called_before_init = false;

    ads::AdRequest inter_request;
    ads::AdRequest rewarded_request;
    ads::AdRequest banner_request;
    ads::AdRequest bigBannerView_request;

    // The live manager; empty until one is created.
    static inline tw::Ref<AdmobMediationManager> _instance;
    // The live manager, found among the scene objects when none has claimed _instance yet (that one then
    // survives scene loads); nullptr when the scene holds none.
    static AdmobMediationManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    // Initialises the ads once per run; `consent` allows personalised ads.
    void initilaizeAds(bool consent);
    void showBanner();
    void hideBanner();
    // The large banner of width x height at (posX, posY), density-independent units.
    void ShowLargeBanner(int width, int height, int posX, int posY);
    void hideBigBanner();
    // Shows the loaded interstitial, unless one was shown less than interstitialMinSeconds ago.
    void showInterstitialAd(bool isExitAd);
    // An interstitial asked for now would show: initialised, loaded and not held back by the cap.
    bool interstitialReady() const;
    // Seconds of play before the cap lets the next interstitial show (0 when it would now).
    float interstitialHeldFor() const;
    // Shows a loaded rewarded video whose reward goes to `listener`; false (and a fresh load) when none
    // is ready or the ads are not initialised.
    bool showRewardedAd(tw::Component* listener);
    // Detaches the interstitial and rewarded handlers and clears is_initialized.
    void onApplicationQuit();

    static void log(std::string_view msg);

    // The RewardedcallbackObj as a listener; nullptr when empty or not a listener.
    RewardedVideoListenrer* rewardListener() const;

private:
    ads::AdRequest BuildFullScreenRequest() const;
    ads::AdRequest BuildBannerRequest() const;
    void RequestInterstitial();
    void RequestRewarded();
    void AttachInterstitialHandlers();
    void AttachRewardedHandlers();
    void DetachFullScreenHandlers();
    void DropBanner(std::shared_ptr<ads::BannerView>& view, int (&tokens)[2]);

    // Real time of the last interstitial's showing and closing (below 0: none yet).
    double interstitialShownAt_ = -1.0;
    double interstitialClosedAt_ = -1.0;
    int interTokens_[4] = {};
    int rewardedTokens_[4] = {};
    int bannerTokens_[2] = {};
    int bigBannerTokens_[2] = {};
};

}  // namespace game
