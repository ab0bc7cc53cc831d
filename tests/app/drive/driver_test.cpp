// The driver bot's decisions on a small route of its own: the buttons it presses as they appear, the lever
// it holds for a junction (the right branch, or the planned wrong one), and what it does for the level-1
// prompts that stand the game still.
#include "app/drive/driver.h"

#include <gtest/gtest.h>

namespace app::drive {
using namespace tw;
namespace {

namespace route = game::route;

RouteMap Map() {
    route::RouteParseResult parsed = route::ParseRoute(
        "level 1\nmode passenger\ncountdown 300\nstation \"A\"\nstraight 300\njunction correct=left\n"
        "straight 400\nstop \"B\"\nstraight 300\nfinal \"C\"\n",
        "test.route");
    EXPECT_TRUE(parsed.route) << (parsed.errors.empty() ? "" : parsed.errors[0].ToString());
    return RouteMap::From(*parsed.route);
}

Display Driving() {
    Display d;
    d.driving = d.leverShown = true;
    d.limit = 60;
    return d;
}

Estimate At(float s, float speed = 5.0f) {
    Estimate e;
    e.s = s;
    e.speed = speed;
    e.speedHigh = speed + 0.05f;
    e.throttle = speed / 10.0f;
    e.ticks = {0.5f, 1.0f};
    return e;
}

TEST(Driver, PressesEachButtonAsItAppearsAndDrivesOnlyWithTheControlsShown) {
    const RouteMap map = Map();
    Driver driver(map, TrainModel::Of(0), {});
    struct Row {
        const char* what;
        bool Display::*shown;
        Button press;
    };
    const Row rows[] = {{"objective", &Display::objective, Button::ObjectiveOk},
                        {"opening station's doors", &Display::openDoor, Button::OpenDoor},
                        {"stop's doors", &Display::otherDoor, Button::OtherDoor}};
    for (const Row& r : rows) {
        Display d;
        d.*r.shown = true;
        const Commands c = driver.Decide(d, At(map.startS, 0.0f));
        EXPECT_EQ(c.press, r.press) << r.what;
        EXPECT_FALSE(c.brake || c.lever || c.horn) << r.what;
    }
    Display d = Driving();
    d.hornPrompt = true;
    EXPECT_TRUE(driver.Decide(d, At(map.startS)).horn);
}

TEST(Driver, HoldsTheLeverForTheBranchBeforeThePointsAndLetsGoAfter) {
    const RouteMap map = Map();
    ASSERT_EQ(map.junctions.size(), 1u);
    const JunctionPlace& j = map.junctions[0];
    struct Row {
        DrivePlan plan;
        float s;
        int lever;
    };
    const DrivePlan careful{}, wrongRight{Policy::WrongBranch, 0, route::Choice::Right},
        wrongStraight{Policy::WrongBranch, 0, route::Choice::Straight};
    const Row rows[] = {
        {careful, j.volumeS - Driver::kLeverAhead - 10.0f, 0},
        {careful, j.volumeS - 30.0f, -1},
        {careful, j.splitS, -1},
        {careful, j.splitS + 20.0f, 0},
        {wrongRight, j.volumeS - 30.0f, 1},
        {wrongStraight, j.volumeS - 30.0f, 0},
    };
    for (const Row& r : rows) {
        Driver driver(map, TrainModel::Of(0), r.plan);
        EXPECT_EQ(driver.Decide(Driving(), At(r.s)).lever, r.lever)
            << PolicyName(r.plan.policy) << " at " << r.s - j.volumeS << " m from the junction";
    }
}

TEST(Driver, DoesWhatTheLevelOnePromptsAsk) {
    const RouteMap map = Map();
    Driver driver(map, TrainModel::Of(0), DrivePlan{Policy::WrongBranch, 0, route::Choice::Straight});
    // The junction prompt wants the lever held right, whatever branch the plan takes.
    Display d = Driving();
    d.turnPrompt = true;
    EXPECT_EQ(driver.Decide(d, At(100.0f)).lever, 1);

    // The brake prompt waits for a press: a brake already held is let go for a frame, then pressed.
    Driver careful(map, TrainModel::Of(0), {});
    Display braking = Driving();
    braking.limit = 30;
    const Estimate fast = At(100.0f, 9.0f);  // well over 30 km/h: the governor brakes
    ASSERT_TRUE(careful.Decide(braking, fast).brake);
    braking.brakePrompt = true;
    EXPECT_FALSE(careful.Decide(braking, fast).brake);
    EXPECT_TRUE(careful.Decide(braking, fast).brake);
}

TEST(Driver, CarefulSlowsForALowerBoardAheadOnlyNearIt) {
    route::RouteParseResult parsed = route::ParseRoute(
        "level 1\nmode passenger\ncountdown 300\nstation \"A\"\njunction correct=straight\nstraight 1000\n"
        "board limit=30\n"
        "straight 500\nfinal \"C\"\n",
        "test.route");
    ASSERT_TRUE(parsed.route);
    const RouteMap map = RouteMap::From(*parsed.route);
    ASSERT_EQ(map.boards.size(), 1u);
    const float board = map.boards[0].s;
    Display d = Driving();  // limit 60 in force, 58 shown
    d.speed = 58;
    Driver driver(map, TrainModel::Of(0), {});
    EXPECT_FALSE(driver.Decide(d, At(board - 200.0f, 5.8f)).brake);
    EXPECT_TRUE(driver.Decide(d, At(board - 15.0f, 5.8f)).brake);
}

}  // namespace
}  // namespace app::drive
