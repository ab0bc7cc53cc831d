// Scene order of the game, set at boot. The scene files themselves are registered by name from the
// assets folder; an index whose scene has no file yet fails to load with a logged error.
#include "engine/runtime/runtime.h"

namespace game {

TW_BOOT_HOOK(GameSceneOrder) {
    rt.world().scenes().SetBuildOrder({
        "Splash",  // 0: publisher video, then the menu
        "Menu",    // 1: main menu, mode choice, level and train selection, store
        "Level1",  // the gameplay scene, holding every level of both modes
        // The track builder's closed group of scenes.
        "MainMenu", "createTrackScenePlayMode", "CreateGameUsingCreatedTrack",
        "CreateGameUsingCreatedTrackAndChoice",
        "AdsTest",  // the ad test scene (Demo)
    });
}

}  // namespace game
