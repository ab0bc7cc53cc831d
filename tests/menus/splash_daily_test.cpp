// The splash video's choice and hand-over, the daily-reward window and calendar, and the reminder.
#include <filesystem>

#include "engine/platform/movie_decoder.h"
#include "engine/platform/movie_screen.h"
#include "menu_fixture.h"
#include "menus/daily_notification.h"
#include "menus/daily_rewards_window.h"
#include "menus/splash_video.h"

namespace game {
namespace {

// The flags are tried in a fixed order and the first one set names the file: with all five set it
// is Morvane, with Quellis and Pallory it is Quellis. No flag gives an empty name.
TEST(SplashVideoChoice, FirstFlagSetWins) {
    struct Case {
        bool m, q, b, s, p;
        const char* file;
    };
    const Case cases[] = {
        {false, true, false, false, true, "Quellis.mp4"},  {true, true, true, true, true, "Morvane.mp4"},
        {false, false, false, true, true, "Sendrick.mp4"}, {false, false, false, false, true, "Pallory.mp4"},
        {false, false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SplashVideo v;
        v.morvaneSplash = c.m, v.quellisSplash = c.q, v.bravortSplash = c.b, v.sendrickSplash = c.s,
        v.pallorySplash = c.p;
        EXPECT_EQ(v.ChosenVideo(), c.file);
    }
}

TEST_F(MenuTest, SplashVideoEndsOnATouchOrAtItsEndThenTheMenuLoads) {
    // The cast is to a reference, so it throws if the platform is not the headless one, rather
    // than letting the test run on with the wrong setup.
    auto& headless = dynamic_cast<tw::HeadlessPlatformServices&>(tw::Platform());
    headless.SetMovieAutoEnd(false);
    // A touch half a second in.
    Load(0);
    EXPECT_EQ(tw::Platform().Query("movie.last"), "Morvane.mp4");
    EXPECT_TRUE(tw::MovieScreen::Get().showing()) << "the clip decodes";
    Run(0.5);
    EXPECT_EQ(rt.world().scenes().activeIndex(), 0) << "the movie is still playing";
    // EndMovie stands in for the touch. Two frames are then allowed for the hand-over before scene
    // 1, the menu, is expected.
    tw::Platform().EndMovie();
    rt.Frame();
    rt.Frame();
    EXPECT_EQ(rt.world().scenes().activeIndex(), 1);

    // Left alone, the clip plays to its end (about 1.5 s) and hands over by itself; a key ends it too.
    Load(0);
    // The clip lasts about 1.5 seconds, so the two checks at 1.0 and 2.0 seconds fall on either
    // side of its end.
    Run(1.0);
    EXPECT_EQ(rt.world().scenes().activeIndex(), 0);
    Run(1.0);
    EXPECT_EQ(rt.world().scenes().activeIndex(), 1);
    Load(0);
    tw::Platform().SetKey("Space", true);
    rt.Frame();
    rt.Frame();
    EXPECT_EQ(rt.world().scenes().activeIndex(), 1);
}

// The decoder only moves forward here: to 0.8 seconds, then past the end. A seek to 5.0 in a clip
// of about 1.52 seconds returns false and leaves the decoder ended.
TEST(MovieDecoder, DecodesTheGeneratedClipsFrameByFrame) {
    tw::MovieDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(std::filesystem::path(TRACKWRIGHT_BUILD_MOVIES) / "Quellis.mp4", error))
        << error;
    EXPECT_EQ(decoder.width(), 640);
    EXPECT_EQ(decoder.height(), 360);
    EXPECT_NEAR(decoder.duration(), 1.52, 0.1);
    // The version is taken before the seek, so that a higher one afterwards proves the picture was
    // replaced and not merely the time moved on.
    const auto version = decoder.frame()->Version();
    EXPECT_TRUE(decoder.SeekForward(0.8));
    EXPECT_GT(decoder.frame()->Version(), version);
    EXPECT_NEAR(decoder.frameTime(), 0.8, 0.05);
    // Mid-clip the picture is lit, with the label's name in white across the upper middle.
    float brightest = 0.0f;
    // One row of pixels is scanned for its brightest point. Red, green and blue add up to 3.0 for
    // pure white, so a sum above 2.7 means nearly white, which a plain coloured background would
    // not reach.
    for (int x = 100; x < 540; ++x) {
        const glm::vec4 p = decoder.frame()->GetPixel(x, 110);
        brightest = std::max(brightest, p.r + p.g + p.b);
    }
    EXPECT_GT(brightest, 2.7f);
    EXPECT_FALSE(decoder.SeekForward(5.0));
    EXPECT_TRUE(decoder.ended());

    // A source file is no movie: opening it must fail and leave a reason in the error text.
    EXPECT_FALSE(decoder.Open(TRACKWRIGHT_TEST_DIR "/menus/menu_fixture.h", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(tw::MovieScreen::Get().Find("../Morvane.mp4")) << "bare names only";
}

// The scene built here holds one splash object on which no flag is set. The menu must still come
// up within two frames, with the movie count at 0.
TEST_F(MenuTest, SplashWithNoFlagLoadsTheMenuWithoutAVideo) {
    rt.world().scenes().Register("BareSplash",
                                 [](tw::World& w, std::vector<tw::GameObject*>& roots, std::string&) {
                                     tw::GameObject* o = w.CreateTemplateObject("Splash");
                                     o->AddComponent<SplashVideo>();
                                     roots.push_back(o);
                                     return true;
                                 });
    ASSERT_TRUE(rt.world().scenes().LoadNow("BareSplash"));
    rt.Frame();
    rt.Frame();
    EXPECT_EQ(rt.world().scenes().activeIndex(), 1);
    EXPECT_EQ(tw::Platform().Query("movie.count"), "0");
}

// The window is looked up afresh on each call, because loading the menu again builds a new scene.
// The result is dereferenced at once, so a menu must be loaded first.
class DailyRewardTest : public MenuTest {
protected:
    DailyRewardsWindow& window() { return *rt.world().FindObjectOfType<DailyRewardsWindow>(true); }
    bool WindowShown() { return Active(window().windowRoot); }
    // Claims until the given day is the next one, and leaves that day unclaimed. ClaimDay(3)
    // claims days 1 and 2 and moves the clock on a day after each, so day 3 can be claimed at
    // once. The day must be one the calendar reaches, or the loop does not end.
    void ClaimDay(int day) {
        for (int d = tw::DailyRewards::Get().NextDay(); d != day; d = tw::DailyRewards::Get().NextDay()) {
            window().claimButtonClick();
            clock += kDay;
        }
    }
};

// Closing the window is enough to keep it shut on the next load, yet the menu's own button still
// opens it.
TEST_F(DailyRewardTest, OpensByItselfOnlyOnTheFirstRun) {
    LoadMenu();
    EXPECT_TRUE(WindowShown());
    window().closeButton();
    LoadMenu();
    EXPECT_FALSE(WindowShown());
    menu().OpenDailyReward();
    EXPECT_TRUE(WindowShown());
}

// The coins paid and the record shown are separate: the balance grows by 500 in both cases, while
// the text and the reward total follow the record. A reward of 0 drops the number from the text,
// giving "You got Mystery Box!".
TEST_F(DailyRewardTest, AClaimShowsTheRecordAndPaysFiveHundred) {
    struct Case {
        int reward;
        const char* unit;
        const char* text;
    };
    const Case cases[] = {{100, "Coins", "You got 100 Coins!"}, {0, "Mystery Box", "You got Mystery Box!"}};
    for (const Case& c : cases) {
        tw::Prefs().DeleteAll();
        LoadMenu();
        window().rewards[2] = c.reward;
        window().units[2] = c.unit;
        ClaimDay(3);
        // Both figures are read after the claims for days 1 and 2, so that only the third claim is
        // measured. Index 2 above is day 3.
        const int coins = Coins(), kept = keys::kMyRewardKey.Get(0);
        window().claimButtonClick();
        EXPECT_TRUE(Active(window().rewardPanel));
        EXPECT_EQ(window().rewardText->text, c.text);
        EXPECT_EQ(Coins(), coins + 500);
        EXPECT_EQ(menu().totalCoins_Text->text, std::to_string(coins + 500));
        EXPECT_EQ(keys::kMyRewardKey.Get(0), kept + c.reward);
        EXPECT_FALSE(Active(window().claimButton)) << "nothing more to claim today";
    }
}

// With the scene's own records the text and the payment agree, as each of the seven days says 500
// and a claim pays kClaimCoins.
TEST_F(DailyRewardTest, EveryDayOfTheSceneShowsWhatAClaimPays) {
    LoadMenu();
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        const DailyRewardRecord record = window().Record(day);
        EXPECT_EQ(record.reward, DailyRewardsWindow::kClaimCoins);
        EXPECT_EQ(DailyRewardsWindow::RewardText(record), "You got 500 Coins!");
    }
    tw::Prefs().DeleteAll();
    LoadMenu();
    const int coins = Coins();
    window().claimButtonClick();
    EXPECT_EQ(window().rewardText->text, "You got 500 Coins!");
    EXPECT_EQ(Coins(), coins + 500);
}

// Runs the calendar on a clock of its own. The first step in the loop comes 47 hours after the
// first claim and still continues the row; the eighth claim wraps round to day 1.
TEST(DailyRewardsCalendar, OneClaimPerDayInARowOfSeven) {
    tw::SetPrefs(std::make_unique<tw::MemoryPrefsStore>());
    std::int64_t now = 1'000'000;
    auto& calendar = tw::DailyRewards::Get();
    calendar.SetClock([&] { return now; });
    std::vector<int> days;
    int id = calendar.Subscribe([&](int day) { days.push_back(day); });
    EXPECT_EQ(calendar.Claim(), 1);
    EXPECT_EQ(calendar.Claim(), 0) << "the same day twice";
    now += 23 * 3600;
    EXPECT_FALSE(calendar.IsClaimable());
    EXPECT_EQ(calendar.SecondsToNextClaim(), 3600);
    for (int d = 2; d <= 8; ++d) {
        now += 24 * 3600;
        calendar.Claim();
    }
    // The listener hears of paid claims only: the refused second claim of the first day adds no
    // entry.
    EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1}));
    // The last claim was day 1, so without a gap the next would be day 2. Getting 1 again shows
    // that the row started over.
    now += 50 * 3600;  // a day missed
    EXPECT_EQ(calendar.Claim(), 1);
    now -= 10 * 24 * 3600;  // clock set back: no free claim
    EXPECT_FALSE(calendar.IsClaimable());
    // The calendar outlives this test, while the listener and the clock refer to its local
    // variables. Both must be taken out before those go out of scope.
    calendar.Unsubscribe(id);
    calendar.SetClock(nullptr);
}

// Each start schedules the reminder, hence two log lines, but the second takes the place of the
// first under the same id. One stays pending, due 86,400 seconds after the later start.
TEST_F(MenuTest, TwoStartsLeaveOneReminderDueAfterTheSecond) {
    LoadMenu();
    LoadMenu();
    auto pending = tw::Platform().PendingNotifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 1234);
    EXPECT_EQ(pending[0].delaySeconds, 24 * 3600.0);
    EXPECT_EQ(tw::Platform().Query("notifications.pending"), "1");
    EXPECT_EQ((int)tw::Log::CountContaining("Notification: Scheduled Success."), 2);
    EXPECT_EQ(pending[0].extras.at("largeIcon"), "app_icon");
}

}  // namespace
}  // namespace game
