/*
 * Keeps log lines in memory and copies each to stderr and to a file when these are on. The calls
 * share one static state built on first use, so logging from another file's static initialisers
 * works.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace tw {
namespace {

struct LogState {
    std::vector<LogLine> lines;
    bool echo = true;
    std::ofstream file;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // A long run that logs every step must not grow without bound: the older half goes when full.
    if (s.lines.size() >= Log::kMaxLines)
        s.lines.erase(s.lines.begin(), s.lines.begin() + std::ptrdiff_t(Log::kMaxLines / 2));
    // After a trim at 100000 lines this one is number 50001.
    s.lines.push_back(LogLine{level, std::string(text)});
    if (s.echo) std::cerr << '[' << LevelTag(level) << "] " << text << '\n';
    if (s.file.is_open()) {
        s.file << '[' << LevelTag(level) << "] " << text << '\n';
        // Flushed per line so that the text is not left in the stream's buffer if the process
        // dies.
        s.file.flush();
    }
}

const std::vector<LogLine>& Log::Lines() {
    return State().lines;
}

std::size_t Log::CountContaining(std::string_view needle) {
    std::size_t n = 0;
    // Counts lines, not hits: two matches in one line add one, and an empty needle counts every
    // line.
    for (const LogLine& line : State().lines)
        if (line.text.find(needle) != std::string::npos) ++n;
    return n;
}

void Log::Clear() {
    State().lines.clear();
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}

bool Log::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    // Opening a stream that is already open fails, so the old file is closed first.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    std::error_code ec;
    // A folder error is not thrown; it shows up as a failed open and a false result.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    s.file.open(path, std::ios::trunc);
    return s.file.is_open();
}

}  // namespace tw
