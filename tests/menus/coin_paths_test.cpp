// Every way the menu scene pays or charges coins goes through the economy's saturating add, and a claim
// is stored whole or not at all.
#include <climits>
#include <stdexcept>

#include "menus/daily_rewards_window.h"
#include "menus/menu_fixture.h"

namespace game {
namespace {

class CoinPaths : public MenuTest {
public:
    DailyRewardsWindow& window() { return *rt.world().FindObjectOfType<DailyRewardsWindow>(true); }
    StoreButton_Handler& store() { return *menu().StoreStuff->GetComponent<StoreButton_Handler>(); }
};

// From a balance at or near the top of int, each path leaves the balance held at the top.
TEST_F(CoinPaths, NoPathWrapsARichBalance) {
    struct Path {
        const char* name;
        void (*pay)(CoinPaths&);
    };
    const Path paths[] = {
        {"daily claim", [](CoinPaths& t) { t.window().claimButtonClick(); }},
        {"store video", [](CoinPaths& t) { t.store().RewardedVideoComplete(); }},
        {"economy add", [](CoinPaths&) { MyStorePlugin::instance->addCoins(INT_MAX); }},
    };
    for (const Path& p : paths)
        for (int start : {INT_MAX, INT_MAX - 1, INT_MAX - 499}) {
            tw::Prefs().DeleteAll();
            LoadMenu();
            menu().LoadStore();
            SetCoins(start);
            p.pay(*this);
            EXPECT_EQ(Coins(), INT_MAX) << p.name << " from " << start;
        }
}

TEST_F(CoinPaths, TheRewardTotalHoldsAtTheTopToo) {
    LoadMenu();
    keys::kMyRewardKey.Set(INT_MAX - 5);
    window().rewards[0] = 100;
    window().claimButtonClick();
    EXPECT_EQ(keys::kMyRewardKey.Get(0), INT_MAX);
}

// A listener that fails half way leaves no claim behind: the day stays claimable and nothing is paid.
TEST_F(CoinPaths, AClaimThatFailsHalfWayStoresNothing) {
    LoadMenu();
    const int coins = Coins();
    const int id =
        tw::DailyRewards::Get().Subscribe([](int) { throw std::runtime_error("listener failed"); });
    EXPECT_THROW(tw::DailyRewards::Get().Claim(), std::runtime_error);
    tw::DailyRewards::Get().Unsubscribe(id);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(keys::kMyRewardKey.Get(0), 0);
    EXPECT_TRUE(tw::DailyRewards::Get().IsClaimable());
    EXPECT_EQ(tw::DailyRewards::Get().Claim(), 1);
    EXPECT_EQ(Coins(), coins + 500);
}

// Buying a locomotive charges the balance as it stands, not as it stood when the screen opened.
TEST_F(CoinPaths, APurchaseChargesTheCurrentBalance) {
    LoadMenu();
    const int price = MyStorePlugin::instance->getPriceofVehicleInCoins(1);
    SetCoins(price);
    menu().playButton();
    menu().playTransport();
    MyStorePlugin::instance->addCoins(1000);  // a reward paid while the screen is open
    trains().Right_pressed();
    trains().unlockTrain();
    EXPECT_EQ(keys::kUnlockedTrain.Get(0), 1);
    EXPECT_EQ(Coins(), 1000);
}

}  // namespace
}  // namespace game
