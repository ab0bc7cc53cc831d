// TrainSelectionScript: the train selection screen of the menu. The menu camera glides between four
// showcase spots, one per transport locomotive; a locked locomotive shows a lock, its price and a buy
// control, an unlocked one the select control that leads on to the transport level selection.
// EnableTrainSelectionStuff: enables its `Trainstuff` whenever its own object becomes enabled.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"

namespace game {

class TrainSelectionScript : public tw::Component {
public:
    static constexpr int kLastTransportTrain = 3;
    static constexpr float kGlideSeconds = 2.0f;

    std::vector<tw::Ref<tw::GameObject>> camerapositions;  // camera spot objects, by locomotive index
    tw::Ref<tw::GameObject> mainCamera;
    int CurrentTrainNumber = 0;
    tw::Ref<tw::GameObject> leftbutton, rightbutton;
    int unlockedTrain = 0;
    int totalEarned_Coins = 0;
    tw::Ref<tw::Text> totalCoins_Text;
    tw::Ref<tw::Text> coinsRequired;  // its parent is the price tag

    // The shown locomotive's card: its name (from `trainNames`, by index) and its figures, read from the
    // locomotive table the levels drive by (level/locomotives.h) and the economy's price list.
    std::vector<std::string> trainNames;
    tw::Ref<tw::Text> trainName, topSpeedText, pullText, priceText;
    // BUY asks first: `buyConfirm` with its question, or `notEnoughCoins` (how many are missing) whose
    // button leads on to the store.
    tw::Ref<tw::GameObject> buyConfirm, notEnoughCoins;
    tw::Ref<tw::Text> buyConfirmText, notEnoughCoinsText;

    // Entry: opens on the selected locomotive when the player owns it, else on the best one owned, with
    // the camera at its spot and that index stored as the selection.
    void OnEnable() override;

    void Right_pressed();
    void Left_pressed();
    void unlockTrain();
    void unlockLock_Check();

    // The BUY control: the question, or what is missing.
    void buyPressed();
    // The question's answers, and the way on to the store from the shortfall.
    void confirmBuy();
    void cancelBuy();
    void goToStore();
    // The shown locomotive's figures, as the card shows them.
    void ShowDetails();
    // Coins as the screen writes them ("12,000").
    static std::string Coins(int amount);

private:
    void Step(int delta);
    int Price(int index) const;
    std::string Name(int index) const;
};

class EnableTrainSelectionStuff : public tw::Component {
public:
    tw::Ref<tw::GameObject> Trainstuff;
    void OnEnable() override;
};

}  // namespace game
