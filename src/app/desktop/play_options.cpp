#include "app/desktop/play_options.h"

#include <charconv>
#include <string_view>

namespace tw::desktop {
namespace {

bool Whole(std::string_view text, std::int64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

bool Size(std::string_view text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    std::int64_t w = 0, h = 0;
    if (!Whole(text.substr(0, x), w) || !Whole(text.substr(x + 1), h)) return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

bool ParsePlayOptions(int argc, char** argv, int first, PlayOptions& out, std::string& error) {
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0)
            if (std::size_t eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        auto takeValue = [&](const char* what) {
            if (!inlineValue) {
                if (i + 1 >= argc) return error = arg + " needs " + what, false;
                value = argv[++i];
            }
            if (value.empty()) return error = arg + " needs " + what, false;
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--verbose") {
            out.verbose = true;
        } else if (arg == "--fullscreen") {
            out.fullscreen = true;
        } else if (arg == "--scene") {
            if (!takeValue("a scene name")) return false;
            out.scene = value;
        } else if (arg == "--data-dir") {
            if (!takeValue("a directory")) return false;
            out.dataDir = value;
        } else if (arg == "--assets") {
            if (!takeValue("a directory")) return false;
            out.assets.emplace_back(value);
        } else if (arg == "--frames") {
            if (!takeValue("a number of frames")) return false;
            if (!Whole(value, out.frames))
                return error = "--frames needs a whole number, not \"" + value + "\"", false;
        } else if (arg == "--size") {
            if (!takeValue("a size such as 1280x720")) return false;
            if (!Size(value, out.width, out.height))
                return error = "--size needs WIDTHxHEIGHT (64 to 16384 each), not \"" + value + "\"", false;
        } else {
            error = arg.size() > 1 && arg[0] == '-' ? "unknown option " + arg : "unexpected argument " + arg;
            return false;
        }
    }
    return true;
}

std::string PlayUsage() {
    return "usage: trackwright play [--scene NAME] [--data-dir DIR] [--size WxH] [--fullscreen] [--assets "
           "DIR]\n"
           "                        [--frames N] [--verbose]\n"
           "\n"
           "Opens the game window and starts the first scene (or NAME; the track builder starts at "
           "MainMenu).\n"
           "  --scene NAME      the scene to start at\n"
           "  --data-dir DIR    where progress, saved tracks and screenshots go (default: XDG folders)\n"
           "  --size WxH        first window size (default 1280x720)\n"
           "  --fullscreen      start full screen (F11 toggles)\n"
           "  --assets DIR      also registers DIR/scenes/*.json and DIR/prefabs (repeatable)\n"
           "  --frames N        close after N frames (smoke runs)\n"
           "  --verbose         copy the engine log to standard error\n"
           "\n"
           "keys: F11 full screen, F3 frame times, F12 screenshot, ` (back-quote) console, Escape = back\n";
}

}  // namespace tw::desktop
