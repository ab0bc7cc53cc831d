/*
 * Checks how the data, state and config folders are resolved: from an override when one is set,
 * otherwise from the XDG variables with HOME as the fallback. The override and the environment are
 * shared by the whole process, so the tests clear the override and ScopedEnv restores each
 * variable. Temporary folders stand in for the home folder because asking for a path can create
 * it.
 */
#include "engine/platform/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "support/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string because a later setenv may invalidate the pointer from
    // getenv. An empty optional unsets the variable, which differs from setting it to "".
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Paths, OverrideMovesEverythingAndCreatesFolders) {
    twtest::ScopedTempDir dir;
    // Appending "" leaves a trailing separator, and "run/" and "run" compare as different paths,
    // so the next check needs it stripped.
    tw::SetDataDirOverride(dir.Path() / "run" / "");
    EXPECT_EQ(tw::DataDir(), dir / "run");
    EXPECT_EQ(tw::PrefsFilePath(), dir / "run" / "prefs.sqlite3");
    EXPECT_FALSE(fs::exists(tw::PrefsFilePath())) << "the store creates its own file";
    for (auto [got, want] : {std::pair{tw::TracksDir(), dir / "run" / "tracks"},
                             std::pair{tw::ScreenshotsDir(), dir / "run" / "screenshots"},
                             std::pair{tw::StateDir(), dir / "run" / "state"},
                             std::pair{tw::ConfigDir(), dir / "run" / "config"}}) {
        EXPECT_EQ(got, want);
        EXPECT_TRUE(fs::is_directory(got)) << got;
    }
    // An empty path clears the override, which would otherwise carry over into later tests.
    tw::SetDataDirOverride({});
    EXPECT_TRUE(tw::DataDirOverride().empty());
}

TEST(Paths, FollowsXdgVariablesAndIgnoresRelativeOnes) {
    twtest::ScopedTempDir dir;
    tw::SetDataDirOverride({});
    ScopedEnv home("HOME", (dir / "home").string());
    ScopedEnv data("XDG_DATA_HOME", (dir / "data").string());
    // A relative value counts as unset, so StateDir falls back to .local/state under HOME.
    ScopedEnv state("XDG_STATE_HOME", std::string("relative/state"));
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(tw::DataDir(), dir / "data" / "trackwright");
    EXPECT_EQ(tw::TracksDir(), dir / "data" / "trackwright" / "tracks");
    EXPECT_EQ(tw::StateDir(), dir / "home" / ".local" / "state" / "trackwright");
    EXPECT_EQ(tw::ConfigDir(), dir / "home" / ".config" / "trackwright");
    EXPECT_TRUE(fs::is_directory(tw::StateDir()));
}

}  // namespace
