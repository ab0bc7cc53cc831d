#include "state/my_store_plugin.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "state/run_long.h"

namespace game {
namespace {

// Coin sums are held at the ends of the int range: a wrapped balance would turn a rich player into a
// debtor.
int Saturate(std::int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(v);
}

}  // namespace

void MyStorePlugin::Awake() {
    if (!instance) {
        instance = this;
        KeepForTheRun(gameObject());
    } else if (instance.get() != this) {
        tw::Destroy(gameObject());
    }
}

void MyStorePlugin::OnDestroy() {
    // A duplicate that Awake destroyed also ends here, and it must not empty the slot that the
    // first copy still holds.
    if (instance.get() == this) instance = nullptr;
}

int MyStorePlugin::getTotalCoins() {
    // initialCoins is only the default of the read and is not stored by it, so until the first
    // setTotalCoins a change to it changes the balance.
    return keys::kTotalCoins.Get(initialCoins);
}

void MyStorePlugin::setTotalCoins(int coins) {
    keys::kTotalCoins.Set(coins);
}

void MyStorePlugin::addCoins(int coins) {
    keys::kTotalCoins.Add(coins, initialCoins);
}

int MyStorePlugin::getPriceofVehicleInCoins(int index) {
    return tw::At(_vehiclePricesList, index);
}

bool MyStorePlugin::purchaseItemAtIndex(int index) {
    const int price = tw::At(_vehiclePricesList, index);
    const std::int64_t left = std::int64_t(getTotalCoins()) - price;
    if (left > 0) {
        // The item and its price are one change: never the one without the other.
        tw::PrefsTransaction purchase;
        tw::Prefs().SetInt(keys::ItemUnlockedKey(index), 1);
        setTotalCoins(Saturate(left));
        return true;
    }
    return false;
}

int MyStorePlugin::isItemUnlocked(int index) {
    return keys::ItemUnlocked(index);
}

int MyStorePlugin::getLevelRewardCoins(int /*levelIndex*/) {
    return 2000;
}

void MyStorePlugin::generateEconomy() {
    // With the default settings the table runs 4000, 6000, 8000 and so on up to 22000 at index 9;
    // a negative totalLevels gives an empty table.
    _lvlRewardCoins.assign(std::size_t(std::max(totalLevels, 0)), 0);
    for (std::size_t i = 0; i < _lvlRewardCoins.size(); ++i)
        _lvlRewardCoins[i] = Saturate(std::int64_t(coinsMulitplier) * (4 + 2 * std::int64_t(i)));

    // No vehicles means no prices; the step is 0 rather than a division by zero.
    const int step = totalVehicles > 0 ? totalLevels / totalVehicles : 0;
    tw::Log::Info("Upgrade Levels Index Step is " + std::to_string(step));
    for (int i = 0; i < totalVehicles; ++i) {
        // The step comes from an integer division, so 10 levels and 4 vehicles give 2, and the
        // prices are 4000, 8000, 12000 and 16000.
        const std::int64_t units = std::int64_t(step) * (i + 1);
        const int price = units > 0 ? Saturate(2000 * units) : 0;
        _vehiclePricesList.push_back(price);
        tw::Log::Info("Price of Item at Index " + std::to_string(i) + " is " + std::to_string(price));
    }

    // Without a reward table there is no first reward to take a quarter of.
    if (!_lvlRewardCoins.empty()) initialCoins = int(double(_lvlRewardCoins.front()) * 0.25);
}

TW_COMPONENT(MyStorePlugin, tw::Component) {
    r.Field("coinsMulitplier", &MyStorePlugin::coinsMulitplier);
    r.Field("initialCoins", &MyStorePlugin::initialCoins);
    r.Field("totalLevels", &MyStorePlugin::totalLevels);
    r.Field("totalVehicles", &MyStorePlugin::totalVehicles);
    r.Field("_vehiclePricesList", &MyStorePlugin::_vehiclePricesList);
    r.Field("_lvlRewardCoins", &MyStorePlugin::_lvlRewardCoins);
    r.Method("getTotalCoins", &MyStorePlugin::getTotalCoins);
    r.Method("setTotalCoins", &MyStorePlugin::setTotalCoins);
    r.Method("addCoins", &MyStorePlugin::addCoins);
    r.Method("getPriceofVehicleInCoins", &MyStorePlugin::getPriceofVehicleInCoins);
    r.Method("purchaseItemAtIndex", &MyStorePlugin::purchaseItemAtIndex);
    r.Method("isItemUnlocked", &MyStorePlugin::isItemUnlocked);
    r.Method("getLevelRewardCoins", &MyStorePlugin::getLevelRewardCoins);
    r.Method("generateEconomy", &MyStorePlugin::generateEconomy);
}

}  // namespace game
