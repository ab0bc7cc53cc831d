// The editor scene: placing and clearing parts, the one-car rule, saving byte for byte with a thumbnail,
// the list, loading back, refused names, the play check, the message line and the grid locks.
#include "engine/assets/image.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "trackbuilder/slide_panel.h"
#include "trackbuilder/sprite_renderer.h"
#include "trackbuilder/track_markers.h"
#include "trackbuilder/train_game_controller.h"
#include "trackbuilder/ui_bridges.h"
#include "trackbuilder_fixture.h"

namespace tbtest {
namespace {

class EditorTest : public TrackBuilderTest {
protected:
    void SetUp() override { Load("createTrackScenePlayMode"); }

    // The controller is looked up on each use because a save reloads the scene, after which a
    // pointer kept from before would be stale.
    KXTrainGameController* C() { return world().FindObjectOfType<KXTrainGameController>(); }
    GameObject* Tile(int i) { return Find("/StationPanel/base(" + std::to_string(i) + ")"); }
    std::string Part(int i) { return Tile(i)->GetComponent<SpriteRenderer>()->spriteName(); }
    // The sprite and this flag are separate state on a tile, so tests that place or clear parts
    // check both.
    bool Empty(int i) { return Tile(i)->GetComponent<KXOnCreateBaseController>()->isEmpty; }
    GameObject* Entry(const std::string& part) {
        return Find("/GameController/Canvas/PanelTrackPartChoice/PanelToDragSpritesList/" + part);
    }
    void Select(const std::string& part) { C()->gotClickOnTrackPartSelection(Entry(part)); }
    // Pressing the tile's handler directly needs no pointer position or camera, but the grid locks
    // still apply, as the panel and slider test relies on.
    void Click(int i) { Tile(i)->GetComponent<OnMouseEventController>()->Press(); }
    void Lay(const std::string& part, int i) {
        Select(part);
        Click(i);
    }
    void TypeName(const std::string& name) {
        Find("/GameController/Canvas/TopBar/InputFieldTrackName")
            ->GetComponent<tw::InputField>()
            ->SetText(name);
    }
    // This calls the controller's handler directly and does not look at the button's interactable
    // flag; a test that cares about the flag must read it itself.
    void Button(const std::string& name) { C()->gotButtonClick(FindObjectNamedForTest(name)); }
    // The first object with the name wins, so names used here should be unique in the scene. A
    // miss records a failure without stopping the test and hands null to the caller.
    GameObject* FindObjectNamedForTest(const std::string& name) {
        for (GameObject* g : world().AllObjects())
            if (g->name == name) return g;
        ADD_FAILURE() << name;
        return nullptr;
    }
    std::string Message() { return C()->messageText(); }
};

TEST_F(EditorTest, AfterSetUpTheDefaultEntryIsGreenAndTheOthersKeepTheirColour) {
    EXPECT_EQ(Entry("railStraight_0")->GetComponent<tw::UiImage>()->color, glm::vec4(0, 1, 0, 1));
    const glm::vec4 scene = Entry("railCurve_1")->GetComponent<tw::UiImage>()->color;
    EXPECT_NE(scene, glm::vec4(1.0f));
    Select("railCurve_1");
    // An entry that loses the selection turns white; it does not get back the scene colour it had
    // before it was ever selected.
    EXPECT_EQ(Entry("railStraight_0")->GetComponent<tw::UiImage>()->color, glm::vec4(1.0f));
    EXPECT_EQ(Entry("railCurve_1")->GetComponent<tw::UiImage>()->color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(C()->trackPartImageContainerList.size(), 39u);
}

TEST_F(EditorTest, ClicksPlaceOnEmptyTilesAndClearFilledOnes) {
    Lay("railCurve_2", 20);
    EXPECT_EQ(Part(20), "railCurve_2");
    EXPECT_FALSE(Empty(20));
    Select("railStraight_1");
    Click(20);  // a filled tile is cleared, whatever is selected
    EXPECT_EQ(Part(20), "basePlaneBordered");
    EXPECT_TRUE(Empty(20));
    // The first click only cleared the tile. It takes this second one to place the selected part,
    // so a filled tile is never replaced in one step.
    Click(20);
    EXPECT_EQ(Part(20), "railStraight_1");
}

TEST_F(EditorTest, ALayoutHoldsAtMostOneCarBlock) {
    Lay("railStraight_0", 1);
    Lay("road_car_0", 5);  // no car yet: nothing else is cleared
    EXPECT_EQ(Part(1), "railStraight_0");
    // The two car parts differ, so the rule is about car blocks as a group: laying one on tile 9
    // empties tile 5, sprite and flag alike.
    Lay("road_car_1", 9);
    EXPECT_EQ(Part(5), "basePlaneBordered");
    EXPECT_TRUE(Empty(5));
    EXPECT_EQ(Part(9), "road_car_1");
}

TEST_F(EditorTest, SaveWritesFilledTilesInSceneOrderAndAThumbnail) {
    // The tiles are filled in the order 30, 2, 139 but saved as 2, 30, 139, so the file follows
    // the grid and not the clicks.
    Lay("railCurve_2", 30);
    Lay("railSwich_3", 2);
    Lay("railStart_train@2@_3", 139);
    TypeName("abc");
    Button("ButtonSaveRailTrack");
    EXPECT_EQ(Bytes("RailAndRoad_abc"),
              "base(2)#railSwich_3\nbase(30)#railCurve_2\nbase(139)#railStart_train@2@_3\n");
    tw::ImageResult picture = tw::LoadImageFile(Store() / "RailAndRoad_abc.png");
    ASSERT_TRUE(picture) << picture.error;
    EXPECT_EQ(picture->width, 280);
    world().Advance(0.1);  // the save reloads the scene

    // The list shows the full name with its picture; its button carries the file name.
    GameObject* item =
        Find("/GameController/Canvas/ScrollViewCreatedDataView/ListViewport/ContentCreatedassetDataRoot")
            ->transform()
            ->GetChild(0)
            ->gameObject();
    EXPECT_EQ(item->transform()->Find("TextAssetName")->gameObject()->GetComponent<tw::Text>()->text,
              "RailAndRoad_abc");
    auto* raw = item->transform()->Find("ImageTrackType")->gameObject()->GetComponent<tw::RawImage>();
    EXPECT_TRUE(raw->enabled());
    ASSERT_NE(raw->texture, nullptr);
    EXPECT_EQ(raw->texture->Width(), 280);
    // The reload after the save left an empty grid, so the parts found further down can only have
    // come from the file.
    EXPECT_EQ(Part(30), "basePlaneBordered");

    // Loading puts the parts back and locks the name field on the user's name.
    C()->gotLoadAssetButtonClick(item->transform()->Find("RailAndRoad_abc")->gameObject());
    world().Advance(0.1);
    EXPECT_EQ(Part(30), "railCurve_2");
    EXPECT_EQ(Part(139), "railStart_train@2@_3");
    EXPECT_FALSE(Empty(2));
    auto* field = Find("/GameController/Canvas/TopBar/InputFieldTrackName")->GetComponent<tw::InputField>();
    EXPECT_EQ(field->text, "abc");
    // With the name locked, a loaded layout can only be saved back over its own file.
    EXPECT_FALSE(field->interactable);
    EXPECT_FALSE(Find("/GameController/Canvas/ScrollViewCreatedDataView/ListViewport")
                     ->transform()
                     ->Find("ContentCreatedassetDataRoot")
                     ->gameObject()
                     ->activeSelf());
}

TEST_F(EditorTest, ATypedNameThatIsTakenIsRefusedButALoadedLayoutSavesOverItself) {
    Write("RailAndRoad_yard", "base(4)#railStraight_1\n");
    // The list is made when the scene loads, so the scene is loaded again after the file is
    // written.
    Load("createTrackScenePlayMode");
    Lay("railCurve_2", 7);
    TypeName("yard");
    Button("ButtonSaveRailTrack");
    world().Advance(0.05);
    EXPECT_EQ(Bytes("RailAndRoad_yard"), "base(4)#railStraight_1\n");
    EXPECT_EQ(Message(), "A track named \"yard\" exists already: choose another name");
    EXPECT_EQ(Part(7), "railCurve_2");  // no reload: the new layout is still there to be named

    // The curve laid on tile 7 before this load is part of the file expected at the end: loading
    // puts the layout's parts on the grid without emptying it first.
    C()->gotLoadAssetButtonClick(FindObjectNamedForTest("RailAndRoad_yard"));
    world().Advance(0.1);
    Button("ButtonSaveRailTrack");
    world().Advance(0.05);
    EXPECT_EQ(Bytes("RailAndRoad_yard"), "base(4)#railStraight_1\nbase(7)#railCurve_2\n");
}

TEST_F(EditorTest, ANameWithAnUnderscoreLoadsAndSavesUnderItsWholeName) {
    Write("RailAndRoad_my_yard", "base(4)#railStraight_1\n");
    // This second layout is a decoy. If the name were cut at its inner underscore, "my_yard" would
    // become "my" and the load or the save would hit this file.
    Write("RailAndRoad_my", "base(9)#railCurve_0\n");
    Load("createTrackScenePlayMode");
    C()->gotLoadAssetButtonClick(FindObjectNamedForTest("RailAndRoad_my_yard"));
    world().Advance(0.1);
    EXPECT_EQ(Find("/GameController/Canvas/TopBar/InputFieldTrackName")->GetComponent<tw::InputField>()->text,
              "my_yard");
    EXPECT_EQ(Part(4), "railStraight_1");
    Lay("railCurve_2", 7);
    Button("ButtonSaveRailTrack");
    world().Advance(0.05);
    EXPECT_EQ(Bytes("RailAndRoad_my_yard"), "base(4)#railStraight_1\nbase(7)#railCurve_2\n");
    EXPECT_EQ(Bytes("RailAndRoad_my"), "base(9)#railCurve_0\n");  // the other layout is untouched
}

TEST_F(EditorTest, ADamagedLayoutLoadsWhatItCanAndSaysWhatWasLeftOut) {
    struct Case {
        const char* bytes;
        const char* message;
    };
    // The first file breaks off inside a part name, which counts as one bad line. In the second,
    // tile 999, tile -1, the part railFoo and the line without "#" make four, while the blank line
    // is not counted. The third shows that Windows line ends and blank lines are no damage, so the
    // message stays empty.
    const Case cases[] = {
        {"base(4)#railStraight_1\nbase(5)#railStr", "1 line of the track could not be read and was left out"},
        {"base(4)#railStraight_1\nbase(999)#railCurve_0\nbase(-1)#railCurve_0\nbase(6)#railFoo\n\nnoise\n",
         "4 lines of the track could not be read and were left out"},
        {"base(4)#railStraight_1\r\n\r\n", ""},
    };
    for (const Case& c : cases) {
        Write("RailAndRoad_hand", c.bytes);
        // A fresh scene for each case gives an empty grid and message line, so nothing from the
        // case before can satisfy the checks.
        Load("createTrackScenePlayMode");
        C()->gotLoadAssetButtonClick(FindObjectNamedForTest("RailAndRoad_hand"));
        world().Advance(0.1);
        EXPECT_EQ(Part(4), "railStraight_1") << c.bytes;
        EXPECT_EQ(Message(), c.message) << c.bytes;
    }
    // A file far larger than any layout is not read at all, rather than holding the game up.
    std::string big;
    // Each line is valid by itself, since the index runs through 0 to 139, and the whole comes to
    // about 1.4 MB. Tile 4 would therefore be filled if the file were read at all, which makes its
    // staying empty the proof that the size alone stopped the load.
    for (int i = 0; i < 60000; ++i) big += "base(" + std::to_string(i % 140) + ")#railStraight_1\n";
    Write("RailAndRoad_big", big);
    Load("createTrackScenePlayMode");
    C()->gotLoadAssetButtonClick(FindObjectNamedForTest("RailAndRoad_big"));
    world().Advance(0.1);
    EXPECT_TRUE(Empty(4));
    EXPECT_EQ(Message(), "Could not read the track RailAndRoad_big");
    // The file went away after the list was made.
    Load("createTrackScenePlayMode");
    // The scene is loaded first so that the list still offers the layout when its file is gone.
    std::filesystem::remove(Store() / "RailAndRoad_hand");
    C()->gotLoadAssetButtonClick(FindObjectNamedForTest("RailAndRoad_hand"));
    world().Advance(0.1);
    EXPECT_EQ(Message(), "Could not read the track RailAndRoad_hand");
}

TEST_F(EditorTest, CleanEmptiesTheGridAndASaveThenWritesAnEmptyFile) {
    Lay("railCurve_2", 7);
    Button("ButtonCleanTrack");
    // The grid has 140 tiles, numbered 0 to 139. The assertion stops at the first filled one and
    // names it.
    for (int i = 0; i < 140; ++i) ASSERT_TRUE(Empty(i)) << i;
    EXPECT_EQ(Part(7), "basePlaneBordered");
    TypeName("empty");
    Button("ButtonSaveRailTrack");
    EXPECT_TRUE(Exists("RailAndRoad_empty"));
    // An empty grid is a valid layout: it is saved as a file of zero bytes, not refused.
    EXPECT_EQ(Bytes("RailAndRoad_empty"), "");
}

TEST_F(EditorTest, NamesThatCouldLeaveTheStoreAreRefusedOnTheMessageLine) {
    Lay("railCurve_2", 7);
    for (const std::string& bad :
         {std::string("../escape"), std::string("a/b"), std::string(".."), std::string("tab\there")}) {
        TypeName(bad);
        Button("ButtonSaveRailTrack");
        EXPECT_NE(Message().find("Name not allowed"), std::string::npos) << bad;
    }
    // The name field stops at 100 characters; a longer name from elsewhere is refused as well.
    C()->saveTrack(std::string(101, 'n'), CreatedRoadsAPI::TrackTypeAPI::RailAndRoad);
    EXPECT_EQ(Message(), "Name too long: at most 100 characters");
    // The store must still be empty after all the refusals; each file found is reported as a
    // failure under its own name.
    for (const std::string& f : CommonStaticData::getAllDirFiles()) ADD_FAILURE() << f;
    EXPECT_FALSE(std::filesystem::exists(Store().parent_path() / "escape"));
    // An empty name does nothing at all; other names are kept as typed.
    TypeName("");
    Button("ButtonSaveRailTrack");
    EXPECT_TRUE(CommonStaticData::getAllDirFiles().empty());
    // These mark the other side of the rule: dots inside a name, spaces and underscores are
    // allowed, although ".." as the whole name is not.
    for (const std::string good : {"Mein Gleis .1", "a..b", "x_y z"}) {
        TypeName(good);
        Button("ButtonSaveRailTrack");
        // The save reloads the scene, so the world has to advance before the next name is typed
        // into the field.
        world().Advance(0.05);
        EXPECT_TRUE(Exists("RailAndRoad_" + good)) << good;
    }
}

TEST_F(EditorTest, PlayWithoutTrainOrCarSaysSoAndBuildsNothing) {
    Lay("railCurve_2", 7);
    // A plain road tile is laid beside the rail so that both kinds of track are present, yet
    // neither a train nor a car.
    Lay("road_0", 8);
    Button("ButtonCreateTrack");
    world().Advance(0.1);
    EXPECT_EQ(Message(), "Can Not Play, No Train Or Car Found!");
    EXPECT_EQ(C()->railGameMode, KXTrainGameController::RailGameMode::Setting);
    EXPECT_TRUE(C()->placedBlocks().empty());
    // The editor stays as it was before Play: the layout can still be saved, or played once a train is on it.
    auto usable = [&](const char* path) { return Find(path)->GetComponent<tw::Button>()->interactable; };
    EXPECT_TRUE(usable("/GameController/Canvas/BottomBar/ButtonCreateTrack"));
    EXPECT_TRUE(usable("/GameController/Canvas/TopBar/ButtonSaveRailTrack"));
    // These two buttons belong to play, so a refused start must leave them disabled.
    EXPECT_FALSE(usable("/GameController/Canvas/BottomBar/ButtonViewStationController"));
    EXPECT_FALSE(usable("/GameController/Canvas/BottomBar/ButtonChangeCamera"));
    TypeName("Unfinished");
    Button("ButtonSaveRailTrack");
    world().Advance(0.05);
    EXPECT_TRUE(Exists("RailAndRoad_Unfinished"));
}

TEST_F(EditorTest, TheMessageLineClearsSixSecondsAfterTheFirstMessage) {
    C()->showMessage("first");
    world().Advance(3.0);
    C()->showMessage("second");
    EXPECT_EQ(Message(), "second");
    // By now 6.1 seconds have passed since the first message but only 3.1 since the second. The
    // line is empty all the same, so a new message replaces the text without restarting the timer.
    world().Advance(3.1);
    EXPECT_EQ(Message(), "");
}

TEST_F(EditorTest, SettingsPanelsAndTheZoomSliderLockTheGrid) {
    auto* help = Find("/HelpCanvas/PanelSettingsHelp")->GetComponent<KXUIDragAndHide>();
    help->gotButtonController();
    EXPECT_TRUE(help->isOpen);
    // The click inside Lay is ignored while the panel is open. The same call after the panel is
    // closed succeeds, so the lock is the only difference between the two.
    Lay("railCurve_2", 3);
    EXPECT_TRUE(Empty(3));
    help->gotButtonController();
    Lay("railCurve_2", 3);
    EXPECT_FALSE(Empty(3));

    C()->OnSliderCameraZoomSliderPointerEnter();
    // Tile 3 is filled at this point, so a click that got through would clear it; staying filled
    // shows the lock, and the same click after the pointer leaves the slider empties the tile.
    Click(3);
    EXPECT_FALSE(Empty(3));
    C()->OnSliderCameraZoomSliderPointerExit();
    Click(3);
    EXPECT_TRUE(Empty(3));
}

// A renderer that keeps what it was asked to draw and answers with a blue picture.
class RecordingRenderer final : public tw::Renderer {
public:
    void Render(const tw::RenderFrame& frame, int width, int height) override {
        // What the tests need is copied out of the frame, so it can still be examined after Render
        // has returned.
        cameras = frame.cameras;
        uiCommands = frame.ui.size();
        size = {width, height};
    }
    std::vector<std::uint8_t> CaptureRGBA(int width, int height) override {
        std::vector<std::uint8_t> px(std::size_t(width) * std::size_t(height) * 4, 0);
        // A pixel takes four bytes, red, green, blue and alpha. Starting at 2 and stepping by 4
        // sets blue and alpha to 255 and leaves red and green at 0, which gives opaque blue.
        for (std::size_t i = 2; i < px.size(); i += 4) px[i] = px[i + 1] = 255;
        return px;
    }
    const char* Name() const override { return "recording"; }
    std::vector<tw::CameraView> cameras;
    // The starting value is not zero, so reading 0 later proves that Render ran and was given no
    // UI commands.
    std::size_t uiCommands = 99;
    glm::ivec2 size{0};
};

TEST_F(EditorTest, WithARendererTheThumbnailIsTheGridCameraAlone) {
    RecordingRenderer renderer;
    tw::RenderSystem* render = tw::RenderSystem::Current();
    ASSERT_NE(render, nullptr);
    render->SetRenderer(&renderer);
    Lay("railCurve_2", 30);
    TypeName("drawn");
    Button("ButtonSaveRailTrack");
    // The renderer is a local object, so it is detached before it goes out of scope. This comes
    // ahead of the assertions because a failing ASSERT leaves the test at once and would skip it.
    render->SetRenderer(nullptr);
    ASSERT_EQ(renderer.cameras.size(), 1u);
    EXPECT_TRUE(renderer.cameras[0].orthographic);
    // 256 has a single bit set, so the camera's mask lets through one layer only.
    EXPECT_EQ(renderer.cameras[0].cullingMask, 256u);
    EXPECT_EQ(renderer.uiCommands, 0u);
    EXPECT_EQ(renderer.size, glm::ivec2(280, 200));
    tw::ImageResult picture = tw::LoadImageFile(Store() / "RailAndRoad_drawn.png");
    ASSERT_TRUE(picture);
    // Index 2 is the blue channel, so 255 shows that the renderer's pixels went into the saved
    // file.
    EXPECT_EQ(picture->At(10, 10)[2], 255);
}

}  // namespace
}  // namespace tbtest

namespace tbtest {
namespace {

// A name taken between the click and the write (another copy of the game saved it) is refused with a
// message; the layout stays on the grid and the other one is untouched.
TEST_F(EditorTest, ANameTakenElsewhereMeanwhileIsRefusedWithAMessage) {
    Lay("railCurve_2", 7);
    TypeName("yard");
    Write("RailAndRoad_yard", "base(4)#railStraight_1\n");  // as if saved by another instance just now
    // The scene is not loaded again after the file appears, and saveTrack is called without the
    // button. The refusal therefore comes from the save itself, with a different message from the
    // one for a typed name that is taken.
    C()->saveTrack("yard", CreatedRoadsAPI::TrackTypeAPI::RailAndRoad);
    EXPECT_EQ(Message(), "a track with this name was just saved elsewhere");
    EXPECT_EQ(Bytes("RailAndRoad_yard"), "base(4)#railStraight_1\n");
    EXPECT_EQ(Part(7), "railCurve_2");
}

TEST_F(EditorTest, ANewNameEndingInPngIsRefused) {
    Lay("railCurve_2", 7);
    // Saved under this name, the layout's file would be RailAndRoad_Route.png, exactly the name of
    // the thumbnail for a layout called "Route".
    TypeName("Route.png");
    Button("ButtonSaveRailTrack");
    EXPECT_EQ(Message(), "Name not allowed: it may not end in .png");
    EXPECT_FALSE(Exists("RailAndRoad_Route.png"));
}

// A layout without a picture of its own is listed with one drawn from its lines.
TEST_F(EditorTest, ALayoutWithoutItsPictureIsListedWithOneDrawnFromIt) {
    Write("RailAndRoad_bare", "base(0)#railCurve_2\n");
    Load("createTrackScenePlayMode");
    GameObject* item =
        Find("/GameController/Canvas/ScrollViewCreatedDataView/ListViewport/ContentCreatedassetDataRoot")
            ->transform()
            ->GetChild(0)
            ->gameObject();
    auto* raw = item->transform()->Find("ImageTrackType")->gameObject()->GetComponent<tw::RawImage>();
    EXPECT_TRUE(raw->enabled());
    ASSERT_NE(raw->texture, nullptr);
    // The drawn picture has the same width as one made by saving, so the list can treat both
    // alike.
    EXPECT_EQ(raw->texture->Width(), 280);
}

// A save that fails names its cause once, for a new layout and for one saved over itself.
TEST_F(EditorTest, AFailedSaveTellsItsCauseOnce) {
    Write("RailAndRoad_yard", "base(4)#railStraight_1\n");
    Load("createTrackScenePlayMode");
    C()->gotLoadAssetButtonClick(FindObjectNamedForTest("RailAndRoad_yard"));
    world().Advance(0.1);
    const std::filesystem::path store = Store();
    std::filesystem::remove_all(store);
    // With a plain file in the folder's place, opening anything below that path fails with the
    // system's "Not a directory", which the message has to pass on.
    std::ofstream(store) << "a file where the store's folder should be";
    // The loaded layout goes first because it was read before the store was destroyed. The second
    // pass loads the scene again to get an unlocked name field for a new name.
    for (const bool loaded : {true, false}) {
        if (!loaded) Load("createTrackScenePlayMode");
        Lay("railCurve_2", 7);
        if (!loaded) TypeName("new");
        Button("ButtonSaveRailTrack");
        const std::string message = Message();
        EXPECT_EQ(message.find("Could not save the track: cannot write"), 0u) << message;
        // "Could not save the track: " is 26 characters long, so the first "cannot write" starts
        // at 26. Searching from 30 skips it and would find only a repeated cause.
        EXPECT_EQ(message.find("cannot write", 30), std::string::npos) << message;
        EXPECT_NE(message.find("Not a directory"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace tbtest
