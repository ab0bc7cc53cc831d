// KXTrainGameController: the controller of the editor scene "createTrackScenePlayMode". While editing
// (`Setting`) tile clicks place and clear the selected part, the buttons save, load, clean and reload;
// "ButtonCreateTrack" assembles the grid into running rails one tile per frame (createTrack), after which the
// grid is the station panel of the run (`Running`): tile clicks toggle switches.
//
// Names the user types become file names: a name that could leave the store or is no valid file name is
// refused with a message on the message line; every other name is kept exactly as typed.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "trackbuilder/created_roads_api.h"
#include "trackbuilder/rail_run_controller.h"

namespace Vantor::Trackwright {

class OnMouseEventController;

class KXTrainGameController final : public KXRailRunController {
public:
    enum class RailGameMode { Setting = 0, Running = 1 };
    TW_NESTED_ENUM(RailGameMode, "Setting", "Running")
    using RotateRailSwitchData = CommonStaticData::RotateRailSwitchData;
    static constexpr int numberOfTilesOnStationPanel = 140;
    // Longest track name accepted, in bytes.
    static constexpr std::size_t kMaxTrackNameBytes = 100;

    RailGameMode railGameMode = RailGameMode::Setting;
    tw::Ref<tw::GameObject> cameraSettings;
    std::vector<tw::Ref<tw::UiImage>> trackPartImageContainerList;
    tw::SpriteRef currentSelectedTrackPartImage;
    tw::Ref<tw::GameObject> defaultCurrentSelectedTrackPartImage;
    tw::SpriteRef defaultSpriteOnTrackContainer;
    // Where on the screen the station panel shows over a run (normalised x, y, width, height).
    glm::vec4 stationPanelOverlayRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Start() override;
    // The back key during a run goes back to editing the layout ("ButtonReload"); while editing it does
    // nothing, so that no unsaved layout is lost to a stray press.
    void Update() override;

    void setButtons(bool playButt, bool reload, bool changeCamera, bool save, bool viewPanel);
    void gotButtonClick(tw::GameObject* go);
    void gotClickOnTrackPartSelection(tw::GameObject* go);
    void gotClickOnTrackPartContainer(tw::GameObject* go);
    void saveTrack(std::string trackName, CreatedRoadsAPI::TrackTypeAPI type);
    void popolateCreatedAssets(CreatedRoadsAPI::TrackTypeAPI currentTrackType);
    void gotLoadAssetButtonClick(tw::GameObject* go);
    tw::Coroutine i_gotLoadAssetButtonClick(tw::Ref<tw::GameObject> go);
    void SliderCameraZoom(tw::Slider* s);
    void OnSliderCameraZoomSliderPointerEnter() { canClickOnCreatePanel = false; }
    void OnSliderCameraZoomSliderPointerExit() { canClickOnCreatePanel = true; }
    void showMessage(std::string mess);
    tw::Coroutine _showMessage(std::string mess);
    void animatedPanelIsOpen(std::string panelName);
    void animatedPanelIsClosed(std::string panelName);
    void setBaseStationControllerButtons(bool wantButtActive);
    std::string getValueBetweenChar(char first, char second, std::string completeString);
    tw::Coroutine createTrack();

    // Why `trackName` cannot be saved, or empty when it can.
    static std::string WhyNameRefused(const std::string& trackName);
    bool canClickOnCreatePanel_() const { return canClickOnCreatePanel; }
    std::string messageText() const;

protected:
    int TrackedTiles() const override { return numberOfTilesOnStationPanel; }
    void HideGridCamera() override;

private:
    // The grid and name of a run that "ButtonReload" ends: the editor that loads next starts from them, so
    // a layout that was played but never saved is not lost on the way back to editing.
    struct CarriedLayout {
        std::vector<std::pair<std::string, tw::SpriteRef>> tiles;  // tile name, part shown
        std::string name;
        bool nameLocked = false;
    };
    static std::optional<CarriedLayout>& Carried();
    CarriedLayout CurrentLayout();
    void RestoreCarriedLayout();

    tw::Text* MessageLabel();
    tw::GameObject* Button(tw::Ref<tw::GameObject>& field, const char* name);
    // "ButtonSaveRailTrack": saves under the typed name (editor_layouts.cpp).
    void SaveButton();
    // True while the name field holds the name of a layout loaded from the store (saving replaces it).
    bool NameLocked();
    void ForceClosePanels();

    bool canClickOnCreatePanel = true;
    std::vector<tw::Ref<OnMouseEventController>> _OnMouseEventControllerList;
    bool mouseListFound_ = false;
    tw::Ref<tw::GameObject> ButtonChangeCamera, ButtonCreateTrack, ButtonReload, ButtonSaveRailTrack,
        ButtonViewStationController;
    tw::Ref<tw::Text> TextMessageOnGameSettings;
};

}  // namespace Vantor::Trackwright
