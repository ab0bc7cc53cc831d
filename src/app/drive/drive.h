// `drive`: the driver bot plays levels through the player's controls and tells how each run went. The
// same words serve the program (`trackwright drive ...`) and the automation console (`drive ...`):
//
//   drive LEVEL|--all [--train T] [--policy careful|fast|wrong-branch] [--seed N] [--progress SECONDS]
//         [--untimed]
//
// Without --policy every policy runs: careful, fast, then one wrong-branch run per wrong choice of every
// junction. The train is 0 on passenger levels and 4 on cargo levels unless --train says otherwise. One
// line per run; --all prints a Markdown table instead. --progress prints a line every SECONDS of game
// time while a run plays (position, speed, limit, time left). --untimed lifts the countdown by an hour,
// so that a run too slow for its level tells how long it needs ("late").
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/drive/runner.h"

namespace tw {
class Runtime;
}

namespace app::drive {

struct DriveOptions {
    std::vector<int> levels;  // the levels asked for, in order (every level with --all)
    bool all = false;
    std::optional<int> train;
    std::optional<Policy> policy;
    std::uint64_t seed = 1;
    float progressEvery = 0.0f;  // seconds of game time between progress lines; 0: none
    bool untimed = false;        // RunSpec::untimed for every run
};

// Reads the words after "drive"; false with `error` for a bad or missing word. `levelCount` is how many
// levels the game has.
bool ParseDriveWords(const std::vector<std::string>& words, int levelCount, DriveOptions& out,
                     std::string& error);

// The usage line.
const char* DriveUsage();

// The runs the options ask for, in the order they play; the junctions of a wrong-branch run come from
// the level's route below `assetsDir`. False with `error` when a route cannot be read.
bool PlannedRuns(const DriveOptions& options, const std::filesystem::path& assetsDir,
                 std::vector<RunSpec>& out, std::string& error);

// Plays the runs on `runtime` and prints them to `out`; true when every run that counts came out as it
// must: a careful run wins, a wrong branch crashes, and a fast run wins when fast was asked for by name.
bool Drive(tw::Runtime& runtime, const DriveOptions& options, std::ostream& out,
           const ProgressHook& progress = {});

// The progress line of one moment of a run: "t=35s  at 412 m of 1630 m  speed 38 km/h  limit 40  time
// left 04:25  driving".
std::string ProgressLine(const Progress& p);

}  // namespace app::drive
