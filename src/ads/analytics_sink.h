// The offline analytics service: every event becomes one JSON line
//   {"event":"level_started","params":{"Level":"100_2"},"time":"2026-12-25T07:10:00Z","t":12.5}
// appended to $XDG_STATE_HOME/trackwright/analytics.jsonl (under --data-dir when given). The file is
// opened, written and closed per event, so nothing waits for a quit. A write that fails is logged and
// dropped. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace game::analytics {

// The file events go to.
std::filesystem::path EventsFile();

// Sends an event by name alone, with one string parameter, or with one integer parameter.
void LogEvent(std::string_view name);
void LogEvent(std::string_view name, std::string_view param, std::string_view value);
void LogEvent(std::string_view name, std::string_view param, int value);

// Recorded values for the console: "count", "last" (the last line written).
std::map<std::string, std::string> Snapshot();
// Forgets the counts (each Runtime starts afresh; the file stays).
void Reset();

}  // namespace game::analytics
