// Every key the game keeps in the preference store, with its type and the default its reads supply.
//
// This is the one place that names the keys. The reads and writes themselves live in the components that
// own them; they go through these typed keys so that a key is never misspelt and never read with the
// wrong type. `Get()` supplies the key's usual default; the few reads that want another default pass it
// (`kUnlockLevel.Get(0)`), and the comment of each key lists those reads.
//
// Absent means never written or deleted; a read of an absent key (or of a value of another type)
// answers its default, so deleting the store puts the game back at its first run.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/prefs.h"

namespace game {

struct IntPrefKey {
    std::string_view name;
    int def = 0;
    // The stored int, or the key's default when absent.
    int Get() const { return tw::Prefs().GetInt(name, def); }
    // The stored int, or `readDefault` when absent.
    int Get(int readDefault) const { return tw::Prefs().GetInt(name, readDefault); }
    void Set(int value) const { tw::Prefs().SetInt(name, value); }
    void Delete() const { tw::Prefs().DeleteKey(name); }
};

struct FloatPrefKey {
    std::string_view name;
    float def = 0.0f;
    // The stored float, or the key's default when absent.
    float Get() const { return tw::Prefs().GetFloat(name, def); }
    // The stored float, or `readDefault` when absent.
    float Get(float readDefault) const { return tw::Prefs().GetFloat(name, readDefault); }
    void Set(float value) const { tw::Prefs().SetFloat(name, value); }
    void Delete() const { tw::Prefs().DeleteKey(name); }
};

struct StringPrefKey {
    std::string_view name;
    std::string_view def = {};
    // The stored string, or the key's default (the empty string) when absent.
    std::string Get() const { return tw::Prefs().GetString(name, def); }
    // The stored string, or `readDefault` when absent.
    std::string Get(std::string_view readDefault) const { return tw::Prefs().GetString(name, readDefault); }
    void Set(std::string_view value) const { tw::Prefs().SetString(name, value); }
    void Delete() const { tw::Prefs().DeleteKey(name); }
};

namespace keys {

// Coin balance (>= 0). Only the economy touches it, and it reads it with its own `initialCoins` as the
// default, so the 0 here is never what a read answers.
inline constexpr IntPrefKey kTotalCoins{"kTotalCoins", 0};
// Prefix of the item flags: "kItemUnlocked" + index in decimal digits holds 1 once the item is bought;
// absent reads 0. Only the economy touches them.
inline constexpr std::string_view kItemUnlockedPrefix = "kItemUnlocked";
// The full flag key of item `index` ("kItemUnlocked2" for 2).
inline std::string ItemUnlockedKey(int index) {
    return std::string(kItemUnlockedPrefix) + std::to_string(index);
}

// Highest unlocked transport level (>= 1, may pass 10). Building the transport level selection reads it
// with default 0 (only to compare with the number of level buttons).
inline constexpr IntPrefKey kUnlockLevel{"unlockLevel", 1};
// Highest unlocked cargo level (>= 11 once the cargo selection is built). Building the cargo level
// selection reads it with default 0 (only to compare with the number of level buttons).
inline constexpr IntPrefKey kUnlockCargoLevel{"unlockCargoLevel", 11};
// Highest unlocked transport locomotive index, 0-3.
inline constexpr IntPrefKey kUnlockedTrain{"unlockedTrain", 0};
// Level number the gameplay scene plays. Read with default 0 by the cargo test of the level-complete
// step and by the menu's diagnostic line.
inline constexpr IntPrefKey kSelectedLevel{"Selected_level", 1};
// Train index the gameplay scene drives, 0-4.
inline constexpr IntPrefKey kSelectedTrain{"Selected_Train", 0};
// "Yes" while the gameplay scene asks the next menu start to open at the mode choice.
inline constexpr StringPrefKey kComingFromGP{"Coming_From_GP"};
// 1 = step the train selection at the next menu start, 2 = step done.
inline constexpr IntPrefKey kUnlockIt{"unlockIt", 0};
// 1 while a menu interstitial is due.
inline constexpr IntPrefKey kChartBoostPart{"ChartBoastPart", 0};
// Alternates 0/1 at each menu interstitial.
inline constexpr IntPrefKey kMMAdCall{"MM_Ad_Call", 0};
// 1 once the rating dialog has been shown.
inline constexpr IntPrefKey kRateDialogShow{"rateDialoug_show", 0};
// Speed limit in force, in display units; reset to 30 at every level start.
inline constexpr FloatPrefKey kSpeedLimit{"speedLimit", 30.0f};
// Mileage of the most recently completed level (distance x 0.05, truncated).
inline constexpr IntPrefKey kTotalMileageTrain{"totalMillage_Train", 0};
// Mileage of every completed level added up (the menu shows it). Absent reads as the last level's
// mileage, so a store from before it was kept starts from what it knew.
inline constexpr IntPrefKey kMileageAllRuns{"totalMileageAllRuns", 0};
// "Yes" once the one-time mileage bonus has been paid.
inline constexpr StringPrefKey kTrainMileage{"trainMillage"};
// 0 = consent not answered, 1 = declined, 2 = accepted.
inline constexpr IntPrefKey kConsentValue{"ConsentValue", 0};
// 1 after the daily-reward window has opened by itself once (its name is also MyGameConstants').
inline constexpr IntPrefKey kIsFirstTimeReward{"IsfirsttimeReward", 0};
// Sum of the amounts of every claimed daily reward.
inline constexpr IntPrefKey kMyRewardKey{"MY_REWARD_KEY", 0};

}  // namespace keys

// Constants shared by the game's screens.
class MyGameConstants {
public:
    // Name of the key that records the daily-reward window's first automatic opening. Fixed when the
    // program is built, so it is set before anything can read it.
    static constexpr std::string_view IsfirsttimeReward = keys::kIsFirstTimeReward.name;
};

}  // namespace game
