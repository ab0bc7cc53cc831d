// The player's display settings: what a stored value reads as, and who puts them in force.
#include "state/display_settings.h"

#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "engine/ui/canvas.h"

namespace game {
namespace {

class DisplaySettingsTest : public ::testing::Test {
protected:
    // Each test gets its own memory-backed store, so what one test saves cannot reach the next.
    void SetUp() override { tw::SetPrefs(std::make_unique<tw::MemoryPrefsStore>()); }
    void TearDown() override {
        // The second test installs a backend that captures a local vector by reference. Clearing
        // it here means no later apply can call into a vector that is gone; the UI scale is
        // engine-wide and needs the same reset.
        SetDisplayBackend({});
        tw::SetUiScale(1.0f);
        tw::SetPrefs(nullptr);
    }
};

TEST_F(DisplaySettingsTest, StoredValuesOutOfRangeReadAsTheirDefaults) {
    EXPECT_FALSE(DisplaySettingsStored());
    EXPECT_EQ(LoadDisplaySettings(), DisplaySettings{});
    DisplaySettings chosen{1600, 900, true, false, 120, 1.25f};
    SaveDisplaySettings(chosen);
    EXPECT_TRUE(DisplaySettingsStored());
    EXPECT_EQ(LoadDisplaySettings(), chosen);
    // Hand-edited: a tiny window, a cap of 5, a scale of 3 and a float where an int belongs.
    tw::Prefs().SetInt("display.width", 100);
    tw::Prefs().SetInt("display.frameCap", 5);
    tw::Prefs().SetFloat("display.uiScale", 3.0f);
    // 900 is the height saved above, so only the kind of the value can be what turns it into the
    // default 720.
    tw::Prefs().SetFloat("display.height", 900.0f);
    const DisplaySettings read = LoadDisplaySettings();
    EXPECT_EQ(read.width, 1280);
    EXPECT_EQ(read.height, 720);
    EXPECT_EQ(read.frameCap, 60);
    EXPECT_EQ(read.uiScale, 1.0f);
    // Fullscreen was not edited, so the bad values around it must leave it as saved.
    EXPECT_TRUE(read.fullscreen);
}

TEST_F(DisplaySettingsTest, TheEnginesPartAppliesEverywhereTheWindowsThroughTheBackend) {
    DisplaySettings s;
    s.uiScale = 1.3f;
    ApplyDisplaySettings(s);  // no backend: headless
    EXPECT_FLOAT_EQ(tw::UiScale(), 1.3f);
    EXPECT_EQ(CurrentDisplayStatus().width, 1280) << "without a backend, what is stored";

    std::vector<DisplaySettings> applied;
    SetDisplayBackend({[&](const DisplaySettings& d) { applied.push_back(d); },
                       [] {
                           return DisplayStatus{960, 540, false, {"Pad"}};
                       }});
    s.width = 1920;
    s.height = 1080;
    ApplyDisplaySettings(s);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].width, 1920);
    EXPECT_EQ(LoadDisplaySettings().width, 1920);
    EXPECT_EQ(CurrentDisplayStatus().controllers, std::vector<std::string>{"Pad"});
    // The default width is 1280. Had this call also stored its argument, the width read below
    // would be 1280 and not the 1920 that ApplyDisplaySettings saved.
    PutInForce(DisplaySettings{});
    EXPECT_EQ(applied.size(), 2u);
    EXPECT_EQ(LoadDisplaySettings().width, 1920) << "put in force, not stored";
}

}  // namespace
}  // namespace game
