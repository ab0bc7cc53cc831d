// When the throttle ticks, as a player learns it by watching the speed readout: the readout changes only
// at a tick, the first ticks come 2 s apart, and each tick brings the next one 0.05 s closer until they
// settle about a second apart. The clock keeps the latest tick it saw and the gap before it, and rolls
// its guess on by the expected gap when a tick passes without a change (a standing train, a throttle
// already where its handle is).
#pragma once

#include "app/drive/train_model.h"

namespace app::drive {

class TickClock {
public:
    // The readout shown at game time `now` (seconds); a change means a tick just happened.
    void Observe(float now, int shown);

    // When the next ticks come, seen from `now`. Before any tick was seen: a full slow gap away.
    TickTiming Timing(float now) const;

    // Whether a tick is expected between `from` and `to` (used to follow a throttle the readout cannot
    // show). True at most for one tick per call.
    bool TickBetween(float from, float to) const;

    // The gap the clock expects before the next tick.
    float gap() const { return gap_; }

private:
    // The gap that follows one of `gap` seconds.
    static float NextGap(float gap);
    void RollOn(float now);

    bool seen_ = false;
    int shown_ = -1;
    // The latest tick, seen or rolled on to, and the gap expected after it.
    float lastTick_ = 0.0f;
    float gap_ = kFirstGap;
    // The latest tick seen as a change of the readout, and the gap expected after it.
    float lastSeen_ = 0.0f;
    float seenGap_ = kFirstGap;

public:
    static constexpr float kFirstGap = 2.0f;
    static constexpr float kSettledGap = 0.95f;
};

}  // namespace app::drive
