// The options of `trackwright play`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app::desktop {

struct PlayOptions {
    // --scene NAME: the first scene; unset: build index 0 (the splash, which hands over to the menu).
    std::optional<std::string> scene;
    // --data-dir DIR: moves the preference store, saved tracks and screenshots; unset: the XDG folders.
    std::optional<std::filesystem::path> dataDir;
    // --assets DIR (repeatable): also registers DIR/scenes/*.json and DIR/prefabs.
    std::vector<std::filesystem::path> assets;
    // --frames N: closes the window after N frames (0: runs until the window closes); for smoke runs.
    std::int64_t frames = 0;
    // --size WxH: the window's first size in window units.
    int width = 1280;
    int height = 720;
    // --level N / --train T: written to "Selected_level" / "Selected_Train" before the first scene loads.
    std::optional<int> level;
    std::optional<int> train;
    bool fullscreen = false;  // --fullscreen
    bool verbose = false;     // --verbose: engine log on standard error
    bool help = false;        // --help
};

// Reads argv[first..]; false with `error` for an unknown option or a bad value.
bool ParsePlayOptions(int argc, char** argv, int first, PlayOptions& out, std::string& error);

// The usage text of `trackwright play`.
std::string PlayUsage();

}  // namespace app::desktop
