#include "app/drive/speed_governor.h"

#include <algorithm>

namespace tw::drive {

namespace {

bool Keeps(const TrainModel& model, float speed, const TickTiming& ticks,
           const std::vector<SpeedTarget>& targets, Throttle move, float upTo) {
    // A target already behind the train still holds: the speed must stay within it from here on.
    for (const SpeedTarget& t : targets)
        if (RunOut(model, speed, ticks, move, t.speed, upTo) > std::max(0.0f, t.distance)) return false;
    return true;
}

}  // namespace

Throttle ChooseThrottle(const TrainModel& model, float speed, const TickTiming& ticks,
                        const std::vector<SpeedTarget>& targets, float upTo) {
    for (Throttle move : {Throttle::Up, Throttle::Hold, Throttle::Coast})
        if (Keeps(model, speed, ticks, targets, move, upTo)) return move;
    return Throttle::Brake;
}

float SpeedWithin(int limit) {
    return (float(limit) + 0.5f) / 10.0f;
}

float SpeedShowing(int limit) {
    return float(limit) / 10.0f;
}

void AddStopTargets(std::vector<SpeedTarget>& out, const TickTiming& ticks, float speed, float toCentre,
                    float halfWindow) {
    const float usable = std::max(1.0f, halfWindow - kStopMargin);
    // Braking as late as a stand by `aim` allows stops within one tick's run short of it, and each later
    // tick, slower, is judged again; half a tick's run past the middle centres that on the middle.
    out.push_back({toCentre + std::min(usable, 0.5f * speed * ticks.period), 0.0f});
}

}  // namespace tw::drive
