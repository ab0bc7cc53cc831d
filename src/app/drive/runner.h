// One run of the driver bot: selects the level and the train as the menu does (the "Selected_level" and
// "Selected_Train" preferences), loads the gameplay scene "Level1", and plays it frame by frame on the
// runtime's clock — read the display, decide, give the controls — until the level is complete or has
// failed. The result is what a player would note down: the outcome, the time used of the time allotted,
// the score, the coins paid and how long the speed readout stood above the limit sign.
#pragma once

#include <functional>
#include <string>

#include "app/drive/driver.h"

namespace tw {
class Runtime;
}

namespace app::drive {

enum class Outcome {
    Won,        // the level-complete dialog
    TimedOut,   // failed: the countdown ran out
    Crashed,    // failed: the train took a wrong branch
    EndOfLine,  // failed: the train ran off the end of the line
    Failed,     // failed for another reason
    Late,       // complete, but only because the countdown was lifted (an untimed run)
    Stuck,      // no outcome long after the countdown should have ended
    Error,      // the run could not be played (no such level, no driving display...)
};
const char* OutcomeName(Outcome o);

struct RunSpec {
    int level = 1;
    int train = 0;
    DrivePlan plan;
    std::uint64_t seed = 1;
    // Lifts the countdown by an hour at the start (through its registered field, as the console's `set`
    // would), so that a run too slow for its level still ends and tells how long it took. Such a run
    // measures; it proves nothing.
    bool untimed = false;
};

// What an untimed run adds to the countdown.
inline constexpr float kUntimedExtra = 3600.0f;

// The locomotive a level is played with unless another is chosen: the first passenger one (0) on
// passenger levels, the freight engine (4) on cargo levels.
inline int DefaultTrain(int level) {
    return level > 10 ? 4 : 0;
}
// The best passenger locomotive the player can buy.
inline constexpr int kBestTrain = 3;

struct RunResult {
    RunSpec spec;
    Outcome outcome = Outcome::Error;
    std::string error;       // Error: why
    float timeUsed = 0.0f;   // seconds of the countdown used
    float allotted = 0.0f;   // seconds allotted
    int score = 0;           // the score readout at the end
    int coins = 0;           // coins the level paid
    float overLimit = 0.0f;  // game seconds with the speed readout above the limit sign
    float reached = 0.0f;    // share of the line to the final station covered, 0..1
    int missedStops = 0;
    float gameSeconds = 0.0f;  // from the load to the outcome
    // The level's line, as its route tells it.
    std::string name;
    float length = 0.0f;  // metres from the start to the final station's marks
    int junctions = 0;
};

// What a run shows each frame, for progress lines and pictures.
struct Progress {
    float time = 0.0f;        // game seconds since the load
    float s = 0.0f;           // metres along the line (the bot's estimate)
    float lineLength = 0.0f;  // metres to the final station
    int speed = 0, limit = 0, timeLeft = -1;
    const std::string* doing = nullptr;
    const RunSpec* run = nullptr;
    bool end = false;  // the run has its outcome (the last call)
};
using ProgressHook = std::function<void(const Progress&)>;

// Plays one run on `runtime` (booted, with the game's content). Never throws.
RunResult PlayRun(tw::Runtime& runtime, const RunSpec& spec, const ProgressHook& progress = {});

}  // namespace app::drive
