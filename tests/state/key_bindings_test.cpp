// The player's driving keys: defaults, rebinding (a key belongs to one action at a time), the stored
// form and what a key map built from it answers.
#include "state/key_bindings.h"

#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "engine/platform/services.h"

namespace game {
namespace {

using A = DriveAction;
using Keys = std::array<std::string, kKeySlots>;

class KeyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tw::SetPrefs(std::make_unique<tw::MemoryPrefsStore>());
        tw::SetPlatform(nullptr);
    }
    void TearDown() override { tw::SetPrefs(nullptr); }
    void Tap(std::string_view key) {
        tw::Platform().EndFrame();
        tw::Platform().SetKey(key, true);
    }
};

TEST_F(KeyBindingsTest, DefaultsUntilTheFirstChange) {
    EXPECT_EQ(key_bindings::Keys(A::ThrottleUp), (Keys{"Up", "W"}));
    EXPECT_EQ(key_bindings::Keys(A::Horn), (Keys{"H", ""}));
    EXPECT_EQ(key_bindings::KeysText(A::Confirm), "Return / Enter");
    EXPECT_EQ(int(DriveActions().size()), kDriveActionCount);
    for (int i = 0; i < kDriveActionCount; ++i) EXPECT_EQ(int(DriveActions()[std::size_t(i)].action), i);
    EXPECT_FALSE(tw::Prefs().HasKey("keyBinding.horn")) << "reading stores nothing";
}

TEST_F(KeyBindingsTest, AKeyLeavesTheActionThatHadIt) {
    // B was brake's second key; as the horn's it is gone from the brake.
    const key_bindings::Taken taken = key_bindings::Bind(A::Horn, 1, "b");
    EXPECT_TRUE(taken.fromOther);
    EXPECT_EQ(taken.action, A::Brake);
    EXPECT_EQ(key_bindings::Keys(A::Horn), (Keys{"H", "B"}));
    EXPECT_EQ(key_bindings::Keys(A::Brake), (Keys{"Space", ""}));
    EXPECT_EQ(tw::Prefs().GetString("keyBinding.brake"), "Space,");
    // Within one action a key moves from slot to slot.
    EXPECT_FALSE(key_bindings::Bind(A::Horn, 0, "B").fromOther);
    EXPECT_EQ(key_bindings::Keys(A::Horn), (Keys{"B", ""}));
    // The back key is never bound; an empty key clears the slot.
    key_bindings::Bind(A::Camera, 0, "Escape");
    EXPECT_EQ(key_bindings::Keys(A::Camera), (Keys{"C", ""}));
    key_bindings::Bind(A::Camera, 0, "");
    EXPECT_EQ(key_bindings::KeysText(A::Camera), "none");
    key_bindings::ResetAll();
    EXPECT_EQ(key_bindings::Keys(A::Brake), (Keys{"Space", "B"}));
    EXPECT_EQ(key_bindings::Keys(A::Camera), (Keys{"C", ""}));
}

TEST_F(KeyBindingsTest, HandEditedValuesReadSoundly) {
    struct Case {
        const char* stored;
        Keys keys;
    } cases[] = {
        {"K", {"K", ""}}, {",L", {"", "L"}}, {"K,L,M", {"K", "L"}}, {"", {"", ""}}, {"Back,Q", {"", "Q"}}};
    for (const Case& c : cases) {
        tw::Prefs().SetString("keyBinding.camera", c.stored);
        EXPECT_EQ(key_bindings::Keys(A::Camera), c.keys) << c.stored;
    }
    tw::Prefs().SetInt("keyBinding.camera", 7);
    EXPECT_EQ(key_bindings::Keys(A::Camera), (Keys{"", ""})) << "a value of another type binds nothing";
}

TEST_F(KeyBindingsTest, KeyMapAnswersForTheKeysStoredWhenItWasRead) {
    key_bindings::Bind(A::Camera, 0, "K");
    const KeyMap map = KeyMap::Current();
    key_bindings::Bind(A::Camera, 0, "J");  // after the map was read
    Tap("k");
    EXPECT_TRUE(map.Pressed(A::Camera));
    EXPECT_TRUE(map.Held(A::Camera));
    Tap("C");
    EXPECT_FALSE(map.Pressed(A::Camera)) << "C was replaced";
    Tap("PadX");
    EXPECT_TRUE(map.Pressed(A::Camera)) << "the controller's button stays";
    Tap("J");
    EXPECT_FALSE(map.Pressed(A::Camera));
    EXPECT_TRUE(KeyMap::Current().Pressed(A::Camera));
}

}  // namespace
}  // namespace game
