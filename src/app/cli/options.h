// The options of `trackwright run`, `trackwright console` and `trackwright demo`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app::cli {

struct Options {
    std::vector<std::string> files;                // run: the scenario files, in order
    std::optional<std::filesystem::path> dataDir;  // --data-dir; unset: a fresh temporary one
    std::uint64_t seed = 1;                        // --seed
    double frameRate = 60.0;                       // --framerate
    std::vector<std::filesystem::path> assets;     // --assets (repeatable)
    bool echo = false;                             // --echo: print each line before its output
    bool verbose = false;                          // --verbose: engine log on standard error
    bool help = false;                             // --help
};

// Reads argv[first..]; false with `error` for an unknown option or a bad value.
bool ParseOptions(int argc, char** argv, int first, Options& out, std::string& error);

// The usage text of the program (and, with `commands`, the console's command list).
std::string UsageText(bool commands);

}  // namespace app::cli
