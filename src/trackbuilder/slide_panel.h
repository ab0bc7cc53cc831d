// KXUIDragAndHide: a panel that opens and closes by playing named animations or by sliding between two
// marks. Opening closes the panels listed in `othersPanelToHide`; a panel whose name contains "Settings"
// tells the "GameController" object when it opens ("animatedPanelIsOpen") and closes
// ("animatedPanelIsClosed"), with its own name.
//
// States of a sliding panel: closed -> opening (`open`) -> open (`isOpen`) -> closing (`close`) -> closed.
// A toggle is refused only while a slide step actually moved the panel (`isMoveing`).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace Vantor::Trackwright {

class KXUIDragAndHide final : public tw::Component {
public:
    enum class MoveMode { RightToLeft = 0, LeftToRight = 1, TopToDown = 2, BottonToUp = 3 };
    TW_NESTED_ENUM(MoveMode, "RightToLeft", "LeftToRight", "TopToDown", "BottonToUp")
    enum class MoveListClipsOpen {
        chatView = 0,
        heliDashBoardOpen = 1,
        PanelSettingsCarRaceOpen = 2,
        PanelGameContainerCarOpen = 3
    };
    TW_NESTED_ENUM(MoveListClipsOpen, "chatView", "heliDashBoardOpen", "PanelSettingsCarRaceOpen",
                   "PanelGameContainerCarOpen")
    enum class MoveListClipsClose {
        chatViewClose = 0,
        HeliDashBoardClose = 1,
        PanelSettingsCarRaceClose = 2,
        PanelGameContainerCarClose = 3
    };
    TW_NESTED_ENUM(MoveListClipsClose, "chatViewClose", "HeliDashBoardClose", "PanelSettingsCarRaceClose",
                   "PanelGameContainerCarClose")

    MoveMode moveMode = MoveMode::RightToLeft;
    tw::Ref<tw::GameObject> menuBlockerOpen;
    tw::Ref<tw::GameObject> menuBlockerClose;
    tw::Ref<tw::GameObject> buttonActivate;
    float moveSpeed = 10.0f;
    bool close = false;
    bool open = false;
    bool isOpen = false;
    bool isMoveing = false;
    std::vector<tw::Ref<tw::GameObject>> othersPanelToHide;
    tw::ClipRef tapClip;
    tw::ClipRef dragClip;
    tw::Ref<tw::Camera> cameraToUse;
    bool openAtStart = false;
    MoveListClipsOpen moveListClipsOpen = MoveListClipsOpen::chatView;
    MoveListClipsClose moveListClipsClose = MoveListClipsClose::chatViewClose;
    bool useAnimations = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Toggle: open when closed, close when open.
    void gotButtonController();
    // Closes an open panel at once (no slide back) when `forceClose`.
    void gotButtonControllerF(bool forceClose);
    void closeOthersPanels();
    void setPositionsController();
    tw::Coroutine playDrag();

    const std::string& openAnimation() const { return currentAniOpen; }
    const std::string& closeAnimation() const { return currentAniClose; }

private:
    void Move(glm::vec3 direction);
    void PlayAnimation(const std::string& state);
    void TellController(const char* message);
    bool IsSettingsPanel() const;

    glm::vec3 currentVectorDirectionOnOpen{0.0f};
    glm::vec3 currentVectorDirectionOnClose{0.0f};
    float WValue = 0.0f;
    float HValue = 0.0f;
    std::string currentAniOpen;
    std::string currentAniClose;
    tw::Ref<tw::AudioSource> source_;
};

}  // namespace Vantor::Trackwright
