// The console: dispatch of lines to commands, output, frames, and the commands that drive the run
// (seed, data directory, preferences, scenes, waiting). Queries live in console_query.cpp, the
// expression forms of expect/until in console_expect.cpp, input in console_input.cpp.
#include "app/console/console.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/console/console_impl.h"
#include "app/console/screenshot.h"
#include "app/console/ui_input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/platform/services.h"
#include "engine/runtime/runtime.h"

namespace app::console {
using namespace tw;
namespace {

// One row of the command table. Every handler receives the whole line including the command's own
// name, so one handler can serve several rows: click, down and up share Pointer, and slider,
// scroll, toggle and type share Control.
struct CommandEntry {
    const char* name;
    const char* usage;
    const char* description;
    Outcome (Console::Impl::*run)(const Words&);
};

// The order `help` lists them in.
const CommandEntry kCommands[] = {
    {"seed", "seed N", "seeds every random source of the run", &Console::Impl::Seed},
    {"datadir", "datadir [PATH]", "sets (or prints) the persistent data directory of the run",
     &Console::Impl::DataDir},
    {"prefs",
     "prefs set int|float|string KEY VALUE | get int|float|string KEY [DEFAULT] | has KEY | delete KEY | "
     "clear",
     "the preference store; get prints the value", &Console::Impl::Prefs},
    {"load", "load NAME | load #N", "loads a scene by name or build index and runs frames until it is loaded",
     &Console::Impl::Load},
    {"scenes", "scenes", "lists the registered scenes, with build indexes", &Console::Impl::Scenes},
    {"build-order", "build-order NAME...",
     "sets the build order of the registered scenes (what load #N counts)", &Console::Impl::BuildOrder},
    {"assets", "assets DIR", "registers DIR/scenes/*.json and DIR/prefabs (relative to the scenario file)",
     &Console::Impl::Assets},
    {"wait", "wait SECONDS", "runs frames for that many seconds of real time", &Console::Impl::Wait},
    {"frames", "frames N", "runs N frames", &Console::Impl::Frames},
    {"framerate", "framerate [HZ]", "sets (or prints) the virtual frame rate (default 60)",
     &Console::Impl::FrameRateCmd},
    {"until", "until EXPR OP VALUE [TIMEOUT]",
     "runs frames until the comparison holds (default timeout 600 s); prints the seconds waited",
     &Console::Impl::Until},
    {"click", "click OBJ", "pointer click on a user-interface object or a scene object with a collider",
     &Console::Impl::Pointer},
    {"down", "down OBJ", "pointer press on OBJ", &Console::Impl::Pointer},
    {"up", "up OBJ", "pointer release on OBJ", &Console::Impl::Pointer},
    {"drag", "drag OBJ TARGET", "drags OBJ onto TARGET (begin, move, end)", &Console::Impl::Drag},
    {"click-at", "click-at X Y",
     "pointer click at a point of the screen: X from the left, Y from the top, as fractions 0-1",
     &Console::Impl::PointerAtPoint},
    {"drag-at", "drag-at X0 Y0 X1 Y1", "drags from one point of the screen to another (fractions 0-1)",
     &Console::Impl::DragAtPoints},
    {"slider", "slider OBJ VALUE", "sets a slider as a user would", &Console::Impl::Control},
    {"scroll", "scroll OBJ VALUE", "sets a scroll bar as a user would", &Console::Impl::Control},
    {"toggle", "toggle OBJ true|false", "sets a toggle as a user would", &Console::Impl::Control},
    {"type", "type OBJ TEXT", "types TEXT into an input field", &Console::Impl::Control},
    {"key", "key NAME [down|up]", "a key press and release, or one edge (Back, J, Q, E, letters, digits)",
     &Console::Impl::Key},
    {"get", "get EXPR", "prints a value (OBJ:Type.field, OBJ.position, time.timeScale, platform.help...)",
     &Console::Impl::Get},
    {"set", "set EXPR VALUE", "writes a field, an object property or an engine value", &Console::Impl::Set},
    {"call", "call OBJ:Type.method [ARG...]", "calls a method by name; prints what it returns",
     &Console::Impl::Call},
    {"tree", "tree [OBJ] [DEPTH]", "prints the hierarchy, one object a line, inactive ones marked",
     &Console::Impl::Tree},
    {"find-count", "find-count @Tag|~Type|NAME", "prints how many there are", &Console::Impl::FindCount},
    {"find", "find @Tag|~Type|NAME", "prints the unique path of every match, one a line",
     &Console::Impl::Find},
    {"log", "log [TEXT]", "prints the log lines written since the last log (or only those containing TEXT)",
     &Console::Impl::LogCmd},
    {"log-count", "log-count TEXT", "prints how many log lines of the run contain TEXT",
     &Console::Impl::LogCount},
    {"expect", "expect EXPR OP VALUE",
     "compares (==, !=, <, <=, >, >=, ~=, contains); EXPR may also be log-count, find-count, prefs get, call",
     &Console::Impl::Expect},
    {"screenshot", "screenshot FILE", "writes the current frame as PNG", &Console::Impl::Screenshot},
    {"movies", "movies hold|end-at-once",
     "hold: headless movies play to their end (or a key); end-at-once (the default): they end at the next "
     "frame",
     &Console::Impl::Movies},
    {"echo", "echo TEXT...", "prints the text", &Console::Impl::Echo},
    {"drive",
     "drive LEVEL|--all [--train T] [--policy careful|fast|wrong-branch] [--seed N] [--progress SECONDS] "
     "[--untimed]",
     "the driver bot plays levels through the player's controls; one line per run (a table with --all)",
     &Console::Impl::Drive},
    {"help", "help [COMMAND]", "lists the commands", &Console::Impl::Help},
    {"quit", "quit", "ends the run (of this file, when run plays several)", &Console::Impl::Quit},
};

// Matches the whole name and its case; null for an unknown command.
const CommandEntry* FindCommand(std::string_view name) {
    for (const CommandEntry& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// With an empty base a relative path counts from the process's current directory. With the base
// /runs, a/b becomes /runs/a/b. An absolute path ignores the base.
std::filesystem::path Absolute(const std::filesystem::path& p, const std::filesystem::path& base) {
    if (p.is_absolute() || base.empty()) return std::filesystem::absolute(p);
    return std::filesystem::absolute(base / p);
}

}  // namespace

// Joins the words from `first` up to but not including `end` with single spaces. `end` is cut to
// the number of words, and an empty range gives an empty string.
std::string JoinWords(const Words& w, std::size_t first, std::size_t end) {
    std::string out;
    for (std::size_t i = first; i < std::min(end, w.size()); ++i) out += (i > first ? " " : "") + w[i].text;
    return out;
}

// Uses the same half-open, clipped range as JoinWords, so an empty range gives false.
bool AnyQuoted(const Words& w, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < std::min(end, w.size()); ++i)
        if (w[i].quoted) return true;
    return false;
}

// ---------------------------------------------------------------- Console
Console::Console(Runtime& runtime, std::ostream& out, ConsoleOptions options)
    : impl_(std::make_unique<Impl>(runtime, out, std::move(options))) {}
Console::~Console() = default;
Outcome Console::Execute(std::string_view line, int lineNumber) {
    return impl_->Execute(line, lineNumber);
}
int Console::passed() const {
    return impl_->passed;
}
int Console::failed() const {
    return impl_->failed;
}
// Set by Execute after a quit; nothing here clears it again.
bool Console::quitRequested() const {
    return impl_->quit;
}
void Console::RunFrame() {
    impl_->RunFrame();
}

std::vector<Console::CommandHelp> Console::Commands() {
    std::vector<CommandHelp> out;
    for (const CommandEntry& c : kCommands) out.push_back({c.usage, c.description});
    return out;
}

// ---------------------------------------------------------------- Impl: dispatch, output, frames
Console::Impl::Impl(Runtime& runtime, std::ostream& o, ConsoleOptions opts)
    : rt(runtime), world(runtime.world()), out(o), options(std::move(opts)), resolver(runtime.world()) {
    EnsureUiSystem(runtime);
    // By default the console's log begins at its creation, so earlier lines stay out. `logFrom`
    // can move the start back but never past the end: with 12 lines logged, unset gives 12, 5
    // gives 5 and 40 gives 12.
    const std::size_t lines = Log::Lines().size();
    logStart = std::min(options.logFrom.value_or(lines), lines);
    logCursor = logStart;
}

// Turns one line into one outcome and keeps the tally. A line without words is Done. Done and Quit
// count as neither passed nor failed, while Failed and Error both add to `failed`.
Outcome Console::Impl::Execute(std::string_view text, int lineNumber) {
    line = lineNumber;
    Outcome result = Outcome::Done;
    try {
        // Parsing and the command both run inside the try, so an exception becomes an ordinary
        // Error: it is printed and counted, and the caller can go on to the next line.
        Words words;
        std::string error;
        if (!ParseLine(text, words, error)) {
            result = Error(error);
        } else if (!words.empty()) {
            const CommandEntry* c = FindCommand(words[0].text);
            if (!c)
                result = Error("unknown command \"" + words[0].text + "\" (help lists the commands)");
            else
                result = (this->*(c->run))(words);
        }
    } catch (const std::exception& e) {
        result = Error(std::string("unexpected failure: ") + e.what());
    } catch (...) {
        result = Error("unexpected failure");
    }
    if (result == Outcome::Passed) ++passed;
    if (result == Outcome::Failed || result == Outcome::Error) ++failed;
    if (result == Outcome::Quit) quit = true;
    // Flushed after each line, so a reader on a pipe has the answer before the next command
    // starts.
    out.flush();
    return result;
}

void Console::Impl::Print(std::string_view text) {
    out << text << '\n';
}

// Looks the row up by the name that was typed, so a handler shared by several commands still
// prints the right usage.
Outcome Console::Impl::Usage(const Words& w) {
    const CommandEntry* c = FindCommand(w[0].text);
    return Error(std::string("usage: ") + (c ? c->usage : w[0].text.c_str()));
}

// Prints the reason at once, but the failure is counted only when the returned outcome reaches
// Execute. A handler must therefore return this result, not just call it.
Outcome Console::Impl::Error(std::string reason) {
    out << "error: " << reason << '\n';
    return Outcome::Error;
}

void Console::Impl::RunFrame() {
    rt.Frame();
}

// A limit of zero or less means no limit. With a limit of 600, `frames 1000` runs 600 frames and
// still ends as Done.
std::int64_t Console::Impl::Bound(std::int64_t frames) const {
    if (options.maxFramesPerCommand > 0) return std::min(frames, options.maxFramesPerCommand);
    return frames;
}

// The limit applies to the whole request, so a caller that splits its frames over several calls
// gets it anew for each.
void Console::Impl::RunFrames(std::int64_t frames) {
    frames = Bound(frames);
    for (std::int64_t i = 0; i < frames; ++i) RunFrame();
}

double Console::Impl::FrameRate() const {
    return rt.options().frameRate;
}

// ---------------------------------------------------------------- commands driving the run
Outcome Console::Impl::Help(const Words& w) {
    // Without a name each row is printed; with one, only the row whose name equals it.
    for (const CommandEntry& c : kCommands)
        if (w.size() < 2 || w[1].text == c.name) Print(std::string(c.usage) + "\n    " + c.description);
    return Outcome::Done;
}

Outcome Console::Impl::Seed(const Words& w) {
    if (w.size() != 2) return Usage(w);
    auto n = ParseInt(w[1].text);
    if (!n) return Error("seed needs a whole number, not \"" + w[1].text + "\"");
    // A negative seed is accepted and wraps: -1 becomes 2^64 - 1, the same on every run.
    world.random().Seed(std::uint64_t(*n));
    return Outcome::Done;
}

Outcome Console::Impl::DataDir(const Words& w) {
    // Printing the directory comes before the `allowFiles` test, so it works even where changing
    // it is refused.
    if (w.size() == 1) {
        Print(tw::DataDir().string());
        return Outcome::Done;
    }
    if (w.size() != 2) return Usage(w);
    if (!options.allowFiles) return Error("datadir is not available here");
    // The base is empty, so a relative path counts from the current directory, unlike in `assets`,
    // which uses `baseDir`.
    std::filesystem::path dir = Absolute(w[1].text, {});
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // This test decides, not the result of create_directories: a directory that already existed is
    // fine, and a path that is a plain file is refused.
    if (!std::filesystem::is_directory(dir, ec))
        return Error("cannot use \"" + dir.string() + "\" as the data directory");
    // Must come before the new store is made, because PrefsFilePath() has to name the file in the
    // new directory.
    SetDataDirOverride(dir);
    // The store moves with the directory, so later reads see the new one.
    if (rt.options().persistentPrefs)
        SetPrefs(std::make_unique<SqlitePrefsStore>(PrefsFilePath()));
    else
        SetPrefs(std::make_unique<MemoryPrefsStore>());
    return Outcome::Done;
}

// Reads a preference into a Reading that keeps its declared type, so that it can be printed or
// compared like a game value. `first` is the index of the word get; Prefs passes 1. The parameter
// `out` hides the console's output stream of the same name.
bool Console::Impl::PrefsGet(const Words& w, std::size_t first, Reading& out, std::string& error) {
    // w[first] == "get", then TYPE KEY [DEFAULT]
    if (w.size() < first + 3 || w.size() > first + 4) {
        error = "usage: prefs get int|float|string KEY [DEFAULT]";
        return false;
    }
    const std::string& type = w[first + 1].text;
    const std::string& key = w[first + 2].text;
    // For `prefs get int score 5` there are 5 words and `first` is 1, so first + 4 equals the size
    // and 5 is the default. With 4 words the default is 0 or an empty string.
    const bool hasDefault = w.size() == first + 4;
    const std::string def = hasDefault ? w[first + 3].text : std::string();
    if (type == "int") {
        std::int64_t d = 0;
        if (hasDefault) {
            auto n = ParseInt(def);
            // Checked in 64 bits, because the value is narrowed to int below. The comma sets
            // `error` and then returns false.
            if (!n || *n < INT32_MIN || *n > INT32_MAX) return error = "the default must be an int", false;
            d = *n;
        }
        // The value is widened to 64 bits for the Reading, while the type still says int.
        out = Reading{std::int64_t(tw::Prefs().GetInt(key, int(d))), &TypeOf<int>()};
    } else if (type == "float") {
        float d = 0;
        if (hasDefault) {
            auto f = ParseFloat(def);
            if (!f) return error = "the default must be a number", false;
            d = *f;
        }
        // The type stays float because Compare picks the parser by it: a stored 0.3 is then
        // compared with the float nearest to the text, not with the double.
        out = Reading{double(tw::Prefs().GetFloat(key, d)), &TypeOf<float>()};
    } else if (type == "string") {
        out = Reading{tw::Prefs().GetString(key, def), &TypeOf<std::string>()};
    } else {
        error = "prefs types are int, float and string, not \"" + type + "\"";
        return false;
    }
    return true;
}

// A change the store keeps in memory because it cannot write it is a failed command: the run goes on
// with the value, but nothing says it would survive the game.
Outcome Console::Impl::Saved() {
    // Asked after the change has been made, so an error here does not mean that the value was
    // refused; reading it back gives the new one.
    const std::string problem = tw::Prefs().SaveProblem();
    if (problem.empty()) return Outcome::Done;
    return Error("kept in memory, not saved: " + problem);
}

Outcome Console::Impl::Prefs(const Words& w) {
    if (w.size() < 2) return Usage(w);
    const std::string& verb = w[1].text;
    if (verb == "get") {
        Reading r;
        std::string error;
        if (!PrefsGet(w, 1, r, error)) return Error(error);
        Print(Format(r));
        return Outcome::Done;
    }
    if (verb == "set") {
        // The value is exactly one word, so a text with spaces has to arrive as a single quoted
        // word.
        if (w.size() != 5) return Error("usage: prefs set int|float|string KEY VALUE");
        const std::string& type = w[2].text;
        const std::string& key = w[3].text;
        const std::string& value = w[4].text;
        if (type == "int") {
            auto n = ParseInt(value);
            if (!n || *n < INT32_MIN || *n > INT32_MAX)
                return Error("expected an int, not \"" + value + "\"");
            tw::Prefs().SetInt(key, int(*n));
        } else if (type == "float") {
            auto f = ParseFloat(value);
            if (!f) return Error("expected a number, not \"" + value + "\"");
            tw::Prefs().SetFloat(key, *f);
        } else if (type == "string") {
            tw::Prefs().SetString(key, value);
        } else {
            return Error("prefs types are int, float and string, not \"" + type + "\"");
        }
        // Each verb that changes the store ends in Saved(), so that a write problem fails the
        // command; get and has only read and end in Done.
        return Saved();
    }
    if (verb == "has") {
        if (w.size() != 3) return Error("usage: prefs has KEY");
        Print(tw::Prefs().HasKey(w[2].text) ? "true" : "false");
        return Outcome::Done;
    }
    if (verb == "delete") {
        if (w.size() != 3) return Error("usage: prefs delete KEY");
        tw::Prefs().DeleteKey(w[2].text);
        return Saved();
    }
    if (verb == "clear") {
        if (w.size() != 2) return Error("usage: prefs clear");
        tw::Prefs().DeleteAll();
        return Saved();
    }
    // An unknown verb gets the usage of the whole command, while a known verb with a wrong word
    // count got its own above.
    return Usage(w);
}

Outcome Console::Impl::Load(const Words& w) {
    if (w.size() != 2) return Usage(w);
    SceneManager& scenes = world.scenes();
    const std::string& arg = w[1].text;
    // Taken before the request, so that the frames below can tell when a load has been completed
    // since.
    const std::uint64_t before = scenes.loadsDone();
    // Only an unquoted # followed by something is a build index. A quoted "#3" or a lone # is
    // taken as a scene name.
    if (!w[1].quoted && arg.size() > 1 && arg[0] == '#') {
        auto n = ParseInt(arg.substr(1));
        if (!n) return Error("load #N needs a build index, not \"" + arg + "\"");
        // The range is tested before the cast, so a large number cannot wrap round to a valid
        // index.
        if (*n < 0 || *n > INT32_MAX || !scenes.LoadScene(int(*n)))
            return Error("no scene with build index " + arg.substr(1));
    } else if (!scenes.Has(arg) || !scenes.LoadScene(arg)) {
        return Error("no scene \"" + arg + "\" (scenes lists them)");
    }
    // The load happens at the end of the next frame; a scene may chain another load, so wait for ours.
    for (int i = 0; i < 10 && scenes.loadsDone() == before; ++i) RunFrame();
    // Ten frames passed and the counter did not move.
    if (scenes.loadsDone() == before) return Error("the scene load did not happen");
    // A load can be counted as done and still have left an error, so both are checked.
    if (!scenes.lastError().empty()) return Error(scenes.lastError());
    return Outcome::Done;
}

Outcome Console::Impl::Scenes(const Words& w) {
    if (w.size() != 1) return Usage(w);
    SceneManager& scenes = world.scenes();
    std::vector<std::string> names = scenes.Names();
    // Build order first, then the rest by name (registration order follows the file system).
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        int ia = scenes.BuildIndexOf(a), ib = scenes.BuildIndexOf(b);
        // Scenes outside the build order have a negative index and are moved to the end, where
        // their equal keys leave the name to decide. With b at 0, a at 1, and d and c without an
        // index, the list reads b, a, c, d.
        if (ia < 0) ia = INT32_MAX;
        if (ib < 0) ib = INT32_MAX;
        return ia != ib ? ia < ib : a < b;
    });
    for (const std::string& n : names) {
        int index = scenes.BuildIndexOf(n);
        // The three spaces are as wide as "#0 ", so names line up while indexes have one digit.
        Print((index >= 0 ? "#" + std::to_string(index) + " " : std::string("   ")) + n);
    }
    return Outcome::Done;
}

Outcome Console::Impl::BuildOrder(const Words& w) {
    if (w.size() < 2) return Usage(w);
    // All names are checked before the order is set, so one unknown scene leaves the old order as
    // it was. The position in the line becomes the index: after `build-order a b`, `load #0` loads
    // a.
    std::vector<std::string> names;
    for (std::size_t i = 1; i < w.size(); ++i) {
        if (!world.scenes().Has(w[i].text))
            return Error("no scene \"" + w[i].text + "\" (scenes lists them)");
        names.push_back(w[i].text);
    }
    world.scenes().SetBuildOrder(std::move(names));
    return Outcome::Done;
}

// Serves both the `assets` command and the folders registered at boot. One of the two subfolders
// is enough; with neither, nothing is registered and `error` is set.
bool RegisterAssetsFolder(World& world, const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    const bool hasScenes = std::filesystem::is_directory(dir / "scenes", ec);
    const bool hasPrefabs = std::filesystem::is_directory(dir / "prefabs", ec);
    if (!hasScenes && !hasPrefabs) {
        error = "\"" + dir.string() + "\" has no scenes or prefabs folder";
        return false;
    }
    if (hasPrefabs) world.templates().RegisterFolder(dir / "prefabs");
    // Without scenes the build order is left alone.
    if (!hasScenes) return true;
    SceneManager& scenes = world.scenes();
    // Rebuild the current order so that the new scenes go after it and no index already used moves.
    std::vector<std::string> order;
    for (const std::string& n : scenes.Names()) {
        int i = scenes.BuildIndexOf(n);
        if (i < 0) continue;
        // Names() need not follow the build order, so the vector grows to fit: if index 2 comes
        // first it gets three entries, and the first two are filled when their names turn up.
        if (order.size() <= std::size_t(i)) order.resize(std::size_t(i) + 1);
        order[std::size_t(i)] = n;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "scenes", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory is listed in no fixed order. Sorting makes the new indexes the same on every
    // machine.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string name = f.stem().string();
        scenes.RegisterFile(name, f);
        // A scene that already has an index keeps its place. With the order menu, one and a folder
        // holding one.json and two.json, the result is menu, one, two.
        if (scenes.BuildIndexOf(name) < 0) order.push_back(name);
    }
    // Set once after the loop, so that each BuildIndexOf above is answered from the old order.
    scenes.SetBuildOrder(std::move(order));
    return true;
}

Outcome Console::Impl::Assets(const Words& w) {
    if (w.size() != 2) return Usage(w);
    // The restriction belongs to the command; RegisterAssetsFolder itself does not look at
    // `allowFiles`.
    if (!options.allowFiles) return Error("assets is not available here");
    std::string error;
    if (!RegisterAssetsFolder(world, Absolute(w[1].text, options.baseDir), error)) return Error(error);
    return Outcome::Done;
}

Outcome Console::Impl::Wait(const Words& w) {
    if (w.size() != 2) return Usage(w);
    auto s = ParseDouble(w[1].text);
    // NaN passes every < and > test, so it needs the isfinite check. The upper limit keeps the
    // product below within 64 bits: 1e7 seconds at 100000 Hz are 1e12 frames.
    if (!s || !std::isfinite(*s) || *s < 0 || *s > 1e7)
        return Error("wait needs seconds (0 to 1e7), not \"" + w[1].text + "\"");
    // Rounds to the nearest frame. At 60 Hz, 0.5 s is 30 frames, 0.01 s is 0.6 and runs one, and
    // 0.001 s is 0.06 and runs none.
    RunFrames(std::llround(*s * FrameRate()));
    return Outcome::Done;
}

Outcome Console::Impl::Frames(const Words& w) {
    if (w.size() != 2) return Usage(w);
    auto n = ParseInt(w[1].text);
    if (!n || *n < 0 || *n > 1000000000)
        return Error("frames needs a count (0 to 1e9), not \"" + w[1].text + "\"");
    RunFrames(*n);
    return Outcome::Done;
}

Outcome Console::Impl::FrameRateCmd(const Words& w) {
    if (w.size() == 1) {
        Print(FormatDouble(FrameRate()));
        return Outcome::Done;
    }
    if (w.size() != 2) return Usage(w);
    auto hz = ParseDouble(w[1].text);
    // The lower limit rules out zero and negative rates; at 0.01 Hz a single frame lasts 100
    // seconds.
    if (!hz || !std::isfinite(*hz) || *hz < 0.01 || *hz > 100000)
        return Error("framerate needs frames per second (0.01 to 100000), not \"" + w[1].text + "\"");
    rt.SetFrameRate(*hz);
    return Outcome::Done;
}

Outcome Console::Impl::Screenshot(const Words& w) {
    if (w.size() != 2) return Usage(w);
    if (!options.allowFiles) return Error("screenshot is not available here");
    const ScreenshotHook& hook = GetScreenshotHook();
    // Tested before any directory is created, so a run without a renderer leaves nothing on disk.
    if (!hook) return Error("no renderer");
    std::filesystem::path file = Absolute(w[1].text, {});
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the hook cannot write the file.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    // The hook may fail without giving a reason, so a general one stands in.
    if (!hook(file, error)) return Error(error.empty() ? "the screenshot could not be written" : error);
    return Outcome::Done;
}

Outcome Console::Impl::Movies(const Words& w) {
    if (w.size() != 2 || (w[1].text != "hold" && w[1].text != "end-at-once")) return Usage(w);
    // Only the headless services have this switch. With other services the cast gives null and the
    // command is an error.
    auto* headless = dynamic_cast<HeadlessPlatformServices*>(&Platform());
    if (!headless) return Error("movies play in the window here");
    headless->SetMovieAutoEnd(w[1].text == "end-at-once");
    return Outcome::Done;
}

Outcome Console::Impl::Echo(const Words& w) {
    // Starts after the command's own name; a bare `echo` prints an empty line.
    Print(JoinWords(w, 1));
    return Outcome::Done;
}

Outcome Console::Impl::Quit(const Words& w) {
    if (w.size() != 1) return Usage(w);
    // Stops nothing by itself: Execute turns the outcome into the `quit` flag, and whoever feeds
    // the lines has to look at that flag or at the outcome.
    return Outcome::Quit;
}

}  // namespace app::console
