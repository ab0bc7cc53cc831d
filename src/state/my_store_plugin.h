// MyStorePlugin: the coin economy. It owns the coin balance (kept only in the preference store) and the
// price list of the transport locomotives; every other component reads and changes the balance through
// it. One instance lives for the whole run, reached through `instance`; a later copy (a scene that
// holds the fixture loaded again) destroys its own object when it is created.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "state/pref_keys.h"

namespace game {

class MyStorePlugin : public tw::Component {
public:
    // The live economy; empty until the first one is created and again once it is destroyed.
    static inline tw::Ref<MyStorePlugin> instance;

    // Settings stored with the component in the scene.
    int coinsMulitplier = 1000;           // multiplier of the level reward table
    int initialCoins = 0;                 // balance of a player who has never stored one
    int totalLevels = 10;                 // entries of the level reward table; dividend of the price step
    int totalVehicles = 4;                // priced locomotives; divisor of the price step
    std::vector<int> _vehiclePricesList;  // price in coins of each transport locomotive, by train index
    std::vector<int> _lvlRewardCoins;     // level reward table made by generateEconomy

    // Key of the balance and prefix of the item flags.
    static constexpr std::string_view kTotalCoins = keys::kTotalCoins.name;
    static constexpr std::string_view kItemUnlocked = keys::kItemUnlockedPrefix;

    // Claims `instance` (and survival for the run) or, when another economy holds it, destroys this
    // object at the end of the frame.
    void Awake() override;

    // The stored balance, or `initialCoins` when none is stored.
    int getTotalCoins();
    // Stores `coins` as the balance.
    void setTotalCoins(int coins);
    // Stores the balance plus `coins`, held between 0 and the largest int rather than wrapping. Every
    // payment and every charge of the game goes through here.
    void addCoins(int coins);
    // The price of locomotive `index`; an index outside the list raises tw::IndexOutOfRangeError.
    int getPriceofVehicleInCoins(int index);
    // Buys item `index` when the balance minus its price is greater than zero: flags the item, stores the
    // reduced balance and returns true; otherwise changes nothing and returns false. The price comes from
    // `_vehiclePricesList` (an index outside it raises tw::IndexOutOfRangeError).
    bool purchaseItemAtIndex(int index);
    // The stored flag of item `index`: 1 once bought, 0 when absent.
    int isItemUnlocked(int index);
    // Coins for a level: 2000 for every index.
    int getLevelRewardCoins(int levelIndex);
    // Fills the level reward table, appends the generated prices to `_vehiclePricesList` and sets
    // `initialCoins` from the settings; writes one diagnostic line for the step and one per price.
    void generateEconomy();

    void OnDestroy() override;
};

}  // namespace game
