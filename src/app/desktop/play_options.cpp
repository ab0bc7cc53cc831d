/*
 * Turns the command line of `play` into a PlayOptions. ParsePlayOptions walks the arguments once,
 * fetching a value for the options that need one and checking numbers through Whole and Size. The
 * first bad argument ends the walk with a message in `error`, and by then `out` may hold the
 * options read before it. Failing branches use the comma operator to set the message and return
 * false in one statement.
 */
#include "app/desktop/play_options.h"

#include <charconv>
#include <string_view>

#include "app/cli/option_reader.h"

namespace app::desktop {
namespace {

// Accepts the text only if all of it is a non-negative decimal number: "", "+5", "12x" and values
// beyond 64 bits fail. `out` may already be overwritten when it returns false, as "12x" stores 12
// first.
bool Whole(std::string_view text, std::int64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// Splits at the first 'x', so "1280x720x2" fails because "720x2" is not a whole number. The
// outputs are written only after both sides pass.
bool Size(std::string_view text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    std::int64_t w = 0, h = 0;
    if (!Whole(text.substr(0, x), w) || !Whole(text.substr(x + 1), h)) return false;
    // Checked while still 64-bit, so the casts to int below cannot lose anything.
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

bool ParsePlayOptions(int argc, char** argv, int first, PlayOptions& out, std::string& error) {
    cli::OptionReader r(argc, argv, first);
    while (r.Next()) {
        const std::string& arg = r.arg();
        // Read only after a TakeValue call has succeeded.
        const std::string& value = r.value();
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later on the line still makes the call
            // fail.
            out.help = true;
        } else if (arg == "--verbose") {
            out.verbose = true;
        } else if (arg == "--fullscreen") {
            out.fullscreen = true;
        } else if (arg == "--scene") {
            if (!r.TakeValue("a scene name", error, false)) return false;
            out.scene = value;
        } else if (arg == "--data-dir") {
            if (!r.TakeValue("a directory", error, false)) return false;
            out.dataDir = value;
        } else if (arg == "--assets") {
            if (!r.TakeValue("a directory", error, false)) return false;
            // Each use adds a directory, whereas repeating another option with a value replaces
            // the earlier one.
            out.assets.emplace_back(value);
        } else if (arg == "--frames") {
            if (!r.TakeValue("a number of frames", error, false)) return false;
            if (!Whole(value, out.frames))
                return error = "--frames needs a whole number, not \"" + value + "\"", false;
        } else if (arg == "--level" || arg == "--train") {
            // Both options share this branch; `level` picks the wording, the limits and the field
            // that is written.
            const bool level = arg == "--level";
            if (!r.TakeValue(level ? "a level number" : "a train index", error, false)) return false;
            std::int64_t n = 0;
            // The same limits serve the check and the message: "--train 5" is answered with "from
            // 0 to 4".
            const std::int64_t lo = level ? 1 : 0, hi = level ? 20 : 4;
            if (!Whole(value, n) || n < lo || n > hi)
                return error = arg + " needs a whole number from " + std::to_string(lo) + " to " +
                               std::to_string(hi) + ", not \"" + value + "\"",
                       false;
            (level ? out.level : out.train) = static_cast<int>(n);
        } else if (arg == "--size") {
            if (!r.TakeValue("a size such as 1280x720", error, false)) return false;
            if (!Size(value, out.width, out.height))
                return error = "--size needs WIDTHxHEIGHT (64 to 16384 each), not \"" + value + "\"", false;
        } else {
            error = r.IsOption() ? "unknown option " + arg : "unexpected argument " + arg;
            return false;
        }
    }
    return true;
}

// The ranges and the default size are typed out here by hand, so they must be changed together
// with the limits in ParsePlayOptions and the defaults in PlayOptions.
std::string PlayUsage() {
    return "usage: trackwright play [--scene NAME] [--level N] [--train T] [--data-dir DIR] [--size WxH]\n"
           "                        [--fullscreen] [--assets DIR] [--frames N] [--verbose]\n"
           "\n"
           "Opens the game window and starts the first scene (or NAME; the track builder starts at "
           "MainMenu).\n"
           "  --scene NAME      the scene to start at\n"
           "  --level N         the level the gameplay scene plays (1-20; stored as Selected_level)\n"
           "  --train T         the locomotive it drives (0-4; stored as Selected_Train)\n"
           "  --data-dir DIR    where progress, saved tracks and screenshots go (default: XDG folders)\n"
           "  --size WxH        first window size (default 1280x720)\n"
           "  --fullscreen      start full screen (F11 toggles)\n"
           "  --assets DIR      also registers DIR/scenes/*.json and DIR/prefabs (repeatable)\n"
           "  --frames N        close after N frames (smoke runs)\n"
           "  --verbose         copy the engine log to standard error\n"
           "\n"
           "keys: F11 full screen, F3 frame times, F12 screenshot, ` (back-quote) console, Escape = back\n";
}

}  // namespace app::desktop
