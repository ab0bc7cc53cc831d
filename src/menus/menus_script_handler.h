// Menus_Script_Handler: the controller of the menu scene. It shows the main menu, the mode choice, the
// two level selections and the loading screen, hands the chosen level and locomotive to the gameplay
// scene through the preference store, starts the menu's ads and answers the back key. The train
// selection, the store and the daily-reward window are screens of the same scene that it opens and
// closes. Every other component reaches it through `msh`.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menus/desktop_settings_page.h"
#include "menus/menu_ads.h"

namespace game {

class Menus_Script_Handler : public tw::Component, public RewardedVideoListenrer {
public:
    // The live menu controller; empty outside the menu scene.
    static inline tw::Ref<Menus_Script_Handler> msh;

    tw::Ref<tw::GameObject> loadingScreenObject;
    tw::Ref<tw::GameObject> main_menu_screen;
    tw::Ref<tw::GameObject> level_selection;
    tw::Ref<tw::GameObject> levelSelectionCargo;
    tw::Ref<tw::GameObject> levelType;
    tw::Ref<tw::GameObject> settings_Dialoug;
    tw::Ref<tw::GameObject> lowButton, mediumButton, highButton;  // each carries a UiImage
    std::vector<tw::Ref<tw::Button>> level;                       // by level number - 1
    int playerPrefUnlockValue = 0;
    bool inLevelSelection = false;
    bool inCargoLevelSelection = false;
    bool enableHints_loadingScreen = true;
    std::vector<tw::Ref<tw::GameObject>> TrainSelectionstuff;  // element 1 carries TrainSelectionScript
    tw::Ref<tw::GameObject> StoreStuff;
    tw::Ref<tw::GameObject> lockImage, selectButton, unlockTrain_Button;
    tw::Ref<tw::Text> totalCoins_Text, totalMilage_Text, totalCoins_Text_Store;
    tw::Ref<tw::GameObject> watchVid, watchVideoCargoLevels;
    int totalEarned_Coins = 0;
    int totalMilage = 0;
    tw::Ref<tw::GameObject> DailyRewardWindow;
    std::vector<tw::SpriteRef> graphicsSettings_Buttons_Selected;    // low, medium, high
    std::vector<tw::SpriteRef> graphicsSettings_Buttons_UnSelected;  // low, medium, high

    // The desktop settings page (window, frame rate, UI scale, keys), opened from the settings dialog,
    // and the settings dialog's line that says the game runs silent when no sound card was found.
    tw::Ref<DesktopSettingsPage> desktopSettings;
    tw::Ref<tw::GameObject> noSoundNotice;

    // Addresses opened by the rate, more-apps and privacy controls; empty: the game's settings.
    std::string storeListingPage;
    std::string publisherPage;
    std::string privacyPolicyPage;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- control actions (bound to the scene's buttons)
    void playButton();
    void playTransport();
    void playCargo();
    void LoadLevelselection();
    void LoadCargoLevelSelection();
    void PlayLevel(int levelNumber);
    void backButton();
    void watchVideo();
    void videoAdShown2();
    void videoAdShownInCargoSelection();
    void settingsDialoug(int show);
    void changeQuality_Settings(int level);
    void rateUSButton();
    void moreAppsButton();
    void privacyPolicy();
    void OpenDailyReward();
    void LoadStore();
    // The track builder's own menu (the scene "MainMenu"); its "Back to the game" and the back key
    // return here.
    void openTrackBuilder();
    // The desktop settings page, over the settings dialog.
    void openDesktopSettings();

    // ---- timed calls and checks
    void menuInterstitialCheck();
    void dailyRewardCheck();

    void RewardedVideoComplete() override { videoAdShown2(); }

private:
    tw::Coroutine LoadingScreenSequence();
    tw::Coroutine DelayedTrainStep();
    tw::Coroutine PlaySequence(int levelNumber);
    void TransportButtonPass();
    void CargoButtonPass();
    void SetTrainSelectionShown(bool shown);
    void SetQualitySprites(int selected);
    int Balance() const;
    void HideRunSoundCanvas();

    tw::Ref<tw::Canvas> runSoundCanvas_;
};

}  // namespace game
