// The Runtime: one running game — the World with every engine system plugged in, the preference store,
// the platform services and the registered content — as both the headless console and the desktop
// front end use it.
//
//   tw::Runtime rt({.dataDir = dir, .seed = 7});
//   rt.Boot();                 // systems, prefs, content (scenes, templates, component types)
//   rt.world().scenes().LoadNow("MotionTestbed");
//   rt.world().Advance(10);
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace tw {

class AudioSystem;
class PhysicsSystem;
class RenderSystem;
class UiSystem;

struct RuntimeOptions {
    std::filesystem::path dataDir;    // empty: the XDG data home (a desktop run) or none (see headless)
    std::filesystem::path assetsDir;  // empty: the assets folder found beside the program or the source tree
    std::uint64_t seed = 1;
    double frameRate = 60.0;      // virtual frame rate of headless runs
    bool headless = true;         // headless platform services and the in-memory audio clock
    bool persistentPrefs = true;  // SQLite store under the data directory (else an in-memory one)
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Installs the platform services and the preference store, plugs in the engine systems and
    // registers the content. Call once, before the first frame.
    void Boot();

    World& world() { return *world_; }
    PhysicsSystem& physics() { return *physics_; }
    AudioSystem& audio() { return *audio_; }
    RenderSystem& render() { return *render_; }
    UiSystem& ui() { return *ui_; }
    // Drawable size of the screen in pixels, for drawing and for the user interface's layout.
    void SetScreenSize(int width, int height);
    const RuntimeOptions& options() const { return options_; }
    const std::filesystem::path& assetsDir() const { return assetsDir_; }
    double frameSeconds() const { return 1.0 / options_.frameRate; }
    void SetFrameRate(double hz);

    // Runs one frame of the virtual clock (headless) or of `realSeconds` (desktop).
    void Frame();
    void Frame(double realSeconds);

    // Content and systems register themselves here from static initialisers (the game's subsystems):
    // each hook runs once in Boot, in registration order.
    using BootHook = std::function<void(Runtime&)>;
    static void AddBootHook(std::string name, BootHook hook);

    // Engine systems owned by the runtime (physics, audio, ui, render...).
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        world_->AddSystem(raw);
        systems_.push_back(std::move(system));
        return raw;
    }

    // Locates the assets folder: the option, $TRACKWRIGHT_ASSETS, next to the program, or the source tree.
    static std::filesystem::path FindAssets(const std::filesystem::path& hint = {});

private:
    RuntimeOptions options_;
    std::filesystem::path assetsDir_;
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    PhysicsSystem* physics_ = nullptr;
    AudioSystem* audio_ = nullptr;
    RenderSystem* render_ = nullptr;
    UiSystem* ui_ = nullptr;
    bool booted_ = false;
};

// Registers a boot hook from a static initialiser: TW_BOOT_HOOK(MotionContent) { rt.world()...; }
#define TW_BOOT_HOOK(NAME)                                         \
    static void TwBoot_##NAME(::tw::Runtime& rt);                  \
    [[maybe_unused]] static const bool twBootRegistered_##NAME =   \
        (::tw::Runtime::AddBootHook(#NAME, &TwBoot_##NAME), true); \
    static void TwBoot_##NAME([[maybe_unused]] ::tw::Runtime& rt)

}  // namespace tw
