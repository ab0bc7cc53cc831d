// MainMenuController: the track builder's own menu scene "MainMenu", which opens the editor and the two
// scenes that play built-in layouts. KXGetScreenShoot: the J key captures the screen for authoring pictures.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Vantor::Trackwright {

class MainMenuController final : public tw::Component {
public:
    // The game's menu scene, which "ButtonBackToGame" and the back key return to.
    static constexpr int kGameMenuBuildIndex = 1;

    // A picture of the editor that "ButtonViewCreateTrackEditor" shows and hides.
    tw::Ref<tw::GameObject> trackEditorImage;

    // Dispatch on the clicked button's exact name (the built-in track without choice is
    // "ButtonPlayGameManualSetTheTrack " with its trailing space).
    void gotButtonClick(tw::GameObject* go);
    // The back key leaves for the game's menu, as "ButtonBackToGame" does.
    void Update() override;
};

class KXGetScreenShoot final : public tw::Component {
public:
    std::string suffix;

    void Start() override;
    void Update() override;

    // "_Screenshot_" + width + "_" + height + "_" + suffix + "_" + scene + "_" + number + ".png".
    std::string NextFileName(int width, int height) const;
    int taken() const { return progr; }
    // Captures now, as the J key does.
    void Capture();

private:
    std::string levelName = "level_1";
    int progr = 0;
};

}  // namespace Vantor::Trackwright
