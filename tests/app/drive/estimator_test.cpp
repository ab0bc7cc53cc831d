// Where the bot thinks it is, from the display alone: the mileage readout's steps keep the distance run
// exact even where the speed readout cannot tell the speed (the cargo engine above its cap), the
// next-stop distance pulls a wrong estimate back, and the tick clock learns when the throttle ticks.
#include "app/drive/estimator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace app::drive {
using namespace tw;
namespace {

namespace route = game::route;

RouteMap StraightLine() {
    route::RouteParseResult parsed = route::ParseRoute(
        "level 11\nmode cargo\ncountdown 300\nstation \"A\"\nstraight 1500\njunction correct=straight\n"
        "straight 1500\nfinal \"C\"\n",
        "test.route");
    EXPECT_TRUE(parsed.route);
    return RouteMap::From(*parsed.route);
}

// The mileage readout: the whole readings (20 m each) run.
int Mileage(float run) {
    return int(std::floor(run * 0.05f));
}

TEST(Estimator, TheMileageStepsKeepTheDistanceWhereTheSpeedReadoutStopsAtItsCap) {
    const RouteMap map = StraightLine();
    // A display that stops short of the top speed: it shows 180 at most while the train runs at 250.
    TrainModel cargo = TrainModel::Of(4);
    cargo.topSpeed = 25.0f;
    cargo.readoutCap = 180;
    Estimator estimator(map, cargo);
    constexpr float kSpeed = 25.0f, kFrame = 1.0f / 60.0f;
    float run = 0.0f, worst = 0.0f;
    for (float t = 0.0f; t < 60.0f; t += kFrame) {
        Display d;
        d.driving = true;
        d.speed = 180;
        d.mileage = Mileage(run);
        estimator.Update(d, t, Throttle::Up);
        // From the third step on (within 2 s) the steps have measured the speed.
        if (t > 2.0f) worst = std::max(worst, std::fabs(estimator.estimate().s - (map.startS + run)));
        run += kSpeed * kFrame;
    }
    // Off by no more than the run of a frame or two.
    EXPECT_LT(worst, 1.5f);
}

TEST(Estimator, TheNextStopDistancePullsAWrongEstimateBack) {
    const RouteMap map = StraightLine();
    Estimator estimator(map, TrainModel::Of(4));
    const StopPlace& station = map.finalStation();
    // Standing 100 m short of the station, 1000 m from the start: the mileage readout (50) allows
    // anything from 1000 to 1020 m run, so the estimate starts at its low end.
    const float truth = station.centre - 100.0f;
    Display d;
    d.driving = true;
    d.mileage = Mileage(truth - map.startS);
    d.next = {NextStopLabel::Kind::Station, 100};
    for (int frame = 0; frame < 20; ++frame) estimator.Update(d, float(frame) / 60.0f, Throttle::Coast);
    EXPECT_NEAR(estimator.estimate().s, truth, 0.6f);
}

TEST(Estimator, SolvesTheDistanceAlongOnlyWhereTheLineHeadsForTheStop) {
    const RouteMap map = StraightLine();
    const glm::vec3 ahead = map.PointAt(1500.0f);
    float s = 0.0f;
    ASSERT_TRUE(SolveAlong(map.line, ahead, 200.0f, 1290.0f, 25.0f, s));
    EXPECT_NEAR(s, 1300.0f, 0.1f);
    // Beside the line the distance hardly changes along it: nothing to solve.
    const glm::vec3 beside = map.PointAt(1300.0f) + glm::vec3(200.0f, 0.0f, 0.0f);
    EXPECT_FALSE(SolveAlong(map.line, beside, 200.0f, 1300.0f, 25.0f, s));
}

TEST(TickClock, LearnsTheShrinkingGapAndRollsOnOverTicksThatChangeNothing) {
    TickClock clock;
    clock.Observe(0.0f, 0);
    EXPECT_FLOAT_EQ(clock.Timing(0.0f).untilNext, TickClock::kFirstGap);  // nothing seen: a slow gap away
    // Ticks 2.0, 1.95 and 1.9 s apart, each changing the readout.
    float t = 1.0f;
    int shown = 0;
    for (float gap : {0.0f, 2.0f, 1.95f, 1.9f}) {
        t += gap;
        clock.Observe(t, shown += 10);
    }
    // The next is expected 1.85 s after the last.
    EXPECT_NEAR(clock.Timing(t + 0.5f).untilNext, 1.35f, 0.06f);
    // That tick changes nothing; the clock rolls on to the one after (1.8 s later).
    for (float now = t; now < t + 2.0f; now += 1.0f / 60.0f) clock.Observe(now, shown);
    EXPECT_NEAR(clock.Timing(t + 2.0f).untilNext, 1.85f + 1.8f - 2.0f, 0.06f);
}

}  // namespace
}  // namespace app::drive
