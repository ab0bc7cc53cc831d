/*
 * Runs the drive command from its words to its verdict. ParseDriveWords turns the words into
 * options, PlannedRuns expands these into a flat list of runs, and Drive plays that list in order,
 * collects the results and prints them. The parsing and planning steps report failure by returning
 * false with an error text, and Drive plans everything before it plays anything, so an unreadable
 * route stops the command before the first run.
 */
#include "app/drive/drive.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/drive/report.h"
#include "app/drive/route_map.h"
#include "engine/runtime/runtime.h"

namespace app::drive {
using namespace tw;

namespace {

// The number must fill the whole text, so "12x" and an empty text fail. On a range failure `out`
// already holds the parsed value; use it only after true.
bool Whole(const std::string& text, long long low, long long high, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

std::optional<Policy> PolicyNamed(const std::string& name) {
    // Comparing with PolicyName keeps the accepted words equal to the printed ones. A new policy
    // has to join this list to be accepted.
    for (Policy p : {Policy::Careful, Policy::Fast, Policy::WrongBranch})
        if (name == PolicyName(p)) return p;
    return std::nullopt;
}

std::string Clock(int seconds) {
    if (seconds < 0) return "-";
    char buf[16];
    // Minutes are not folded into hours: 3725 seconds print as "62:05".
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

}  // namespace

const char* DriveUsage() {
    return "drive LEVEL|--all [--train T] [--policy careful|fast|wrong-branch] [--seed N] [--progress "
           "SECONDS] "
           "[--untimed]";
}

bool ParseDriveWords(const std::vector<std::string>& words, int levelCount, DriveOptions& out,
                     std::string& error) {
    out = DriveOptions{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // The next word is taken as the value whatever it looks like: in "--train --all" the
        // number check rejects "--all" instead of reading it as an option.
        const bool hasValue = i + 1 < words.size();
        long long n = 0;
        if (w == "--all") {
            out.all = true;
        } else if (w == "--untimed") {
            out.untimed = true;
        } else if (w == "--train" || w == "--policy" || w == "--seed" || w == "--progress") {
            // The comma operator stores the message and then returns false, which lets an error
            // fit in one statement.
            if (!hasValue) return error = w + " needs a value", false;
            const std::string& v = words[++i];
            if (w == "--train") {
                if (!Whole(v, 0, 4, n))
                    return error = "--train needs a train index 0-4, not \"" + v + "\"", false;
                out.train = int(n);
            } else if (w == "--policy") {
                out.policy = PolicyNamed(v);
                if (!out.policy)
                    return error = "--policy is careful, fast or wrong-branch, not \"" + v + "\"", false;
            } else if (w == "--seed") {
                if (!Whole(v, 0, (1LL << 62), n))
                    return error = "--seed needs a whole number, not \"" + v + "\"", false;
                out.seed = std::uint64_t(n);
            } else {
                if (!Whole(v, 1, 3600, n))
                    return error = "--progress needs seconds 1-3600, not \"" + v + "\"", false;
                out.progressEvery = float(n);
            }
        } else if (Whole(w, 1, levelCount, n)) {
            // Order and repeats are kept, so a level given twice is played twice.
            out.levels.push_back(int(n));
        } else {
            return error =
                       "\"" + w + "\" is neither a level 1-" + std::to_string(levelCount) + " nor an option",
                   false;
        }
    }
    // Checked after the loop, so the clash is caught whichever came first. It must precede the
    // filling below, which puts levels into the same list.
    if (out.all && !out.levels.empty()) return error = "give levels or --all, not both", false;
    if (out.all)
        for (int level = 1; level <= levelCount; ++level) out.levels.push_back(level);
    if (out.levels.empty()) return error = std::string("no level given; usage: ") + DriveUsage(), false;
    return true;
}

bool PlannedRuns(const DriveOptions& options, const std::filesystem::path& assetsDir,
                 std::vector<RunSpec>& out, std::string& error) {
    out.clear();
    for (int level : options.levels) {
        RunSpec spec;
        spec.level = level;
        spec.train = options.train.value_or(DefaultTrain(level));
        spec.seed = options.seed;
        spec.untimed = options.untimed;
        for (Policy p : {Policy::Careful, Policy::Fast})
            if (!options.policy || *options.policy == p) {
                // The one spec is reused for all runs of the level: each push_back copies it, and
                // only the plan changes from run to run.
                spec.plan = DrivePlan{p};
                out.push_back(spec);
                // The careful proof of a passenger level includes the best locomotive, which must do
                // better than the first.
                if (p == Policy::Careful && !options.train && level <= 10) {
                    // The train is changed in the copy at the back, not in `spec`, so the fast and
                    // wrong-branch runs that follow keep the default train.
                    out.push_back(spec);
                    out.back().train = kBestTrain;
                }
            }
        // The route is loaded only when wrong-branch runs are wanted; careful or fast runs asked
        // for by name are planned without it.
        if (options.policy && *options.policy != Policy::WrongBranch) continue;
        std::optional<RouteMap> map = RouteMap::Load(assetsDir, level, error);
        if (!map) return false;
        // A junction whose correct branch is Left adds two runs, Straight and then Right, each
        // with the junction's 0-based index.
        for (std::size_t j = 0; j < map->junctions.size(); ++j)
            for (game::route::Choice c :
                 {game::route::Choice::Left, game::route::Choice::Straight, game::route::Choice::Right})
                if (c != map->junctions[j].correct) {
                    spec.plan = DrivePlan{Policy::WrongBranch, int(j), c};
                    out.push_back(spec);
                }
    }
    return true;
}

std::string ProgressLine(const Progress& p) {
    char buf[160];
    // The clamp shows a position before the start of the line as 0 m. The free-length `doing` text
    // is appended outside the buffer, so the 160 characters do not cut it.
    std::snprintf(buf, sizeof buf, "t=%.0fs  at %.0f m of %.0f m  speed %d km/h  limit %d  time left %s  ",
                  double(p.time), double(std::max(0.0f, p.s)), double(p.lineLength), p.speed, p.limit,
                  Clock(p.timeLeft).c_str());
    return buf + (p.doing ? *p.doing : std::string());
}

bool Drive(Runtime& runtime, const DriveOptions& options, std::ostream& out, const ProgressHook& progress) {
    std::vector<RunSpec> specs;
    std::string error;
    if (!PlannedRuns(options, runtime.assetsDir(), specs, error)) {
        out << "drive: " << error << '\n';
        return false;
    }
    std::vector<RunResult> results;
    bool good = true;
    for (const RunSpec& spec : specs) {
        // Reset for each run, since the next line's time is compared with that run's own clock.
        float nextLine = 0.0f;
        ProgressHook hook = [&](const Progress& p) {
            if (progress) progress(p);
            // The caller's hook has already had this moment; the printing interval thins out only
            // the lines written here.
            if (options.progressEvery <= 0.0f || p.time < nextLine || p.end) return;
            out << "  " << ProgressLine(p) << '\n';
            // Goes to the next multiple after the present time: at 34.2 s with an interval of 10
            // it is (3 + 1) * 10 = 40. A long gap between calls therefore gives one line, not a
            // burst of late ones.
            nextLine = (std::floor(p.time / options.progressEvery) + 1.0f) * options.progressEvery;
        };
        results.push_back(PlayRun(runtime, spec, hook));
        // The reference holds only until the next push_back, which may move the results, so it is
        // not kept beyond this pass.
        const RunResult& r = results.back();
        // A fast run proves something only when it was asked for by name.
        const bool counts = r.spec.plan.policy != Policy::Fast || options.policy == Policy::Fast;
        if (counts && !AsExpected(r)) good = false;
        // The flush shows each run's line as soon as the run ends; with --all the results wait for
        // the table.
        if (!options.all) out << RunLine(r) << std::endl;
    }
    if (options.all) out << LevelTable(results);
    out << "drive: " << Summary(results) << std::endl;
    // These checks look at all results together, so the command can fail here even if each single
    // run came out as expected.
    for (const std::string& fault : BalanceFaults(results)) {
        out << "drive: " << fault << std::endl;
        good = false;
    }
    return good;
}

}  // namespace app::drive
