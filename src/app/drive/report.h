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

// A Markdown table of the levels of the runs, one row each in order of play: the line (name, length,
// junctions), the allotment, how much of it the careful run with the level's own locomotive, the careful
// run with the best locomotive and the fast run left, their scores, the careful run's seconds over the
// limit and how many wrong branches crashed.
std::string LevelTable(const std::vector<RunResult>& runs);

// Share of the allotment a careful run with the level's own locomotive must leave.
inline constexpr float kLeftAtLeast = 0.10f;
inline constexpr float kLeftAtMost = 0.25f;

// Game seconds a careful run may show a readout above the limit sign (a frame of a board taking effect).
inline constexpr float kOverLimitAllowed = 0.5f;

// What the runs show to be out of balance, one line per fault ("level 4: ..."): a careful run with the
// level's own locomotive that leaves less than 10 % or more than 25 % of the allotment, a best
// locomotive no quicker than the first, a careful run over the limit (so it proves nothing about the
// limits), a fast run that scores as much as the careful one. Untimed runs are not judged.
std::vector<std::string> BalanceFaults(const std::vector<RunResult>& runs);

// Whether the run came out as its policy must.
bool AsExpected(const RunResult& r);

// "careful: won 3 of 20; fast: won 20 of 20; wrong-branch: crashed 44 of 44" over the policies present.
std::string Summary(const std::vector<RunResult>& runs);

}  // namespace app::drive
