/*
 * Turns the command line of the headless commands into an Options value and builds the program's
 * help text. ParseOptions walks the words with an OptionReader, checks each value as it comes and
 * stops at the first bad one with a message for the caller to print. Options not given keep the
 * defaults of the struct, and whatever is not an option is collected as a scenario file. UsageText
 * is independent of the parsing and can add the console's own command list.
 */
#include "app/cli/options.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "app/cli/option_reader.h"
#include "app/console/console.h"

namespace app::cli {
using namespace tw;
namespace {

// The whole text must be a number: "60fps" stops at the f and is refused, as is an empty text. The
// words inf and nan do parse, so the caller has to check for them.
bool Number(std::string_view text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Takes digits only. A minus sign, trailing characters or a number beyond 64 bits make it false.
bool Unsigned(std::string_view text, std::uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// On failure, options read before the bad word stay set in the output, so the caller should use it
// only after true. --help does not end the walk: a bad option after it still fails.
bool ParseOptions(int argc, char** argv, int first, Options& out, std::string& error) {
    OptionReader r(argc, argv, first);
    while (r.Next()) {
        const std::string& arg = r.arg();
        // A reference to the reader's own string, not a copy. It is empty or holds the inline
        // value until TakeValue runs, so the branches below read it only after that call.
        const std::string& value = r.value();
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--echo") {
            out.echo = true;
        } else if (arg == "--verbose") {
            out.verbose = true;
        } else if (arg == "--data-dir") {
            // The last argument refuses an empty value, so --data-dir= is an error and not an
            // empty path.
            if (!r.TakeValue("a directory", error, false)) return false;
            out.dataDir = value;
        } else if (arg == "--assets") {
            if (!r.TakeValue("a directory", error)) return false;
            out.assets.emplace_back(value);
        } else if (arg == "--seed") {
            if (!r.TakeValue("a number", error)) return false;
            if (!Unsigned(value, out.seed))
                return error = "--seed needs a whole number, not \"" + value + "\"", false;
        } else if (arg == "--framerate") {
            if (!r.TakeValue("frames per second", error)) return false;
            double hz = 0;
            // The finite check catches NaN, for which both range comparisons would be false. The
            // limits themselves are allowed.
            if (!Number(value, hz) || !std::isfinite(hz) || hz < 0.01 || hz > 100000)
                return error = "--framerate needs frames per second (0.01 to 100000), not \"" + value + "\"",
                       false;
            out.frameRate = hz;
        } else if (arg == "--") {
            // After a bare -- every word is a file, so a scenario whose name starts with a dash
            // can still be given.
            r.TakeRest([&](std::string file) { out.files.push_back(std::move(file)); });
        } else if (r.IsOption()) {
            // A single dash does not get here: IsOption wants at least two characters, so "-" is
            // taken as a file.
            error = "unknown option " + arg;
            return false;
        } else {
            out.files.push_back(arg);
        }
    }
    return true;
}

std::string UsageText(bool commands) {
    std::string text =
        "usage: trackwright [play [--scene NAME] | run FILE... | console | demo | drive LEVEL|--all |\n"
        "                    monkey SCENE|--all | --version | --help]\n"
        "\n"
        "  play              opens the game window\n"
        "  run FILE...       plays scenario files headless on the virtual clock; prints every command's\n"
        "                    output and at the end \"N passed, M failed\"; exit status 0 only when nothing "
        "failed\n"
        "  console           reads the same commands from standard input, running each line as it comes\n"
        "  demo              the driver bot plays level 1 carefully, headless, telling its progress\n"
        "  drive LEVEL|--all the driver bot plays levels (careful, fast, wrong-branch) and tells each run;\n"
        "                    trackwright drive --help for its options\n"
        "  monkey SCENE|--all [--seed N] [--minutes M] [--data-dir DIR] [--assets DIR] [--verbose]\n"
        "                    random player input (controls, screen points, drags, keys tapped and held,\n"
        "                    back, pause bursts, scene loads, restarts) for M simulated minutes (default\n"
        "                    1); reports the inputs, the minutes and every error; exit status 0 only\n"
        "                    when there was none\n"
        "\n"
        "options of run, console and demo:\n"
        "  --data-dir DIR    persistent data directory (default: a fresh temporary one, removed at exit)\n"
        "  --seed N          seed of every random source (default 1)\n"
        "  --framerate HZ    virtual frame rate (default 60)\n"
        "  --assets DIR      also registers DIR/scenes/*.json and DIR/prefabs (repeatable)\n"
        "  --echo            prints each line (\"> line\") before its output\n"
        "  --verbose         copies the engine log to standard error\n";
    if (commands) {
        text += "\nconsole commands (one a line; # starts a comment; \"quoted words\" keep blanks):\n";
        // Read from the console's own table, so a command added there appears in the help without
        // a change here.
        for (const auto& c : console::Console::Commands())
            text += "  " + c.usage + "\n      " + c.description + "\n";
    }
    return text;
}

}  // namespace app::cli
