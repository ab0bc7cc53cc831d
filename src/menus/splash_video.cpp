/*
 * Start picks a movie and gives the platform a callback that loads the menu scene, or loads that
 * scene itself when there is no movie, so both routes lead to kMenuScene.
 */
#include "menus/splash_video.h"

#include "engine/core/world.h"
#include "engine/platform/services.h"

namespace game {

std::string SplashVideo::ChosenVideo() const {
    // The order of this table is the priority: with the second and fifth flags both set, the
    // second one's file is chosen.
    const std::pair<bool, const char*> choices[] = {
        {morvaneSplash, "Morvane.mp4"},   {quellisSplash, "Quellis.mp4"}, {bravortSplash, "Bravort.mp4"},
        {sendrickSplash, "Sendrick.mp4"}, {pallorySplash, "Pallory.mp4"},
    };
    for (const auto& [set, file] : choices)
        if (set) return file;
    return {};
}

void SplashVideo::Start() {
    const std::string file = ChosenVideo();
    if (file.empty()) {
        world()->scenes().LoadScene(kMenuScene);
        return;
    }
    // The movie player ends on a touch; the menu follows once it has ended or been cancelled.
    tw::Ref<SplashVideo> self(this);
    tw::Platform().PlayMovie(file, [self] {
        // The callback can run after this component is gone, so it checks the reference first and
        // loads nothing if it is empty.
        if (SplashVideo* splash = self.get()) splash->world()->scenes().LoadScene(kMenuScene);
    });
}

TW_COMPONENT(SplashVideo, tw::Component) {
    r.Field("morvaneSplash", &SplashVideo::morvaneSplash);
    r.Field("quellisSplash", &SplashVideo::quellisSplash);
    r.Field("bravortSplash", &SplashVideo::bravortSplash);
    r.Field("sendrickSplash", &SplashVideo::sendrickSplash);
    r.Field("pallorySplash", &SplashVideo::pallorySplash);
    r.Method("ChosenVideo", &SplashVideo::ChosenVideo);
}

}  // namespace game
