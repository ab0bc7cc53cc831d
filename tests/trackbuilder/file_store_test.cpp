// The file layer under saved tracks: formats byte for byte, line ends, the two string helpers, buttons,
// and names that could leave the store.
#include "engine/ui/selectable.h"
#include "trackbuilder/ui_bridges.h"
#include "trackbuilder_fixture.h"

namespace tbtest {
namespace {

using CSD = CommonStaticData;

// Checks the file and button helpers of CommonStaticData by their visible results. Most file tests
// pair a call with Bytes or Write, which work on the raw file under Store(), so a mistake shared
// by a reader and its writer still shows. A missing file is an error, a null or nothing at all,
// depending on the call. The string helpers need no store, and the button test uses only the
// fixture's world.
TEST_F(TrackBuilderTest, StringListsAreLfLinesAndReadBackFromEveryLineEnd) {
    CSD::saveStringList({"base(3)#a", "base(4)#b"}, "two");
    EXPECT_EQ(Bytes("two"), "base(3)#a\nbase(4)#b\n");
    EXPECT_EQ(CSD::getStringList("two"), (std::vector<std::string>{"base(3)#a", "base(4)#b"}));

    CSD::saveStringList({}, "none");
    EXPECT_EQ(std::filesystem::file_size(Store() / "none"), 0u);
    EXPECT_TRUE(CSD::getStringList("none").empty());

    // CRLF has to count as one line end, or an empty string would appear between the two entries.
    // The second form lacks a final line end and still yields its last line; the third uses CR
    // alone.
    for (const std::string bytes :
         {"base(3)#a\r\nbase(4)#b\r\n", "base(3)#a\nbase(4)#b", "base(3)#a\rbase(4)#b\r"}) {
        Write("other", bytes);
        EXPECT_EQ(CSD::getStringList("other"), (std::vector<std::string>{"base(3)#a", "base(4)#b"})) << bytes;
    }
}

TEST_F(TrackBuilderTest, SingleValuesKeepTheirLineEnd) {
    CSD::saveStringToFile("value", "7");
    EXPECT_EQ(Bytes("value"), std::string("\x37\x0A"));
    EXPECT_EQ(CSD::readOneLineFromFile("value"), "7\n");
}

TEST_F(TrackBuilderTest, WritesReplaceWholeFilesAndLeaveNoTemporaryFile) {
    CSD::saveStringList({"a", "b", "c"}, "t");
    // Six bytes give way to two here; writing over them without truncating would leave "b\nc\n"
    // behind the new line.
    CSD::saveStringList({"z"}, "t");
    EXPECT_EQ(Bytes("t"), "z\n");
    EXPECT_EQ(CSD::getAllDirFiles().size(), 1u);
}

TEST_F(TrackBuilderTest, ListingShowsEveryFileAndMissingFilesAreErrors) {
    CSD::saveStringList({"x"}, "RailAndRoad_A");
    CSD::saveTexure("RailAndRoad_A", std::vector<std::uint8_t>{1, 2, 3});
    std::filesystem::create_directory(Store() / "sub");
    Write(".RailAndRoad_A.tmp-a1b2c3", "left by a crash");
    std::vector<std::string> files = CSD::getAllDirFiles();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{(Store() / "RailAndRoad_A").string(),
                                               (Store() / "RailAndRoad_A.png").string()}));
    EXPECT_EQ(Bytes("RailAndRoad_A.png"), std::string("\x01\x02\x03"));
    EXPECT_THROW(CSD::getStringList("missing"), TrackFileError);
    EXPECT_NO_THROW(CSD::deleteFile("missing"));
    EXPECT_EQ(CSD::getTextureFromFile("missing"), nullptr);
    // Bytes that are no picture are no thumbnail (a layout may be named so); a damaged picture gives a
    // texture (grey), never a crash.
    EXPECT_EQ(CSD::getTextureFromFile("RailAndRoad_A"), nullptr);
    // The eight bytes of the PNG signature make the file count as a picture, and the single byte
    // after them leaves nothing to decode, so the loader falls back to a texture 4 wide.
    CSD::saveTexure("RailAndRoad_A",
                    std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 7});
    tw::TextureRef broken = CSD::getTextureFromFile("RailAndRoad_A");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Width(), 4);
}

TEST_F(TrackBuilderTest, TexturesRoundTripThroughPng) {
    tw::Texture t("pic", 3, 2, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    CSD::saveTexure("RailAndRoad_B", t);
    tw::TextureRef back = CSD::getTextureFromFile("RailAndRoad_B");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->Height(), 2);
    // Pixel (2, 1) is the last column and row of a 3 by 2 picture. Channels of exactly 0 and 1
    // survive eight-bit storage; 0.5 would not compare equal.
    EXPECT_EQ(back->GetPixel(2, 1), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(TrackBuilderTest, NamesThatLeaveTheStoreAreRefused) {
    for (const std::string& bad :
         std::vector<std::string>{"", ".", "..", "../x", "a/b", "a\\b", "a\nb", std::string(231, 'x')}) {
        EXPECT_FALSE(CSD::IsValidStoreName(bad)) << bad;
        EXPECT_THROW(CSD::saveStringList({"x"}, bad), TrackFileError) << bad;
        // The lookup answers false instead of throwing, even for "." and "..", which name
        // directories that exist.
        EXPECT_FALSE(CSD::_fileExists(bad));
    }
    EXPECT_FALSE(std::filesystem::exists(Store().parent_path() / "x"));
    // Everything else is a name as typed: blanks, dots inside, underscores, letters outside ASCII.
    for (const std::string good : {"My Track", "a.b", "x_y", "Grüße", "..hidden-looking"}) {
        EXPECT_TRUE(CSD::IsValidStoreName(good)) << good;
        CSD::saveStringList({"l"}, good);
        EXPECT_TRUE(Exists(good)) << good;
    }
}

TEST(GetValueBetweenChar, TakesTheTextBetweenTheFirstMarkers) {
    struct Case {
        std::string text, want;
    };
    // With no opening marker the first character is dropped as if it were one, so "17)" gives "7".
    // Of two pairs the first wins.
    for (const Case& c : std::vector<Case>{{"base(17)", "17"},
                                           {"base(139)", "139"},
                                           {"(5)", "5"},
                                           {"17)", "7"},
                                           {"base()", ""},
                                           {"base(3)#railCurve_(2)", "3"}})
        EXPECT_EQ(CSD::getValueBetweenChar('(', ')', c.text), c.want) << c.text;
    // A closing marker has to come after the opening one: in "base)5(" they stand at 4 and 6, the
    // wrong way round.
    for (const std::string bad : {"base(5", "base)5(", "", "(", "no markers"})
        EXPECT_THROW(CSD::getValueBetweenChar('(', ')', bad), std::invalid_argument) << bad;
}

TEST(RemoveNonAlphanumeric, KeepsAsciiLettersAndDigits) {
    EXPECT_EQ(CSD::RemoveNonAlphanumeric("My Track_2!"), "MyTrack2");
    EXPECT_EQ(CSD::RemoveNonAlphanumeric("!?_ .,"), "");
    // In UTF-8, ü and ß take two bytes each, all above the ASCII range, so both vanish whole.
    EXPECT_EQ(CSD::RemoveNonAlphanumeric("Grüße9"), "Gre9");
}

TEST_F(TrackBuilderTest, SetButtonSwitchesButtonAndBridgeTogether) {
    CSD::setButton(nullptr, false);  // nothing happens
    GameObject* plain = world().CreateGameObject("plain");
    CSD::setButton(plain, false);
    GameObject* g = world().CreateGameObject("b");
    auto* button = g->AddComponent<tw::Button>();
    auto* bridge = g->AddComponent<KXUIButtonMessageForUUI>();
    CSD::setButton(g, false);
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(bridge->enabled());
    // The list holds buttons, not objects, yet the bridge has to follow, so it must be reached
    // through the button.
    CSD::setButtonList({button}, true);
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(bridge->enabled());
}

}  // namespace
}  // namespace tbtest
