// Resolution of the XDG base directories and the override that moves them all.
#include "engine/platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace tw {
namespace fs = std::filesystem;

namespace {

// Turns the override or an XDG variable into a directory path and creates that directory on the
// way out. The directory functions get their path from Base, directly or through DataDir, and pass
// it through Ensure, so the lookup runs again on each call and a new override counts from the next
// one. The override is the only state kept here; a mutex guards it and readers get a copy.
constexpr const char* kAppFolder = "trackwright";

std::mutex& OverrideMutex() {
    static std::mutex m;
    return m;
}

fs::path& OverrideSlot() {
    static fs::path dir;
    return dir;
}

// Tries an absolute HOME, then the password database, then a folder per user under the temp
// directory, such as /tmp/trackwright-home-1000 for uid 1000.
fs::path Home() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it states no limit, hence the fixed size. found->pw_dir points into
    // this buffer, so the path is built from it before the function returns.
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    return tmp / ("trackwright-home-" + std::to_string(getuid()));
}

// The XDG rule: a variable that is unset, empty or relative is ignored.
fs::path XdgBase(const char* variable, const fs::path& fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    return Home() / fallbackUnderHome;
}

fs::path Ensure(fs::path dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Error("Could not create folder " + dir.string() + ": " + ec.message());
    return dir;
}

// The base directory for one kind of file: the override (or a subfolder of it) or the XDG location.
fs::path Base(const char* variable, const char* fallbackUnderHome, const char* underOverride) {
    fs::path over = DataDirOverride();
    // A null underOverride stands for the override itself. kAppFolder is added only to the XDG
    // locations.
    if (!over.empty()) return underOverride ? over / underOverride : over;
    return XdgBase(variable, fallbackUnderHome) / kAppFolder;
}

}  // namespace

void SetDataDirOverride(const fs::path& dir) {
    std::error_code ec;
    fs::path absolute = dir.empty() ? fs::path() : fs::absolute(dir, ec);
    if (ec) absolute = dir;
    absolute = absolute.lexically_normal();
    // Normalizing keeps a trailing slash: "/a/b/" has no file name, and its parent_path is "/a/b".
    // The root and the empty path have no relative part and stay as they are.
    if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
    std::lock_guard lock(OverrideMutex());
    OverrideSlot() = absolute;
}

fs::path DataDirOverride() {
    std::lock_guard lock(OverrideMutex());
    return OverrideSlot();
}

fs::path DataDir() {
    return Ensure(Base("XDG_DATA_HOME", ".local/share", nullptr));
}
fs::path PrefsFilePath() {
    return DataDir() / "prefs.sqlite3";
}
fs::path TracksDir() {
    return Ensure(DataDir() / "tracks");
}
fs::path ScreenshotsDir() {
    return Ensure(DataDir() / "screenshots");
}
fs::path StateDir() {
    return Ensure(Base("XDG_STATE_HOME", ".local/state", "state"));
}
fs::path ConfigDir() {
    return Ensure(Base("XDG_CONFIG_HOME", ".config", "config"));
}
fs::path CacheDir() {
    return Ensure(Base("XDG_CACHE_HOME", ".cache", "cache"));
}

}  // namespace tw
