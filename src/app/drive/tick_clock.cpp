#include "app/drive/tick_clock.h"

#include <algorithm>

namespace app::drive {

namespace {

// The readout shows a tick's speed a frame or two after it.
constexpr float kSeenLate = 0.03f;
// A tick is taken to have passed unseen this long after it was due.
constexpr float kOverdue = 0.1f;

}  // namespace

float TickClock::NextGap(float gap) {
    // The loop waits 0.05 s less each tick while its wait is above a second, and each wait ends on the
    // first frame after it: a gap measured a frame over a second is followed by the settled one.
    return gap > 0.99f ? std::max(gap - 0.05f, kSettledGap) : gap;
}

void TickClock::RollOn(float now) {
    while (seen_ && now > lastTick_ + gap_ + kOverdue) {
        lastTick_ += gap_;
        gap_ = NextGap(gap_);
    }
}

void TickClock::Observe(float now, int shown) {
    if (shown_ < 0) {
        shown_ = shown;
        return;
    }
    if (shown == shown_) {
        RollOn(now);
        return;
    }
    shown_ = shown;
    const float at = now - kSeenLate;
    if (seen_) {
        // Measured from the last change seen, never from a guess rolled on since: a change one gap after
        // it measures that gap; one much sooner is no tick (the speed set from elsewhere) and is left out.
        const float interval = at - lastSeen_;
        if (interval < 0.5f * seenGap_) return;
        RollOn(now);
        seenGap_ = interval < 1.5f * seenGap_ ? NextGap(interval) : NextGap(gap_);
    }
    lastTick_ = lastSeen_ = at;
    gap_ = seenGap_;
    seen_ = true;
}

TickTiming TickClock::Timing(float now) const {
    const float period = NextGap(gap_);
    if (!seen_) return {gap_, period};
    float until = lastTick_ + gap_ - now;
    // Overdue: it may have passed unseen, so the next one may be a whole gap away.
    if (until < 0.0f) until = period;
    return {until + kSeenLate, period};
}

bool TickClock::TickBetween(float from, float to) const {
    const float due = lastTick_ + gap_;
    return seen_ && due > from && due <= to;
}

}  // namespace app::drive
