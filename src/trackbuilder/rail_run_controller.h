// KXRailRunController: what the editor's controller and the two built-in track players share once a layout
// is on the station-panel grid — building a tile's block into the 3D base, the vehicles a layout asks for,
// the chase camera and its cycle, the speed buttons, the station panel's train indicators and the switches
// toggled from it.
//
// Grid conventions: tile i is the object "base(" + i + ")" under `baseStationController`, with a
// SpriteRenderer showing its part, a KXOnCreateBaseController, an OnMouseEventController and the children
// "New Sprite" (train indicator) and "New Sprite (1)" (switch arrow). The block built for tile i goes into
// slot "base_" + i of the copy of `CompleteRealBaseTrack` and is named "railBlock_" + i.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "motion/rail_switch.h"
#include "trackbuilder/common_static_data.h"
#include "trackbuilder/smooth_follow.h"
#include "trackbuilder/sprite_renderer.h"

namespace Vantor::Trackwright {

class OnMouseEventController;

struct PlayerVehiclesData {
    std::string locomotorName;
    int previousPos = -1;
};

class KXRailRunController : public tw::Component {
public:
    using SwitchState = KXRotateRailSwitch::SwitchState;

    // Switch-arrow orientations on the panel: 0, -90, 180 and +90 degrees about its z axis.
    glm::quat arrowRotationUp = glm::normalize(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    glm::quat arrowRotationRight = glm::normalize(glm::quat(0.7f, 0.0f, 0.0f, -0.7f));
    glm::quat arrowRotationDown = glm::normalize(glm::quat(0.0f, 0.0f, 0.0f, -1.0f));
    glm::quat arrowRotationleft = glm::normalize(glm::quat(-0.7f, 0.0f, 0.0f, -0.7f));

    std::vector<PlayerVehiclesData> playerVehiclesData;
    std::vector<tw::Ref<tw::GameObject>> playerVehicles;
    tw::Ref<tw::GameObject> carPrefab;
    tw::Ref<tw::GameObject> trainPrefab;
    tw::Ref<tw::GameObject> vagonPrefab;
    tw::Ref<tw::GameObject> MainCameraTrainPrefab;
    tw::Ref<tw::GameObject> CompleteRealBaseTrack;
    tw::Ref<tw::GameObject> baseStationController;
    glm::vec4 m_playerCarCameraSettings{8.0f, 2.0f, 3.0f, 3.0f};
    glm::vec4 m_playerTrainLocomotorCameraSettings{40.0f, 15.0f, 3.0f, 3.0f};
    tw::Ref<SmoothFollow> smoothFollowOnCamera;
    int activeCamera = 0;
    std::vector<tw::Ref<SpriteRenderer>> listOfTrainIndicatorOnStationPanel;
    std::vector<tw::Ref<SpriteRenderer>> listOfSwitchIndicatorOnStationPanel;
    std::vector<CommonStaticData::RotateRailSwitchData> listOfRotateSwitchController;
    bool updateStationPanel = true;
    std::string currentCameraIsOnTrainIdx;
    tw::Ref<tw::GameObject> currentActiveLocomotor;

    // Vehicles of the run: every active "Player"; the camera follows vehicle 0.
    void activateTrains();
    // The next vehicle (wrapping); nothing without vehicles.
    void changeCamera();
    // "TrainSpeedDown" / "TrainSpeedUp" on the locomotive the speed buttons act on.
    void gotClickOnTrainSpeed(tw::GameObject* go);
    // A locomotive's report "name#blockIndex": lights its tile, red when followed, yellow otherwise.
    void gotTrainChangeRailBlock(std::string blockId);
    // Toggles the switch built on tile `posIdx` and turns its arrow to the state it will have.
    void setRailSwitchOnRunnigMode(std::string posIdx, SpriteRenderer* switchName);
    // A locomotive forced a switch: the tile's arrow shows the new state.
    void updateSwitchRotaion(KXRotateRailSwitch::SwitchMessageStruct mess);

    // The arrow for orientation digit `d` and `state`; false for a digit other than "0" to "3".
    bool ArrowRotation(const std::string& d, SwitchState state, glm::quat& out) const;
    int locomotiveCount() const { return int(locomotives_.size()); }
    int wagonCount() const { return int(wagons_.size()); }
    tw::GameObject* car() const { return car_.get(); }
    const std::vector<tw::Ref<tw::GameObject>>& placedBlocks() const { return placedBlocks_; }

protected:
    // Tiles whose indicators the station panel tracks.
    virtual int TrackedTiles() const = 0;
    // Whether block reports change the panel now (the built-in players only while it shows).
    virtual bool ReportsShown() const { return true; }
    // The grid camera goes off when the chase camera takes over (the editor only).
    virtual void HideGridCamera() {}

    // Fills the indicator lists for tiles 0 .. count - 1 (a missing tile gives an empty entry).
    void FillIndicators(int count);
    // The tile named "base(" + i + ")" under the grid root, or nullptr.
    tw::GameObject* Tile(int i) const;
    // One entry per click bridge under the grid root; entry i is tile i's bridge (empty when missing).
    std::vector<tw::Ref<OnMouseEventController>> BuildList() const;
    // A new copy of the 3D base at the origin; `CompleteRealBaseTrack` refers to it from then on.
    void CopyBase();
    // Clears the run's lists of blocks, locomotives and wagons, and the car.
    void ResetRun();
    // Builds the block of tile `x` when the tile is not empty; returns it, or nullptr when nothing was
    // built (empty tile, no template, no slot: the last two logged).
    tw::GameObject* BuildTile(OnMouseEventController* tile, int x, bool removeBasement);
    // Activates the car, makes the chase camera and starts the trains. `togglePanels` sends
    // "gotButtonController" to this object and its children; `detachBlocks` makes every block a root first.
    void StartVehicles(bool togglePanels, bool detachBlocks);

    std::vector<tw::Ref<tw::GameObject>> placedBlocks_;
    std::vector<tw::Ref<tw::GameObject>> locomotives_;
    std::vector<tw::Ref<tw::GameObject>> wagons_;
    tw::Ref<tw::GameObject> car_;

private:
    // Records the switch block of tile `x` and turns its arrow on the station panel the way the block
    // faces; `name` is the block's name as copied (part + "(Clone)").
    void RegisterSwitch(tw::GameObject* block, const std::string& name, int x);
    // Makes the locomotive of the train block of tile `x` and the wagons that `name` (as copied) counts.
    void MakeTrain(tw::GameObject* block, const std::string& name, int x);
    void MakeChaseCamera();
    tw::GameObject* SwitchBlockRoot(KXRotateRailSwitch* sw) const;
};

}  // namespace Vantor::Trackwright

template <>
struct tw::TypeTraits<Vantor::Trackwright::PlayerVehiclesData> {
    static TypeDesc Make() {
        using S = Vantor::Trackwright::PlayerVehiclesData;
        return StructDesc<S>("PlayerVehiclesData")
            .Field("locomotorName", &S::locomotorName)
            .Field("previousPos", &S::previousPos)
            .Done();
    }
};

template <>
struct tw::TypeTraits<Vantor::Trackwright::CommonStaticData::RotateRailSwitchData> {
    static TypeDesc Make() {
        using S = Vantor::Trackwright::CommonStaticData::RotateRailSwitchData;
        return StructDesc<S>("RotateRailSwitchData")
            .Field("kXRotateRailSwitchScript", &S::kXRotateRailSwitchScript)
            .Field("switchState", &S::switchState)
            .Field("positionIdx", &S::positionIdx)
            .Done();
    }
};
