// The tick clock against the throttle loop's own schedule: gaps of 2 s shrinking by 0.05 s to about 0.95
// s, each ending on the first frame after it. Whatever the readout does between ticks (long holds that
// show no tick, a change that comes from elsewhere), the clock must never expect ticks closer together
// than they come: the speed governor's plans are safe only with a period no shorter than the true one.
#include "app/drive/tick_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace app::drive {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Tick times of the loop, on a 60 Hz frame clock, for `seconds`.
std::vector<double> Ticks(double seconds) {
    std::vector<double> out;
    float wait = 2.0f;
    double due = wait;
    for (int frame = 1; frame * kFrame < seconds; ++frame) {
        const double now = frame * kFrame;
        if (now < due) continue;
        out.push_back(now);
        if (wait > 1.0f) wait -= 0.05f;
        due = now + double(wait);
    }
    return out;
}

TEST(TickClock, NeverExpectsTicksCloserThanTheyComeThroughHoldsAndStrayChanges) {
    const std::vector<double> ticks = Ticks(200.0);
    struct Case {
        const char* what;
        int changeEvery;  // the readout changes at every n-th tick (holds between)
        double stray;     // a change between ticks this long after one of them (0: none)
    };
    // A stray change comes soon after a tick the readout showed (the train stopped from elsewhere).
    for (const Case c : {Case{"every tick", 1, 0.0}, Case{"long holds", 25, 0.0},
                         Case{"a stray change", 1, 0.3}, Case{"stray changes between holds", 7, 0.45}}) {
        TickClock clock;
        int shown = 0;
        std::size_t next = 0;
        double worst = 1e9;
        for (int frame = 0; frame * kFrame < 200.0; ++frame) {
            const double now = frame * kFrame;
            while (next < ticks.size() && ticks[next] <= now) {
                if (next % std::size_t(c.changeEvery) == 0) ++shown;
                ++next;
            }
            const std::size_t seenTick = next - 1;  // the stray follows a tick the readout showed
            const bool stray = c.stray > 0.0 && next > 0 && seenTick % std::size_t(c.changeEvery) == 0 &&
                               seenTick % 5 == 0 && std::fabs(now - (ticks[seenTick] + c.stray)) < kFrame / 2;
            clock.Observe(float(now), stray ? shown + 1000 : shown);
            if (stray) clock.Observe(float(now + kFrame / 4), shown);
            // Once ticks have been seen, the period it plans with (the gaps after the coming tick) against
            // the true one.
            if (next >= 3 && next + 1 < ticks.size()) {
                const double trueGap = ticks[next + 1] - ticks[next];
                worst = std::min(worst, double(clock.Timing(float(now)).period) - trueGap);
            }
        }
        EXPECT_GT(worst, -0.02) << c.what;
    }
}

TEST(TickClock, ATickSeenSetsTheNextOneAGapLater) {
    TickClock clock;
    clock.Observe(0.0f, 0);
    clock.Observe(2.0f, 10);
    clock.Observe(3.95f, 20);  // a gap of 1.95 s: the next one comes 1.9 s later
    const TickTiming t = clock.Timing(4.0f);
    EXPECT_NEAR(t.untilNext, 1.85f, 0.05f);
    EXPECT_NEAR(clock.gap(), 1.9f, 0.01f);
}

}  // namespace
}  // namespace app::drive
