// Helpers of the SQLite preference store (sqlite_prefs.cpp): result codes in words, the clock of its
// rows, and the names of its files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tw::sqlite_support {

enum class OpenOutcome { Ok, Busy, Damaged, Failed };

// A code (extended or not) that says the file is not a database or is damaged.
bool IsDamageCode(int rc);
// A code that says another connection holds the lock.
bool IsBusyCode(int rc);
OpenOutcome OutcomeOf(int rc);
// What the player is told: the cause in everyday words (`detail` where there are none).
std::string PlainReason(int rc, const std::string& detail);

// Wall-clock milliseconds, the stamp of a row.
std::int64_t NowMs();
// The UTC time as "YYYYMMDD-HHMMSS", for the name a damaged file is moved aside to.
std::string UtcStamp();

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix);
// A file: URI for sqlite3_open_v2 with `query`, every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::filesystem::path& p, const char* query);

}  // namespace tw::sqlite_support
