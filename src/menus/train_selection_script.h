// TrainSelectionScript: the train selection screen of the menu. The menu camera glides between four
// showcase spots, one per transport locomotive; a locked locomotive shows a lock, its price and a buy
// control, an unlocked one the select control that leads on to the transport level selection.
// EnableTrainSelectionStuff: enables its `Trainstuff` whenever its own object becomes enabled.
#pragma once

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

    // Entry: back to locomotive 0, with the camera at its spot and 0 stored as the selection.
    void OnEnable() override;

    void Right_pressed();
    void Left_pressed();
    void unlockTrain();
    void unlockLock_Check();

private:
    void Step(int delta);
    int Price(int index) const;
};

class EnableTrainSelectionStuff : public tw::Component {
public:
    tw::Ref<tw::GameObject> Trainstuff;
    void OnEnable() override;
};

}  // namespace game
