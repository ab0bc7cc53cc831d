// The monkey: random player input through the automation console, with a watch on the log and on the
// stored progress. Every input is a console line, so any error it finds can be replayed as a scenario
// (the last lines before it are printed with it).
#include "app/cli/monkey.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <iostream>
#include <random>
#include <sstream>
#include <vector>

#include "app/cli/option_reader.h"
#include "app/cli/session.h"
#include "app/console/console.h"
#include "app/console/value_format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/platform/services.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"

namespace app::cli {
using namespace tw;
namespace {

// The order here is shared: kInputNames, kWeights and sent_ are all indexed by these values, and
// kInputKinds is their length, so it stays last. A new kind needs a name, a weight and a case in
// Step, whose default branch is the one for kWait.
enum Input { kControl, kPoint, kDrag, kTap, kHold, kBack, kPauseBurst, kLoad, kRestart, kWait, kInputKinds };

constexpr const char* kInputNames[kInputKinds] = {"controls",  "points", "drags",        "key taps",
                                                  "key holds", "back",   "pause bursts", "loads",
                                                  "restarts",  "waits"};
// How often each kind comes, out of the sum: mostly the controls a player sees, then the screen at large.
constexpr int kWeights[kInputKinds] = {30, 14, 8, 12, 8, 4, 3, 2, 2, 17};
// Step subtracts weights from a roll of 0 to 99 until one is larger than what is left. With a sum
// of 95, a roll of 97 would pass every entry and read beyond the table; with a sum above 100 the
// last kinds would come less often than their weights say.
static_assert(
    [] {
        int sum = 0;
        for (int w : kWeights) sum += w;
        return sum == 100;
    }(),
    "Step() rolls out of 100");

// Step draws from this list for taps and holds. "Back" is not in it: that key comes through kBack
// and kPauseBurst.
constexpr const char* kKeys[] = {"Up",       "Down",  "W",     "S",        "Left",   "Right",     "A",
                                 "D",        "Space", "B",     "H",        "C",      "P",         "Return",
                                 "Enter",    "J",     "Q",     "E",        "Escape", "Backspace", "PadA",
                                 "PadB",     "PadX",  "PadY",  "PadStart", "PadUp",  "PadDown",   "PadLeft",
                                 "PadRight", "PadLT", "PadRT", "1"};
// What a player may type into a name field, odd names included.
const std::vector<std::string> kTexts = {"Alpha",
                                         "Route",
                                         "Route.png",
                                         "backup of RailAndRoad_Keep",
                                         "my_yard",
                                         "..",
                                         "../escape",
                                         "a/b",
                                         "x",
                                         "Grüße 列車",
                                         "a..b",
                                         "  ",
                                         std::string(120, 'n')};

// Counts the line that caused the error too, so a report shows at most eleven lines before it.
constexpr std::size_t kRecentLines = 12;
// Limits the reports that are printed, not the errors that are counted.
constexpr std::size_t kMaxErrorsShown = 50;

// Makes one console word of any text: quotes and backslashes inside get a backslash, so a"b
// becomes "a\"b". Scene names, object paths and typed texts go through here because they may hold
// blanks.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Rounds to three decimals, so 0.12345 is sent as 0.123. The rounded text is what the console runs
// and what a report lists, so replaying the listed line gives the same input.
std::string Number(double v) {
    return console::FormatDouble(std::round(v * 1000.0) / 1000.0);
}

// One run of random play. Run calls Step until the simulated time is up; Step picks a kind of
// input and words it as console lines; Send executes each line and has Check look for damage
// before the next. Options, runtime and output stream are held by reference and must outlive the
// object. Run is meant for one call, as the scene list and the counters are not reset.
class Monkey {
public:
    Monkey(const MonkeyOptions& options, Runtime& rt, std::ostream& out)
        : options_(options), rt_(rt), out_(out), rng_(options.seed), console_(rt, consoleOut_, {}) {}

    int Run();

private:
    // The clock's seconds as minutes, so 90 gives 1.5. Unscaled time is used, so the length of a
    // run does not depend on the game's time scale.
    double Minutes() const { return rt_.world().clock().unscaledTime / 60.0; }
    // Every random choice draws from rng_, so adding, removing or reordering a draw changes all
    // that follows for the same seed. The standard fixes the engine's numbers but not the
    // distributions', so another standard library may play a seed differently.
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    // An index from 0 to n - 1. n must be at least 1, since n - 1 would wrap around for 0.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }

    void Send(const std::string& line);
    void Check(const std::string& line);
    void Error(const std::string& what);
    void Step();

    void Control();
    void Hold(const std::string& downLine, const std::string& upLine, double seconds);
    std::vector<GameObject*> ControlsOnScreen();
    std::string PointIn(GameObject& g);
    std::string RandomScene();

    const MonkeyOptions& options_;
    Runtime& rt_;
    std::ostream& out_;
    std::mt19937_64 rng_;
    // Declared before console_ because members are initialised in this order and the console's
    // constructor is handed this stream.
    std::ostringstream consoleOut_;
    console::Console console_;
    std::vector<std::string> scenes_;
    // Counts inputs by kind, while lines_ counts console lines. A key hold adds one here and three
    // there, and the opening lines of Run add only to lines_.
    std::array<std::uint64_t, kInputKinds> sent_{};
    std::uint64_t lines_ = 0;
    std::deque<std::string> recent_;
    std::vector<std::string> errors_;
    std::size_t errorCount_ = 0;
};

// The line enters recent_ before it runs, so a report from Check ends with the line that caused
// it. The console's output is emptied first, so Check sees the text of this line alone. The
// remainder keeps the line number within an int however long the run is.
void Monkey::Send(const std::string& line) {
    ++lines_;
    recent_.push_back(line);
    if (recent_.size() > kRecentLines) recent_.pop_front();
    if (options_.verbose) std::cerr << "monkey> " << line << '\n';
    consoleOut_.str({});
    console_.Execute(line, int(lines_ % 1000000000));
    Check(line);
}

// After each line: the console's own failure, new error lines in the log, progress out of its range.
void Monkey::Check(const std::string& line) {
    // Only an unexpected failure counts. A command the console merely refuses is normal here,
    // since random input often asks for what cannot be done.
    const std::string printed = consoleOut_.str();
    if (printed.find("error: unexpected failure") != std::string::npos)
        Error("\"" + line + "\" failed: " + printed.substr(printed.find("error: ")));
    // The log is emptied after this loop, so an error line is reported once, with the input that
    // brought it.
    for (const LogLine& l : Log::Lines())
        if (l.level == LogLevel::Error) Error("log: " + l.text);
    // The monkey reads no log itself: clearing keeps the kept lines from ever filling up.
    Log::Clear();
    // A value that is not stored yet, or is not an int, is passed over. A balance of 0 is accepted
    // and -1 is reported; for unlockLevel below, 1 is accepted and 0 is reported.
    const std::optional<PrefValue> coins = Prefs().GetValue("kTotalCoins");
    if (coins && std::holds_alternative<int>(*coins) && std::get<int>(*coins) < 0)
        Error("the stored balance is " + std::to_string(std::get<int>(*coins)));
    const std::optional<PrefValue> unlocked = Prefs().GetValue("unlockLevel");
    if (unlocked && std::holds_alternative<int>(*unlocked) && std::get<int>(*unlocked) < 1)
        Error("the stored unlockLevel is " + std::to_string(std::get<int>(*unlocked)));
}

// The count goes up even when the report is dropped, so the summary and the exit status cover
// errors beyond the limit. Each report is flushed at once, so it is already out if a later input
// ends the process.
void Monkey::Error(const std::string& what) {
    ++errorCount_;
    if (errors_.size() >= kMaxErrorsShown) return;
    std::string text = "error at " + Number(Minutes()) + " min: " + what + "\n  after:";
    for (const std::string& l : recent_) text += "\n    " + l;
    errors_.push_back(text);
    out_ << text << std::endl;
}

// True when a pointer at the object's screen point reaches it (or a child of it), not a panel over it.
bool Reachable(UiSystem& ui, GameObject& g) {
    const std::optional<glm::vec2> p = ui.ScreenPointOf(g);
    if (!p) return false;
    GameObject* hit = ui.RaycastUi(*p);
    if (!hit) return true;  // a scene object with a collider: nothing of the interface lies over it
    for (Transform* t = hit->transform(); t; t = t->parent())
        if (t->gameObject() == &g) return true;
    return false;
}

// An object with both a Selectable and an EventTrigger can be listed twice, which doubles its
// chance of being picked. Control turns the chosen pointer into text before it sends a line, as a
// line may load another scene and so change the objects.
std::vector<GameObject*> Monkey::ControlsOnScreen() {
    std::vector<GameObject*> out;
    UiSystem* ui = UiSystem::Of(&rt_.world());
    if (!ui) return out;
    for (Selectable* s : rt_.world().FindObjectsOfType<Selectable>())
        if (s->IsInteractable() && Reachable(*ui, *s->gameObject())) out.push_back(s->gameObject());
    for (EventTrigger* t : rt_.world().FindObjectsOfType<EventTrigger>())
        if (t->enabled() && Reachable(*ui, *t->gameObject())) out.push_back(t->gameObject());
    return out;
}

// A random point inside the object's rect, as the console's screen fractions (from the top-left).
std::string Monkey::PointIn(GameObject& g) {
    UiSystem* ui = UiSystem::Of(&rt_.world());
    const std::optional<Rect> r = ui ? ui->ScreenRectOf(g) : std::nullopt;
    const glm::vec2 size = ui ? ui->screenSize() : glm::vec2(1.0f);
    // Without a rect or a usable screen size, any point of the screen will do.
    if (!r || size.x <= 0 || size.y <= 0) return Number(Uniform(0, 1)) + " " + Number(Uniform(0, 1));
    // The 5 percent margin keeps the point off the control's edges, and the clamp keeps it on
    // screen when the control is partly outside.
    const double x = std::clamp((r->x + Uniform(0.05, 0.95) * r->width) / size.x, 0.0, 1.0);
    const double y = std::clamp((r->y + Uniform(0.05, 0.95) * r->height) / size.y, 0.0, 1.0);
    // The rect counts y from the bottom and the console from the top, hence the flip. On a 1000 by
    // 500 screen, the middle of a rect at x 100, y 50, 200 wide and 100 high is 0.2 and 0.2, sent
    // as 0.2 and 0.8.
    return Number(x) + " " + Number(1.0 - y);
}

std::string Monkey::RandomScene() {
    return scenes_.size() == 1 ? scenes_[0] : scenes_[Pick(scenes_.size())];
}

// The wait between the two lines lets simulated time pass while the key or control is down. Each
// of the three lines is checked separately, so an error shows in which phase it came.
void Monkey::Hold(const std::string& downLine, const std::string& upLine, double seconds) {
    Send(downLine);
    Send("wait " + Number(seconds));
    Send(upLine);
}

// A control on screen, used as its kind is used: buttons clicked or held, sliders and bars dragged,
// toggles clicked, names typed.
void Monkey::Control() {
    const std::vector<GameObject*> controls = ControlsOnScreen();
    // With nothing to use, for instance when a panel covers every control, a click anywhere keeps
    // the run going.
    if (controls.empty()) {
        Send("click-at " + Number(Uniform(0, 1)) + " " + Number(Uniform(0, 1)));
        return;
    }
    GameObject* g = controls[Pick(controls.size())];
    const std::string path = Quoted(console::ObjectPath(*g));
    // The special kinds are tested first, since whatever is left is treated as a button: held for
    // 0.1 to 3 seconds one time in five, otherwise clicked.
    if (g->GetComponent<Slider>() || g->GetComponent<Scrollbar>()) {
        Send("drag-at " + PointIn(*g) + " " + PointIn(*g));
    } else if (g->GetComponent<InputField>()) {
        Send("type " + path + " " + Quoted(kTexts[Pick(kTexts.size())]));
    } else if (Chance(0.2)) {
        Hold("down " + path, "up " + path, Uniform(0.1, 3.0));
    } else {
        Send("click " + path);
    }
}

void Monkey::Step() {
    // The loop below finds the kind. A roll of 45 loses 30 for the controls and 14 for the points;
    // the 1 that is left is under the 8 of the drags, so kind is kDrag.
    int roll = int(Pick(100));
    int kind = 0;
    while (roll >= kWeights[kind]) roll -= kWeights[kind++];
    ++sent_[std::size_t(kind)];
    // Drawn for every kind, even those that press no key, so it is part of the random sequence of
    // each step.
    const std::string key = kKeys[Pick(std::size(kKeys))];
    switch (kind) {
        case kControl:
            Control();
            break;
        case kPoint:
            Send("click-at " + Number(Uniform(0, 1)) + " " + Number(Uniform(0, 1)));
            break;
        case kDrag:
            Send("drag-at " + Number(Uniform(0, 1)) + " " + Number(Uniform(0, 1)) + " " +
                 Number(Uniform(0, 1)) + " " + Number(Uniform(0, 1)));
            break;
        case kTap:
            Send("key " + key);
            break;
        case kHold:
            Hold("key " + key + " down", "key " + key + " up", Uniform(0.1, 3.0));
            break;
        case kBack:
            Send("key Back");
            break;
        case kPauseBurst:
            // Three to ten presses, each P or Back with equal chance, with no wait between them.
            // The whole burst counts as one input.
            for (int i = 0, n = 3 + int(Pick(8)); i < n; ++i) Send(Chance(0.5) ? "key P" : "key Back");
            break;
        case kLoad:
            Send("load " + Quoted(RandomScene()));
            break;
        case kRestart:
            // Reloads the scene that is active now, which may not be the one the run started in.
            Send("load " + Quoted(rt_.world().scenes().activeName()));
            break;
        default:
            Send("wait " + Number(Uniform(0.05, 1.5)));
            break;
    }
}

// Sends the opening load, plays until the simulated minutes are used up, then prints the totals.
// The time is checked between steps, so the last step may run past the limit.
int Monkey::Run() {
    // Every scene of the game's build order (test beds outside it are no place a player goes).
    if (options_.all) {
        for (const std::string& name : rt_.world().scenes().Names())
            if (rt_.world().scenes().BuildIndexOf(name) >= 0) scenes_.push_back(name);
    } else {
        // With a single scene, each random load returns to it from wherever play has led.
        scenes_ = {options_.scene};
    }
    if (options_.all) {
        // A player's run starts at the splash scene.
        std::string first = scenes_.front();
        for (const std::string& s : scenes_)
            if (rt_.world().scenes().BuildIndexOf(s) == 0) first = s;
        Send("load " + Quoted(first));
    } else {
        Send("load " + Quoted(options_.scene));
    }
    Send("movies end-at-once");
    while (Minutes() < options_.minutes) Step();

    std::uint64_t inputs = 0;
    for (std::uint64_t n : sent_) inputs += n;
    out_ << "monkey: seed " << options_.seed << ", "
         << (options_.all ? "every scene (" + std::to_string(scenes_.size()) + ")"
                          : "scene " + options_.scene)
         << ": " << inputs << " inputs sent as " << lines_ << " console lines, " << Number(Minutes())
         << " simulated minutes, " << errorCount_ << " error" << (errorCount_ == 1 ? "" : "s") << '\n';
    out_ << "  inputs:";
    for (int k = 0; k < kInputKinds; ++k)
        out_ << (k ? ", " : " ") << sent_[std::size_t(k)] << ' ' << kInputNames[k];
    out_ << std::endl;
    return errorCount_ == 0 ? 0 : 1;
}

// Leaves the output untouched on failure, so a default survives. The finite check is needed
// because NaN would pass the comparison with 0.
bool PositiveNumber(const std::string& text, double& out) {
    const auto v = console::ParseDouble(text);
    if (!v || !std::isfinite(*v) || *v <= 0) return false;
    out = *v;
    return true;
}

}  // namespace

bool ParseMonkeyOptions(int argc, char** argv, int first, MonkeyOptions& out, std::string& error) {
    OptionReader r(argc, argv, first);
    while (r.Next()) {
        const std::string& arg = r.arg();
        if (arg == "--all") {
            out.all = true;
        } else if (arg == "--verbose") {
            out.verbose = true;
        } else if (arg == "--seed") {
            if (!r.TakeValue("a number", error)) return false;
            const std::string& v = r.value();
            // The whole word must be read: "12x" stops early, "-1" does not parse as unsigned and
            // a number too large sets the error code, so all three are refused.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out.seed);
            if (ec != std::errc() || end != v.data() + v.size())
                return error = "--seed needs a whole number, not \"" + v + "\"", false;
        } else if (arg == "--minutes") {
            if (!r.TakeValue("a number of minutes", error)) return false;
            if (!PositiveNumber(r.value(), out.minutes))
                return error = "--minutes needs a number above 0, not \"" + r.value() + "\"", false;
        } else if (arg == "--data-dir") {
            if (!r.TakeValue("a directory", error, false)) return false;
            out.dataDir = r.value();
        } else if (arg == "--assets") {
            if (!r.TakeValue("a directory", error)) return false;
            out.assets.emplace_back(r.value());
        } else if (r.IsOption()) {
            return error = "unknown option " + arg, false;
        } else if (!out.scene.empty()) {
            return error = "one scene only (or --all), not also \"" + arg + "\"", false;
        } else {
            out.scene = arg;
        }
    }
    // The two sides are equal when both a scene and --all are given, or neither is; only exactly
    // one of them passes.
    if (out.all == !out.scene.empty()) return error = "name one scene or --all", false;
    return true;
}

// Returns 1 when the run cannot start or met errors, and 2 for an unknown scene. The temporary
// directory is declared before the runtime, so it is destroyed after it.
int RunMonkey(const MonkeyOptions& options, std::ostream& out) {
    TempDir temp;
    if (!options.dataDir && temp.path().empty()) {
        out << "error: cannot make a temporary data directory\n";
        return 1;
    }
    Options boot;
    // The same seed goes to the engine and to the monkey's own generator, so one number sets both.
    boot.seed = options.seed;
    boot.assets = options.assets;
    std::string error;
    Log::SetEcho(options.verbose);
    std::unique_ptr<Runtime> rt = BootRuntime(boot, options.dataDir.value_or(temp.path() / "monkey"), error);
    if (!rt) {
        out << "error: " << error << '\n';
        return 1;
    }
    // This has to wait for the boot, because the scene list is asked of the running world.
    if (!options.all && !rt->world().scenes().Has(options.scene)) {
        out << "error: no scene named \"" << options.scene
            << "\" (trackwright monkey --all plays them all)\n";
        return 2;
    }
    const int status = Monkey(options, *rt, out).Run();
    rt->world().Quit();
    return status;
}

}  // namespace app::cli
