#include "app/drive/report.h"

#include <cmath>
#include <cstdio>

namespace app::drive {
using namespace tw;

namespace {

std::string Fixed(float v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(v));
    return buf;
}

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

std::string RunTable(const std::vector<RunResult>& runs) {
    std::string out =
        "| level | train | policy | outcome | time used / allotted | score | coins | s over the limit |\n"
        "|---|---|---|---|---|---|---|---|\n";
    for (const RunResult& r : runs) {
        out += "| " + std::to_string(r.spec.level) + " | " + std::to_string(r.spec.train) + " | " +
               PolicyLabel(r.spec.plan) + (r.spec.untimed ? " untimed" : "") + " | " + OutcomeText(r) + " | ";
        if (r.outcome == Outcome::Error)
            out += "- | - | - | - |\n";
        else
            out += TimeUsed(r) + " | " + std::to_string(r.score) + " | " + std::to_string(r.coins) + " | " +
                   Fixed(r.overLimit, 1) + " |\n";
    }
    return out;
}

bool AsExpected(const RunResult& r) {
    return r.outcome == (r.spec.plan.policy == Policy::WrongBranch ? Outcome::Crashed : Outcome::Won);
}

std::string Summary(const std::vector<RunResult>& runs) {
    std::string out;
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
