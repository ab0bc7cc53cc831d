/*
 * Drives the ad manager and its utility functions through whole sessions: initialise with a
 * consent choice, ask for ads, let time run, close them. The results are read from the ad
 * service's request records and counters, from log lines and from the platform's last toast or
 * opened URL. Loads take time, so a test runs the clock between asking for an ad and expecting it,
 * and leaves that run out where it wants the "not loaded yet" path.
 */
#include "ads/admob_mediation_manager.h"

#include "ads/ads_utility.h"
#include "ads_fixture.h"
#include "engine/platform/services.h"
#include "engine/ui/canvas.h"

namespace game::test {
namespace {

using ads::AdKind;

// What a full-screen request must describe itself as for each consent choice. Declining adds npa=1
// and turns both adapter values off; accepting has no npa entry at all.
const std::string kDeclinedFullScreen = "npa=1 Signalbox{consent=0,gdpr=false,test=false}";
const std::string kAcceptedFullScreen = "Signalbox{consent=1,gdpr=true,test=false}";

class ManagerTest : public AdsFixture {};

// An early banner request is remembered as a single flag, so asking twice still leads to one
// banner.
TEST_F(ManagerTest, BannerAskedForBeforeConsentIsShownOnceAfterInitialisation) {
    AdmobMediationManager* m = MakeManager();
    m->showBanner();
    m->showBanner();
    Run(1);
    EXPECT_TRUE(RequestsOf(AdKind::Banner).empty()) << "nothing is requested before initialisation";
    EXPECT_TRUE(m->banner_is_called_before_init);

    m->initilaizeAds(true);
    // The flag is cleared within the initialisation call itself, before any time passes, so the
    // remembered request cannot be served twice.
    EXPECT_FALSE(m->banner_is_called_before_init);
    Run(1);
    EXPECT_EQ(RequestsOf(AdKind::Banner).size(), 1u);
    EXPECT_EQ(ads::AdService().bannersShown(), 1);
    EXPECT_EQ(Lines("AdmobMediationManager::HandleBannerAdLoaded event received"), 1u);

    // Initialising again changes nothing: no second banner, no second set of loads.
    m->initilaizeAds(false);
    Run(1);
    EXPECT_EQ(RequestsOf(AdKind::Banner).size(), 1u);
    EXPECT_EQ(ads::AdService().initializeCount(), 1);
    EXPECT_TRUE(m->m_consent) << "consent is fixed at the first initialisation";
}

// Only the small banner is remembered across initialisation. An ad that popped up later, unasked
// for at that moment, would be wrong for these kinds, so early requests for them are dropped.
TEST_F(ManagerTest, LargeBannerAndFullScreenAdsBeforeConsentAreNeverShown) {
    AdmobMediationManager* m = MakeManager();
    m->ShowLargeBanner(144, 426, 198, 107);
    m->showInterstitialAd(false);
    RewardProbe* menu = Make<RewardProbe>("Menu");
    EXPECT_FALSE(m->showRewardedAd(menu));
    m->initilaizeAds(true);
    // Long enough for a wrongly remembered request to load and show itself.
    Run(2);
    EXPECT_TRUE(RequestsOf(AdKind::BigBanner).empty());
    EXPECT_TRUE(ads::AdService().VisibleBanners().empty());
    EXPECT_EQ(ads::AdService().interstitialsShown(), 0);
    EXPECT_FALSE(m->RewardedcallbackObj) << "a refused show keeps no listener";
}

TEST_F(ManagerTest, ConsentDecidesTheExtrasOfEveryRequest) {
    struct Case {
        bool consent;
        std::string fullScreen;
        std::string banner;
    } cases[] = {{false, kDeclinedFullScreen, "npa=1"}, {true, kAcceptedFullScreen, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.consent ? "accepted" : "declined");
        // Both cases run inside one test, so the fixture is rebuilt by hand. Consent is fixed at
        // the first initialisation and requests are counted from the start, so the second case
        // needs a fresh manager and empty records.
        TearDown();
        SetUp();
        AdmobMediationManager* m = MakeManager();
        m->initilaizeAds(c.consent);
        EXPECT_EQ(ads::JunctionAdapter::consent(), c.consent);
        EXPECT_EQ(ads::DepotAdapter::consent(), c.consent);
        m->showBanner();
        m->ShowLargeBanner(100, 200, 10, 20);
        Run(1);
        m->showInterstitialAd(false);  // shown; closing it loads the next
        Run(1.5);
        ads::AdService().CloseFullScreen();
        RewardProbe* store = Make<RewardProbe>("Store");
        Run(1);
        ASSERT_TRUE(m->showRewardedAd(store));
        // Just past the video's length, so it has played to its end before it is closed.
        Run(ads::Service::kRewardedSeconds + 0.1);
        ads::AdService().CloseFullScreen();
        Run(1);

        // Two of each: one load from initialisation and one that replaces the ad just shown. The
        // consent extras must be on the replacement as well as on the first.
        ASSERT_EQ(RequestsOf(AdKind::Interstitial).size(), 2u);
        ASSERT_EQ(RequestsOf(AdKind::Rewarded).size(), 2u);
        for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded})
            for (const auto& r : RequestsOf(kind)) EXPECT_EQ(r.request.Describe(), c.fullScreen) << r.number;
        for (AdKind kind : {AdKind::Banner, AdKind::BigBanner}) {
            ASSERT_EQ(RequestsOf(kind).size(), 1u);
            EXPECT_EQ(RequestsOf(kind)[0].request.Describe(), c.banner);
            EXPECT_TRUE(RequestsOf(kind)[0].request.mediationExtras.empty())
                << "banners carry no adapter extras";
        }
        EXPECT_EQ(m->inter_request.Describe(), c.fullScreen);
        EXPECT_EQ(m->rewarded_request.Describe(), c.fullScreen);
        EXPECT_EQ(RequestsOf(AdKind::Rewarded)[0].unitId, m->RewardedID);
    }
}

TEST_F(ManagerTest, LargeBannerPlacement) {
    using P = AdsUtility::BigBannerPosition;
    // The expected places fit one pattern, in units of 1/160 inch. At 480 dpi, 1080 x 1920 pixels
    // are 360 x 640 units: width 40% = 144, height two thirds = 426 (rounded down), side margin 5%
    // = 18. On the right x = 360 - 144 - 18 = 198, and y centres it: (640 - 426) / 2 = 107.
    struct Case {
        tw::ScreenInfo screen;
        P position;
        AdsUtility::BannerPlace place;
    } cases[] = {
        {{1080, 1920, 480}, P::Right, {144, 426, 198, 107}},  // 360 x 640 units
        {{1080, 1920, 480}, P::Left, {144, 426, 18, 107}},
        {{1080, 1920, 480}, static_cast<P>(7), {144, 426, 0, 0}},  // an unknown side: the corner
        {{1920, 1080, 160}, P::Right, {768, 720, 1056, 180}},      // one pixel per unit
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdsUtility::bigBannerPlace(c.screen, c.position), c.place)
            << c.screen.width << "x" << c.screen.height << " side " << int(c.position);

    // Through the utility the banner lands where it was placed.
    tw::Platform().SetScreen({1080, 1920, 480});
    AdmobMediationManager* m = MakeManager();
    m->initilaizeAds(true);
    AdsUtility::showBigBanner(P::Right);
    Run(1);
    ASSERT_TRUE(m->bigBannerView);
    const ads::BannerLayout& l = m->bigBannerView->layout();
    EXPECT_EQ(std::vector<int>({l.width, l.height, l.x, l.y}), std::vector<int>({144, 426, 198, 107}));
    EXPECT_TRUE(m->bigBannerView->visible());
    AdsUtility::hideBigBanner();
    // Hiding drops the view altogether instead of keeping an invisible one.
    EXPECT_FALSE(m->bigBannerView);
    EXPECT_TRUE(ads::AdService().VisibleBanners().empty());
    EXPECT_EQ(Lines("Hiding Banner in Utils."), 1u);
}

TEST_F(ManagerTest, StoreRewardGoesOnlyToTheStore) {
    AdmobMediationManager* m = MakeManager();
    m->initilaizeAds(true);
    RewardProbe* menu = Make<RewardProbe>("Menu");
    RewardProbe* store = Make<RewardProbe>("Store");

    // The menu asks while no video is ready: refused, a fresh load, the listener is not taken.
    EXPECT_FALSE(m->showRewardedAd(menu));
    // No time has run since initialisation, so the first video is still loading.
    EXPECT_EQ(Lines("AdmobMediationManager::Cant Show Rewarded Video, Ad not Loaded Yet."), 1u);
    Run(1);
    // The store asks once one is loaded, and watches it to the end.
    ASSERT_TRUE(m->showRewardedAd(store));
    Run(ads::Service::kRewardedSeconds + 0.1);
    // Checked before the video is closed: the reward is paid when it finishes, not when the player
    // dismisses it.
    EXPECT_EQ(store->rewards, 1);
    EXPECT_EQ(menu->rewards, 0);

    // An earlier menu video that paid the menu does not take the store's later reward either.
    ads::AdService().CloseFullScreen();
    Run(1);
    ASSERT_TRUE(m->showRewardedAd(menu));
    Run(ads::Service::kRewardedSeconds + 0.1);
    ads::AdService().CloseFullScreen();
    Run(1);
    ASSERT_TRUE(m->showRewardedAd(store));
    Run(ads::Service::kRewardedSeconds + 0.1);
    // Final totals: the menu was paid for its one video, the store for its two.
    EXPECT_EQ(menu->rewards, 1);
    EXPECT_EQ(store->rewards, 2);
}

// The show itself is accepted with such a component; the missing listener only matters when the
// reward falls due.
TEST_F(ManagerTest, RewardWithoutAListenerIsLoggedNotPaid) {
    AdmobMediationManager* m = MakeManager();
    m->initilaizeAds(false);
    Run(1);
    // A component that does not implement the listener interface leaves no one to reward.
    tw::Component* plain = Make<tw::CanvasGroup>("Plain");
    ASSERT_TRUE(m->showRewardedAd(plain));
    Run(ads::Service::kRewardedSeconds + 0.1);
    EXPECT_EQ(Lines("AdmobMediationManager::Rewarded Video Complete User Shall be rewarded"), 1u);
    EXPECT_EQ(
        Lines("AdmobMediationManager::Call Back Object is Null, Cant Reward Users. Needs a Fix in Code."),
        1u);
}

TEST_F(ManagerTest, UnfilledVideoTellsThePlayerAndLoadsAgain) {
    // With a fill rate of 0 no request gets an ad. It has to be set before initialisation, which
    // already sends the first load.
    ads::AdService().settings().fillRate = 0.0;
    AdmobMediationManager* m = MakeManager();
    m->initilaizeAds(true);
    Run(1);
    EXPECT_EQ(Lines("AdmobMediationManager::HandleRewardBasedVideoFailedToLoad event received with message: "
                    "No fill."),
              1u);
    RewardProbe* store = Make<RewardProbe>("Store");
    AdsUtility::showRewardedVideo(store);
    EXPECT_EQ(Lines("Rewarded Button Clicked... NotRewardedVideoAvailable 4"), 1u);
    EXPECT_EQ(tw::Platform().Query("toast.last"), "No Video is Availble, Please Try Later.");
    // One request from initialisation, one from the refused show.
    EXPECT_EQ(RequestsOf(AdKind::Rewarded).size(), 2u) << "a failed show asks for a new video";
    // The second load has time to fail too, and still nobody is rewarded.
    Run(1);
    EXPECT_EQ(store->rewards, 0);
}

TEST_F(ManagerTest, InterstitialNotLoadedAsksForAnother) {
    // Loads take 5 s here, so the show below surely comes before the first one is ready.
    ads::AdService().settings().latencySeconds = 5;
    AdmobMediationManager* m = MakeManager();
    m->initilaizeAds(true);
    m->showInterstitialAd(false);
    EXPECT_EQ(Lines("AdmobMediationManager::Interestitial Ad is not Loaded."), 1u);
    ASSERT_EQ(RequestsOf(AdKind::Interstitial).size(), 2u);
    // Outlasts the 5 s of the second load, which started at the refused show.
    Run(6);
    // The first load was overtaken by the second: one loaded event, one ad ready.
    EXPECT_EQ(RequestsOf(AdKind::Interstitial)[0].outcome, "superseded");
    EXPECT_EQ(Lines("AdmobMediationManager::HandleAdLoaded event received"), 1u);
    EXPECT_TRUE(m->interstitial->IsLoaded());
}

// The cap is measured from the moment an interstitial closes, and a refused show must not count as
// a shown one.
TEST_F(ManagerTest, AtMostOneInterstitialInTheCapsSecondsOfPlay) {
    AdmobMediationManager* m = MakeManager();
    EXPECT_FLOAT_EQ(m->interstitialMinSeconds, 90.0f);  // the setting's default
    m->initilaizeAds(true);
    Run(1);
    ASSERT_TRUE(m->interstitialReady());
    m->showInterstitialAd(false);
    EXPECT_EQ(ads::AdService().interstitialsShown(), 1);
    EXPECT_FALSE(m->interstitialReady());
    // Up for 20 s; the 90 s count from its end.
    Run(20);
    ads::AdService().CloseFullScreen();
    Run(1);
    // An ad is loaded again, so it is the cap alone that refuses the next show.
    EXPECT_TRUE(m->interstitial->IsLoaded());
    EXPECT_FALSE(m->interstitialReady());
    m->showInterstitialAd(false);
    EXPECT_EQ(ads::AdService().interstitialsShown(), 1);
    EXPECT_EQ(Lines("Interstitial held back"), 1u);
    // With the second already run this makes 89 s since closing, just under 90. Counted from the
    // opening it would be 109 s and the check below would fail.
    Run(88);
    EXPECT_FALSE(m->interstitialReady());
    // Now 90.5 s since closing. The refused show in between did not restart the count.
    Run(1.5);
    EXPECT_TRUE(m->interstitialReady());
    m->showInterstitialAd(false);
    EXPECT_EQ(ads::AdService().interstitialsShown(), 2);
    // A cap of 0 holds nothing back.
    Run(2);
    ads::AdService().CloseFullScreen();
    m->interstitialMinSeconds = 0.0f;
    Run(1);
    EXPECT_TRUE(m->interstitialReady());
}

TEST_F(ManagerTest, OneManagerForTheRun) {
    AdmobMediationManager* first = MakeManager("First");
    EXPECT_EQ(AdmobMediationManager::Instance(), first);
    MakeManager("Second");
    // Gives the second manager time to go before the managers are counted; the first must be the
    // one that stays.
    Run(0.1);
    EXPECT_EQ(world().FindObjectsOfType<AdmobMediationManager>().size(), 1u);
    EXPECT_EQ(AdmobMediationManager::Instance(), first);
    EXPECT_EQ(first->AppID, "ca-app-pub-3141592653589793~2718281828") << "ids come from the settings";
}

// Plain text conversion, so it needs no fixture. Spaces must become %20, because a mail link shows
// a plus sign as a plus.
TEST(AdsUtilityText, EscapesForMailLinks) {
    EXPECT_EQ(AdsUtility::MyEscapeURL("Issues With: Trackwright"), "Issues%20With%3A%20Trackwright");
    EXPECT_EQ(AdsUtility::MyEscapeURL("a+b c"), "a%2Bb%20c") << "a real plus stays a plus";
}

// Subject and body are escaped separately, while the ? and & that divide the link stay as they
// are. The subject names the running platform, so this expected text holds for a Linux player
// only.
TEST_F(ManagerTest, FeedbackMailAndRatingOpenTheirAddresses) {
    AdsUtility::sendFeedbackEmail("support@vantor.example.com");
    EXPECT_EQ(
        tw::Platform().Query("openURL.last"),
        "mailto:support@vantor.example.com?subject=Issues%20With%3A%20Trackwright%20Platform%3A%20LinuxPlayer"
        "&body=Please%20Type%20Your%20Feedback%20Below");
    // The platform query returns only the last opened URL, so the mail link had to be checked
    // before this call.
    AdsUtility::openRateApp();
    EXPECT_EQ(tw::Platform().Query("openURL.last"),
              "https://play.google.com/store/apps/details?id=com.vantor.trackwright");
}

}  // namespace
}  // namespace game::test
