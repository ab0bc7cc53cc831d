/*
 * Turns finished run results into text and verdicts. Single-run lines are put together from small
 * helpers for the outcome, the policy and the time. The reports over many runs first group the
 * results by level, then set the careful, best-locomotive, fast and wrong-branch runs of each
 * group side by side. The groups hold pointers into the caller's vector, which must stay unchanged
 * while they are in use.
 */
#include "app/drive/report.h"

#include <cmath>
#include <cstdio>

namespace app::drive {
using namespace tw;

namespace {

// Measured values shown as whole numbers are rounded before they get here, since printf takes an
// exact half to the even neighbour: 62.5 would print as 62, not 63.
std::string Fixed(float v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(v));
    return buf;
}

// Only time out, end of line, failed and stuck tell how far the train got: a reached share of
// 0.634 gives "time out at 63% of the line". Missed stops are added to every outcome but Error,
// wins included.
std::string OutcomeText(const RunResult& r) {
    std::string text = OutcomeName(r.outcome);
    if (r.outcome == Outcome::Error) return text + ": " + r.error;
    if (r.outcome != Outcome::Won && r.outcome != Outcome::Crashed && r.outcome != Outcome::Late)
        text += " at " + Fixed(std::round(r.reached * 100.0f), 0) + "% of the line";
    if (r.missedStops > 0) text += ", " + std::to_string(r.missedStops) + " stop(s) missed";
    return text;
}

std::string TimeUsed(const RunResult& r) {
    return Fixed(std::round(r.timeUsed), 0) + " / " + Fixed(r.allotted, 0) + " s";
}

}  // namespace

const char* ChoiceName(game::route::Choice c) {
    switch (c) {
        case game::route::Choice::Left:
            return "left";
        case game::route::Choice::Straight:
            return "straight";
        case game::route::Choice::Right:
            return "right";
    }
    return "?";
}

std::string PolicyLabel(const DrivePlan& plan) {
    std::string label = PolicyName(plan.policy);
    // The plan counts junctions from 0, the text from 1.
    if (plan.policy == Policy::WrongBranch)
        label +=
            " (junction " + std::to_string(plan.wrongJunction + 1) + " " + ChoiceName(plan.wrongChoice) + ")";
    return label;
}

std::string RunLine(const RunResult& r) {
    std::string line = "level " + std::to_string(r.spec.level) + " train " + std::to_string(r.spec.train) +
                       " " + PolicyLabel(r.spec.plan) + (r.spec.untimed ? " untimed" : "") + ": " +
                       OutcomeText(r);
    if (r.outcome == Outcome::Error) return line;
    return line + ", " + TimeUsed(r) + ", score " + std::to_string(r.score) + ", coins " +
           std::to_string(r.coins) + ", " + Fixed(r.overLimit, 1) + " s over the limit";
}

namespace {

// The runs of one level, found among many.
struct LevelRuns {
    // Set as soon as the entry is made, so it is not null; the other three stay null until a
    // fitting run turns up.
    const RunResult* first = nullptr;    // the level's first run
    const RunResult* careful = nullptr;  // with the level's own locomotive
    const RunResult* best = nullptr;     // careful with the best locomotive
    const RunResult* fast = nullptr;
    int wrong = 0, crashed = 0;
};

// Levels come out in the order they first appear in `runs`. `order` and `out` grow in step, so an
// index found in one serves for the other.
std::vector<LevelRuns> ByLevel(const std::vector<RunResult>& runs) {
    std::vector<LevelRuns> out;
    std::vector<int> order;
    for (const RunResult& r : runs) {
        std::size_t i = 0;
        while (i < order.size() && order[i] != r.spec.level) ++i;
        if (i == order.size()) {
            order.push_back(r.spec.level);
            out.emplace_back().first = &r;
        }
        // Taken only after the possible emplace_back, which may move the elements and would leave
        // an earlier reference dangling.
        LevelRuns& l = out[i];
        const bool own = r.spec.train == DefaultTrain(r.spec.level);
        // The first fitting run fills a slot and later ones are passed over, so with repeated runs
        // of a level the order of `runs` decides which one is judged. Wrong-branch runs are all
        // counted instead.
        if (r.spec.plan.policy == Policy::Careful && own && !l.careful) l.careful = &r;
        if (r.spec.plan.policy == Policy::Careful && !own && r.spec.train == kBestTrain && !l.best)
            l.best = &r;
        if (r.spec.plan.policy == Policy::Fast && !l.fast) l.fast = &r;
        if (r.spec.plan.policy == Policy::WrongBranch) {
            ++l.wrong;
            l.crashed += r.outcome == Outcome::Crashed ? 1 : 0;
        }
    }
    return out;
}

float Left(const RunResult& r) {
    return r.allotted - r.timeUsed;
}

// A zero allotment gives 0 instead of a division by zero. With 211 of 300 s used, 89 s are left, a
// share of 0.297.
float LeftShare(const RunResult& r) {
    return r.allotted > 0.0f ? Left(r) / r.allotted : 0.0f;
}

// Looks at the outcome only: an untimed run that ends within the level's normal countdown is Won
// too, so a caller that must leave those out checks `untimed` itself.
bool WonInTime(const RunResult* r) {
    return r && r->outcome == Outcome::Won;
}

std::string LeftText(const RunResult* r) {
    if (!r) return "-";
    // An untimed run measures how long the level takes.
    if (r->spec.untimed && (r->outcome == Outcome::Won || r->outcome == Outcome::Late))
        return Fixed(std::round(r->timeUsed), 0) + " s used";
    // An untimed run that never reached the station also ends up here and is told by its outcome,
    // not by its time.
    if (r->outcome != Outcome::Won) return OutcomeText(*r);
    return Fixed(std::round(Left(*r)), 0) + " s (" + Fixed(std::round(LeftShare(*r) * 100.0f), 0) + " %)";
}

std::string ScoreText(const RunResult* r) {
    return r && r->outcome != Outcome::Error ? std::to_string(r->score) : "-";
}

}  // namespace

std::string LevelTable(const std::vector<RunResult>& runs) {
    std::string out =
        "| level | name | length | junctions | allotment | careful left | best locomotive left | fast left | "
        "careful score | fast score | careful s over the limit | wrong branches crashed |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    // A dash in a cell means that no such run was given, which keeps it apart from a measured
    // zero.
    for (const LevelRuns& l : ByLevel(runs)) {
        const RunResult& first = *l.first;
        out += "| " + std::to_string(first.spec.level) + " | " + first.name + " | " +
               Fixed(std::round(first.length), 0) + " m | " + std::to_string(first.junctions) + " | " +
               Fixed(first.allotted, 0) + " s | " + LeftText(l.careful) + " | " + LeftText(l.best) + " | " +
               LeftText(l.fast) + " | " + ScoreText(l.careful) + " | " + ScoreText(l.fast) + " | " +
               (l.careful ? Fixed(l.careful->overLimit, 1) : std::string("-")) + " | " +
               (l.wrong ? std::to_string(l.crashed) + " of " + std::to_string(l.wrong) : std::string("-")) +
               " |\n";
    }
    return out;
}

std::vector<std::string> BalanceFaults(const std::vector<RunResult>& runs) {
    std::vector<std::string> faults;
    for (const LevelRuns& l : ByLevel(runs)) {
        // All checks below measure against this run, so a level without a timed careful win is
        // skipped whole, its fast and best-locomotive runs included.
        const RunResult* c = WonInTime(l.careful) && !l.careful->spec.untimed ? l.careful : nullptr;
        if (!c) continue;
        const std::string level = "level " + std::to_string(c->spec.level) + ": ";
        const float share = LeftShare(*c);
        // With 300 s allotted, 240 s used leaves a share of 0.2 and passes; 211 s used leaves
        // 0.297, above the upper bound, and is reported.
        if (share < kLeftAtLeast || share > kLeftAtMost)
            faults.push_back(level + "careful with train " + std::to_string(c->spec.train) + " left " +
                             LeftText(c) + " of " + Fixed(c->allotted, 0) + " s (" +
                             Fixed(kLeftAtLeast * 100.0f, 0) + "-" + Fixed(kLeftAtMost * 100.0f, 0) +
                             " % wanted)");
        // An equal time is reported too: the better locomotive has to be strictly quicker.
        if (WonInTime(l.best) && Left(*l.best) <= Left(*c))
            faults.push_back(level + "train " + std::to_string(kBestTrain) + " left " + LeftText(l.best) +
                             ", no more than train " + std::to_string(c->spec.train) + "'s " + LeftText(c));
        for (const RunResult* r : {l.careful, l.best})
            if (r && r->overLimit > kOverLimitAllowed)
                faults.push_back(level + "careful with train " + std::to_string(r->spec.train) +
                                 " was over the limit for " + Fixed(r->overLimit, 1) + " s");
        if (l.fast && l.fast->outcome != Outcome::Error && l.fast->score >= c->score)
            faults.push_back(level + "fast scored " + std::to_string(l.fast->score) + ", careful only " +
                             std::to_string(c->score));
    }
    return faults;
}

// Late is not Won, so an untimed run that needed the extra time counts as unexpected.
bool AsExpected(const RunResult& r) {
    return r.outcome == (r.spec.plan.policy == Policy::WrongBranch ? Outcome::Crashed : Outcome::Won);
}

std::string Summary(const std::vector<RunResult>& runs) {
    std::string out;
    // The fixed list sets the order of the text whatever the order of the runs.
    for (Policy p : {Policy::Careful, Policy::Fast, Policy::WrongBranch}) {
        int total = 0, good = 0;
        for (const RunResult& r : runs)
            if (r.spec.plan.policy == p) {
                ++total;
                good += AsExpected(r) ? 1 : 0;
            }
        if (total == 0) continue;
        if (!out.empty()) out += "; ";
        out += std::string(PolicyName(p)) + (p == Policy::WrongBranch ? ": crashed " : ": won ") +
               std::to_string(good) + " of " + std::to_string(total);
    }
    return out;
}

}  // namespace app::drive
