/*
 * Drives the browsing and buying of locomotives in the menu. Opening the screen loads the balance
 * and the highest unlocked index, then resets the view to locomotive 0. The arrows go through one
 * shared step that moves the camera, stores the selection and refreshes the lock controls. A
 * purchase raises the stored unlock index and takes the price from the balance, or opens the store
 * when the coins fall short. CurrentTrainNumber and unlockedTrain tie these together, so both must
 * be up to date before the lock check runs.
 */
#include "menus/train_selection_script.h"

#include <cstdint>

#include "engine/animation/tween.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "menus/menu_widgets.h"
#include "menus/menus_script_handler.h"
#include "state/my_store_plugin.h"
#include "state/pref_keys.h"

namespace game {

namespace {
MyStorePlugin* Economy() {
    return MyStorePlugin::instance.get();
}

Menus_Script_Handler* Menu() {
    return Menus_Script_Handler::msh.get();
}
}  // namespace

// Gives 0 when there is no economy, which is why unlockTrain tests for the economy itself and not
// just for the price.
int TrainSelectionScript::Price(int index) const {
    return Economy() ? Economy()->getPriceofVehicleInCoins(index) : 0;
}

void TrainSelectionScript::OnEnable() {
    totalEarned_Coins = Economy() ? Economy()->getTotalCoins() : 0;
    SetLabel(totalCoins_Text, totalEarned_Coins);
    // Must be read, and CurrentTrainNumber reset, before unlockLock_Check compares the two. A
    // player with nothing stored gets 0, which leaves just the first locomotive owned.
    unlockedTrain = keys::kUnlockedTrain.Get(0);
    CurrentTrainNumber = 0;
    Show(rightbutton, true);
    Show(leftbutton, false);
    // Also hides the price tag a locked locomotive left up on an earlier visit.
    unlockLock_Check();
    // Locomotive 0 is always owned: the camera returns to it and it becomes the selection, so a locked
    // locomotive shown on an earlier visit cannot carry over into a level.
    if (!camerapositions.empty() && camerapositions[0] && mainCamera)
        tw::Tween::MoveTo(mainCamera.get(), camerapositions[0]->transform()->position(), 0.0f);
    keys::kSelectedTrain.Set(0);
}

// Moves the view by one, with delta +1 or -1. The selection stays within 0 to 3: from 2, +1 shows
// 3, and a further +1 changes nothing but still stores and redraws the same state.
void TrainSelectionScript::Step(int delta) {
    const int next = CurrentTrainNumber + delta;
    const bool moves = delta > 0 ? CurrentTrainNumber >= 0 && CurrentTrainNumber <= 2
                                 : CurrentTrainNumber >= 1 && CurrentTrainNumber <= 3;
    if (moves) {
        // A missing camera spot skips only the glide; the selection still advances.
        if (next < static_cast<int>(camerapositions.size()) && camerapositions[next])
            tw::Tween::MoveTo(mainCamera.get(), camerapositions[next]->transform()->position(),
                              kGlideSeconds);
        CurrentTrainNumber = next;
    }
    // Stored even when the shown locomotive is locked. unlockLock_Check hides the select control
    // in that case, and OnEnable puts the stored value back to 0 on the next visit.
    keys::kSelectedTrain.Set(CurrentTrainNumber);
    Show(rightbutton, CurrentTrainNumber <= 2);
    Show(leftbutton, CurrentTrainNumber != 0);
    unlockLock_Check();
}

void TrainSelectionScript::Right_pressed() {
    Step(+1);
}

void TrainSelectionScript::Left_pressed() {
    Step(-1);
}

// Redraws the controls from unlockedTrain and CurrentTrainNumber alone, so call it after either
// changes. With 1 unlocked and 2 shown, the lock, buy control and price tag appear and the select
// control goes.
void TrainSelectionScript::unlockLock_Check() {
    Menus_Script_Handler* m = Menu();
    const bool locked = unlockedTrain < CurrentTrainNumber;
    if (m) {
        Show(m->lockImage, locked);
        Show(m->selectButton, !locked);
        Show(m->unlockTrain_Button, locked);
    }
    // The tag is the label's parent, so switching it hides the price together with its
    // surroundings.
    tw::Transform* tag = coinsRequired ? coinsRequired->transform()->parent() : nullptr;
    if (tag) tag->gameObject()->SetActive(locked);
    if (locked) SetLabel(coinsRequired, Price(CurrentTrainNumber));
}

void TrainSelectionScript::unlockTrain() {
    const int price = Price(CurrentTrainNumber);
    MyStorePlugin* economy = Economy();
    // Both refusals come before the transaction opens, so a failed purchase writes nothing.
    if (!economy || economy->getTotalCoins() < price) {
        if (Menus_Script_Handler* m = Menu()) m->LoadStore();
        return;
    }
    // The locomotive and its price are one change: never the one without the other.
    tw::PrefsTransaction purchase;
    // Storing this index also makes every lower one owned, since ownership is tested by
    // comparison.
    keys::kUnlockedTrain.Set(CurrentTrainNumber);
    // The field has to follow the stored value before the check below, or the locomotive just
    // bought would still show as locked.
    unlockedTrain = keys::kUnlockedTrain.Get(0);
    unlockLock_Check();
    // The balance as it is now: a reward paid since the screen opened is not taken back.
    totalEarned_Coins = economy->getTotalCoins();
    // Logs the balance the purchase will leave, in 64 bits so the subtraction can't overflow:
    // 15000 coins less a price of 12000 logs 3000.
    tw::Log::Info(std::to_string(std::int64_t(totalEarned_Coins) - price));
    // Spending is a negative addition. The balance is read again afterwards so that the label
    // shows what the economy holds.
    economy->addCoins(-price);
    totalEarned_Coins = economy->getTotalCoins();
    SetLabel(totalCoins_Text, totalEarned_Coins);
}

void EnableTrainSelectionStuff::OnEnable() {
    Show(Trainstuff, true);
}

// The strings are the names the fields and methods are registered under, so renaming a member in
// C++ need not change them.
TW_COMPONENT(TrainSelectionScript, tw::Component) {
    using T = TrainSelectionScript;
    r.Field("camerapositions", &T::camerapositions);
    r.Field("mainCamera", &T::mainCamera);
    r.Field("CurrentTrainNumber", &T::CurrentTrainNumber);
    r.Field("leftbutton", &T::leftbutton);
    r.Field("rightbutton", &T::rightbutton);
    r.Field("unlockedTrain", &T::unlockedTrain);
    r.Field("totalEarned_Coins", &T::totalEarned_Coins);
    r.Field("totalCoins_Text", &T::totalCoins_Text);
    r.Field("coinsRequired", &T::coinsRequired);
    r.Method("Right_pressed", &T::Right_pressed);
    r.Method("Left_pressed", &T::Left_pressed);
    r.Method("unlockTrain", &T::unlockTrain);
    r.Method("unlockLock_Check", &T::unlockLock_Check);
}

TW_COMPONENT(EnableTrainSelectionStuff, tw::Component) {
    r.Field("Trainstuff", &EnableTrainSelectionStuff::Trainstuff);
}

}  // namespace game
