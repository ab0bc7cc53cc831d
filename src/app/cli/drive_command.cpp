// `trackwright drive`: the driver bot's proof of the levels, headless, all runs in one process so that the
// run-long objects (sound manager, store, ads) and the level templates are built once. Besides the
// drive words (app/drive/drive.h) it takes --data-dir, --framerate and --verbose as `run` does, and
// --shots DIR: a picture of the frame every --progress seconds (10 without it) and at each run's end.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/program.h"
#include "app/cli/session.h"
#include "app/console/screenshot.h"
#include "app/desktop_entry.h"
#include "app/drive/drive.h"
#include "app/drive/report.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "level/route/route_templates.h"

namespace app::cli {
using namespace tw;
namespace {

struct DriveCommandLine {
    Options program;
    std::vector<std::string> words;
    std::optional<std::filesystem::path> shots;
};

// Takes out the options handled here and leaves the rest, in order, in `words` for
// ParseDriveWords, so an unknown option is not refused at this stage. On false, `error` holds the
// text to print.
bool ReadCommandLine(int argc, char** argv, int first, DriveCommandLine& out, std::string& error) {
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        // Only arguments that begin with "--" are split, and at the first '=', so "--shots=a=b"
        // gives the value "a=b".
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // Leaves the option's value in `value`: the inline part if there was one, otherwise the
        // next argument. `i` is captured by reference, so the loop then skips the argument used up
        // here.
        auto take = [&](const char* what) {
            if (inlineValue) return true;
            if (i + 1 >= argc) return error = arg + " needs " + what, false;
            value = argv[++i];
            return true;
        };
        if (arg == "--verbose") {
            out.program.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            out.program.help = true;
        } else if (arg == "--data-dir" || arg == "--shots") {
            if (!take("a directory")) return false;
            (arg == "--shots" ? out.shots : out.program.dataDir) = value;
        } else if (arg == "--framerate") {
            if (!take("frames per second")) return false;
            char* end = nullptr;
            const double hz = std::strtod(value.c_str(), &end);
            // Refuses text with no number, trailing characters as in "60fps", and values out of
            // range. The range test is negated as a whole so that "nan", which strtod accepts,
            // fails it too.
            if (end == value.c_str() || *end || !(hz >= 1.0 && hz <= 1000.0))
                return error = "--framerate needs frames per second (1 to 1000), not \"" + value + "\"",
                       false;
            out.program.frameRate = hz;
        } else {
            // An inline value is passed on as a word of its own: "--progress=5" becomes
            // "--progress", "5".
            out.words.push_back(arg);
            if (inlineValue) out.words.push_back(value);
        }
    }
    return true;
}

// Level, policy and time go into the name so that pictures of different runs can share one
// directory. A wrong-branch run adds its junction, counted from 1 (index 0 gives "-j1-"), and the
// branch taken. The time loses its fraction: 20.7 ends in "-20s.png".
std::string ShotName(const drive::RunSpec& spec, float time) {
    std::string policy = drive::PolicyName(spec.plan.policy);
    if (spec.plan.policy == drive::Policy::WrongBranch)
        policy += "-j" + std::to_string(spec.plan.wrongJunction + 1) + "-" +
                  drive::ChoiceName(spec.plan.wrongChoice);
    return "level" + std::to_string(spec.level) + "-" + policy + "-" + std::to_string(int(time)) + "s.png";
}

}  // namespace

// Returns 2 for a bad command line or when pictures are asked for without a renderer, 1 when the
// boot or the proof fails, and 0 otherwise.
int RunDriveCommand(int argc, char** argv, int first) {
    DriveCommandLine cl;
    drive::DriveOptions options;
    std::string error;
    // With --help the drive words are not parsed, so the usage text appears even beside words that
    // would be refused.
    if (!ReadCommandLine(argc, argv, first, cl, error) ||
        (!cl.program.help && !drive::ParseDriveWords(cl.words, game::route::kLevelCount, options, error))) {
        std::cerr << "trackwright drive: " << error << '\n';
        return 2;
    }
    if (cl.program.help) {
        std::cout
            << "usage: trackwright " << drive::DriveUsage()
            << " [--data-dir DIR] [--framerate HZ] [--shots DIR] [--verbose]\n"
               "\n"
               "The driver bot plays levels through the player's controls, reading only the driving display "
               "and\n"
               "the level's route, and prints one line per run (a Markdown table with --all).\n"
               "  careful       keeps the speed readout within every posted limit and stops at every "
               "station\n"
               "  fast          full throttle wherever the stations allow\n"
               "  wrong-branch  takes each wrong branch of each junction in turn (one run each) and must "
               "crash\n"
               "Without --policy every policy runs. Train 0 on passenger levels, 4 on cargo levels unless\n"
               "--train says. --progress S prints a line every S s of game time, --shots DIR writes a "
               "picture\n"
               "then (every 10 s without --progress) and at each run's end, --untimed lifts the countdown "
               "by\n"
               "an hour to measure runs too slow for it. Exit status 0 when every careful run wins and "
               "every\n"
               "wrong branch crashes (and every fast run wins when fast is asked for), 1 otherwise.\n";
        return 0;
    }
    Log::SetEcho(cl.program.verbose);
    // Declared before the runtime so that it is destroyed after it, as the runtime's data
    // directory may lie inside.
    TempDir temp;
    const std::filesystem::path dataDir = cl.program.dataDir ? *cl.program.dataDir : temp.path() / "drive";
    std::unique_ptr<Runtime> rt = BootRuntime(cl.program, dataDir, error);
    if (!rt) {
        std::cerr << "trackwright drive: " << error << '\n';
        return 1;
    }
    drive::ProgressHook pictures;
#if TRACKWRIGHT_HAS_DESKTOP
    std::optional<app::HeadlessScreenshots> renderer;
    // Built only for --shots, and before the hook is looked up below.
    if (cl.shots) renderer.emplace(*rt);
#endif
    if (cl.shots) {
        if (!console::GetScreenshotHook()) {
            std::cerr
                << "trackwright drive: --shots needs the desktop front end's renderer, which this build "
                   "lacks\n";
            return 2;
        }
        std::error_code ec;
        std::filesystem::create_directories(*cl.shots, ec);
        const float every = options.progressEvery > 0.0f ? options.progressEvery : 10.0f;
        // `next` and `last` are the hook's own state, kept between calls, hence `mutable`. Time
        // running backwards marks a new run: after one that ended at 62 s, a report at 0.1 s sets
        // `next` to 0 and is pictured at once.
        pictures = [&, next = 0.0f, last = 0.0f](const drive::Progress& p) mutable {
            const console::ScreenshotHook& shoot = console::GetScreenshotHook();
            // The file name is made from the run, so a report without one cannot be pictured.
            if (!shoot || !p.run) return;
            // A new run starts its pictures from its own beginning.
            if (p.time < last) next = 0.0f;
            last = p.time;
            // A run's last report passes whatever its time, so the ending is pictured even between
            // two due times.
            if (p.time < next && !p.end) return;
            std::string why;
            // A failed picture is only reported; the run goes on and the exit status does not
            // change.
            if (!shoot(*cl.shots / ShotName(*p.run, p.time), why))
                std::cerr << "trackwright drive: no picture: " << why << '\n';
            next = p.time + every;
        };
    }
    // `pictures` stays empty without --shots.
    const bool good = drive::Drive(*rt, options, std::cout, pictures);
    // The world quits while the renderer still exists, and the renderer goes before the runtime it
    // was built on. The early return above gets the same renderer-then-runtime order from the
    // order of declaration, so keep `renderer` declared after `rt`.
    rt->world().Quit();
#if TRACKWRIGHT_HAS_DESKTOP
    renderer.reset();
#endif
    rt.reset();
    return good ? 0 : 1;
}

}  // namespace app::cli
