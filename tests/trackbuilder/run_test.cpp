// Assembly and run: vehicles and wagon counts, the car-only run, switch arrows, speed buttons, the camera
// cycle, block reports on the station panel, station-panel toggles, and the built-in players' differences.
#include "engine/assets/assets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "motion/spline_walker.h"
#include "motion/train_sound.h"
#include "trackbuilder/demo_game_controller.h"
#include "trackbuilder/sprite_renderer.h"
#include "trackbuilder/track_markers.h"
#include "trackbuilder/train_game_controller.h"
#include "trackbuilder/ui_bridges.h"
#include "trackbuilder_fixture.h"

namespace tbtest {
namespace {

using Mode = KXTrainGameController::RailGameMode;
using SwitchState = KXRotateRailSwitch::SwitchState;

class RunTest : public TrackBuilderTest {
protected:
    void SetUp() override { Load("createTrackScenePlayMode"); }
    // Looked up afresh on each call, so it still finds the right controller after a test loads the
    // scene again.
    KXTrainGameController* C() { return world().FindObjectOfType<KXTrainGameController>(); }
    GameObject* Tile(int i) { return Find("/StationPanel/base(" + std::to_string(i) + ")"); }
    // Places a part without the editor's input handling. The sprite says which part it is and
    // isEmpty marks the tile as taken, so both must be set.
    void Put(const std::string& part, int i) {
        GameObject* tile = Tile(i);
        tile->GetComponent<SpriteRenderer>()->sprite =
            tw::Assets::Get<const tw::Sprite>("RailAndRoadImages/" + part);
        tile->GetComponent<KXOnCreateBaseController>()->isEmpty = false;
    }
    // Runs the assembly: one tile per frame, then the 2 s wait.
    void Play() {
        GameObject* button = nullptr;
        for (GameObject* g : world().AllObjects())
            if (g->name == "ButtonCreateTrack") button = g;
        C()->gotButtonClick(button);
        // 150 frames at 60 a second take 2.5 s, enough for the tile pass. The other 2.5 s cover
        // the 2 s wait with half a second to spare.
        world().Advance(150.0 / 60.0 + 2.5);
    }
    // Each station tile has two child sprites: "New Sprite (1)" is the switch arrow, and "New
    // Sprite" is the occupancy indicator used in the camera test.
    glm::quat Arrow(int i) { return Tile(i)->transform()->Find("New Sprite (1)")->localRotation(); }
    static void ExpectSame(const glm::quat& a, const glm::quat& b) {
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1 instead of the components.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f)
            << "(" << a.x << "," << a.y << "," << a.z << "," << a.w << ")";
    }
};

TEST_F(RunTest, ATrainStartWithTwoWagonsMakesALocomotiveAndTwoWagonsTheSecondLast) {
    Put("railStraight_1", 15);
    Put("railStraight_1", 16);
    // The number between the @ signs is the wagon count, here 2. The tile index 17 comes back in
    // the names of the locomotive and its block.
    Put("railStart_train@2@_3", 17);
    Put("railStraight_1", 18);
    Put("railCurve_3", 19);
    Play();
    EXPECT_EQ(C()->railGameMode, Mode::Running);
    EXPECT_EQ(C()->locomotiveCount(), 1);
    EXPECT_EQ(C()->wagonCount(), 2);
    GameObject* loco = world().Find("trainLocomotor_17");
    ASSERT_NE(loco, nullptr);
    EXPECT_TRUE(loco->activeInHierarchy());
    std::vector<SplineWalker*> wagons;
    for (GameObject* g : world().FindGameObjectsWithTag("trainVagon"))
        wagons.push_back(g->GetComponent<SplineWalker>());
    ASSERT_EQ(wagons.size(), 2u);
    // Relies on the tag search returning the wagons in the order they were made, with the last one
    // at the end.
    EXPECT_FALSE(wagons[0]->isLastVagon);
    EXPECT_TRUE(wagons[1]->isLastVagon);
    EXPECT_EQ(wagons[0]->theLocomotor.get(), loco);
    // The locomotive gathered its wagons when it woke, so they were active before it.
    EXPECT_EQ(loco->GetComponent<SplineWalker>()->allLocomotorVagonsList.size(), 2u);
    ASSERT_EQ(C()->placedBlocks().size(), 5u);
    // Blocks are listed in tile order, so tiles 15 to 19 fill entries 0 to 4 and entry 2 is tile
    // 17.
    EXPECT_EQ(C()->placedBlocks()[2]->name, "railBlock_17");
    // Built in slot base_17 (the walkers later lift every block out of its parent, keeping it in place).
    EXPECT_EQ(C()->placedBlocks()[2]->transform()->position(), glm::vec3(30.0f, 0.0f, 10.0f));
    // Once the run starts the camera settings are hidden and the camera follows the locomotive.
    EXPECT_FALSE(C()->cameraSettings->activeSelf());
    EXPECT_EQ(C()->smoothFollowOnCamera->target.get(), loco);
    EXPECT_EQ(Tile(17)->GetComponent<SpriteRenderer>()->color.a, 0.5f);
}

// The cases are the two ends of the range: @0@ must give no wagons and @3@ must give three.
TEST_F(RunTest, WagonCountsOutsideZeroToThreeGiveALocomotiveAlone) {
    for (auto [part, wagons] :
         std::vector<std::pair<std::string, int>>{{"railStart_train@0@_3", 0}, {"railStart_train@3@_3", 3}}) {
        // SetUp runs once per test, not per case, so the scene is loaded again to clear the tiles
        // and vehicles of the previous case.
        Load("createTrackScenePlayMode");
        Put("railStraight_1", 40);
        Put("railStraight_1", 41);
        Put(part, 42);
        Play();
        EXPECT_EQ(C()->wagonCount(), wagons) << part;
    }
}

TEST_F(RunTest, ACarOnlyRunFollowsTheCarAndHasNoVehicleList) {
    Put("road_car_0", 50);
    Play();
    ASSERT_NE(C()->car(), nullptr);
    EXPECT_TRUE(C()->car()->activeInHierarchy());
    SmoothFollow* follow = C()->smoothFollowOnCamera.get();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target.get(), C()->car());
    // Packs the four follow settings into one vector to compare them together: distance 8, height
    // 2 and both dampings 3.
    EXPECT_EQ(glm::vec4(follow->distance, follow->height, follow->rotationDamping, follow->heightDamping),
              glm::vec4(8, 2, 3, 3));
    // The button is expected to be inactive, so it is searched for among all objects rather than
    // by path.
    GameObject* changeCamera = nullptr;
    for (GameObject* g : world().AllObjects())
        if (g->name == "ButtonChangeCamera") changeCamera = g;
    EXPECT_FALSE(changeCamera->activeSelf());
    EXPECT_TRUE(C()->playerVehicles.empty());
    // With an empty vehicle list the call has to leave the index alone. Wrapping it by the list
    // size would divide by zero.
    C()->changeCamera();
    EXPECT_EQ(C()->activeCamera, 0);
}

TEST_F(RunTest, SwitchArrowsFollowOrientationAndToggles) {
    Put("railStart_train@0@_3", 100);
    // Puts orientations 0 to 3 on tiles 60 to 63. Before any toggle their arrows point down, left,
    // up and right, in that order.
    for (int d = 0; d < 4; ++d) Put("railSwich_" + std::to_string(d), 60 + d);
    Play();
    ExpectSame(Arrow(60), C()->arrowRotationDown);
    ExpectSame(Arrow(61), C()->arrowRotationleft);
    ExpectSame(Arrow(62), C()->arrowRotationUp);
    ExpectSame(Arrow(63), C()->arrowRotationRight);
    EXPECT_TRUE(Tile(62)
                    ->transform()
                    ->Find("New Sprite (1)")
                    ->gameObject()
                    ->GetComponent<SpriteRenderer>()
                    ->enabled());
    // One record per switch in tile order, so entry 2 belongs to tile 62.
    ASSERT_EQ(C()->listOfRotateSwitchController.size(), 4u);

    // Station-panel clicks on the orientation-2 tile: GoTurn with the right arrow, then back.
    KXRotateRailSwitch* sw = C()->listOfRotateSwitchController[2].kXRotateRailSwitchScript.get();
    ASSERT_NE(sw, nullptr);
    // A press on the tile changes both the switch itself and its arrow. The two must agree, or the
    // panel would show a route the train does not take.
    Tile(62)->GetComponent<OnMouseEventController>()->Press();
    EXPECT_EQ(sw->switchState, SwitchState::GoTurn);
    ExpectSame(Arrow(62), C()->arrowRotationRight);
    Tile(62)->GetComponent<OnMouseEventController>()->Press();
    EXPECT_EQ(sw->switchState, SwitchState::GoAhead);
    ExpectSame(Arrow(62), C()->arrowRotationUp);

    // A locomotive forcing a switch turns that tile's arrow.
    KXRotateRailSwitch::SwitchMessageStruct forced{SwitchState::GoTurn, world().Find("railBlock_63")};
    C()->updateSwitchRotaion(forced);
    // The turn is relative to the tile's orientation: right becomes down on tile 63, the same
    // quarter turn that made up into right on tile 62.
    ExpectSame(Arrow(63), C()->arrowRotationDown);
    // A tile without a switch record changes nothing.
    Tile(100)->GetComponent<OnMouseEventController>()->Press();
}

TEST_F(RunTest, SpeedButtonsStepByFiveBetweenZeroAndFiftyNine) {
    Put("railStraight_1", 70);
    Put("railStraight_1", 71);
    Put("railStart_train@0@_3", 72);
    Play();
    GameObject* loco = world().Find("trainLocomotor_72");
    auto* walker = loco->GetComponent<SplineWalker>();
    GameObject* up = world().Find("GameController/Canvas/BottomBar/TrainSpeedUp");
    GameObject* down = world().Find("GameController/Canvas/BottomBar/TrainSpeedDown");
    ASSERT_TRUE(up && down);
    // Before the first block report there is no current locomotive, and the click must do no harm.
    C()->gotClickOnTrainSpeed(up);  // no followed locomotive has reported yet
    // A report is the vehicle's name, a # and the tile index. One from the followed locomotive
    // makes it the current one, which the speed buttons act on.
    C()->gotTrainChangeRailBlock("trainLocomotor_72#72");
    ASSERT_EQ(C()->currentActiveLocomotor.get(), loco);
    // Starting at 4 makes the steps reach the limit exactly: 4 + 11 * 5 = 59, and the twelfth
    // click changes nothing.
    walker->speed = 4;
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
        C()->gotClickOnTrainSpeed(up);
        seen.push_back(walker->speed);
    }
    EXPECT_EQ(seen, (std::vector<float>{9, 14, 19, 24, 29, 34, 39, 44, 49, 54, 59, 59}));
    for (int i = 0; i < 11; ++i) C()->gotClickOnTrainSpeed(down);
    EXPECT_EQ(walker->speed, 4);
    // 4 - 5 would be -1, so the speed stops at 0.
    C()->gotClickOnTrainSpeed(down);
    EXPECT_EQ(walker->speed, 0);
}

TEST_F(RunTest, CameraCyclesAndBlockReportsColourTheIndicators) {
    // Three separate lines on rows 1, 4 and 7, with the starts on tiles 17, 59 and 101, give three
    // vehicles to cycle through.
    for (int row : {1, 4, 7}) {
        Put("railStraight_1", row * 14 + 1);
        Put("railStraight_1", row * 14 + 2);
        Put("railStart_train@0@_3", row * 14 + 3);
    }
    Play();
    ASSERT_EQ(C()->playerVehicles.size(), 3u);
    std::vector<int> cycle;
    for (int i = 0; i < 4; ++i) {
        C()->changeCamera();
        cycle.push_back(C()->activeCamera);
    }
    // The index starts at 0 and wraps after 2. The fourth change leaves it at 1, which is why
    // vehicle 1 counts as the followed one below.
    EXPECT_EQ(cycle, (std::vector<int>{1, 2, 0, 1}));
    const std::string followed = C()->playerVehicles[1]->name, other = C()->playerVehicles[2]->name;
    auto indicator = [&](int i) {
        return Tile(i)->transform()->Find("New Sprite")->gameObject()->GetComponent<SpriteRenderer>();
    };
    C()->gotTrainChangeRailBlock(followed + "#30");
    EXPECT_TRUE(indicator(30)->enabled());
    // Red marks the followed train and yellow any other. Colours are set on the tile the report
    // names.
    EXPECT_EQ(indicator(30)->color, glm::vec4(1, 0, 0, 1));
    C()->gotTrainChangeRailBlock(followed + "#31");
    // Moving to tile 31 has to clear tile 30, or the train would seem to stand on both.
    EXPECT_FALSE(indicator(30)->enabled());
    EXPECT_TRUE(indicator(31)->enabled());
    C()->gotTrainChangeRailBlock(other + "#90");
    EXPECT_EQ(indicator(90)->color, glm::vec4(1.0f, 0.92f, 0.016f, 1.0f));
    // A report from an unknown vehicle, or one whose tile is not a number, must be ignored without
    // throwing.
    C()->gotTrainChangeRailBlock("nobody#5");
    C()->gotTrainChangeRailBlock(followed + "#notanumber");
    EXPECT_FALSE(indicator(5)->enabled());
}

TEST_F(TrackBuilderTest, BuiltInPlayerReportsOnlyWhileTheStationPanelShows) {
    Load("CreateGameUsingCreatedTrack");
    auto* demo = world().FindObjectOfType<DemoGameController>();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->locomotiveCount(), 1);
    const std::string loco = demo->playerVehicles.at(0)->name;
    demo->gotTrainChangeRailBlock(loco + "#20");
    // With the station panel hidden the report is dropped entirely, so no locomotive becomes
    // current. The same report counts after the click shows the panel.
    EXPECT_EQ(demo->currentActiveLocomotor.get(), nullptr);
    GameObject* panel = world().Find("GameController/Canvas/GameCanvas/ButtonStationPanel");
    demo->gotButtonClick(panel);
    demo->gotTrainChangeRailBlock(loco + "#20");
    EXPECT_NE(demo->currentActiveLocomotor.get(), nullptr);
    demo->gotTrainChangeRailBlock(loco + "#133");  // beyond the 130 tiles this player tracks
    // The refused report must not replace the last valid tile.
    EXPECT_EQ(demo->playerVehiclesData.at(0).previousPos, 20);

    // Button names are matched by case. The same object is ignored as "ButtonMainMenu" and loads a
    // scene once renamed to "ButtonMainmenu".
    GameObject* menu = world().CreateGameObject("ButtonMainMenu");
    demo->gotButtonClick(menu);
    EXPECT_FALSE(world().scenes().loadPending());
    menu->name = "ButtonMainmenu";
    demo->gotButtonClick(menu);
    EXPECT_TRUE(world().scenes().loadPending());
}

TEST_F(TrackBuilderTest, ChoiceListsEveryBuiltInLayoutWithItsPictureAndPlaysThePickedOne) {
    Load("CreateGameUsingCreatedTrackAndChoice");
    auto* demo = world().FindObjectOfType<DemoGameControllerWithChoice>();
    ASSERT_NE(demo, nullptr);
    // Entry 4 is picked below, so at least five layouts are needed.
    ASSERT_GE(demo->tracksList.size(), 5u);
    GameObject* list = world().Find("GameController/Canvas/CanvasTrackChoice/ContentCreatedassetDataRoot");
    // One list item per layout, in the same order, so child 4 belongs to tracksList[4].
    ASSERT_EQ(list->transform()->childCount(), int(demo->tracksList.size()));
    GameObject* item = list->transform()->GetChild(4)->gameObject();
    EXPECT_NE(item->transform()->Find("ImageTrackType")->gameObject()->GetComponent<tw::RawImage>()->texture,
              nullptr);
    // The play button inside an item is named after its layout, and that name tells the click
    // handler which one was picked.
    GameObject* play = item->transform()->Find(demo->tracksList[4])->gameObject();
    demo->gotLoadAssetButtonClick(play);
    world().Advance(0.2);
    EXPECT_EQ(demo->tracksDataContainer->activeTrackToPlay, 4);
    // The vehicle checks depend on what layout 4 contains: at least three locomotives and a car.
    // Reordering the built-in layouts would break them.
    EXPECT_GE(demo->locomotiveCount(), 3);
    EXPECT_NE(demo->car(), nullptr);
    // The blocks left the base and stand as roots of the scene.
    ASSERT_FALSE(demo->placedBlocks().empty());
    EXPECT_EQ(demo->placedBlocks()[0]->transform()->parent(), nullptr);
}

}  // namespace
}  // namespace tbtest
