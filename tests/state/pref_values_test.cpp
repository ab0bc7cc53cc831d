// The one rule for stored values of the wrong kind or out of range, over the game's own keys.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "state/pref_keys.h"

namespace game {
namespace {

class PrefValues : public ::testing::Test {
protected:
    void SetUp() override {
        tw::Log::SetEcho(false);
        // The tests compare exact numbers of log lines, so lines left over from an earlier test
        // would upset the counts.
        tw::Log::Clear();
        tw::SetPrefs(nullptr);
    }
};

TEST_F(PrefValues, WrongKindsAndOutOfRangeValuesReadAsTheSoundValue) {
    struct Case {
        const char* what;
        IntPrefKey key;
        tw::PrefValue stored;
        int expected;
    };
    // Three rules meet in this table. A value that can be read as a number is converted first, so
    // 99.75 gives 99 and " 2500 " gives 2500. A number outside the key's range then moves to the
    // nearer end, so train 99 gives 4 and -1 gives 0. What is no number at all, such as "lots" or
    // NaN, gives the read's default.
    const Case cases[] = {
        {"coins as a whole float", keys::kTotalCoins, 12345.0f, 12345},
        {"coins as a float with a fraction", keys::kTotalCoins, 99.75f, 99},
        {"coins as a number in a string", keys::kTotalCoins, std::string(" 2500 "), 2500},
        {"coins as a word", keys::kTotalCoins, std::string("lots"), 1000},
        {"coins as NaN", keys::kTotalCoins, std::nanf(""), 1000},
        {"coins below zero", keys::kTotalCoins, -2147483639, 0},
        {"coins as a float past the int range", keys::kTotalCoins, 1e12f, INT_MAX},
        {"unlockLevel 0 would lock level 1", keys::kUnlockLevel, 0, 1},
        {"unlockLevel below zero", keys::kUnlockLevel, -7, 1},
        {"Selected_Train past the last train", keys::kSelectedTrain, 99, 4},
        {"Selected_Train below zero", keys::kSelectedTrain, -1, 0},
        {"Selected_level at the bottom of int", keys::kSelectedLevel, INT_MIN, 1},
        {"Selected_level past the last level", keys::kSelectedLevel, 99, 20},
        {"Selected_level as a string", keys::kSelectedLevel, std::string("12"), 12},
        {"unlockedTrain past the transport trains", keys::kUnlockedTrain, 4, 3},
        {"ConsentValue out of its three answers", keys::kConsentValue, 7, 2},
    };
    for (const Case& c : cases) {
        tw::Prefs().DeleteAll();
        // The setter is picked by the type the variant holds, so the wrong kind really lands in
        // the store. A kind without a branch here would write nothing, and its case would only
        // test an absent key.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) tw::Prefs().SetInt(c.key.name, v);
                if constexpr (std::is_same_v<T, float>) tw::Prefs().SetFloat(c.key.name, v);
                if constexpr (std::is_same_v<T, std::string>) tw::Prefs().SetString(c.key.name, v);
            },
            c.stored);
        // Coins are read with 1000 as the default so that the two fallbacks can be told apart: an
        // unreadable value answers 1000, a negative one the lower end 0.
        const int readDefault = c.key.name == keys::kTotalCoins.name ? 1000 : c.key.def;
        EXPECT_EQ(c.key.Get(readDefault), c.expected) << c.what;
    }
}

TEST_F(PrefValues, SoundValuesAreSilentAndAnOddOneIsToldOnce) {
    keys::kUnlockLevel.Set(5);
    EXPECT_EQ(keys::kUnlockLevel.Get(), 5);
    EXPECT_EQ(keys::kUnlockLevel.Get(0), 5);
    tw::Prefs().DeleteKey("unlockLevel");
    // A stored 0 reads as 1 in the table above, yet here 0 comes back: the range binds stored
    // values, not the default a caller passes.
    EXPECT_EQ(keys::kUnlockLevel.Get(0), 0) << "an absent key answers the read's own default";
    EXPECT_EQ(tw::Log::Lines().size(), 0u);

    tw::Prefs().SetFloat("unlockLevel", 3.0f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(keys::kUnlockLevel.Get(), 3);
    EXPECT_EQ(tw::Log::CountContaining("Stored \"unlockLevel\" holds the float 3"), 1u);
    EXPECT_TRUE(std::holds_alternative<float>(*tw::Prefs().GetValue("unlockLevel")))
        << "reading leaves the stored value alone";
    keys::kUnlockLevel.Set(keys::kUnlockLevel.Get() + 1);
    EXPECT_EQ(tw::Prefs().GetInt("unlockLevel"), 4) << "the next change writes a sound int";
}

TEST_F(PrefValues, FloatAndStringKeysTakeTheOtherKinds) {
    tw::Prefs().SetInt("speedLimit", 40);
    EXPECT_EQ(keys::kSpeedLimit.Get(30.0f), 40.0f);
    tw::Prefs().SetFloat("speedLimit", std::nanf(""));
    EXPECT_EQ(keys::kSpeedLimit.Get(30.0f), 30.0f);
    tw::Prefs().SetString("speedLimit", "55.5");
    EXPECT_EQ(keys::kSpeedLimit.Get(30.0f), 55.5f);
    tw::Prefs().SetInt("trainMillage", 1);
    EXPECT_EQ(keys::kTrainMileage.Get(), "1");
    // Four odd values were stored, three of them under speedLimit, so a new odd value is reported
    // again even for a key already reported.
    EXPECT_EQ(tw::Log::CountContaining("Stored \""), 4u);
}

TEST_F(PrefValues, AddsHoldAtTheEndsOfTheRange) {
    EXPECT_EQ(SaturatingAdd(INT_MAX, 500), INT_MAX);
    EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
    // The third argument is a lower bound: 10 - 20 is -10, which is raised to 0.
    EXPECT_EQ(SaturatingAdd(10, -20, 0), 0);
    keys::kMyRewardKey.Set(INT_MAX - 10);
    keys::kMyRewardKey.Add(100, 0);
    EXPECT_EQ(keys::kMyRewardKey.Get(0), INT_MAX);
    // Nothing is stored for the coins yet, so the sum starts from the default 20; 20 - 50 is -30
    // and is held at 0.
    keys::kTotalCoins.Add(-50, 20);
    EXPECT_EQ(keys::kTotalCoins.Get(20), 0) << "a charge never leaves a balance below zero";
}

}  // namespace
}  // namespace game
