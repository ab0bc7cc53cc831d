/*
 * The program's entry behind main: picks the command from the first argument and returns the exit
 * status. The desktop, demo, drive and monkey commands are handed on, while run and console share
 * one path here. That path parses the options, then has Play boot a runtime and feed it lines from
 * a file or from standard input. Results gather in a Tally, which Summary prints and turns into
 * the status.
 */
#include "app/cli/program.h"

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>

#include "app/cli/monkey.h"
#include "app/cli/options.h"
#include "app/cli/session.h"
#include "app/console/console.h"
#include "app/desktop_entry.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace app {
using namespace tw;
const char* Version();
}  // namespace app

namespace app::cli {
namespace {

// Kept apart from 1, which means that the command line was understood but something failed.
constexpr int kUsageError = 2;

// One tally is passed through all Play calls of a command, so the counts of several files add up.
struct Tally {
    int passed = 0;
    int failed = 0;
};

// Feeds lines to a fresh console until the end of input or `quit`.
void Play(std::istream& in, const Options& options, const std::filesystem::path& dataDir,
          const std::filesystem::path& baseDir, bool prompt, Tally& tally) {
    std::string error;
    // A failed boot counts as one failure, so the command ends with status 1 although no line ran.
    std::unique_ptr<Runtime> rt = BootRuntime(options, dataDir, error);
    if (!rt) {
        std::cout << "error: " << error << std::endl;
        ++tally.failed;
        return;
    }
#if TRACKWRIGHT_HAS_DESKTOP
    // The console's `screenshot` draws offscreen through the front end's renderer.
    app::HeadlessScreenshots screenshots(*rt);
#endif
    console::ConsoleOptions co;
    co.baseDir = baseDir;
    co.logFrom = 0;
    console::Console con(*rt, std::cout, co);
    std::string line;
    int number = 0;
    while (true) {
        if (prompt) std::cout << "> " << std::flush;
        if (!std::getline(in, line)) break;
        // Counts every line read, blank ones included, so the number given to the console matches
        // the line in the file.
        ++number;
        if (options.echo) std::cout << "> " << line << '\n';
        // Quit leaves the rest of the input unread, but only for this file; Run goes on with the
        // next.
        if (con.Execute(line, number) == console::Outcome::Quit) break;
    }
    // The end of input and `quit` are the run's normal end.
    rt->world().Quit();
    if (prompt) std::cout << '\n';
    tally.passed += con.passed();
    tally.failed += con.failed();
}

// A directory given by the user is returned as it is for every file. Otherwise each index gets its
// own folder, such as run-1 and run-2, under the temporary directory, which must outlive the run.
std::filesystem::path RunDir(const Options& options, const TempDir& temp, int index) {
    if (options.dataDir) return *options.dataDir;
    return temp.path() / ("run-" + std::to_string(index));
}

int Summary(const Tally& t) {
    std::cout << t.passed << " passed, " << t.failed << " failed" << std::endl;
    return t.failed == 0 ? 0 : 1;
}

int Run(const Options& options) {
    if (options.files.empty()) {
        std::cerr << "trackwright run: no scenario file given\n" << UsageText(false);
        return kUsageError;
    }
    TempDir temp;
    // The temporary directory matters only when the user named none, so failing to make one is no
    // error otherwise.
    if (!options.dataDir && temp.path().empty()) {
        std::cerr << "trackwright: cannot make a temporary data directory\n";
        return 1;
    }
    Tally tally;
    int index = 0;
    for (const std::string& file : options.files) {
        if (options.files.size() > 1) std::cout << "== " << file << '\n';
        std::ifstream in(file);
        if (!in) {
            std::cout << "error: cannot read \"" << file << "\"" << std::endl;
            // An unreadable file is counted as failed and the others still run. It does not
            // advance index, so the run folders number only the files that were played.
            ++tally.failed;
            continue;
        }
        // Each file is a run of its own: a fresh world, data directory and log.
        Play(in, options, RunDir(options, temp, ++index), std::filesystem::absolute(file).parent_path(),
             false, tally);
    }
    return Summary(tally);
}

int Interactive(const Options& options) {
    if (!options.files.empty()) {
        std::cerr << "trackwright console: reads standard input and takes no files\n";
        return kUsageError;
    }
    TempDir temp;
    if (!options.dataDir && temp.path().empty()) {
        std::cerr << "trackwright: cannot make a temporary data directory\n";
        return 1;
    }
    Tally tally;
    // The prompt appears only when standard input is a terminal, so piped input gives output
    // without it.
    Play(std::cin, options, RunDir(options, temp, 1), {}, isatty(0) == 1, tally);
    return Summary(tally);
}

}  // namespace

int Main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "play";
    if (command == "play") return app::RunDesktop(argc, argv);
    if (command == "--version" || command == "version") {
        std::cout << "trackwright " << app::Version() << '\n';
        return 0;
    }
    if (command == "--help" || command == "-h" || command == "help") {
        // Any word after help adds the console's command list, so "help" alone prints the short
        // text and "help all" the long one.
        std::cout << UsageText(argc > 2);
        return 0;
    }
    // The 2 skips the program name and the command, so parsing starts at the command's own
    // arguments.
    if (command == "demo") return RunDemo(argc, argv, 2);
    if (command == "drive") return RunDriveCommand(argc, argv, 2);
    if (command == "monkey") {
        MonkeyOptions monkey;
        std::string error;
        if (!ParseMonkeyOptions(argc, argv, 2, monkey, error)) {
            std::cerr << "trackwright monkey: " << error << "\n" << UsageText(false);
            return kUsageError;
        }
        return RunMonkey(monkey, std::cout);
    }
    // Tested before the options are parsed, so a mistyped command is reported as such and not as a
    // bad option.
    if (command != "run" && command != "console") {
        std::cerr << "trackwright: unknown command \"" << command << "\"\n" << UsageText(false);
        return kUsageError;
    }
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, 2, options, error)) {
        std::cerr << "trackwright " << command << ": " << error << '\n';
        return kUsageError;
    }
    if (options.help) {
        std::cout << UsageText(true);
        return 0;
    }
    // Set before any runtime boots, so messages logged during the boot are echoed too.
    Log::SetEcho(options.verbose);
    return command == "run" ? Run(options) : Interactive(options);
}

}  // namespace app::cli
