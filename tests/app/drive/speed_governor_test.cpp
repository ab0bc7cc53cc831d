// The speed governor against a throttle that follows the game's rules (a step up but never past the
// handle, a fifth of a step down, or the brake drop per tick, ticks a gap apart): it must keep a posted
// limit, be within a lower one by the time its board takes effect without crawling there from afar, and bring
// the train to a stand inside a stop's marks, for every locomotive and for slow and settled ticks.
#include "app/drive/speed_governor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace app::drive {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The locomotive's throttle as the game runs it, seen through a rounded, capped readout.
struct Throttled {
    TrainModel model;
    float gap = 2.0f;
    float now = 0.0f, nextTick = 0.0f, throttle = 0.0f, s = 0.0f;

    float Speed() const { return std::max(0.0f, model.topSpeed * throttle); }
    int Shown() const { return int(std::lround(std::min(Speed() * 10.0f, float(model.readoutCap)))); }
    // What the bot knows: the readout (its upper end) and, for the test, the exact tick timing.
    float SpeedHigh() const {
        return Shown() < model.readoutCap ? (float(Shown()) + 0.5f) / 10.0f
                                          : model.topSpeed * (1.0f + model.step);
    }
    TickTiming Ticks() const { return {nextTick - now, gap}; }

    // `upTo`: the speed the handle stands at for a rise.
    void Frame(Throttle move, float upTo = kNoCeiling) {
        now += kFrame;
        if (now >= nextTick) {
            // The handle goes no further than full.
            const float handle = std::min(1.0f, upTo / model.topSpeed);
            if (move == Throttle::Up && throttle < handle) throttle = std::min(handle, throttle + model.step);
            if (move == Throttle::Coast) throttle -= model.step * 0.2f;
            if (move == Throttle::Brake && throttle > 0.0f) throttle -= model.step + 0.05f;
            // The gap is kept as it is: a slow one throughout is the hardest case.
            nextTick += gap;
        }
        s += Speed() * kFrame;
    }
};

struct Case {
    int train;
    float gap;    // between ticks (2 s at a level's start, about 1 s later)
    float phase;  // when the first tick comes
};

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (int train = 0; train <= 4; ++train)
        for (float gap : {2.0f, 0.95f})
            for (float phase : {0.0f, 0.35f, 0.7f, 1.3f}) out.push_back({train, gap, phase});
    return out;
}

std::string Name(const Case& c) {
    return "train " + std::to_string(c.train) + ", gap " + std::to_string(c.gap) + ", phase " +
           std::to_string(c.phase);
}

TEST(SpeedGovernor, KeepsThePostedLimitAndIsWithinALowerOneByItsBoard) {
    constexpr float kBoard = 500.0f;
    for (const Case& c : Cases()) {
        Throttled train{TrainModel::Of(c.train), c.gap, 0.0f, c.phase};
        int highestBefore = 0, highestAfter = 0, shownWellBefore = -1;
        while (train.s < kBoard + 150.0f && train.now < 600.0f) {
            const bool past = train.s >= kBoard;
            const int limit = past ? 30 : 60;
            std::vector<SpeedTarget> targets{{0.0f, SpeedWithin(limit)}};
            if (!past) targets.push_back({kBoard - train.s, SpeedWithin(30)});
            float upTo = SpeedShowing(limit);
            const Throttle move =
                ChooseThrottle(train.model, train.SpeedHigh(), train.Ticks(), targets, upTo, &upTo);
            train.Frame(move, upTo);
            (past ? highestAfter : highestBefore) =
                std::max(past ? highestAfter : highestBefore, train.Shown());
            if (shownWellBefore < 0 && train.s >= kBoard - 120.0f) shownWellBefore = train.Shown();
        }
        EXPECT_GE(train.s, kBoard + 150.0f) << Name(c);
        EXPECT_LE(highestBefore, 60) << Name(c);
        EXPECT_LE(highestAfter, 30) << Name(c);
        // With the handle on the limit the train sits at it.
        EXPECT_EQ(highestBefore, 60) << Name(c);
        EXPECT_EQ(train.Shown(), 30) << Name(c);
        // It slows for the board near it, not from afar.
        EXPECT_GE(shownWellBefore, 45) << Name(c);
    }
}

TEST(SpeedGovernor, AStrongLocomotiveEasesOntoALowerLimitRatherThanBrakingFarBelowIt) {
    // A brake tick of the best locomotive takes 45 off the readout: braking late from 240 for a 90
    // board would end well below 90. Easing off in time ends on it.
    constexpr float kBoard = 900.0f;
    for (const Case& c : Cases()) {
        if (c.train != 3) continue;
        Throttled train{TrainModel::Of(c.train), c.gap, 0.0f, c.phase};
        int lowestNear = 1000;
        while (train.s < kBoard + 100.0f && train.now < 600.0f) {
            const bool past = train.s >= kBoard;
            const int limit = past ? 90 : 240;
            std::vector<SpeedTarget> targets{{0.0f, SpeedWithin(limit)}};
            if (!past) targets.push_back({kBoard - train.s, SpeedWithin(90)});
            float upTo = SpeedShowing(limit);
            const Throttle move =
                ChooseThrottle(train.model, train.SpeedHigh(), train.Ticks(), targets, upTo, &upTo);
            train.Frame(move, upTo);
            if (train.s > kBoard - 150.0f) lowestNear = std::min(lowestNear, train.Shown());
        }
        EXPECT_LE(train.Shown(), 90) << Name(c);
        EXPECT_GE(lowestNear, 75) << Name(c);
    }
}

TEST(SpeedGovernor, StopsInsideTheMarksFromFullSpeed) {
    constexpr float kHalf = 15.0f;  // the shortest marks a stop has
    for (const Case& c : Cases())
        for (float kCentre : {1200.0f, 1211.0f, 1223.0f}) {
            Throttled train{TrainModel::Of(c.train), c.gap, 0.0f, c.phase};
            float standing = 0.0f, firstStand = -1.0f;
            while (standing < 5.0f && train.now < 600.0f) {
                std::vector<SpeedTarget> targets;
                AddStopTargets(targets, train.Ticks(), train.SpeedHigh(), kCentre - train.s, kHalf);
                train.Frame(ChooseThrottle(train.model, train.SpeedHigh(), train.Ticks(), targets));
                const bool still = train.Speed() < 0.5f && train.now > c.phase + 1.0f;
                standing = still ? standing + kFrame : 0.0f;
                if (still && firstStand < 0.0f) firstStand = train.s;
            }
            EXPECT_NEAR(train.s, kCentre, kHalf) << Name(c) << ", marks at " << kCentre;
            // The first stand is already inside: no stop short of the marks.
            EXPECT_NEAR(firstStand, kCentre, kHalf) << Name(c) << ", marks at " << kCentre;
        }
}

TEST(SpeedGovernor, RunOutCountsTheRunUntilEachBrakingTick) {
    const TrainModel loco = TrainModel::Of(0);  // 1.5 m/s less a braking tick, 0.2 m/s coasting
    const TickTiming ticks{0.5f, 1.0f};
    struct Row {
        float speed, target;
        Throttle first;
        float metres;
        float upTo = kNoCeiling;
    };
    const Row rows[] = {
        {10.0f, 0.0f, Throttle::Brake, 5.0f + 8.5f + 7.0f + 5.5f + 4.0f + 2.5f + 1.0f},
        {10.0f, 0.0f, Throttle::Coast, 5.0f + 9.8f + 8.3f + 6.8f + 5.3f + 3.8f + 2.3f + 0.8f},
        {4.0f, 4.5f, Throttle::Up, 2.0f + 5.0f},  // rises above the target, back under it one tick later
        {3.0f, 5.0f, Throttle::Up, 0.0f},         // never above it
        {6.0f, 5.0f, Throttle::Brake, 3.0f},      // under it from the next tick on
        {4.0f, 4.5f, Throttle::Up, 0.0f, 4.5f},   // the rise stops on the handle, at the target
        {5.0f, 4.5f, Throttle::Hold, 2.5f + 5.0f},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(RunOut(loco, r.speed, ticks, r.first, r.target, r.upTo), r.metres, 1e-3f)
            << r.speed << " -> " << r.target << " first " << int(r.first);
}

TEST(SpeedGovernor, ARisingStepIsTakenOnlyWhenTheRoundedReadoutCannotPassTheLimit) {
    const TrainModel loco = TrainModel::Of(1);  // 16.5 km/h a step
    const std::vector<SpeedTarget> limit40{{0.0f, SpeedWithin(40)}};
    const TickTiming ticks{0.5f, 1.0f};
    // The handle on the limit: a step from 35 stops on 40.
    EXPECT_EQ(ChooseThrottle(loco, 3.55f, ticks, limit40, SpeedShowing(40)), Throttle::Up);
    EXPECT_EQ(ChooseThrottle(loco, 4.05f, ticks, limit40, SpeedShowing(40)), Throttle::Up);
    // The handle at full: 23 shown is at most 23.5, a step (16.5) makes at most 40. From 26 a step may
    // show 43: the rise stops on the limit instead.
    float riseTo = 0.0f;
    EXPECT_EQ(ChooseThrottle(loco, 2.35f, ticks, limit40, kNoCeiling, &riseTo), Throttle::Up);
    EXPECT_FLOAT_EQ(riseTo, kNoCeiling);
    EXPECT_EQ(ChooseThrottle(loco, 2.65f, ticks, limit40, kNoCeiling, &riseTo), Throttle::Up);
    EXPECT_NEAR(riseTo, SpeedShowing(40), 1e-4f);
    // Over the limit (a board just passed): brake at once.
    EXPECT_EQ(ChooseThrottle(loco, 4.3f, ticks, limit40), Throttle::Brake);
}

TEST(SpeedGovernor, FromAStandARiseStopsOnALowerLimitAboutToTakeEffect) {
    // A strong locomotive braked to a stand just before a 30 board while 40 is posted: a rise onto 40
    // would pass 30 (a step is 32.5), so the handle goes where the readout shows 30, not nowhere.
    const TrainModel loco = TrainModel::Of(3);
    const std::vector<SpeedTarget> targets{{0.0f, SpeedWithin(40)}, {0.0f, SpeedWithin(30)}};
    float riseTo = 0.0f;
    EXPECT_EQ(ChooseThrottle(loco, 0.05f, {0.5f, 1.0f}, targets, SpeedShowing(40), &riseTo), Throttle::Up);
    EXPECT_NEAR(riseTo, SpeedShowing(30), 1e-4f);
}

}  // namespace
}  // namespace app::drive
