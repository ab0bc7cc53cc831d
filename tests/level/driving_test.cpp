// The throttle loop, brakes, speed readout, score check and horn.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "level/level_util.h"
#include "level/locomotives.h"
#include "level_rig.h"

namespace leveltest {
namespace {

class Driving : public LevelRig {};

TEST_F(Driving, TrainZeroClimbsInWholeStepsWithShrinkingTicks) {
    Build(3, 0);
    Run(2.1);  // the loop starts 2 s after the display's first frame
    accel->SetValue(1.0f);
    std::vector<double> gaps;
    std::vector<float> readout, volume;
    for (int i = 1; i <= 11; ++i) {
        gaps.push_back(UntilTicks(hud->tickCount() + 1));
        Run(0.04);  // the walker reports the new speed on the next physics step
        readout.push_back(std::stof(gsh->speedText->text));
        volume.push_back(engine->volume);
    }
    // The engine follows one tick behind (the speed before the tick's change) and stops at 0.6.
    EXPECT_FLOAT_EQ(volume[0], 0.0f);
    EXPECT_NEAR(volume[3], 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(volume[7], 0.6f);
    EXPECT_FLOAT_EQ(volume[10], 0.6f);
    // Ticks 2 s, 1.95 s, 1.9 s ... apart (each measured to the frame).
    EXPECT_NEAR(gaps[1], 1.95, 0.05);
    EXPECT_NEAR(gaps[2], 1.90, 0.05);
    EXPECT_NEAR(gaps[5], 1.75, 0.05);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(readout[std::size_t(i)], 10.0f * float(i + 1), 0.6f) << i;
    // The throttle comes to rest on the handle and stays there.
    EXPECT_FLOAT_EQ(readout[9], 100.0f);
    EXPECT_FLOAT_EQ(readout[10], 100.0f);
}

TEST_F(Driving, TheThrottleSettlesOnAHandleBetweenItsSteps) {
    const game::Locomotive& row = game::kLocomotives[3];
    Build(3, 3);
    Run(2.1);
    // A handle that is no whole number of steps: the last step up is a short one onto it.
    const float handle = row.throttleStep * 3.4f;
    accel->SetValue(handle);
    for (int i = 1; i <= 3; ++i) {
        UntilTicks(hud->tickCount() + 1);
        EXPECT_NEAR(hud->slidingVal2, row.throttleStep * float(i), 1e-5f) << i;
    }
    for (int i = 0; i < 3; ++i) {
        UntilTicks(hud->tickCount() + 1);
        EXPECT_FLOAT_EQ(hud->slidingVal2, handle) << "held at the handle, tick " << i;
    }
    // Lowered, it sinks a fifth of a step a tick and stops on the handle again.
    const float lower = handle - row.throttleStep * 0.5f;
    accel->SetValue(lower);
    UntilTicks(hud->tickCount() + 1);
    EXPECT_NEAR(hud->slidingVal2, handle - row.throttleStep * 0.2f, 1e-5f);
    UntilTicks(hud->tickCount() + 1);
    EXPECT_NEAR(hud->slidingVal2, handle - row.throttleStep * 0.4f, 1e-5f);
    for (int i = 0; i < 2; ++i) {
        UntilTicks(hud->tickCount() + 1);
        EXPECT_FLOAT_EQ(hud->slidingVal2, lower) << i;
    }
}

TEST_F(Driving, HalfThrottleGivesHalfTheTopSpeed) {
    const game::Locomotive& row = game::kLocomotives[3];
    Build(3, 3);
    EXPECT_FLOAT_EQ(gsh->train_MaxSpeed, row.topSpeed);
    EXPECT_FLOAT_EQ(hud->slidingIncreaingDecresingFactor, row.throttleStep);
    Run(2.1);
    accel->SetValue(0.5f);
    UntilTicks(int(std::ceil(0.5f / row.throttleStep - 1e-4f)));
    EXPECT_NEAR(hud->slidingVal2, 0.5f, 1e-4f);
    EXPECT_NEAR(walker->speed, row.topSpeed * 0.5f, 1e-3f);
    Run(0.04);
    EXPECT_EQ(gsh->speedText->text, game::level_util::F0(std::min(row.topSpeed * 5.0f, row.readoutCap)));
}

TEST_F(Driving, TheReadoutStopsAtTheLocomotivesCap) {
    Build(3, 0);
    for (int train = 0; train < int(std::size(game::kLocomotives)); ++train) {
        const game::Locomotive& row = game::kLocomotives[train];
        gsh->selectedTrain = train;
        gsh->displaySpeed(row.readoutCap / 10.0f - 1.0f);
        EXPECT_EQ(gsh->speedText->text, game::level_util::F0(row.readoutCap - 10.0f)) << train;
        gsh->displaySpeed(row.readoutCap);  // ten times over the cap
        EXPECT_EQ(gsh->speedText->text, game::level_util::F0(row.readoutCap)) << train;
        gsh->displaySpeed(-3.0f);
        EXPECT_EQ(gsh->speedText->text, "0") << train;
    }
    // A train outside the table reads up to the default cap.
    gsh->selectedTrain = int(std::size(game::kLocomotives));
    gsh->displaySpeed(1000.0f);
    EXPECT_EQ(gsh->speedText->text, game::level_util::F0(game::kDefaultReadoutCap));
}

TEST_F(Driving, BrakingEmptiesTheThrottleInGrowingSteps) {
    // The brake step is the throttle step after release, 0.05 more after one press.
    const game::Locomotive& row = game::kLocomotives[3];
    const float step = row.throttleStep, pressed = step + 0.05f;
    Build(3, 3);
    Run(2.1);
    const float start = 3.0f * pressed;
    hud->slidingVal2 = start;
    walker->speed = row.topSpeed * start;
    hud->applyBrakes_Up();
    EXPECT_FLOAT_EQ(hud->slidingIncreaingDecresingFactorForBreak, step);
    hud->applyBrakes_Down();
    EXPECT_FLOAT_EQ(accel->value, 0.0f);
    EXPECT_NEAR(hud->slidingIncreaingDecresingFactorForBreak, pressed, 1e-6f);
    // Holding adds nothing more.
    std::vector<float> throttle;
    for (int i = 0; i < 5; ++i) {
        UntilTicks(hud->tickCount() + 1);
        throttle.push_back(hud->slidingVal2);
        for (int s = 0; s < 10; ++s) {
            Run(0.02);
            EXPECT_GE(walker->speed, 0.0f) << "speed below 0 while braking";
        }
    }
    EXPECT_NEAR(throttle[0], 2.0f * pressed, 1e-5f);
    EXPECT_NEAR(throttle[1], pressed, 1e-5f);
    EXPECT_NEAR(throttle[2], 0.0f, 1e-5f);
    // At most one step below 0, then it stays.
    EXPECT_GE(throttle[3], -pressed - 1e-5f);
    EXPECT_FLOAT_EQ(throttle[4], throttle[3]);
    // A second press while the train still moves adds another 0.05; release restores the throttle step.
    walker->speed = 1.0f;
    hud->applyBrakes_Down();
    EXPECT_NEAR(hud->slidingIncreaingDecresingFactorForBreak, pressed + 0.05f, 1e-6f);
    hud->applyBrakes_Up();
    EXPECT_FLOAT_EQ(hud->slidingIncreaingDecresingFactorForBreak, step);
    EXPECT_FALSE(hud->applyBrakesDown);
}

TEST_F(Driving, JunctionLeverReturnsExactlyToTheMiddle) {
    Build(3, 0);
    hud->setJunction(1.0f);
    EXPECT_FLOAT_EQ(lever->value, 1.0f);
    hud->scrollBar_Up();
    EXPECT_EQ(lever->value, 0.5f);
}

TEST_F(Driving, ScoreCheckTable) {
    Build(3, 0);
    struct Case {
        float shown;
        int before;
        float storedLimit;
        int after;
    };
    // Readout <= 25 scores nothing; above the limit takes 3 (never from 0); at it +20; below it +5.
    // The speed is judged as the readout shows it, rounded: 40.4 reads "40", at a 40 limit.
    for (Case c : {Case{25, 10, 30, 10}, Case{31, 0, 30, 0}, Case{31, 10, 30, 7}, Case{30, 0, 30, 20},
                   Case{28, 4, 30, 9}, Case{45, 10, 60, 15}, Case{28, 0, 20, 5}, Case{40.4f, 10, 40, 30},
                   Case{39.6f, 10, 40, 30}, Case{40.6f, 10, 40, 7}}) {
        gsh->currentScore = c.before;
        game::keys::kSpeedLimit.Set(c.storedLimit);
        Run(5.1);  // any earlier run's lock has lifted
        gsh->selectedTrain = 3;
        gsh->displaySpeed(c.shown / 10.0f);
        EXPECT_EQ(gsh->currentScore, c.after)
            << c.shown << " from " << c.before << " limit " << c.storedLimit;
        // A limit stored below 30 is raised and stored back.
        EXPECT_GE(game::keys::kSpeedLimit.Get(), 30.0f);
        // Further checks within 5 s do not score again.
        gsh->displaySpeed(c.shown / 10.0f);
        EXPECT_EQ(gsh->currentScore, c.after);
    }
    // Above the limit the readout turns to the authored red, within it green.
    game::keys::kSpeedLimit.Set(30.0f);
    gsh->displaySpeed(4.0f);
    EXPECT_EQ(gsh->speedText->color, glm::vec4(1, 0.2f, 0.2f, 1));
    gsh->displaySpeed(2.0f);
    EXPECT_EQ(gsh->speedText->color, glm::vec4(0.2f, 1, 0.2f, 1));
    gsh->displaySpeed(3.04f);  // reads "30": not over
    EXPECT_EQ(gsh->speedText->color, glm::vec4(0.2f, 1, 0.2f, 1));
}

TEST_F(Driving, HornScoresOnceWithinTwoSecondsOfAPrompt) {
    Build(3, 0);
    gsh->StarHornAnimation();
    Run(1.5);
    gsh->playHorn_Sound();
    EXPECT_EQ(gsh->currentScore, 20);
    gsh->playHorn_Sound();
    EXPECT_EQ(gsh->currentScore, 20);
    // Later than 2 s after a prompt: only the horn.
    gsh->StarHornAnimation();
    Run(2.1);
    EXPECT_FALSE(gsh->isHornAnimating());
    gsh->playHorn_Sound();
    EXPECT_EQ(gsh->currentScore, 20);
}

TEST_F(Driving, FirstPushSoundsTheHornASecondLater) {
    Build(1, 0);
    gsh->show_all_game_play_buttons();
    Run(0.1);
    EXPECT_FALSE(gsh->trainStarted);
    accel->SetValue(0.2f);
    Run(0.1);
    EXPECT_TRUE(gsh->trainStarted);
    EXPECT_FALSE(gsh->hornSource()->isPlaying());
    Run(1.0);
    EXPECT_TRUE(gsh->hornSource()->isPlaying());
}

}  // namespace
}  // namespace leveltest
