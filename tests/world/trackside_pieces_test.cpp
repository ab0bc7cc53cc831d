// The track-side pieces a route places by statement, built and driven through: a trackside camera that
// cuts in as the train passes, a signal switched off behind the train, a hard stop, road cars that set
// off on their own and vanish at the road's end, and oncoming ambient traffic.
#include "engine/animation/path_mover.h"
#include "engine/render/camera.h"
#include "level/cameras_mileage.h"
#include "level/stations.h"
#include "level_route_fixture.h"
#include "world/ambient_traffic.h"
#include "world/signals.h"

namespace worldtest {
namespace {

constexpr const char* kPieces = R"(level 30
mode passenger
countdown 300
station "A"
straight 200
camera ahead=50 side=left offset=12
signal off=40
road length=240 cars=2
ambient towards=yes length=200
straight 300
hardstop
straight 100
junction correct=straight
straight 200
final "B"
)";

class TracksidePieces : public LevelRoute {
protected:
    TracksidePieces() : LevelRoute(1, kPieces) { hud->leftRight_scroll->SetValue(0.5f); }
    GameObject* Item(const std::string& name) {
        return level->transform()->Find("Items/" + name)->gameObject();
    }
};

TEST_F(TracksidePieces, TheTracksideCameraCutsInBesideTheLineAsTheTrainPasses) {
    GameObject* camera = Item("camera")->GetComponentsInChildren<tw::Camera>(true).front()->gameObject();
    EXPECT_FALSE(camera->activeSelf());
    // 80 m of station and 200 m of line along +Z: the camera stands 50 m on, 12 m to the left.
    EXPECT_NEAR(camera->transform()->position().x, -12.0f, 0.01f);
    EXPECT_NEAR(camera->transform()->position().z, 330.0f, 0.01f);
    Walker()->speed = 14;
    ASSERT_TRUE(Drive(14, 60, [&] { return camera->activeSelf(); }));
    EXPECT_NEAR(loco->transform()->position().z, 280.0f, 8.0f) << "it cuts in where its volume is";
    ASSERT_TRUE(Drive(14, 6, [&] { return !camera->activeSelf(); })) << "and hands back 5 s later";
}

TEST_F(TracksidePieces, ASignalWithOffGoesDarkBehindTheTrain) {
    GameObject* signal = Item("signal")->GetComponentInChildren<game::Signal_Identifier>()->gameObject();
    Walker()->speed = 14;
    ASSERT_TRUE(Drive(14, 60, [&] { return !signal->activeSelf(); }));
    EXPECT_GT(loco->transform()->position().z, 280.0f + 35.0f);
}

TEST_F(TracksidePieces, AHardStopStopsTheTrainDead) {
    Walker()->speed = 14;
    ASSERT_TRUE(Drive(14, 120, [&] { return Walker()->speed == 0.0f; }));
    EXPECT_NEAR(loco->transform()->position().z, 580.0f, 10.0f);
}

TEST_F(TracksidePieces, RoadCarsSetOffAfterTwentySecondsAndVanishAtTheRoadsEnds) {
    std::vector<tw::PathMover*> cars = Item("road")->GetComponentsInChildren<tw::PathMover>(true);
    ASSERT_EQ(cars.size(), 2u);
    Drive(0, 19.5, [] { return false; });
    for (tw::PathMover* car : cars) EXPECT_FALSE(car->enabled());
    Drive(0, 1.0, [] { return false; });
    for (tw::PathMover* car : cars) EXPECT_TRUE(car->enabled());
    EXPECT_TRUE(Drive(0, 60, [&] {
        return !cars[0]->gameObject()->activeSelf() && !cars[1]->gameObject()->activeSelf();
    })) << "each car is hidden where its lane ends";
}

TEST_F(TracksidePieces, OncomingAmbientTrafficStartsAtTheFarEnd) {
    auto* group = Item("ambient")->GetComponentInChildren<game::TrainNPC_MovementIncrease>(true);
    ASSERT_NE(group, nullptr);
    const glm::vec3 head = group->transform()->Find("Locomotives")->GetChild(0)->position();
    EXPECT_GT(head.z, 280.0f + 150.0f) << "it comes toward the train from the far end of its track";
}

}  // namespace
}  // namespace worldtest
