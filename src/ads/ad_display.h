// What the offline ads service and the native utility show in the window, as user-interface objects on
// canvases above every scene canvas: the top banner, the large banner, the full-screen interstitial with
// its close button, the rewarded "video" with its countdown, the modal exit confirmation and the toast.
//
// One run-long object, "AdServiceDisplay", carries the OfflineAdServiceHost component: each frame it
// advances the ads service by the real frame time (so ads load behind frozen dialogs too) and brings
// the objects in line with what the service shows. The console can click everything in it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace tw {
class Text;
}

namespace game {

// Sorting orders: above every scene canvas (the scenes use 0..100).
inline constexpr int kAdCanvasOrder = 1000;
inline constexpr int kNativeDialogCanvasOrder = 1100;

class OfflineAdServiceHost : public tw::Component {
public:
    // The ads service's fill rate and latency, writable from the console.
    float fillRate = 1.0f;
    float latencySeconds = 0.5f;

    void Awake() override;
    void Update() override;

    // ---- controls (bound to the buttons; callable from the console)
    void closeAd();  // the close button of a full-screen ad
    void clickAd();  // the ad itself: the store page opens
    void exitYes();  // the exit confirmation's yes: the game quits
    void exitNo();   // ... and no
    // The back key, taken before the scenes see it: over the exit confirmation it does what "no" does,
    // over a full-screen ad what the close button does (nothing while the button is not offered yet).
    // False when neither shows, and the scene gets the key.
    bool takeBackKey();
    // A description of request `number` (from 1), "kind unit [extras] outcome"; empty when none.
    std::string requestInfo(int number);

    // Shows the exit confirmation / a toast (the platform's dialog presenter calls these).
    void ShowExitDialog();
    void ShowToast(const std::string& text);

private:
    void Build();
    void BuildBanners();
    void BuildFullScreen();
    void BuildNativeDialogs();
    void Sync();

    tw::Ref<tw::GameObject> bannerTop_;
    tw::Ref<tw::GameObject> bannerLarge_;
    tw::Ref<tw::GameObject> largeCanvas_;
    tw::Ref<tw::GameObject> fullScreen_;
    tw::Ref<tw::GameObject> closeButton_;
    tw::Ref<tw::Text> countdown_;
    tw::Ref<tw::GameObject> exitDialog_;
    tw::Ref<tw::GameObject> toast_;
    tw::Ref<tw::Text> toastText_;
    double toastLeft_ = 0;
    int shownCreative_ = -1;
    bool built_ = false;
};

// The display object when one was made; nullptr otherwise.
OfflineAdServiceHost* ExistingAdDisplay();
// Makes sure the display object exists in the current world (made on first use, kept for the run).
OfflineAdServiceHost* EnsureAdDisplay();

}  // namespace game
