// DesktopApp: the game in a window — the SDL2 window with its OpenGL renderer, the runtime fed with real
// frame times, sound through the SDL audio device, mouse, touch and keyboard input, the overlays (the
// console on the back-quote key, frame statistics on F3, toasts, movie title cards) and the platform
// hooks that need a window (exit dialog, toasts, movies, controller rumble).
//
//   DesktopApp app(options);
//   if (app.Open(error) != DesktopApp::OpenResult::Ok) ...;
//   return app.Run();
//
// Keys of the front end itself: F11 full screen, F3 frame statistics, F12 screenshot to
// tw::ScreenshotsDir(), back-quote the console. Every other key goes to the platform services (Escape
// is the back key "Back"). Main thread only; one DesktopApp at a time.
#pragma once

#include <SDL2/SDL_events.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/overlay.h"
#include "app/desktop/play_options.h"
#include "engine/assets/image.h"

struct _SDL_GameController;

namespace tw {
class Runtime;
class DesktopPlatformServices;
}  // namespace tw

namespace app::desktop {

class AudioOutput;
class ConsoleOverlay;
class GlContext;
class GlRenderer;
class SoundPrewarmer;

class DesktopApp {
public:
    enum class OpenResult {
        Ok,
        NoDisplay,  // no window can be opened here (no display); `error` says why
        BadScene,   // the asked scene is not registered or does not load
        Failed,     // anything else (no GL 3.3, shaders)
    };

    explicit DesktopApp(PlayOptions options);
    // Closes audio, the runtime, the renderer and the window, in that order.
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens the window, starts the renderer, boots the runtime with the desktop platform services,
    // opens the audio device (running silent without one) and loads the first scene.
    OpenResult Open(std::string& error);
    // Runs frames until the window closes, `quit` runs in the console, the exit dialog is answered Yes,
    // or the options' frame limit is reached, then raises OnApplicationQuit. Returns the exit status (0).
    int Run();
    // One pass of the loop: events, one frame of the time since the last one, present. False when the
    // app should stop.
    bool Step();
    // Handles one SDL event (Step polls them; tests may hand them in).
    void HandleEvent(const SDL_Event& event);

    tw::Runtime& runtime() { return *runtime_; }
    Overlay& overlay() { return overlay_; }
    ConsoleOverlay& console() { return *console_; }
    GlContext& context() { return *context_; }
    // True when the audio device is open.
    bool hasAudio() const { return audio_ != nullptr; }
    // The scene started by Open.
    const std::string& firstScene() const { return firstScene_; }
    // The file the last F12 wrote (empty before the first).
    const std::filesystem::path& lastScreenshot() const { return lastScreenshot_; }
    // Drawable pixels per window unit.
    float PixelScale() const;
    // Seconds since Open, the clock the overlays run on.
    double Now() const;

private:
    // The steps of Open: SDL's video on a real display, the runtime with the desktop's platform services,
    // and the renderer, audio, controllers and console wired to the runtime.
    OpenResult StartVideo(std::string& error);
    bool StartRuntime(std::string& error);
    void ConnectFrontEnd();
    // Mouse, wheel and touch events; game-controller events.
    void PointerEvent(const SDL_Event& event);
    void ControllerEvent(const SDL_Event& event);
    void SyncScreenSize();
    void Pointer(int phase, glm::vec2 drawable);
    void KeyDown(const SDL_KeyboardEvent& key);
    void EndMovie();
    // Draws the current frame again without the front end's overlays and reads it back.
    std::optional<tw::Image> CaptureWithoutOverlays();
    void SaveScreenshot();
    void ShowExitDialog();
    void Vibrate();
    void OpenControllers();
    bool ChooseFirstScene(std::string& error);

    PlayOptions options_;
    std::chrono::steady_clock::time_point opened_;
    std::unique_ptr<SoundPrewarmer> prewarmer_;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<tw::Runtime> runtime_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<ConsoleOverlay> console_;
    Overlay overlay_;
    std::vector<_SDL_GameController*> controllers_;
    bool sdlStarted_ = false;

    std::string firstScene_;
    glm::ivec2 drawable_{0};
    double lastFrame_ = -1.0;
    std::int64_t frames_ = 0;
    bool quit_ = false;
    bool screenshotRequested_ = false;
    bool exitDialogRequested_ = false;
    bool drawOverlays_ = true;
    // Set by the console key until its character arrives as text.
    bool dropToggleText_ = false;
    std::filesystem::path lastScreenshot_;
    // The finger that acts as the pointer (its SDL_FingerID) while one touches.
    std::optional<std::int64_t> pointerFinger_;
    bool mouseDown_ = false;
    // A press that skipped a movie or fell on the console: its moves and release are not the game's.
    bool swallowPress_ = false;
};

}  // namespace app::desktop
