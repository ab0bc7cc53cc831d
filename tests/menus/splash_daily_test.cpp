// The splash video's choice and hand-over, the daily-reward window and calendar, and the reminder.
#include "menus/daily_notification.h"
#include "menus/daily_rewards_window.h"
#include "menus/splash_video.h"
#include "menu_fixture.h"

namespace game {
namespace {

TEST(SplashVideoChoice, FirstFlagSetWins) {
    struct Case {
        bool m, q, b, s, p;
        const char* file;
    };
    const Case cases[] = {
        {false, true, false, false, true, "Quellis.mp4"}, {true, true, true, true, true, "Morvane.mp4"},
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

TEST_F(MenuTest, SplashPlaysItsVideoUntilATouchThenTheMenuLoads) {
    auto& headless = dynamic_cast<tw::HeadlessPlatformServices&>(tw::Platform());
    headless.SetMovieAutoEnd(false);
    Load(0);
    EXPECT_EQ(tw::Platform().Query("movie.last"), "Morvane.mp4");
    Run(5.0);
    EXPECT_EQ(rt.world().scenes().activeIndex(), 0) << "the movie is still playing";
    tw::Platform().EndMovie();  // a touch
    rt.Frame();
    rt.Frame();
    EXPECT_EQ(rt.world().scenes().activeIndex(), 1);
}

TEST_F(MenuTest, SplashWithNoFlagLoadsTheMenuWithoutAVideo) {
    rt.world().scenes().Register("BareSplash", [](tw::World& w, std::vector<tw::GameObject*>& roots, std::string&) {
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

class DailyRewardTest : public MenuTest {
protected:
    DailyRewardsWindow& window() { return *rt.world().FindObjectOfType<DailyRewardsWindow>(true); }
    bool WindowShown() { return Active(window().windowRoot); }
    void ClaimDay(int day) {
        for (int d = tw::DailyRewards::Get().NextDay(); d != day; d = tw::DailyRewards::Get().NextDay()) {
            window().claimButtonClick();
            clock += kDay;
        }
    }
};

TEST_F(DailyRewardTest, OpensByItselfOnlyOnTheFirstRun) {
    LoadMenu();
    EXPECT_TRUE(WindowShown());
    window().closeButton();
    LoadMenu();
    EXPECT_FALSE(WindowShown());
    menu().OpenDailyReward();
    EXPECT_TRUE(WindowShown());
}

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
    EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1}));
    now += 50 * 3600;  // a day missed
    EXPECT_EQ(calendar.Claim(), 1);
    now -= 10 * 24 * 3600;  // clock set back: no free claim
    EXPECT_FALSE(calendar.IsClaimable());
    calendar.Unsubscribe(id);
    calendar.SetClock(nullptr);
}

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
