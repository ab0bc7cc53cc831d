// The automation console: runs console lines against a running game (see line_parser.h for the line
// syntax and resolve.h for how things are named). `trackwright run` and `trackwright console` feed it
// scenario files and standard input; the desktop game feeds it its debug console.
//
//   tw::Runtime rt(options);  rt.Boot();
//   app::console::Console con(rt, std::cout);
//   con.Execute("load MotionTestbed", 1);
//   con.Execute("expect @Player.active == true", 2);   // prints "ok" or "FAIL: 2: false"
//
// Every command prints its output to the stream given; a command that cannot be carried out prints
// "error: <reason>". Frames run on the runtime's virtual clock, one Runtime::Frame each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
class Runtime;
class World;
}  // namespace tw

namespace app::console {

struct ConsoleOptions {
    // Folder that relative `assets` paths are read from (a scenario file's own folder); empty: the
    // working directory. Output paths (`datadir`, `screenshot`) are relative to the working directory.
    std::filesystem::path baseDir;
    // Index of the first engine log line that belongs to this run (`log`, `log-count`); unset: the
    // lines already written when the console is made are not part of it.
    std::optional<std::size_t> logFrom;
    // Upper bound on the frames one command may run (0: none); a bounded console cuts longer waits short.
    std::int64_t maxFramesPerCommand = 0;
    // False refuses the commands that touch files (datadir, assets, screenshot).
    bool allowFiles = true;
};

enum class Outcome {
    Done,    // carried out (prints whatever the command prints)
    Passed,  // an expect that held ("ok")
    Failed,  // an expect that did not hold ("FAIL: <line>: <actual>")
    Error,   // could not be carried out ("error: <reason>")
    Quit,    // `quit`: the caller stops feeding lines
};

class Console {
public:
    // `runtime` must be booted and outlive the console; output goes to `out`. Plugs a user-interface
    // system into the runtime when it has none, so that pointer and control commands have one to use.
    Console(tw::Runtime& runtime, std::ostream& out, ConsoleOptions options = {});
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Runs one line (empty and comment lines do nothing); `lineNumber` is what FAIL lines name.
    // Never throws for any input text.
    Outcome Execute(std::string_view line, int lineNumber);

    // Expects that held since the console was made.
    int passed() const;
    // Expects that failed plus commands that could not be carried out.
    int failed() const;
    // True once `quit` ran.
    bool quitRequested() const;

    // Runs one frame of the virtual clock.
    void RunFrame();

    struct CommandHelp {
        std::string usage;
        std::string description;
    };
    // Every command with its usage and a one-line description, in the order `help` lists them.
    static std::vector<CommandHelp> Commands();

    // The console's state and commands (console_impl.h).
    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Registers a content folder: every DIR/prefabs/**.json as a template and every DIR/scenes/*.json as a
// scene, new scenes appended to the build order in name order. False with `error` when DIR has neither.
bool RegisterAssetsFolder(tw::World& world, const std::filesystem::path& dir, std::string& error);

}  // namespace app::console
