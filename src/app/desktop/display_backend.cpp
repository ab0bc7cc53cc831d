// DesktopApp: the player's display settings in the window — its size, full screen, the frame rate it is
// held to — as the backend of the settings page (state/display_settings.h).
#include <SDL2/SDL.h>

#include "app/desktop/desktop_app.h"
#include "app/desktop/gl_context.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"

namespace app::desktop {

void DesktopApp::InstallDisplay() {
    game::DisplaySettings settings = game::LoadDisplaySettings();
    // The command line speaks for this run only; the stored choice stays for the next.
    if (options_.sizeGiven || !game::DisplaySettingsStored()) {
        settings.width = options_.width;
        settings.height = options_.height;
    }
    if (options_.fullscreen) settings.fullscreen = true;
    game::SetDisplayBackend(
        {[this](const game::DisplaySettings& s) { ApplyDisplay(s); }, [this] { return CurrentDisplay(); }});
    game::PutInForce(settings);
}

void DesktopApp::ApplyDisplay(const game::DisplaySettings& s) {
    frameCap_ = s.frameCap;
    SDL_Window* window = context_->Window();
    if (!window) return;
    if (context_->IsFullscreen() != s.fullscreen) context_->SetFullscreen(s.fullscreen);
    // The windowed size stays the window's to come back to, also while full screen.
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (!s.fullscreen && (w != s.width || h != s.height)) {
        SDL_SetWindowSize(window, s.width, s.height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SyncScreenSize();
}

game::DisplayStatus DesktopApp::CurrentDisplay() const {
    game::DisplayStatus status;
    const glm::ivec2 size = context_->WindowSize();
    status.width = size.x;
    status.height = size.y;
    status.fullscreen = context_->IsFullscreen();
    for (SDL_GameController* c : controllers_) {
        const char* name = SDL_GameControllerName(c);
        status.controllers.emplace_back(name ? name : "Game controller");
    }
    return status;
}

void DesktopApp::HoldFrameRate(double start) {
    // Where the driver ignores the swap interval, frames under vertical sync are held to the display's
    // rate; without vertical sync, to the player's frame cap (0: not held).
    int hz = frameCap_;
    if (runtime_->render().quality.vSyncCount > 0) {
        SDL_DisplayMode mode;
        hz = 60;
        if (SDL_GetWindowDisplayMode(context_->Window(), &mode) == 0 && mode.refresh_rate > 0)
            hz = mode.refresh_rate;
    }
    if (hz <= 0) return;
    const double spare = 1.0 / hz - (Now() - start);
    if (spare > 0.001) SDL_Delay(static_cast<Uint32>(spare * 1000.0));
}

}  // namespace app::desktop
