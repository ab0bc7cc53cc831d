/*
 * Classifies SQLite result codes for the preference store and builds the timestamps, file names
 * and URIs it needs. The functions keep no state of their own, and those that take a result code
 * reduce it to its primary code first.
 */
#include "engine/platform/sqlite_support.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <ctime>

namespace tw::sqlite_support {
namespace fs = std::filesystem;

bool IsDamageCode(int rc) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_RECOVERY, 261 or 0x105,
    // reduces to 5, SQLITE_BUSY.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsBusyCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

OpenOutcome OutcomeOf(int rc) {
    // Whatever is neither damage nor a lock becomes Failed, SQLITE_OK included, so success has to
    // be handled before calling this.
    return IsDamageCode(rc) ? OpenOutcome::Damaged : IsBusyCode(rc) ? OpenOutcome::Busy : OpenOutcome::Failed;
}

std::string PlainReason(int rc, const std::string& detail) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return "the data folder cannot be written";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds the save file";
        case SQLITE_CANTOPEN:
            return "the save file cannot be opened";
        case SQLITE_IOERR:
            return "the disk reported an error";
        default:
            return detail;
    }
}

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    // Appends to the file name itself, where /= would add a path component.
    out += std::string(suffix);
    return out;
}

std::string FileUri(const fs::path& p, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : fs::absolute(p).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Escaping keeps a '?' in the path, written as %3F, from starting the query early. The
            // unsigned byte keeps both hex indices within 0 to 15.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + "?" + query;
}

}  // namespace tw::sqlite_support
