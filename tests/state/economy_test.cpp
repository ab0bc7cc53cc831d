/*
 * Checks the coin economy: a balance kept in the preference store, purchases by index into the
 * price list, and a generator that fills the reward and price lists. The balance and the unlock
 * flags live in the store, while prices, rewards and the initial balance are fields of the
 * component. Several tests therefore read tw::Prefs directly to see what was really written. The
 * last test repeats the main operations through the type registry, where methods are found by name
 * and values travel as tw::Value.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "state/my_store_plugin.h"

namespace game {
namespace {

// An economy on its own object, over an empty store, with the settings the game ships.
class EconomyTest : public ::testing::Test {
protected:
    // The log and the store are shared by the whole process, so they are reset first; otherwise
    // balances, flags and messages of an earlier test would be counted in the next one.
    void SetUp() override {
        tw::Log::SetEcho(false);
        tw::Log::Clear();
        tw::SetPrefs(nullptr);
        economy = world.CreateGameObject("MyStorePlugin")->AddComponent<MyStorePlugin>();
        // Assigned after the component was added, so these values replace whatever it started
        // with.
        economy->initialCoins = 1000;
        economy->_vehiclePricesList = {4000, 8000, 12000, 16000};
    }
    tw::World world;
    // The world owns the component, so this pointer is valid as long as the world is and must not
    // be deleted.
    MyStorePlugin* economy = nullptr;
};

TEST_F(EconomyTest, BalanceReadsInitialCoinsUntilOneIsStored) {
    EXPECT_EQ(economy->getTotalCoins(), 1000);
    EXPECT_FALSE(tw::Prefs().HasKey("kTotalCoins")) << "reading stores nothing";
    economy->setTotalCoins(500);
    EXPECT_EQ(economy->getTotalCoins(), 500);
    economy->initialCoins = 7;
    EXPECT_EQ(economy->getTotalCoins(), 500) << "the stored balance wins over the default";
    // 500 + 250 = 750, read from the store itself to show that the sum was written and not just
    // held in memory.
    economy->addCoins(250);
    EXPECT_EQ(tw::Prefs().GetInt("kTotalCoins"), 750);
    economy->addCoins(std::numeric_limits<int>::max());
    EXPECT_EQ(economy->getTotalCoins(), std::numeric_limits<int>::max()) << "held, not wrapped negative";
}

// A purchase needs a balance strictly above the price. It then takes the price off and sets the
// item's flag; a refusal changes neither.
TEST_F(EconomyTest, PurchaseNeedsMoreThanThePrice) {
    struct Case {
        int balance, index;
        bool bought;
        int balanceAfter, flagAfter;
    } cases[] = {
        {8000, 1, false, 8000, 0},  // exactly the price is not enough
        {8001, 1, true, 1, 1},      // one coin more leaves one coin
        {500, 3, false, 500, 0},
        {16500, 3, true, 500, 1},
    };
    for (const Case& c : cases) {
        // The flags are stored too, and two items appear twice in the table, so each case starts
        // from an empty store.
        tw::Prefs().DeleteAll();
        economy->setTotalCoins(c.balance);
        EXPECT_EQ(economy->purchaseItemAtIndex(c.index), c.bought) << c.balance << " for item " << c.index;
        EXPECT_EQ(economy->getTotalCoins(), c.balanceAfter) << c.balance;
        EXPECT_EQ(economy->isItemUnlocked(c.index), c.flagAfter) << c.balance;
        // One key per item, the index appended to the prefix: item 3 uses "kItemUnlocked3".
        EXPECT_EQ(tw::Prefs().GetInt("kItemUnlocked" + std::to_string(c.index)), c.flagAfter);
    }
}

TEST_F(EconomyTest, IndexOutsideThePriceListRaisesInsteadOfReadingPastIt) {
    // More than any price, so a purchase that fails below fails because of its index and not for
    // lack of coins.
    economy->setTotalCoins(100000);
    EXPECT_THROW(economy->getPriceofVehicleInCoins(4), tw::IndexOutOfRangeError);
    EXPECT_THROW(economy->purchaseItemAtIndex(-1), tw::IndexOutOfRangeError);
    // The index is checked before any coins are taken, so the balance is untouched after the
    // exception.
    EXPECT_EQ(economy->getTotalCoins(), 100000);
    EXPECT_EQ(economy->getPriceofVehicleInCoins(3), 16000);
    // Rewards behave differently from prices: the reward list is empty here, yet level 7 gives
    // 2000 instead of raising.
    EXPECT_EQ(economy->getLevelRewardCoins(7), 2000);
}

TEST_F(EconomyTest, GeneratorWithTheDefaultsGivesTheShippedSettings) {
    // Created without a world: the generator works on the object's own fields and the log.
    MyStorePlugin fresh;  // generator defaults: 1000, 10 levels, 4 vehicles, empty lists
    fresh.generateEconomy();
    EXPECT_EQ(fresh._lvlRewardCoins,
              (std::vector<int>{4000, 6000, 8000, 10000, 12000, 14000, 16000, 18000, 20000, 22000}));
    // Ten levels over four vehicles give a whole-number step of 2. The prices are the rewards at
    // indices 0, 2, 4 and 6: 4000, 8000, 12000 and 16000.
    EXPECT_EQ(fresh._vehiclePricesList, (std::vector<int>{4000, 8000, 12000, 16000}));
    EXPECT_EQ(fresh.initialCoins, 1000);
    const auto& lines = tw::Log::Lines();
    // One line for the step and one for each of the four prices.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "Upgrade Levels Index Step is 2");
    EXPECT_EQ(lines[1].text, "Price of Item at Index 0 is 4000");
    EXPECT_EQ(lines[4].text, "Price of Item at Index 3 is 16000");
}

TEST_F(EconomyTest, GeneratorWithMoreVehiclesThanLevelsPricesEverythingAtZeroAndAppends) {
    // Ten levels over twenty vehicles round down to a step of 0, and every generated price is then
    // 0.
    economy->totalVehicles = 20;
    economy->generateEconomy();
    EXPECT_EQ(tw::Log::CountContaining("Upgrade Levels Index Step is 0"), 1u);
    EXPECT_EQ(tw::Log::CountContaining(" is 0"), 21u) << "the step line and twenty zero prices";
    // The generator does not clear the price list first, so 4 + 20 entries remain and the old
    // prices keep their indices.
    ASSERT_EQ(economy->_vehiclePricesList.size(), 24u) << "appended to the four prices already there";
    EXPECT_EQ(economy->_vehiclePricesList[3], 16000);
    for (std::size_t i = 4; i < 24; ++i) EXPECT_EQ(economy->_vehiclePricesList[i], 0) << i;
    EXPECT_EQ(economy->initialCoins, 1000);
}

TEST_F(EconomyTest, GeneratorWithoutVehiclesOrLevelsStaysWhole) {
    // With no vehicles there is nothing to divide the levels by; the step must come out as 0
    // instead of failing.
    economy->totalVehicles = 0;
    economy->totalLevels = 0;
    economy->initialCoins = 55;
    economy->generateEconomy();
    EXPECT_EQ(tw::Log::CountContaining("Upgrade Levels Index Step is 0"), 1u);
    EXPECT_EQ(economy->_vehiclePricesList.size(), 4u);
    EXPECT_TRUE(economy->_lvlRewardCoins.empty());
    EXPECT_EQ(economy->initialCoins, 55) << "no first reward, so the initial balance is left alone";
}

TEST_F(EconomyTest, EveryFieldAndOperationIsReachableByName) {
    const tw::TypeInfo* info = tw::TypeRegistry::Get().Find("MyStorePlugin");
    ASSERT_NE(info, nullptr);
    // The strings must match the registered names letter for letter, including the spelling
    // "coinsMulitplier".
    for (const char* f : {"coinsMulitplier", "initialCoins", "totalLevels", "totalVehicles",
                          "_vehiclePricesList", "_lvlRewardCoins"})
        EXPECT_NE(info->FindField(f), nullptr) << f;
    // Looks a method up by name, expects exactly one overload and runs it on the shared economy. A
    // missing name is reported and gives an empty value instead of indexing an empty list.
    const auto call = [&](const char* name, std::vector<tw::Value> args) {
        auto methods = info->FindMethods(name);
        EXPECT_EQ(methods.size(), 1u) << name;
        return methods.empty() ? tw::Value{} : methods[0]->invoke(*economy, args);
    };
    call("setTotalCoins", {std::int64_t(12001)});
    // A negative amount is accepted and lowers the balance: 12001 - 1 = 12000. That is exactly the
    // price of item 2, which is why the purchase below is refused.
    call("addCoins", {std::int64_t(-1)});
    EXPECT_EQ(std::get<std::int64_t>(call("getTotalCoins", {})), 12000);
    EXPECT_EQ(std::get<bool>(call("purchaseItemAtIndex", {std::int64_t(2)})), false);
    EXPECT_EQ(std::get<std::int64_t>(call("isItemUnlocked", {std::int64_t(2)})), 0);
    EXPECT_EQ(std::get<std::int64_t>(call("getPriceofVehicleInCoins", {std::int64_t(2)})), 12000);
    EXPECT_EQ(std::get<std::int64_t>(call("getLevelRewardCoins", {std::int64_t(0)})), 2000);
    call("generateEconomy", {});
    // Four prices from SetUp and four appended by the generator.
    EXPECT_EQ(economy->_vehiclePricesList.size(), 8u);
}

}  // namespace
}  // namespace game
