/*
 * Turns each event into one JSON line and appends it to the events file. The LogEvent overloads
 * differ only in the params object they build; Write adds the times, does the file work and
 * updates sent and lastLine, which Snapshot reports and Reset clears.
 */
#include "ads/analytics_sink.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/paths.h"

namespace game::analytics {
namespace {

int sent = 0;
std::string lastLine;

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

void Write(std::string_view name, nlohmann::json params) {
    nlohmann::json line;
    line["event"] = std::string(name);
    line["params"] = std::move(params);
    line["time"] = UtcNow();
    if (tw::World::Current()) line["t"] = tw::Time::realtimeSinceStartup();
    // Indent -1 keeps the record on one line, and line breaks inside strings are escaped. The
    // replace handler swaps invalid UTF-8 for a substitute character; the default handler would
    // throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::filesystem::path file = EventsFile();
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << text << '\n';
    // Flushed before the test, since a write error may show only when the buffer is emptied. A
    // failed event leaves the count and last line unchanged.
    out.flush();
    if (!out) {
        tw::Log::Warning("Analytics: could not write " + file.string());
        return;
    }
    ++sent;
    lastLine = text;
}

}  // namespace

std::filesystem::path EventsFile() {
    return tw::StateDir() / "analytics.jsonl";
}

void LogEvent(std::string_view name) {
    // An explicit empty object, because a default json value would be written as null.
    Write(name, nlohmann::json::object());
}

void LogEvent(std::string_view name, std::string_view param, std::string_view value) {
    Write(name, nlohmann::json{{std::string(param), std::string(value)}});
}

void LogEvent(std::string_view name, std::string_view param, int value) {
    Write(name, nlohmann::json{{std::string(param), value}});
}

std::map<std::string, std::string> Snapshot() {
    return {{"count", std::to_string(sent)}, {"last", lastLine}};
}

void Reset() {
    sent = 0;
    lastLine.clear();
}

}  // namespace game::analytics
