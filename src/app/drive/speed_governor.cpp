#include "app/drive/speed_governor.h"

#include <algorithm>

namespace tw::drive {

namespace {

bool Keeps(const TrainModel& model, float speed, const TickTiming& ticks, const std::vector<SpeedTarget>& targets,
           Throttle move) {
    // A target already behind the train still holds: the speed must stay within it from here on.
    for (const SpeedTarget& t : targets)
        if (RunOut(model, speed, ticks, move, t.speed) > std::max(0.0f, t.distance)) return false;
    return true;
}

}  // namespace

Throttle ChooseThrottle(const TrainModel& model, float speed, const TickTiming& ticks,
                        const std::vector<SpeedTarget>& targets, bool mayRise) {
    if (mayRise && Keeps(model, speed, ticks, targets, Throttle::Up)) return Throttle::Up;
    if (Keeps(model, speed, ticks, targets, Throttle::Coast)) return Throttle::Coast;
    return Throttle::Brake;
}

bool RiseKeepsLimit(const TrainModel& model, int shown, int limit) {
    return float(shown) + model.RiseShown() <= float(limit) + 1e-3f;
}

float SpeedWithin(int limit) {
    return (float(limit) + 0.5f) / 10.0f;
}

void AddStopTargets(std::vector<SpeedTarget>& out, const TrainModel& model, const TickTiming& ticks,
                    float speed, float toCentre, float halfWindow) {
    const float usable = std::max(1.0f, halfWindow - kStopMargin);
    // Braking as late as a stand by `aim` allows stops within one tick's run short of it; half a tick's
    // run past the middle centres that on the middle.
    const float aim = toCentre + std::min(usable, 0.5f * speed * ticks.period);
    out.push_back({aim, 0.0f});
    const float farEnd = toCentre + usable;
    // That run must fit in the marks.
    const float creep = 0.8f * 2.0f * usable / std::max(ticks.period, 0.5f);
    if (creep >= model.topSpeed * (1.0f + model.step)) return;
    const TickTiming settled{ticks.period, ticks.period};
    out.push_back({farEnd - RunOut(model, creep, settled, Throttle::Coast, 0.0f), creep});
}

}  // namespace tw::drive
