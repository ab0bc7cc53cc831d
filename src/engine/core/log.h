// The engine log: one sink for every diagnostic line of the engine and the game.
//
// Lines go to stderr (unless silenced), to an optional log file, and into an in-memory list that tests
// and the automation console read. The game writes many exact diagnostic texts; callers pass the text
// exactly as it should appear, the level is kept beside it and never prefixed to the text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // The lines kept in memory: at most this many; when full, the older half is dropped (the stderr echo
    // and the log file keep everything).
    static constexpr std::size_t kMaxLines = 100000;
    // The lines written since start (or since Clear) and still kept, oldest first.
    static const std::vector<LogLine>& Lines();
    // Number of kept lines whose text contains `needle`.
    static std::size_t CountContaining(std::string_view needle);
    static void Clear();

    // Echo to stderr: on by default; tests and the console switch it off.
    static void SetEcho(bool echo);
    // Writes every later line to this file (created with its folders, emptied first: one run's log);
    // an empty path closes it.
    static bool SetFile(const std::filesystem::path& path);
};

}  // namespace tw
