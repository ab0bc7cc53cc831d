// DesktopApp: opening (window, renderer, runtime, audio, first scene), the frame loop, input and the
// platform hooks.
//
// Sections: opening and closing, the loop, input, screenshots, platform hooks.
#include "app/desktop/desktop_app.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "app/console/console.h"
#include "app/console/screenshot.h"
#include "app/desktop/console_overlay.h"
#include "app/desktop/desktop_audio.h"
#include "app/desktop/desktop_input.h"
#include "app/desktop/gl_context.h"
#include "app/desktop/gl_renderer.h"
#include "engine/assets/image.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/movie_screen.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/platform/services.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_system.h"
#include "state/pref_keys.h"

namespace app::desktop {
using namespace tw;
namespace {

// Mouse and touch input are both reduced to these phases before they reach Pointer.
enum PointerPhase { kDown, kMove, kUp };

constexpr const char* kTitle = "Trackwright";
// How long the player is told that the game runs without sound (it starts under the splash).
constexpr double kNoSoundToastSeconds = 6.0;

// Seconds since the kernel started this process (clock ticks, 10 ms on most systems); 0 if unknown.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The command name may itself contain spaces and parentheses, so the last ')' is the one that
    // ends it.
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    // Field 22 (starttime) counts after the ')' that closes the command name.
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    // Skipping ") " makes field 3 the first token. The loop consumes fields 3 to 21 and leaves
    // starttime next in the stream.
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    double uptime = 0;
    if (!(rest >> startTicks) || !(std::ifstream("/proc/uptime") >> uptime)) return 0;
    // Both numbers count from boot, one in seconds and one in ticks. With 100 ticks a second, an
    // uptime of 500.25 and a start at 50000 give 0.25 seconds.
    return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Supplies the reason for a failure that reports itself only through the log, as Open needs when
// no window context comes back.
std::string LastLogLine() {
    const auto& lines = Log::Lines();
    return lines.empty() ? std::string("see the log") : lines.back().text;
}

}  // namespace

// ---------------------------------------------------------------- opening and closing

DesktopApp::DesktopApp(PlayOptions options) : options_(std::move(options)) {}

// Takes things down before what they depend on: audio and console use the runtime, the renderer
// uses the GL context, and the controllers must be closed before SDL's subsystems quit. Keep this
// order when adding members.
DesktopApp::~DesktopApp() {
    audio_.reset();
    // The hook captures this object, so it is replaced by an empty one before the members it uses
    // go away.
    console::SetScreenshotHook({});
    console_.reset();
    runtime_.reset();
    // The services hold hooks into this object; the preference store holds its file open.
    SetPlatform(nullptr);
    SetPrefs(nullptr);
    SetDataDirOverride({});
    renderer_.reset();
    context_.reset();
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
    // Set only once video has started, so an Open that stopped earlier does not shut down what it
    // never began.
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    prewarmer_.reset();
}

// Starts everything in dependency order and stops at the first stage that fails, with the reason
// in error. The result tells a missing display from a window or renderer failure and from a
// runtime or scene problem. Whatever was already built stays in the members for the destructor to
// release.
DesktopApp::OpenResult DesktopApp::Open(std::string& error) {
    // Now() counts from this moment, so it must be set before any toast or movie hook can ask for
    // the time.
    opened_ = std::chrono::steady_clock::now();
    // The game's generated sounds render (or come from the cache) while the window and the runtime start.
    if (options_.dataDir) SetDataDirOverride(std::filesystem::absolute(*options_.dataDir));
    prewarmer_ = std::make_unique<SoundPrewarmer>(CacheDir() / "sounds");
    if (OpenResult video = StartVideo(error); video != OpenResult::Ok) return video;

    context_ = CreateWindowContext(kTitle, options_.width, options_.height);
    if (!context_) {
        error = "cannot open an OpenGL 3.3 window: " + LastLogLine();
        return OpenResult::Failed;
    }
    renderer_ = std::make_unique<GlRenderer>(*context_);
    if (!renderer_->Ok()) {
        error = "the renderer did not start: " + renderer_->Error();
        return OpenResult::Failed;
    }
    Log::Info("Renderer: " + context_->Description());

    if (!StartRuntime(error)) return OpenResult::BadScene;
    // Comes before the scene is chosen, so the first scene loads with the renderer attached and
    // the screen size already passed on.
    ConnectFrontEnd();
    if (!ChooseFirstScene(error)) return OpenResult::BadScene;
    if (options_.fullscreen) context_->SetFullscreen(true);
    return OpenResult::Ok;
}

// Starts SDL video and tells apart the cases where no real screen can be had. A driver named in
// SDL_VIDEODRIVER bypasses both display checks, so a run without a screen remains possible on
// request.
DesktopApp::OpenResult DesktopApp::StartVideo(std::string& error) {
    // Touches arrive as touches only, so a tap is not also a mouse click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as unset, here and in the lambda below.
    const bool driverAsked = asked && *asked;
    auto set = [](const char* name) {
        const char* v = SDL_getenv(name);
        return v && *v;
    };
    if (!driverAsked && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        error = "DISPLAY and WAYLAND_DISPLAY are unset";
        return OpenResult::NoDisplay;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL: ") + SDL_GetError();
        return OpenResult::NoDisplay;
    }
    // Set before the driver is examined, so the destructor also closes video when the check below
    // rejects the driver.
    sdlStarted_ = true;
    // SDL falls back to drivers without a screen only when asked to by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !driverAsked &&
        (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
        error = std::string("SDL found only its \"") + driver + "\" video driver";
        return OpenResult::NoDisplay;
    }
    return OpenResult::Ok;
}

// Creates the runtime, installs the desktop services and boots, then registers the extra asset
// folders in the order given. The first folder that cannot be registered ends the start.
bool DesktopApp::StartRuntime(std::string& error) {
    RuntimeOptions ro;
    if (options_.dataDir) ro.dataDir = std::filesystem::absolute(*options_.dataDir);
    ro.headless = false;
    runtime_ = std::make_unique<Runtime>(ro);
    auto services = std::make_unique<DesktopPlatformServices>();
    DesktopHooks hooks;
    hooks.toast = [this](const std::string& text) { overlay_.Toast(text, Now()); };
    // Only raises a flag. Step shows the blocking dialog after the frame is presented, not in the
    // middle of the game code that asked for it.
    hooks.exitDialog = [this] { exitDialogRequested_ = true; };
    hooks.playMovie = [this](const std::string& file) { overlay_.StartMovie(file, Now()); };
    hooks.vibrate = [this] { Vibrate(); };
    services->SetHooks(std::move(hooks));
    // Installed before Boot, so platform requests made while booting already reach these hooks.
    SetPlatform(std::move(services));
    runtime_->Boot();
    for (const auto& dir : options_.assets)
        if (!console::RegisterAssetsFolder(runtime_->world(), std::filesystem::absolute(dir), error))
            return false;
    return true;
}

// Joins the booted runtime to the window: drawing, screen size, sound, controllers, the console
// and its screenshot hook. Missing sound or controllers do not stop the game.
void DesktopApp::ConnectFrontEnd() {
    RenderSystem& render = runtime_->render();
    render.SetRenderer(renderer_.get());
    // Commands are appended in drawing order: game UI, movie card, console, then toasts and
    // statistics on top. The builder uses console_, which is created further down, so no frame may
    // be drawn before this method ends.
    render.SetUiBuilder([this](std::vector<UiCommand>& out, glm::vec2 size) {
        runtime_->ui().BuildUiCommands(out, size);
        if (!drawOverlays_) return;
        const float scale = PixelScale();
        overlay_.BuildMovieCard(out, size);
        console_->Build(out, size, scale);
        overlay_.Build(out, size, scale, Now());
    });
    SyncScreenSize();

    audio_ = AudioOutput::Open(runtime_->audio());
    if (!audio_) {
        Log::Warning("Audio: no output device; the game runs silent");
        // The player is told too: silence is otherwise easily taken for a fault of the game.
        overlay_.Toast("No sound: no audio output device was found", Now(), kNoSoundToastSeconds);
    }
    // Controller support is optional: when it fails to start, the list simply stays empty.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) OpenControllers();

    console_ = std::make_unique<ConsoleOverlay>(*runtime_);
    // Lets console commands save a picture. A false return carries the reason in why, and the file
    // is reported to the platform only once it has been written.
    console::SetScreenshotHook([this](const std::filesystem::path& file, std::string& why) {
        std::optional<Image> picture = CaptureWithoutOverlays();
        if (!picture) return why = "the frame could not be read back", false;
        if (!SavePng(file, *picture, &why)) return false;
        Platform().NoteScreenshot(file);
        return true;
    });
}

// Picks the scene asked for on the command line, or else the one with build index 0, or else the
// first registered name. An unknown name fails with the list of known scenes, so a typing error is
// easy to correct.
bool DesktopApp::ChooseFirstScene(std::string& error) {
    SceneManager& scenes = runtime_->world().scenes();
    std::vector<std::string> names = scenes.Names();
    std::string name;
    if (options_.scene) {
        name = *options_.scene;
        if (!scenes.Has(name)) {
            std::string known;
            for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
            error = "no scene named \"" + name + "\" (scenes: " + known + ")";
            return false;
        }
    } else {
        // The game starts where a player's does: build index 0, the splash, then the menu.
        for (const std::string& n : names)
            if (scenes.BuildIndexOf(n) == 0) name = n;
        if (name.empty() && !names.empty()) name = names.front();
        if (name.empty()) {
            error = "no scene is registered";
            return false;
        }
    }
    // The menu's choice, made on the command line: the gameplay scene reads it when it is created.
    if (options_.level) game::keys::kSelectedLevel.Set(*options_.level);
    if (options_.train) game::keys::kSelectedTrain.Set(*options_.train);
    std::string why;
    if (!scenes.LoadNow(name, &why)) {
        error = "scene \"" + name + "\" does not load: " + why;
        return false;
    }
    // Remembered for the log line that Step writes after the first frame.
    firstScene_ = name;
    return true;
}

// Drawable pixels per window unit: a 1280-wide window with a 2560-wide drawable gives 2. A window
// of zero width falls back to 1 and avoids the division.
float DesktopApp::PixelScale() const {
    glm::ivec2 window = context_->WindowSize();
    glm::ivec2 drawable = context_->DrawableSize();
    return window.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(window.x) : 1.0f;
}

// Uses the steady clock, so a change of the system time cannot disturb frame intervals or toast
// durations.
double DesktopApp::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_).count();
}

void DesktopApp::SyncScreenSize() {
    glm::ivec2 drawable = context_->DrawableSize();
    // Does nothing while the size is unchanged, so calling it every frame is cheap. A zero-sized
    // drawable is ignored too, and the last usable size stays in force.
    if (drawable == drawable_ || drawable.x <= 0 || drawable.y <= 0) return;
    drawable_ = drawable;
    // Starts from the current screen data and replaces only the dpi, leaving its other fields as
    // they were.
    ScreenInfo info = Platform().Screen();
    float ddpi = 0;
    // The display's diagonal dpi is preferred. Where SDL cannot tell it, 96 times the pixel scale
    // stands in, for example 192 at a scale of 2.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(context_->Window()), &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0)
        info.dpi = ddpi;
    else
        info.dpi = 96.0f * PixelScale();
    Platform().SetScreen(info);
    runtime_->SetScreenSize(drawable.x, drawable.y);
}

// ---------------------------------------------------------------- the loop

int DesktopApp::Run() {
    while (Step()) {
    }
    // Every way out of the loop is a normal exit.
    runtime_->world().Quit();
    return 0;
}

// Runs one frame: events, size, end of a movie, simulation and drawing, then presentation and
// pacing. Returns false when the loop should end.
bool DesktopApp::Step() {
    const double start = Now();
    // A negative lastFrame_ means there is no earlier frame to measure from, so the runtime's own
    // frame length is used.
    const double interval = lastFrame_ < 0 ? runtime_->frameSeconds() : start - lastFrame_;
    lastFrame_ = start;

    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    // Checked straight after the events, so a quit request does not cost another frame.
    if (quit_ || console_->quitRequested()) return false;
    SyncScreenSize();
    // A movie ends in two ways: its title card has run out while no movie screen is showing, or
    // the platform no longer reports a movie as playing.
    const bool cardDone = !MovieScreen::Get().showing() && overlay_.MovieFinished(start);
    if (overlay_.moviePlaying() && (cardDone || !Platform().MoviePlaying())) EndMovie();

    runtime_->Frame(interval);
    // Taken after the frame has run and before Present, so the overlay-free capture is not what
    // gets swapped to the window by a later call.
    if (screenshotRequested_) SaveScreenshot();
    context_->Present();
    // The time recorded covers events, simulation, drawing and Present, but not the waiting delay
    // further down.
    overlay_.RecordFrame(Now() - start, interval, runtime_->render().lastStats);
    if (frames_ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "Desktop: first frame of %s %.0f ms after the program started",
                      firstScene_.c_str(), SecondsSinceProcessStart() * 1000.0);
        Log::Info(text);
    }

    if (exitDialogRequested_) ShowExitDialog();
    if (Platform().QuitRequested()) quit_ = true;  // the in-window exit dialog's yes
    ++frames_;
    // A limit of zero or less means the loop runs until something asks to quit.
    if (options_.frames > 0 && frames_ >= options_.frames) return false;
    if (quit_) return false;

    // Where the driver ignores the swap interval (no vsync), frames are held to the display's rate.
    if (runtime_->render().quality.vSyncCount > 0) {
        SDL_DisplayMode mode;
        int hz = 60;
        if (SDL_GetWindowDisplayMode(context_->Window(), &mode) == 0 && mode.refresh_rate > 0)
            hz = mode.refresh_rate;
        // At 60 Hz a frame has 16.7 ms, so one that took 6 ms leaves about 10.7 and sleeps for 10.
        // The cast rounds down, which avoids oversleeping by a fraction, and less than a
        // millisecond is not worth a delay.
        const double spare = 1.0 / hz - (Now() - start);
        if (spare > 0.001) SDL_Delay(static_cast<Uint32>(spare * 1000.0));
    }
    return true;
}

// Closes the overlay's card and the platform's movie state together. The platform is asked first
// because Step also comes here when its side has already ended.
void DesktopApp::EndMovie() {
    overlay_.EndMovie();
    if (Platform().MoviePlaying()) Platform().EndMovie();
}

// ---------------------------------------------------------------- input

void DesktopApp::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreenSize();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            PointerEvent(e);
            break;
        case SDL_KEYDOWN:
            KeyDown(e.key);
            break;
        case SDL_KEYUP: {
            // Releases always reach the game, so a key held while the console opened is not stuck.
            std::string name = KeyName(e.key.keysym.sym);
            if (!name.empty()) Platform().SetKey(name, false);
            break;
        }
        case SDL_TEXTINPUT: {
            // The console key types its own character; it belongs to neither the console nor the game.
            if (dropToggleText_) {
                // Drops one text event only; the next one is handled normally.
                dropToggleText_ = false;
                break;
            }
            // An open console takes the text first. During a movie without the console it is
            // discarded, so typing does not reach UI hidden behind the card.
            if (console_->open())
                console_->Type(e.text.text);
            else if (!overlay_.moviePlaying())
                runtime_->ui().InjectText(e.text.text);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            ControllerEvent(e);
            break;
        default:
            break;
    }
}

void DesktopApp::PointerEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as the pointer. Events SDL makes up from touches are
            // skipped, since the finger cases already deliver them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            Pointer(
                mouseDown_ ? kDown : kUp,
                WindowToDrawable({e.button.x, e.button.y}, context_->WindowSize(), context_->DrawableSize()));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Pointer(kMove, WindowToDrawable({e.motion.x, e.motion.y}, context_->WindowSize(),
                                            context_->DrawableSize()));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            glm::vec2 delta(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
            // Flipped (natural) scrolling reports reversed signs, so undoing it gives both modes
            // the same meaning.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            if (console_->open())
                console_->Key(delta.y > 0 ? "PageUp" : "PageDown");
            else if (!overlay_.moviePlaying())
                runtime_->ui().PointerScroll(delta);
            break;
        }
        case SDL_FINGERDOWN:
            // The first finger down owns the pointer until it lifts; further fingers are ignored,
            // because the UI follows a single pointer here.
            if (pointerFinger_) break;
            pointerFinger_ = e.tfinger.fingerId;
            Pointer(kDown, TouchToDrawable({e.tfinger.x, e.tfinger.y}, context_->DrawableSize()));
            break;
        case SDL_FINGERMOTION:
            // With no finger tracked the optional is empty and equals no id, so stray motion
            // events do nothing.
            if (pointerFinger_ == e.tfinger.fingerId)
                Pointer(kMove, TouchToDrawable({e.tfinger.x, e.tfinger.y}, context_->DrawableSize()));
            break;
        case SDL_FINGERUP:
            if (pointerFinger_ != e.tfinger.fingerId) break;
            pointerFinger_.reset();
            Pointer(kUp, TouchToDrawable({e.tfinger.x, e.tfinger.y}, context_->DrawableSize()));
            break;
        default:
            break;
    }
}

void DesktopApp::ControllerEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // Plugging in and unplugging both rebuild the whole list, so no separate bookkeeping
            // per device is needed.
            OpenControllers();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const std::string name = PadButtonName(e.cbutton.button);
            if (!name.empty() && !console_->open())
                Platform().SetKey(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (!console_->open()) PadAxis(e.caxis.axis, e.caxis.value);
            break;
        default:
            break;
    }
}

// Passes one pointer phase to the game's UI unless a movie or the console panel claims the press.
// The position p is in drawable pixels, the same units as PanelRect.
void DesktopApp::Pointer(int phase, glm::vec2 p) {
    UiSystem& ui = runtime_->ui();
    if (phase == kDown) {
        // A press on the title card skips the movie; one on the console panel is the console's.
        if (overlay_.moviePlaying()) {
            EndMovie();
            // Holds until the release, so the UI sees neither the moves nor the release of a press
            // it was never given.
            swallowPress_ = true;
            return;
        }
        if (console_->open() && console_->PanelRect(glm::vec2(drawable_)).Contains(p)) {
            swallowPress_ = true;
            return;
        }
        swallowPress_ = false;
        ui.PointerDown(p);
    } else if (phase == kMove) {
        if (!swallowPress_) ui.PointerMove(p);
    } else {
        if (!swallowPress_) ui.PointerUp(p);
        // Cleared after the release was withheld, so plain mouse movement reaches the UI again.
        swallowPress_ = false;
    }
}

// Offers a key first to the window shortcuts, then to the console toggle, then to an open console,
// and last to the game.
void DesktopApp::KeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    // If the toggle key produced no text, as a dead key may, the mark would still be set and would
    // swallow the next character typed.
    dropToggleText_ = false;
    if (!key.repeat) {
        switch (sym) {
            case SDLK_F11:
                context_->SetFullscreen(!context_->IsFullscreen());
                return;
            case SDLK_F3:
                overlay_.SetStatsShown(!overlay_.statsShown());
                return;
            case SDLK_F12:
                screenshotRequested_ = true;
                return;
            default:
                break;
        }
        // Matches the key by position as well as by symbol, so the console also opens on layouts
        // where that key types something else.
        if (key.keysym.scancode == SDL_SCANCODE_GRAVE || sym == SDLK_BACKQUOTE) {
            console_->SetOpen(!console_->open());
            dropToggleText_ = true;
            return;
        }
    }
    const std::string name = KeyName(sym);
    if (name.empty()) return;
    if (console_->open()) {
        // Repeats are passed on here, so holding Backspace or an arrow keeps working, while the
        // game below gets only the first press.
        console_->Key(name);
        return;
    }
    if (!key.repeat) Platform().SetKey(name, true);
}

// ---------------------------------------------------------------- screenshots

std::optional<Image> DesktopApp::CaptureWithoutOverlays() {
    // The console runs its commands with the renderer unplugged; a screenshot among them still draws.
    RenderSystem& render = runtime_->render();
    // This may be null when a console command is running, and exactly that state has to be put
    // back afterwards.
    Renderer* before = render.renderer();
    render.SetRenderer(renderer_.get());
    // The UI builder reads this flag and stops after the game's own UI, which keeps console,
    // toasts and movie card out of the picture.
    drawOverlays_ = false;
    std::optional<Image> picture = render.Capture();
    drawOverlays_ = true;
    render.SetRenderer(before);
    return picture;
}

void DesktopApp::SaveScreenshot() {
    // Cleared first, so a failed capture is reported once and not tried again on every frame.
    screenshotRequested_ = false;
    std::optional<Image> picture = CaptureWithoutOverlays();
    if (!picture) {
        overlay_.Toast("Screenshot failed", Now());
        return;
    }
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path dir = ScreenshotsDir();
    std::filesystem::path file = dir / (std::string("trackwright-") + stamp + ".png");
    std::error_code ec;
    // The stamp has a resolution of one second, so a second picture within it gets "-2", the next
    // "-3". If the check itself fails, exists returns false and the loop ends.
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = dir / (std::string("trackwright-") + stamp + "-" + std::to_string(n) + ".png");
    std::string why;
    if (!SavePng(file, *picture, &why)) {
        Log::Error("Screenshot: " + why);
        overlay_.Toast("Screenshot failed", Now());
        return;
    }
    // Reached only after the file was written, so neither the platform nor lastScreenshot_ is
    // given a picture that failed to save.
    Platform().NoteScreenshot(file);
    lastScreenshot_ = file;
    Log::Info("Screenshot: " + file.string());
    overlay_.Toast("Screenshot saved: " + file.filename().string(), Now());
}

// ---------------------------------------------------------------- platform hooks

void DesktopApp::ShowExitDialog() {
    // Lowered before the dialog opens, so one request shows it once even if it cannot be
    // displayed.
    exitDialogRequested_ = false;
    // Escape answers No and Return answers Yes; the middle number is the id that comes back in
    // answer.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = context_->Window();
    box.title = kTitle;
    box.message = "Do you want to exit the game?";
    box.numbuttons = 2;
    box.buttons = buttons;
    int answer = 0;
    if (SDL_ShowMessageBox(&box, &answer) != 0) {
        Log::Warning(std::string("Platform: no exit dialog: ") + SDL_GetError());
        return;
    }
    // SDL reports -1 when the box is closed without a button, so anything but an explicit Yes
    // keeps the game running.
    if (answer == 1) quit_ = true;
    // The time spent answering is not a frame of the game.
    lastFrame_ = Now();
}

void DesktopApp::Vibrate() {
    // 0xC000 is three quarters of full strength on both motors, for 300 ms. Controllers without
    // rumble just return an error, which is ignored.
    for (SDL_GameController* c : controllers_) SDL_GameControllerRumble(c, 0xC000, 0xC000, 300);
}

// Closes every handle and opens the present controllers afresh, because SDL's device indexes shift
// as devices come and go. The handles belong to controllers_ and are closed here or in the
// destructor.
void DesktopApp::OpenControllers() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
    // Joysticks without a controller mapping are passed over, and a device that fails to open is
    // left out, so the list holds no null handles.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* c = SDL_GameControllerOpen(i)) controllers_.push_back(c);
}

}  // namespace app::desktop
