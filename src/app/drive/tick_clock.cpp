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
    // Near a second the next gap may be the same or 0.05 s shorter; the longer one is the safer guess.
    return gap > 1.02f ? std::max(gap - 0.05f, kSettledGap) : gap;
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
    if (shown != shown_) {
        shown_ = shown;
        if (seen_) {
            const float interval = now - kSeenLate - lastTick_;
            // A change a whole gap after the last one: that gap is measured; a longer wait held ticks
            // that changed nothing and says nothing new.
            if (interval > 0.5f && interval < gap_ + 0.5f * gap_) gap_ = NextGap(interval);
        }
        lastTick_ = now - kSeenLate;
        seen_ = true;
        return;
    }
    RollOn(now);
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
