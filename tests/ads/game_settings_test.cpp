/*
 * Checks how settings are layered: built-in defaults, then a base file, then a user file, each
 * replacing only the keys it names, with unusable input logged and passed over.
 */
#include "ads/game_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "support/scoped_temp_dir.h"

namespace game {
namespace {

void Write(const std::filesystem::path& p, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything loads it.
    std::ofstream(p) << text;
}

TEST(GameSettings, UserFileOverridesKeyByKey) {
    tw::Log::SetEcho(false);
    twtest::ScopedTempDir dir;
    Write(dir / "base.json",
          R"({"ads": {"AppID": "base-app", "fillRate": 0.8}, "links": {"store": "https://a"}})");
    Write(dir / "user.json", R"({"ads": {"fillRate": 0.25}})");
    GameSettings s = LoadGameSettings(dir / "base.json", dir / "user.json");
    EXPECT_EQ(s.AppID, "base-app");
    // The base file says 0.8 and the user file 0.25; the later file wins.
    EXPECT_DOUBLE_EQ(s.adFillRate, 0.25);
    EXPECT_EQ(s.storeURL, "https://a");
    EXPECT_EQ(s.RewardedID, GameSettings().RewardedID) << "unnamed keys keep their defaults";
}

TEST(GameSettings, BadFilesAndValuesAreLoggedAndSkipped) {
    tw::Log::SetEcho(false);
    tw::Log::Clear();
    twtest::ScopedTempDir dir;
    Write(dir / "base.json", R"({"ads": {"AppID": 12, "latencySeconds": 2}})");
    Write(dir / "user.json", "{ not json");
    GameSettings s = LoadGameSettings(dir / "base.json", dir / "user.json");
    EXPECT_EQ(s.AppID, GameSettings().AppID);
    // Sits beside the mistyped AppID in the same object, so one bad value does not cost its
    // neighbours.
    EXPECT_DOUBLE_EQ(s.adLatencySeconds, 2.0);
    // One line for the number given as AppID and one for the user file that does not parse.
    EXPECT_GE(tw::Log::CountContaining("Settings: "), 2u);
    GameSettings none = LoadGameSettings(dir / "missing.json", dir / "missing2.json");
    EXPECT_EQ(none.AppID, GameSettings().AppID);
}

TEST(GameSettings, ShippedFileHasEveryId) {
    GameSettings s =
        LoadGameSettings(std::filesystem::path(TRACKWRIGHT_TEST_DIR) / "../assets/settings.json", {});
    EXPECT_GT(s.AppID.size(), 4u);
    for (const std::string* id : {&s.BannerID, &s.BigBannerID, &s.InterestitialID, &s.RewardedID})
        EXPECT_FALSE(id->empty());
    EXPECT_EQ(s.nativeUtilityClass, "com.vantor.trackwright.NativeUtility");
}

}  // namespace
}  // namespace game
