// How the driver bot's runs are told: one line per run, or a Markdown table of many, and whether a run
// came out as its policy must (careful and fast win; a wrong branch crashes).
#pragma once

#include <string>
#include <vector>

#include "app/drive/runner.h"

namespace app::drive {

// "level 1 train 0 careful: won, 211 / 300 s, score 120, coins 130, 0.0 s over the limit"; a run that
// did not win adds how far it got; a wrong-branch run names its branch.
std::string RunLine(const RunResult& r);

// "left", "straight", "right".
const char* ChoiceName(game::route::Choice c);

// The policy with the wrong branch, if any: "careful", "wrong-branch (junction 1 left)".
std::string PolicyLabel(const DrivePlan& plan);

// A Markdown table of the runs, one row each, in order.
std::string RunTable(const std::vector<RunResult>& runs);

// Whether the run came out as its policy must.
bool AsExpected(const RunResult& r);

// "careful: won 3 of 20; fast: won 20 of 20; wrong-branch: crashed 44 of 44" over the policies present.
std::string Summary(const std::vector<RunResult>& runs);

}  // namespace app::drive
