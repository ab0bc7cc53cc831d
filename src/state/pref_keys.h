// Every key the game keeps in the preference store, with its type and the default its reads supply.
//
// This is the one place that names the keys. The reads and writes themselves live in the components that
// own them; they go through these typed keys so that a key is never misspelt and never read with the
// wrong type. `Get()` supplies the key's usual default; the few reads that want another default pass it
// (`kUnlockLevel.Get(0)`), and the comment of each key lists those reads.
//
// Absent means never written or deleted; a read of an absent key answers its default, so deleting the
// store puts the game back at its first run. A stored value of another kind or out of the key's range
// reads by the one rule of ReadIntPref.
#pragma once

#include <climits>
#include <string>
#include <string_view>

#include "engine/platform/prefs.h"

namespace game {

// How every game key reads a stored value that is of the wrong kind or out of the key's range (a file
// edited by hand, written by an old version or by another program). One rule for all:
// - an int key takes a whole number from a float (truncated) or from a string that is a decimal
//   number; a value out of the key's range reads as the nearest end of the range;
// - a float key takes an int or a decimal string; a string key takes the text of a number;
// - a value that cannot be read as the key's kind (a word for an int, a NaN) reads as the read's default.
// Each such value is logged once ("Stored \"unlockLevel\" ..."), the stored value is left as it is
// until the game next writes the key.
int ReadIntPref(std::string_view key, int def, int min, int max);
float ReadFloatPref(std::string_view key, float def);
std::string ReadStringPref(std::string_view key, std::string_view def);
// `a` + `b` held inside [min, max] instead of wrapping.
int SaturatingAdd(int a, int b, int min = INT_MIN, int max = INT_MAX);

struct IntPrefKey {
    std::string_view name;
    int def = 0;
    int min = INT_MIN;  // the range of sound values; see ReadIntPref
    int max = INT_MAX;
    // The stored int, or the key's default when absent.
    int Get() const { return ReadIntPref(name, def, min, max); }
    // The stored int, or `readDefault` when absent.
    int Get(int readDefault) const { return ReadIntPref(name, readDefault, min, max); }
    void Set(int value) const { tw::Prefs().SetInt(name, value); }
    // Stores Get(readDefault) + `amount`, held inside the key's range rather than wrapping.
    void Add(int amount, int readDefault) const { Set(SaturatingAdd(Get(readDefault), amount, min, max)); }
    void Delete() const { tw::Prefs().DeleteKey(name); }
};

struct FloatPrefKey {
    std::string_view name;
    float def = 0.0f;
    // The stored float, or the key's default when absent.
    float Get() const { return ReadFloatPref(name, def); }
    // The stored float, or `readDefault` when absent.
    float Get(float readDefault) const { return ReadFloatPref(name, readDefault); }
    void Set(float value) const { tw::Prefs().SetFloat(name, value); }
    void Delete() const { tw::Prefs().DeleteKey(name); }
};

struct StringPrefKey {
    std::string_view name;
    std::string_view def = {};
    // The stored string, or the key's default (the empty string) when absent.
    std::string Get() const { return ReadStringPref(name, def); }
    // The stored string, or `readDefault` when absent.
    std::string Get(std::string_view readDefault) const { return ReadStringPref(name, readDefault); }
    void Set(std::string_view value) const { tw::Prefs().SetString(name, value); }
    void Delete() const { tw::Prefs().DeleteKey(name); }
};

// Levels in the game's content: 1-10 transport, 11-20 cargo.
inline constexpr int kLevelCount = 20;
// Train indexes: 0-3 the transport locomotives, 4 the cargo locomotive.
inline constexpr int kLastTrainIndex = 4;

namespace keys {

// Coin balance (>= 0). Only the economy touches it, and it reads it with its own `initialCoins` as the
// default, so the 0 here is never what a read answers.
inline constexpr IntPrefKey kTotalCoins{"kTotalCoins", 0, 0};
// Prefix of the item flags: "kItemUnlocked" + index in decimal digits holds 1 once the item is bought;
// absent reads 0. Only the economy touches them.
inline constexpr std::string_view kItemUnlockedPrefix = "kItemUnlocked";
// The full flag key of item `index` ("kItemUnlocked2" for 2).
inline std::string ItemUnlockedKey(int index) {
    return std::string(kItemUnlockedPrefix) + std::to_string(index);
}
inline int ItemUnlocked(int index) {
    return ReadIntPref(ItemUnlockedKey(index), 0, 0, 1);
}

// Highest unlocked transport level (>= 1, may pass 10). Building the transport level selection reads it
// with default 0 (only to compare with the number of level buttons).
inline constexpr IntPrefKey kUnlockLevel{"unlockLevel", 1, 1};
// Highest unlocked cargo level (>= 11 once the cargo selection is built). Building the cargo level
// selection reads it with default 0 (only to compare with the number of level buttons).
inline constexpr IntPrefKey kUnlockCargoLevel{"unlockCargoLevel", 11, 1};
// Highest unlocked transport locomotive index, 0-3.
inline constexpr IntPrefKey kUnlockedTrain{"unlockedTrain", 0, 0, kLastTrainIndex - 1};
// Level number the gameplay scene plays, 1-20. Read with default 0 by the cargo test of the level-complete
// step and by the menu's diagnostic line.
inline constexpr IntPrefKey kSelectedLevel{"Selected_level", 1, 1, kLevelCount};
// Train index the gameplay scene drives, 0-4.
inline constexpr IntPrefKey kSelectedTrain{"Selected_Train", 0, 0, kLastTrainIndex};
// "Yes" while the gameplay scene asks the next menu start to open at the mode choice.
inline constexpr StringPrefKey kComingFromGP{"Coming_From_GP"};
// 1 = step the train selection at the next menu start, 2 = step done.
inline constexpr IntPrefKey kUnlockIt{"unlockIt", 0, 0, 2};
// 1 while a menu interstitial is due.
inline constexpr IntPrefKey kChartBoostPart{"ChartBoastPart", 0, 0, 1};
// Alternates 0/1 at each menu interstitial.
inline constexpr IntPrefKey kMMAdCall{"MM_Ad_Call", 0, 0, 1};
// 1 once the rating dialog has been shown.
inline constexpr IntPrefKey kRateDialogShow{"rateDialoug_show", 0, 0, 1};
// Speed limit in force, in display units; reset to 30 at every level start.
inline constexpr FloatPrefKey kSpeedLimit{"speedLimit", 30.0f};
// Mileage of the most recently completed level (distance x 0.05, truncated).
inline constexpr IntPrefKey kTotalMileageTrain{"totalMillage_Train", 0, 0};
// "Yes" once the one-time mileage bonus has been paid.
inline constexpr StringPrefKey kTrainMileage{"trainMillage"};
// 0 = consent not answered, 1 = declined, 2 = accepted.
inline constexpr IntPrefKey kConsentValue{"ConsentValue", 0, 0, 2};
// 1 after the daily-reward window has opened by itself once (its name is also MyGameConstants').
inline constexpr IntPrefKey kIsFirstTimeReward{"IsfirsttimeReward", 0, 0, 1};
// Sum of the amounts of every claimed daily reward.
inline constexpr IntPrefKey kMyRewardKey{"MY_REWARD_KEY", 0, 0};

}  // namespace keys

// Constants shared by the game's screens.
class MyGameConstants {
public:
    // Name of the key that records the daily-reward window's first automatic opening. Fixed when the
    // program is built, so it is set before anything can read it.
    static constexpr std::string_view IsfirsttimeReward = keys::kIsFirstTimeReward.name;
};

}  // namespace game
