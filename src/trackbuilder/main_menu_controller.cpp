/*
 * Turns clicks on named menu buttons and the back key into scene loads, and saves numbered PNG
 * pictures of the screen. The two components share no data. MainMenuController keeps no state
 * beyond its editor picture being shown or hidden, while KXGetScreenShoot takes the scene name in
 * Start, builds a file name from it in Capture and then advances its number. Start has to run
 * before a capture, or the file name carries the default "level_1".
 */
#include "trackbuilder/main_menu_controller.h"

#include "engine/assets/image.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/paths.h"
#include "engine/platform/services.h"
#include "engine/render/render_system.h"

namespace Vantor::Trackwright {

void MainMenuController::gotButtonClick(tw::GameObject* go) {
    if (!go) return;
    tw::SceneManager& scenes = gameObject()->world()->scenes();
    const std::string& name = go->name;
    if (name == "ButtonCreatePlayMode") {
        scenes.LoadScene("createTrackScenePlayMode");
    } else if (name == "ButtonPlayGameChooseTheTrack") {
        scenes.LoadScene("CreateGameUsingCreatedTrackAndChoice");
    } else if (name == "ButtonPlayGameManualSetTheTrack ") {
        scenes.LoadScene("CreateGameUsingCreatedTrack");
    } else if (name == "ButtonViewCreateTrackEditor") {
        if (tw::GameObject* image = trackEditorImage.get()) image->SetActive(!image->activeSelf());
    } else if (name == "ButtonBackToGame") {
        scenes.LoadScene(kGameMenuBuildIndex);
    }
}

void MainMenuController::Update() {
    if (!tw::Platform().BackKeyDown()) return;
    // An open picture of the editor closes first, as a dialog would.
    if (tw::GameObject* image = trackEditorImage.get(); image && image->activeSelf()) {
        image->SetActive(false);
        // One press does one thing: it closes the picture, and a second press leaves the menu.
        return;
    }
    gameObject()->world()->scenes().LoadScene(kGameMenuBuildIndex);
}

TW_COMPONENT(MainMenuController, tw::Component) {
    r.Field("trackEditorImage", &MainMenuController::trackEditorImage);
    r.Method("gotButtonClick", &MainMenuController::gotButtonClick);
}

void KXGetScreenShoot::Start() {
    progr = 0;
    levelName = gameObject()->world()->scenes().activeName();
}

std::string KXGetScreenShoot::NextFileName(int width, int height) const {
    // With 1280 x 720, suffix "a", scene "MainMenu" and progr 0 this gives
    // "_Screenshot_1280_720_a_MainMenu_0.png".
    return "_Screenshot_" + std::to_string(width) + "_" + std::to_string(height) + "_" + suffix + "_" +
           levelName + "_" + std::to_string(progr) + ".png";
}

void KXGetScreenShoot::Update() {
    if (tw::Platform().GetKeyUp("J")) Capture();
}

void KXGetScreenShoot::Capture() {
    tw::RenderSystem* render = tw::RenderSystem::Current();
    // Without a renderer the platform's screen size still gives a file name, which the warning
    // below needs.
    const glm::ivec2 size = render
                                ? render->screenSize()
                                : glm::ivec2(tw::Platform().Screen().width, tw::Platform().Screen().height);
    const std::filesystem::path file = tw::ScreenshotsDir() / NextFileName(size.x, size.y);
    std::optional<tw::Image> picture = render ? render->Capture() : std::nullopt;
    std::string error;
    if (!picture) {
        tw::Log::Warning("KXGetScreenShoot: no renderer draws this run; " + file.filename().string() +
                         " was not captured");
    } else if (!tw::SavePng(file, *picture, &error)) {
        tw::Log::Error("KXGetScreenShoot: " + error);
    } else {
        tw::Platform().NoteScreenshot(file);
    }
    // The number advances after a skipped or failed capture too, so taken() counts attempts, not
    // files written.
    ++progr;
}

TW_COMPONENT(KXGetScreenShoot, tw::Component) {
    r.Field("suffix", &KXGetScreenShoot::suffix);
    r.Method("NextFileName", &KXGetScreenShoot::NextFileName);
    r.Method("Capture", &KXGetScreenShoot::Capture);
    r.Method("taken", &KXGetScreenShoot::taken);
}

}  // namespace Vantor::Trackwright
