/*
 * Assembles a running game and steps it. The constructor creates the world and its engine systems,
 * Boot then installs the platform, preferences and content and runs the registered hooks, and
 * Frame advances the world before polling the preference store. The Runtime owns the systems while
 * the world gets plain pointers to them, which makes the order of destruction matter.
 */
#include "engine/runtime/runtime.h"

#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/movie_screen.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/platform/services.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace tw {
namespace {

struct Hook {
    std::string name;
    Runtime::BootHook hook;
};

// A function-local static is created on first use, so static initialisers in other source files
// can add hooks whatever order they run in.
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}

}  // namespace

// Ends the platform's frame after everything else has drawn: key edges clear and queued platform
// callbacks (movie ends, permission answers) run between frames.
class PlatformFrameSystem final : public EngineSystem {
public:
    void Render() override {
        MovieScreen::Get().Tick(Time::realtimeSinceStartup());
        Platform().EndFrame();
    }
};

void Runtime::AddBootHook(std::string name, BootHook hook) {
    Hooks().push_back(Hook{std::move(name), std::move(hook)});
}

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    // frameSeconds() divides by this rate, so zero must not get through.
    if (options_.frameRate <= 0) options_.frameRate = 60.0;
    world_ = std::make_unique<World>();
    world_->random().Seed(options_.seed);
    // Systems exist from the start, so components created before Boot find them.
    physics_ = AddSystem(std::make_unique<PhysicsSystem>(*world_));
    audio_ = AddSystem(std::make_unique<AudioSystem>(*world_));
    render_ = AddSystem(std::make_unique<RenderSystem>(*world_));
    ui_ = AddSystem(std::make_unique<UiSystem>(*world_));
    render_->SetUiBuilder([ui = ui_](std::vector<UiCommand>& out, glm::vec2 size) {
        // The interface's commands go first and the movie's after them, so a movie covers the
        // interface.
        ui->BuildUiCommands(out, size);
        MovieScreen::Get().Build(out, size);
    });
}

// Left alone, members are destroyed in reverse order of declaration, which would free systems_
// before world_.
Runtime::~Runtime() {
    // Components go before the systems they are registered with.
    world_.reset();
    systems_.clear();
}

std::filesystem::path Runtime::FindAssets(const std::filesystem::path& hint) {
    std::error_code ec;
    if (!hint.empty()) return hint;
    // A variable that is set but empty counts as unset. Like the hint, its path is returned
    // without checking that it exists.
    if (const char* env = std::getenv("TRACKWRIGHT_ASSETS"); env && *env) return env;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        for (std::filesystem::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
             dir = dir.parent_path()) {
            // Climbs from the program's folder and stops before the root: for /opt/game/bin/run it
            // tries /opt/game/bin, /opt/game and /opt.
            if (std::filesystem::is_directory(dir / "assets" / "scenes", ec)) return dir / "assets";
            if (std::filesystem::is_directory(dir / "share" / "trackwright" / "assets", ec))
                return dir / "share" / "trackwright" / "assets";
        }
    return TRACKWRIGHT_SOURCE_ASSETS;
}

void Runtime::Boot() {
    if (booted_) return;
    booted_ = true;
    assetsDir_ = FindAssets(options_.assetsDir);
    // Comes before the log, preference and notification paths are looked up, so that they can
    // follow the override.
    if (!options_.dataDir.empty()) SetDataDirOverride(options_.dataDir);
    Log::SetFile(StateDir() / "trackwright.log");
    // Must come before UseNotificationStore, which would otherwise set up the platform object
    // being replaced here.
    if (options_.headless) SetPlatform(std::make_unique<HeadlessPlatformServices>());
    if (options_.persistentPrefs) {
        SetPrefs(std::make_unique<SqlitePrefsStore>(PrefsFilePath()));
        // Local notifications outlast the run wherever progress does.
        Platform().UseNotificationStore(DataDir() / "notifications.json");
    } else {
        SetPrefs(std::make_unique<MemoryPrefsStore>());
    }

    MovieScreen::Get().SetSearchPath({assetsDir_ / "movies", TRACKWRIGHT_BUILD_MOVIES});
    world_->templates().RegisterFolder(assetsDir_ / "prefabs");
    world_->scenes().RegisterFolder(assetsDir_ / "scenes");
    // Hooks run once the platform, preferences and content folders are in place, so they can use
    // all of these.
    for (const Hook& h : Hooks()) h.hook(*this);
    // Added after the hooks so that it also follows any systems they add.
    AddSystem(std::make_unique<PlatformFrameSystem>());
}

void Runtime::SetScreenSize(int width, int height) {
    render_->SetScreenSize(width, height);
    // The interface and the platform take the size the render system kept, not the arguments, so
    // all three agree: 0 x 0 reaches each as 1 x 1.
    ui_->SetScreenSize(glm::vec2(render_->screenSize()));
    ScreenInfo info = Platform().Screen();
    info.width = render_->screenSize().x;
    info.height = render_->screenSize().y;
    Platform().SetScreen(info);
}

void Runtime::SetFrameRate(double hz) {
    // A rate of zero or less is ignored and the old one stays.
    if (hz > 0) options_.frameRate = hz;
}

// After each frame a preference store that could not save gets its next try when one is due.
void Runtime::Frame() {
    // At the default 60 frames a second each call advances the world by about 0.0167 seconds.
    world_->Frame(frameSeconds());
    Prefs().Poll();
}
void Runtime::Frame(double realSeconds) {
    world_->Frame(realSeconds);
    Prefs().Poll();
}

}  // namespace tw
