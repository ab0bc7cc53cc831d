// The two players of built-in layouts. DemoGameController ("CreateGameUsingCreatedTrack") plays the layout
// `trackIdxToUseInGame` at once; DemoGameControllerWithChoice ("CreateGameUsingCreatedTrackAndChoice") lists
// every built-in layout with its picture and plays the one picked. Both put the layout's lines on the grid,
// build every tile in one frame and run it like the editor's run; block reports only change the station
// panel while it is shown ("ButtonStationPanel").
//
// KXTracksContainerScriptable holds the built-in layouts: each entry of `layoutFiles` names
// assets/layouts/<name>.txt (lines as a saved layout) and its picture <name>.png, drawn from the layout when
// the file is missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "trackbuilder/rail_run_controller.h"

namespace Vantor::Trackwright {

class KXTracksContainerScriptable final : public tw::Component {
public:
    struct TracksDataContainer {
        std::vector<std::string> TracksData;
        std::string trackname;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<TracksDataContainer> tracksDataList;
    int activeTrackToPlay = 0;
    // Built-in layouts to read at creation, by file name without extension, shown under these names.
    std::vector<std::string> layoutFiles;
    std::vector<std::string> layoutNames;

    void Awake() override;
    int count() const { return int(tracksDataList.size()); }
};

// Shows the picture of a built-in layout (assets/layouts/<layoutFile>.txt) on the RawImage of its object.
class KXLayoutPicture final : public tw::Component {
public:
    std::string layoutFile;
    void Awake() override;
};

class DemoGameControllerBase : public KXRailRunController {
public:
    bool removeTilesBasement = false;
    bool removeTrackContainerTiles = false;
    tw::Ref<KXTracksContainerScriptable> tracksDataContainer;
    tw::Ref<tw::GameObject> CameraStationPanel;
    // The back key leads to the framework menu; off where the player runs behind that menu (its own
    // controller answers the key there).
    bool backKeyToMainMenu = true;

    void gotButtonClick(tw::GameObject* go);
    void gotClickOnTrackPartContainer(tw::GameObject* go);
    tw::Coroutine StartGame();
    // The back key leaves for the framework menu, as "ButtonMainmenu" does (see backKeyToMainMenu).
    void Update() override;

protected:
    bool ReportsShown() const override { return CameraStationPanel && CameraStationPanel->activeSelf(); }
    virtual bool DetachBlocks() const = 0;
    virtual void BeforeStart() {}
    std::vector<std::string> trackData;
};

class DemoGameController final : public DemoGameControllerBase {
public:
    static constexpr int numberOfTilesOnStationPanel = 130;
    int trackIdxToUseInGame = 0;
    void Start() override;

protected:
    int TrackedTiles() const override { return numberOfTilesOnStationPanel; }
    bool DetachBlocks() const override { return false; }
};

class DemoGameControllerWithChoice final : public DemoGameControllerBase {
public:
    static constexpr int numberOfTilesOnStationPanel = 140;
    tw::Ref<tw::GameObject> ToPlayTrackDataItemPrefab;
    std::vector<std::string> tracksList;
    tw::Ref<tw::GameObject> CanvasTrackChoice;
    tw::Ref<tw::GameObject> GameCanvas;
    // The camera behind the list screen; it goes with the list, so the run's chase camera is the only
    // view of the rails (the points' buttons follow that view).
    tw::Ref<tw::GameObject> listCamera;

    void Start() override;
    void popolateCreatedAssets();
    void gotLoadAssetButtonClick(tw::GameObject* go);

protected:
    int TrackedTiles() const override { return numberOfTilesOnStationPanel; }
    bool DetachBlocks() const override { return true; }
    void BeforeStart() override;
};

}  // namespace Vantor::Trackwright
