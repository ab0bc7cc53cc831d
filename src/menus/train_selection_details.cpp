// TrainSelectionScript: the shown locomotive's card (name, top speed, what it pulls, price) and the
// questions BUY asks before a purchase or on the way to the store.
#include <algorithm>

#include "level/locomotives.h"
#include "menus/menu_widgets.h"
#include "menus/menus_script_handler.h"
#include "menus/train_selection_script.h"
#include "state/my_store_plugin.h"
#include "state/pref_keys.h"

namespace game {

namespace {

// The driving display reads the walker's speed x 10, without a unit; the card reads the same way.
constexpr float kDisplayUnitsPerSpeed = 10.0f;

}  // namespace

// Commas go in from the right, so an insertion never shifts a position still to come: "1234567"
// gets one at 4, then at 1, giving "1,234,567". The sign is kept apart so that it isn't counted as
// a digit, and widening before the negation keeps the lowest int from overflowing.
std::string TrainSelectionScript::Coins(int amount) {
    std::string digits = std::to_string(amount < 0 ? -static_cast<long long>(amount) : amount);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
    return amount < 0 ? "-" + digits : digits;
}

std::string TrainSelectionScript::Name(int index) const {
    if (index >= 0 && index < static_cast<int>(trainNames.size()) && !trainNames[std::size_t(index)].empty())
        return trainNames[std::size_t(index)];
    // Reached for an index outside the list or an empty name. Indexes start at 0, so index 2 reads
    // "Locomotive 3".
    return "Locomotive " + std::to_string(index + 1);
}

void TrainSelectionScript::ShowDetails() {
    const int i = CurrentTrainNumber;
    SetLabel(trainName, Name(i));
    if (const Locomotive* row = FindLocomotive(i)) {
        // The cast drops the fraction: a speed of 2.57 shows as 25.
        SetLabel(topSpeedText, "Top speed " + std::to_string(int(row->topSpeed * kDisplayUnitsPerSpeed)));
        SetLabel(pullText,
                 "Pulls " + std::to_string(row->wagons) + (row->wagons == 1 ? " coach" : " coaches"));
    }
    // One number holds all ownership, the highest index unlocked: with 1 stored, locomotives 0 and
    // 1 are owned and 2 and 3 are not.
    const bool owned = unlockedTrain >= i;
    SetLabel(priceText, owned ? std::string("Yours") : "Price " + Coins(Price(i)) + " coins");
}

// Only asks; no coins move until confirmBuy. With a price of 12,000, a balance of 9,500 reports
// 2,500 missing, while 15,000 offers the purchase with 3,000 left. Without the store plugin the
// balance counts as 0.
void TrainSelectionScript::buyPressed() {
    if (unlockedTrain >= CurrentTrainNumber) return;
    const int price = Price(CurrentTrainNumber);
    const int balance = MyStorePlugin::instance ? MyStorePlugin::instance->getTotalCoins() : 0;
    if (balance < price) {
        SetLabel(notEnoughCoinsText, "The " + Name(CurrentTrainNumber) + " costs " + Coins(price) +
                                         " coins.\nYou need " + Coins(price - balance) + " more.");
        Show(notEnoughCoins, true);
        return;
    }
    SetLabel(buyConfirmText, "Buy the " + Name(CurrentTrainNumber) + " for " + Coins(price) + " coins?\n" +
                                 Coins(balance - price) + " coins will be left.");
    Show(buyConfirm, true);
}

// unlockTrain reads the price and balance again, so a balance that has dropped since the question
// was asked leads to the store instead of a purchase.
void TrainSelectionScript::confirmBuy() {
    Show(buyConfirm, false);
    unlockTrain();
}

// Hides both panels, so it can answer whichever of the two is open.
void TrainSelectionScript::cancelBuy() {
    Show(buyConfirm, false);
    Show(notEnoughCoins, false);
}

void TrainSelectionScript::goToStore() {
    Show(notEnoughCoins, false);
    if (Menus_Script_Handler* m = Menus_Script_Handler::msh.get()) m->LoadStore();
}

}  // namespace game
