/*
 * Drives the menu scene by showing and hiding groups of objects: main menu, level type, train
 * selection, the two level lists, the store and the dialogs. Start fills in the labels, covers the
 * menu with a loading screen and, after a return from the game, goes straight to the level type
 * screen. Two flags record whether a level list is open, and the back key depends on them.
 * Progress is kept in preferences, which also carry the chosen level and train into the level
 * scene. Other components reach the running menu through the static msh.
 */
#include "menus/menus_script_handler.h"

#include <algorithm>

#include "ads/game_settings.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/render/render_settings.h"
#include "engine/ui/slider.h"
#include "menus/menu_widgets.h"
#include "menus/train_selection_script.h"
#include "state/my_store_plugin.h"
#include "state/pref_keys.h"
#include "state/sound_manager_script.h"
#include "world/tutorial.h"

namespace game {

using tw::Log;

namespace {
constexpr float kMenuMusicVolume = 0.7f;
// Serves as a level number and as an index: levels 1 to 10 are transport, and since the buttons
// count from 0, index 10 is the first cargo button, level 11.
constexpr int kLastTransportLevel = 10;
constexpr int kCargoTrain = 4;
}  // namespace

// Without a store the balance reads 0, so the labels still get a number.
int Menus_Script_Handler::Balance() const {
    return MyStorePlugin::instance ? MyStorePlugin::instance->getTotalCoins() : 0;
}

void Menus_Script_Handler::Awake() {
    msh = this;
    // The time scale belongs to the engine, not to a scene, so a value left by a level is put back
    // to normal speed here.
    tw::Time::SetTimeScale(1.0f);
    Hint_Populate_Data::enableHints = enableHints_loadingScreen;
}

void Menus_Script_Handler::OnDestroy() {
    // Cleared only while it still points here, so a newer menu that has already registered itself
    // is not lost.
    if (msh.get() == this) msh = nullptr;
    if (tw::Canvas* canvas = runSoundCanvas_.get()) canvas->SetEnabled(true);
}

// The run's own volume sliders stay active (the level hides and shows them) but are not drawn over the
// menu, whose settings dialog has its own pair; the canvas draws again when the menu goes.
void Menus_Script_Handler::HideRunSoundCanvas() {
    // Any link of the chain may be missing, and then nothing changes. The canvas is remembered
    // only when it was really switched off, so OnDestroy has nothing to restore otherwise.
    SoundManager_Script* sound = SoundManager_Script::_instance.get();
    tw::Transform* t = sound ? sound->transform()->Find("SoundSettings") : nullptr;
    tw::Canvas* canvas = t ? t->gameObject()->GetComponent<tw::Canvas>() : nullptr;
    if (!canvas) return;
    runSoundCanvas_ = canvas;
    canvas->SetEnabled(false);
}

void Menus_Script_Handler::Start() {
    totalEarned_Coins = Balance();
    SetLabel(totalCoins_Text, totalEarned_Coins);
    totalMilage = keys::kTotalMileageTrain.Get(0);
    SetLabel(totalMilage_Text, totalMilage);
    StartCoroutine(LoadingScreenSequence());
    // Runs before the block below sets kChartBoostPart to 1, so the request armed by a return from
    // the game waits for the next check, for example in backButton.
    menuInterstitialCheck();
    if (keys::kComingFromGP.Get() == "Yes") {
        playButton();
        // A value of 1 asks for one step to the right in the train selection; DelayedTrainStep
        // sets it to 2 so that later starts do not repeat it.
        if (keys::kUnlockIt.Get(0) == 1) StartCoroutine(DelayedTrainStep());
        // Deleting the hand-over mark keeps the next menu start on the main screen; the advert
        // flag changes in the same transaction.
        tw::PrefsTransaction handOver;
        keys::kComingFromGP.Delete();
        keys::kChartBoostPart.Set(1);
    }
    SoundManager_Script::_instance->playMusic_Sound(SoundManager_Script::_instance->mmSound,
                                                    kMenuMusicVolume);
    // Comes up after 3 seconds, while the loading screen started above stands for 5, so a reward
    // window may already be open when that screen goes.
    Invoke("dailyRewardCheck", 3.0f);
    HideRunSoundCanvas();
}

// The screen stays for a fixed 5 seconds; it does not follow the progress of any loading.
tw::Coroutine Menus_Script_Handler::LoadingScreenSequence() {
    Log::Info("Banner Call Sent Now Show Ad = Banner");
    menu_ads::ShowBanner();
    Show(loadingScreenObject, true);
    co_await tw::WaitForSeconds(5.0f);
    Show(loadingScreenObject, false);
}

tw::Coroutine Menus_Script_Handler::DelayedTrainStep() {
    co_await tw::WaitForSeconds(1.0f);
    // Entry 1 of the list must be the object that carries TrainSelectionScript. If it is absent
    // the step is skipped, but the request is still marked as done.
    if (TrainSelectionstuff.size() > 1 && TrainSelectionstuff[1])
        if (auto* trains = TrainSelectionstuff[1]->GetComponent<TrainSelectionScript>())
            trains->Right_pressed();
    keys::kUnlockIt.Set(2);
}

// The back key returns to the main menu only from a level list; with neither flag set it asks for
// the exit dialog.
void Menus_Script_Handler::Update() {
    if (!tw::Platform().BackKeyDown()) return;
    if (inLevelSelection || inCargoLevelSelection) {
        backButton();
        return;
    }
    Log::Info("Interstitial Call Sent Now Show Ad = AppExit Interstitial");
    menu_ads::ExitAd();
}

// ---- checks

void Menus_Script_Handler::menuInterstitialCheck() {
    // One armed flag gives one interstitial: the flag drops to 0 here, and further checks do
    // nothing until it is set again. kMMAdCall flips between 0 and 1 with each request.
    if (keys::kChartBoostPart.Get(0) != 1) return;
    menu_ads::ShowInterstitial();
    tw::PrefsTransaction shown;
    keys::kMMAdCall.Set(keys::kMMAdCall.Get(0) != 0 ? 0 : 1);
    keys::kChartBoostPart.Set(0);
}

// The level test is an equality with the length of the whole button list, cargo buttons included;
// an unset preference counts as level 1. Whether a reward can be claimed plays no part here.
void Menus_Script_Handler::dailyRewardCheck() {
    if (keys::kUnlockedTrain.Get(0) == 3 || keys::kUnlockLevel.Get(1) == static_cast<int>(level.size()))
        OpenDailyReward();
}

// ---- screens

void Menus_Script_Handler::SetTrainSelectionShown(bool shown) {
    ShowAll(TrainSelectionstuff, shown);
}

// The banner goes off with the main menu and returns when a level list opens or backButton runs.
void Menus_Script_Handler::playButton() {
    menu_ads::HideBanner();
    Show(main_menu_screen, false);
    Show(levelType, true);
}

void Menus_Script_Handler::playTransport() {
    Show(levelType, false);
    SetTrainSelectionShown(true);
}

// Cargo has no train selection: the list opens directly and the train is fixed at once. The level
// list does not hide the level type screen itself, so that is done here.
void Menus_Script_Handler::playCargo() {
    LoadCargoLevelSelection();
    Show(levelType, false);
    keys::kSelectedTrain.Set(kCargoTrain);
    Log::Info("Into The Cargo ;)");
}

// Also serves as a refresh: videoAdShown2 calls it while the list is open, to enable the button
// just unlocked and to drop the video offer when nothing is left to unlock.
void Menus_Script_Handler::LoadLevelselection() {
    menu_ads::ShowBanner();
    Show(level_selection, true);
    inLevelSelection = true;
    SetTrainSelectionShown(false);
    tw::Time::SetTimeScale(1.0f);
    if (keys::kUnlockLevel.Get(0) >= static_cast<int>(level.size())) Show(watchVid, false);
    menu_ads::AnalyticsEvent("Showing : " + world()->scenes().activeName());
    TransportButtonPass();
}

void Menus_Script_Handler::LoadCargoLevelSelection() {
    menu_ads::ShowBanner();
    Show(levelSelectionCargo, true);
    // Makes the back key in Update lead to backButton; the flag has to be cleared wherever this
    // list is hidden.
    inCargoLevelSelection = true;
    tw::Time::SetTimeScale(1.0f);
    if (keys::kUnlockCargoLevel.Get(0) >= static_cast<int>(level.size())) Show(watchVideoCargoLevels, false);
    menu_ads::AnalyticsEvent("Showing : " + world()->scenes().activeName());
    CargoButtonPass();
}

// Buttons are enabled and never disabled, so the scene must start them locked. A stored 3 enables
// indexes 0 to 2, which are levels 1 to 3.
void Menus_Script_Handler::TransportButtonPass() {
    playerPrefUnlockValue = keys::kUnlockLevel.Get(1);
    // The stored value can exceed the number of buttons, so the loop is held to the list.
    const int last = std::min(playerPrefUnlockValue, static_cast<int>(level.size()));
    for (int i = 0; i < last; ++i) {
        if (level[i]) level[i]->interactable = true;
        Log::Info("IntractabeLevel: " + std::to_string(i));
    }
}

void Menus_Script_Handler::CargoButtonPass() {
    // Cargo progress starts at 11, so a stored value of 10 or less is raised and the first cargo
    // level is open from the start. With 11 the loop enables index 10 alone; with 13 it enables
    // indexes 10 to 12, levels 11 to 13.
    if (keys::kUnlockCargoLevel.Get(11) <= kLastTransportLevel) keys::kUnlockCargoLevel.Set(11);
    playerPrefUnlockValue = keys::kUnlockCargoLevel.Get(11);
    Log::Info("inCargoLevelCheckplayerPrefUnlockValue:" + std::to_string(playerPrefUnlockValue));
    const int last = std::min(playerPrefUnlockValue, static_cast<int>(level.size()));
    for (int i = kLastTransportLevel; i < last; ++i) {
        if (level[i]) level[i]->interactable = true;
        Log::Info("IntractabeCargoLevel: " + std::to_string(i));
    }
}

void Menus_Script_Handler::PlayLevel(int levelNumber) {
    StartCoroutine(PlaySequence(levelNumber));
}

// Shows the loading screen half a second before the interstitial request, then stores the choice
// and changes the scene.
tw::Coroutine Menus_Script_Handler::PlaySequence(int levelNumber) {
    Show(loadingScreenObject, true);
    co_await tw::WaitForSeconds(0.5f);
    menu_ads::ShowInterstitial();
    {
        // The level and its locomotive are one choice: never the one without the other.
        tw::PrefsTransaction selection;
        keys::kSelectedLevel.Set(levelNumber);
        if (levelNumber > kLastTransportLevel) {
            Log::Info("Levels are now From Cargo Sections:" + std::to_string(levelNumber));
            keys::kSelectedTrain.Set(kCargoTrain);
        } else {
            // A transport level never starts with a locomotive the player has not bought (nor the cargo one).
            const int owned =
                std::clamp(keys::kUnlockedTrain.Get(0), 0, TrainSelectionScript::kLastTransportTrain);
            const int chosen = keys::kSelectedTrain.Get(0);
            // If owned is 2, a stored train of 4 left by a cargo level becomes 2, while a stored 1
            // is kept.
            if (chosen < 0 || chosen > owned) keys::kSelectedTrain.Set(owned);
        }
    }
    Log::Info("Level:" + std::to_string(keys::kSelectedLevel.Get(0)) +
              " Train: " + std::to_string(keys::kSelectedTrain.Get(0)));
    // The same scene name is loaded for any level; the number travels in preferences. The inner
    // block above ends first, so the transaction is closed before the scene changes.
    world()->scenes().LoadScene("Level1");
}

// Returns to the main menu from whichever screen is open by hiding all of them instead of tracking
// the current one. Both flags must fall here, or the next back key would run this again instead of
// asking for the exit dialog.
void Menus_Script_Handler::backButton() {
    menu_ads::ShowBanner();
    Show(main_menu_screen, true);
    Show(levelType, false);
    Show(level_selection, false);
    Show(levelSelectionCargo, false);
    Invoke("dailyRewardCheck", 0.7f);
    Show(StoreStuff, false);
    inLevelSelection = false;
    inCargoLevelSelection = false;
    SetTrainSelectionShown(false);
    // The balance is read again because coins may have been bought or spent since the label was
    // last set.
    totalEarned_Coins = Balance();
    SetLabel(totalCoins_Text, totalEarned_Coins);
    menuInterstitialCheck();
}

void Menus_Script_Handler::LoadStore() {
    menu_ads::HideBanner();
    totalEarned_Coins = Balance();
    SetLabel(totalCoins_Text_Store, totalEarned_Coins);
    Show(level_selection, false);
    Show(main_menu_screen, false);
    // The flags fall together with the level lists they describe.
    inLevelSelection = false;
    inCargoLevelSelection = false;
    SetTrainSelectionShown(false);
    Show(StoreStuff, true);
}

void Menus_Script_Handler::OpenDailyReward() {
    Show(DailyRewardWindow, true);
}

// The argument is a number used as a switch: 0 closes the dialog, anything else opens it.
void Menus_Script_Handler::settingsDialoug(int show) {
    Show(settings_Dialoug, show != 0);
    if (show == 0 || !settings_Dialoug) return;
    // The dialog's sliders open at the volumes in force.
    SoundManager_Script* sound = SoundManager_Script::_instance.get();
    if (!sound) return;
    const std::pair<const char*, tw::Slider*> pairs[] = {{"Window/VolumeSlider", sound->volumeSilder.get()},
                                                         {"Window/MusicSlider", sound->musicSilder.get()}};
    for (const auto& [path, source] : pairs) {
        tw::Transform* t = settings_Dialoug->transform()->Find(path);
        auto* slider = t ? t->gameObject()->GetComponent<tw::Slider>() : nullptr;
        // Set without notification, so that opening the dialog does not fire the sliders' change
        // handlers. A pair with a missing slider on either side is skipped.
        if (slider && source) slider->SetValueWithoutNotify(source->value);
    }
}

// ---- videos

void Menus_Script_Handler::watchVideo() {
    // Only makes the request, with this component as the listener; no level is unlocked at this
    // point.
    menu_ads::ShowRewardedVideo(this);
}

void Menus_Script_Handler::videoAdShown2() {
    // An unset preference counts as 1, so the first video stores 2 and opens level 2.
    keys::kUnlockLevel.Set(keys::kUnlockLevel.Get(1) + 1);
    LoadLevelselection();
}

void Menus_Script_Handler::videoAdShownInCargoSelection() {
    // Counts from 11 when nothing is stored, so the first video stores 12 and opens the second
    // cargo level.
    keys::kUnlockCargoLevel.Set(keys::kUnlockCargoLevel.Get(11) + 1);
    LoadCargoLevelSelection();
}

// ---- settings and outside pages

void Menus_Script_Handler::changeQuality_Settings(int level) {
    // Choices 1 to 3 map to engine levels 1, 3 and 5, with anti-aliasing in the last alone; other
    // values change nothing. Choice 2, for instance, sets engine level 3 and highlights button
    // index 1. The parameter hides the member list of the same name.
    struct Choice {
        int engineLevel, antiAliasing;
    };
    static constexpr Choice kChoices[] = {{1, 0}, {3, 0}, {5, 1}};
    if (level < 1 || level > 3) return;
    const Choice& c = kChoices[level - 1];
    tw::GraphicsQuality::SetQualityLevel(c.engineLevel, false);
    // Set after the quality level, so that these two values hold over whatever the level brings.
    tw::GraphicsQuality::SetVSyncCount(0);
    tw::GraphicsQuality::SetAntiAliasing(c.antiAliasing);
    SetQualitySprites(level - 1);
}

// Redraws all three buttons, so the former choice loses its highlight. A sprite list that is too
// short leaves that button's picture as it is.
void Menus_Script_Handler::SetQualitySprites(int selected) {
    const tw::Ref<tw::GameObject>* buttons[] = {&lowButton, &mediumButton, &highButton};
    for (int i = 0; i < 3; ++i) {
        tw::GameObject* button = buttons[i]->get();
        tw::UiImage* image = button ? button->GetComponent<tw::UiImage>() : nullptr;
        const auto& sprites =
            i == selected ? graphicsSettings_Buttons_Selected : graphicsSettings_Buttons_UnSelected;
        if (image && i < static_cast<int>(sprites.size())) image->sprite = sprites[i];
    }
}

// A page left empty in the scene comes from the game's settings.
void Menus_Script_Handler::rateUSButton() {
    menu_ads::AnalyticsEvent("User Rated from Main Menu Button");
    tw::Platform().OpenURL(storeListingPage.empty() ? Settings().storeURL : storeListingPage);
}

void Menus_Script_Handler::moreAppsButton() {
    menu_ads::AnalyticsEvent("User Rated from Main Menu Button");
    tw::Platform().OpenURL(publisherPage.empty() ? Settings().publisherURL : publisherPage);
}

void Menus_Script_Handler::privacyPolicy() {
    tw::Platform().OpenURL(privacyPolicyPage.empty() ? Settings().privacyLink : privacyPolicyPage);
}

TW_COMPONENT(Menus_Script_Handler, tw::Component) {
    using M = Menus_Script_Handler;
    r.Field("loadingScreenObject", &M::loadingScreenObject);
    r.Field("main_menu_screen", &M::main_menu_screen);
    r.Field("level_selection", &M::level_selection);
    r.Field("levelSelectionCargo", &M::levelSelectionCargo);
    r.Field("levelType", &M::levelType);
    r.Field("settings_Dialoug", &M::settings_Dialoug);
    r.Field("lowButton", &M::lowButton);
    r.Field("mediumButton", &M::mediumButton);
    r.Field("highButton", &M::highButton);
    // Order matters: entry i is level i + 1, with ten transport levels first and the cargo levels
    // behind them.
    r.Field("level", &M::level);
    r.Field("playerPrefUnlockValue", &M::playerPrefUnlockValue);
    r.Field("inLevelSelection", &M::inLevelSelection);
    r.Field("inCargoLevelSelection", &M::inCargoLevelSelection);
    r.Field("enableHints_loadingScreen", &M::enableHints_loadingScreen);
    r.Field("TrainSelectionstuff", &M::TrainSelectionstuff);
    r.Field("StoreStuff", &M::StoreStuff);
    r.Field("lockImage", &M::lockImage);
    r.Field("selectButton", &M::selectButton);
    r.Field("unlockTrain_Button", &M::unlockTrain_Button);
    r.Field("totalCoins_Text", &M::totalCoins_Text);
    r.Field("totalMilage_Text", &M::totalMilage_Text);
    r.Field("totalCoins_Text_Store", &M::totalCoins_Text_Store);
    r.Field("watchVid", &M::watchVid);
    r.Field("watchVideoCargoLevels", &M::watchVideoCargoLevels);
    r.Field("totalEarned_Coins", &M::totalEarned_Coins);
    r.Field("totalMilage", &M::totalMilage);
    r.Field("DailyRewardWindow", &M::DailyRewardWindow);
    // Both sprite lists run low, medium, high, matching the button order in SetQualitySprites.
    r.Field("graphicsSettings_Buttons_Selected", &M::graphicsSettings_Buttons_Selected);
    r.Field("graphicsSettings_Buttons_UnSelected", &M::graphicsSettings_Buttons_UnSelected);
    r.Field("storeListingPage", &M::storeListingPage);
    r.Field("publisherPage", &M::publisherPage);
    r.Field("privacyPolicyPage", &M::privacyPolicyPage);
    r.Method("playButton", &M::playButton);
    r.Method("playTransport", &M::playTransport);
    r.Method("playCargo", &M::playCargo);
    r.Method("LoadLevelselection", &M::LoadLevelselection);
    r.Method("LoadCargoLevelSelection", &M::LoadCargoLevelSelection);
    r.Method("PlayLevel", &M::PlayLevel);
    r.Method("backButton", &M::backButton);
    r.Method("watchVideo", &M::watchVideo);
    r.Method("videoAdShown2", &M::videoAdShown2);
    r.Method("videoAdShownInCargoSelection", &M::videoAdShownInCargoSelection);
    r.Method("settingsDialoug", &M::settingsDialoug);
    r.Method("changeQuality_Settings", &M::changeQuality_Settings);
    r.Method("rateUSButton", &M::rateUSButton);
    r.Method("moreAppsButton", &M::moreAppsButton);
    r.Method("privacyPolicy", &M::privacyPolicy);
    r.Method("OpenDailyReward", &M::OpenDailyReward);
    r.Method("LoadStore", &M::LoadStore);
    r.Method("menuInterstitialCheck", &M::menuInterstitialCheck);
    // Start and backButton pass this name to Invoke as a string, so the three must stay the same.
    r.Method("dailyRewardCheck", &M::dailyRewardCheck);
}

}  // namespace game
