// The locomotive's automatic stops at station blocks and the level crossing it closes on its way.
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "motion/rail_barriers.h"
#include "motion_fixture.h"

namespace motiontest {
namespace {

// Each test puts one special block on tile (0, 2) and watches the train run onto it. The fixture's
// 0.02 s steps are finer than the 0.1 s between station calls, so watching the speed after each
// step catches every change.
class AutomaticStopsTest : public MotionTest {
protected:
    // Northbound line: a train start block on tile (0, 1), `part` on (0, 2), eight straights after it.
    Train Line(std::string_view part, int wagons) {
        Lay(parts::kRailStraight_0, 0, 0);
        Lay(parts::kRailStraight_0, 0, -1);
        // Any nonzero count selects the three-wagon start block, so callers pass 0 or 3.
        GameObject* start = Lay(wagons == 0 ? "railStart_train@0@_2" : "railStart_train@3@_2", 0, 1);
        Lay(part, 0, 2, "railBlock_20");
        for (int row = 3; row < 11; ++row) Lay(parts::kRailStraight_0, 0, row);
        return TrainOn(start, wagons);
    }
    bool BackgroundPlays(SplineWalker* w) { return w->soundController->_audioBackground->isPlaying(); }
};

TEST_F(AutomaticStopsTest, StationStopSlowsInSixtySevenCallsStandsAndClimbsBackToTheOldSpeed) {
    Train t = Line(parts::kRailStation_0, 0);
    SplineWalker* w = t.walker();
    w->trainTimeToStopAtStation = 3.0f;
    ASSERT_TRUE(StepUntil([&] { return w->IsInvoking("stationController"); }, 10));
    // The travelling speed has to be saved before the stop overwrites it with 10, since the climb
    // later returns to it.
    EXPECT_FLOAT_EQ(w->oldSpeedValue(), 4.0f);
    EXPECT_FLOAT_EQ(w->speed, 10.0f) << "a station stop always starts from 10";
    EXPECT_FALSE(BackgroundPlays(w));

    // Counts only steps in which the speed fell. The result fits a drop of 0.15 per call: 66 calls
    // bring 10 down to 0.1, and the 67th ends at 0.
    int calls = 0;
    for (float last = w->speed; w->speed > 0.0f && calls < 100; last = w->speed) {
        Step();
        if (w->speed < last) ++calls;
    }
    EXPECT_EQ(calls, 67);
    EXPECT_FALSE(w->IsInvoking("stationController"));
    EXPECT_TRUE(w->IsInvoking("restartFromStation"));

    const double stoodFrom = world().clock().time;
    const glm::vec3 stoodAt = t.loco->transform()->position();
    ASSERT_TRUE(StepUntil([&] { return w->speed > 0.0f; }, 5));
    // The tolerance allows for one 0.02 s step plus rounding.
    EXPECT_NEAR(world().clock().time - stoodFrom, 3.0, 0.03);
    // Braking begins at z = 15. Speeds of 10, 9.85 and so on down to 0.1, each held for 0.1 s, add
    // up to about 33.8.
    EXPECT_NEAR(stoodAt.z, 15.0f + 33.8f, 0.4f) << "67 calls of 0.1 s from 10 take 33.8 units";
    EXPECT_NEAR(glm::distance(stoodAt, t.loco->transform()->position()), 0.0f, 0.05f);

    // Starts at 1 because the StepUntil above returned on the first rise. With 0.2 per call, 4 /
    // 0.2 gives 20.
    int climbs = 1;
    for (float last = w->speed; w->IsInvoking("restartFromStation") && climbs < 100; last = w->speed) {
        Step();
        if (w->speed > last) ++climbs;
    }
    EXPECT_EQ(climbs, 20) << "0.2 per call up to 4";
    // Compared exactly, so the climb must finish on the saved speed and not merely near it.
    EXPECT_EQ(w->speed, 4.0f);
    EXPECT_TRUE(BackgroundPlays(w));
}

TEST_F(AutomaticStopsTest, StationEnteredAtSpeedZeroEndsAtTheFirstClimbCall) {
    Train t = Line(parts::kRailStation_0, 0);
    SplineWalker* w = t.walker();
    w->trainTimeToStopAtStation = 1.0f;
    // This zero becomes the saved speed, and so the target of the later climb.
    w->speed = 0.0f;
    // Within reach of its start block's last waypoint, so it enters the station without moving.
    t.loco->transform()->SetPosition(w->transform()->position() + glm::vec3(0, 0, 2.5f - 0.005f));
    Step();
    ASSERT_TRUE(w->IsInvoking("stationController"));
    EXPECT_EQ(w->oldSpeedValue(), 0.0f);
    // Braking still starts from 10 and needs 67 calls of 0.1 s, about 6.7 s, which is why the
    // limit is 8.
    ASSERT_TRUE(StepUntil([&] { return w->IsInvoking("restartFromStation"); }, 8));
    // The wait of 1 s, then two steps of margin for the first climb call, which must end the climb
    // at 0 and not leave 0.2.
    Seconds(1.0);
    Step(2);
    EXPECT_FALSE(w->IsInvoking("restartFromStation"));
    EXPECT_EQ(w->speed, 0.0f);
}

// Derives from AutomaticStopsTest to reuse Line; the parameter is the number of wagons.
class LevelCrossingTest : public AutomaticStopsTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelCrossingTest, ArmsLowerAndRiseThreeSecondsLaterFiveWithWagons) {
    const int wagons = GetParam();
    Train t = Line(parts::kRoadCross_0, wagons);
    auto* barriers = world().Find("railBlock_20")->GetComponent<KXRailBarriersController>();
    using State = KXRailBarriersController::BarrierState;
    ASSERT_TRUE(StepUntil([&] { return barriers->barrierState == State::isDown; }, 10));
    EXPECT_EQ(RootName(t.walker()->newPathNodeGO), "railBlock_20");
    // The state turns to isDown as soon as lowering starts, while the arms are still near 90
    // degrees. The raise is timed from this moment.
    const double downAt = world().clock().time;
    auto armAngle = [](tw::Animator* a) {
        return glm::degrees(glm::angle(a->transform()->Find("arm")->localRotation()));
    };
    for (tw::Animator* a : {barriers->barrierAnim_1.get(), barriers->barrierAnim_2.get()}) {
        EXPECT_EQ(a->currentState(), "Down");
        EXPECT_NEAR(armAngle(a), 90.0f, 1.0f) << "starts from raised";
    }
    // Long enough for the arm animation to finish, yet well before the earlier raise at 3 s.
    Seconds(1.6);
    for (tw::Animator* a : {barriers->barrierAnim_1.get(), barriers->barrierAnim_2.get()})
        EXPECT_NEAR(armAngle(a), 0.0f, 1.0f) << "lowered across the road";

    ASSERT_TRUE(StepUntil([&] { return barriers->barrierState == State::isUp; }, 10));
    // Measured from downAt, so the 1.6 s already spent count: without wagons about 1.4 s of the
    // wait remain here.
    EXPECT_NEAR(world().clock().time - downAt, wagons > 0 ? 5.0 : 3.0, 0.03);
    Seconds(1.6);
    for (tw::Animator* a : {barriers->barrierAnim_1.get(), barriers->barrierAnim_2.get()}) {
        EXPECT_EQ(a->currentState(), "Up");
        EXPECT_NEAR(armAngle(a), 90.0f, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Wagons, LevelCrossingTest, ::testing::Values(0, 3));

}  // namespace
}  // namespace motiontest
