// `trackwright monkey SCENE|--all --seed N --minutes M`: random play as a test. Sends random player input
// through the automation console (clicks on the controls on screen and on random points of it, drags,
// keys tapped and held, the back key, bursts of pause presses, scene loads and restarts) on the virtual
// clock, and reports the inputs sent, the simulated minutes and every error met: an engine log line of
// the error level, a command that failed unexpectedly (an exception), or a stored balance or level that
// left its range. Exits 0 only when there was none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app::cli {

struct MonkeyOptions {
    std::string scene;  // the scene to play in; empty with `all`
    bool all = false;   // every scene of the build order, starting at build index 0
    std::uint64_t seed = 1;
    double minutes = 1.0;                          // simulated (virtual clock) minutes
    std::optional<std::filesystem::path> dataDir;  // unset: a fresh temporary one
    bool verbose = false;                          // engine log and each input on standard error
    std::vector<std::filesystem::path> assets;     // --assets: more scenes (DIR/scenes/*.json)
};

// Reads argv[first..]; false with `error` for a bad command line.
bool ParseMonkeyOptions(int argc, char** argv, int first, MonkeyOptions& out, std::string& error);

// Plays; the summary goes to `out`. Returns the exit status.
int RunMonkey(const MonkeyOptions& options, std::ostream& out);

}  // namespace app::cli
