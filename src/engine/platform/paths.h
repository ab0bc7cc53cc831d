// Where the game keeps its files on the player's machine.
//
// Data (progress, saved tracks, screenshots) lives in $XDG_DATA_HOME/trackwright (fallback
// ~/.local/share/trackwright), state such as the analytics log in $XDG_STATE_HOME/trackwright (fallback
// ~/.local/state/trackwright), the user's settings in $XDG_CONFIG_HOME/trackwright (fallback
// ~/.config/trackwright) and files that can be made again (rendered sounds) in $XDG_CACHE_HOME/trackwright
// (fallback ~/.cache/trackwright). An override (the --data-dir option, tests) moves all of it: data goes
// to the override itself, state to <override>/state, config to <override>/config and the cache to
// <override>/cache. Every function creates
// the folder it returns when it is missing (failures are logged; the path is returned anyway).
#pragma once

#include <filesystem>

namespace tw {

// Moves every location under `dir` (made absolute); an empty path restores the XDG locations.
void SetDataDirOverride(const std::filesystem::path& dir);
// The override in force, empty when none.
std::filesystem::path DataDirOverride();

// The persistent data directory.
std::filesystem::path DataDir();
// The preference store file, DataDir()/prefs.sqlite3 (the file itself is not created).
std::filesystem::path PrefsFilePath();
// The flat store directory of saved tracks, DataDir()/tracks.
std::filesystem::path TracksDir();
// Where screen captures go by default, DataDir()/screenshots.
std::filesystem::path ScreenshotsDir();
// The state directory (analytics events).
std::filesystem::path StateDir();
// The user's configuration directory (settings.json overrides).
std::filesystem::path ConfigDir();
// The cache directory: what it holds can be deleted at any time and is made again when needed.
std::filesystem::path CacheDir();

}  // namespace tw
