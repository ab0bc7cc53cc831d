#include "app/drive/speed_governor.h"

#include <algorithm>
#include <functional>

namespace app::drive {

namespace {

// Whether `move` at the next tick keeps every target when the ticks after it brake or, with `gently`,
// ease onto a lower limit (a stand still needs the brake).
bool Keeps(const TrainModel& model, float speed, const TickTiming& ticks,
           const std::vector<SpeedTarget>& targets, Throttle move, float upTo, bool gently) {
    // A target already behind the train still holds: the speed must stay within it from here on.
    for (const SpeedTarget& t : targets) {
        const Slowing then = gently && t.speed > 0.0f ? Slowing::Ease : Slowing::Brake;
        if (RunOut(model, speed, ticks, move, t.speed, upTo, then) > std::max(0.0f, t.distance)) return false;
    }
    return true;
}

// Whether a brake tick now leaves the speed at or above every lower limit it slows for: one that takes
// it below is a brake too hard. (A stand is braked for in any case.)
bool BrakesOntoTheLimits(const TrainModel& model, float speed, const std::vector<SpeedTarget>& targets) {
    for (const SpeedTarget& t : targets)
        if (t.speed > 0.0f && t.speed < speed && speed - model.BrakeDrop() < t.speed - 0.1f) return false;
    return true;
}

}  // namespace

Throttle ChooseThrottle(const TrainModel& model, float speed, const TickTiming& ticks,
                        const std::vector<SpeedTarget>& targets, float upTo, float* riseTo) {
    // A rise may also stop at a lower limit ahead (the handle where the readout shows it), when a rise
    // to the higher one would pass that limit before a tick could take it back.
    std::vector<float> ceilings{upTo};
    for (const SpeedTarget& t : targets) {
        const float showing = t.speed - 0.05f;
        if (showing > speed && showing < upTo) ceilings.push_back(showing);
    }
    std::sort(ceilings.begin(), ceilings.end(), std::greater<>());
    // Easing onto a lower limit in time, as a driver who knows the line does, rather than braking late:
    // a brake tick takes a whole brake step off, far below the limit on a strong locomotive.
    for (bool gently : {true, false}) {
        for (float ceiling : ceilings)
            if (Keeps(model, speed, ticks, targets, Throttle::Up, ceiling, gently)) {
                if (riseTo) *riseTo = ceiling;
                return Throttle::Up;
            }
        for (Throttle move : {Throttle::Hold, Throttle::Coast})
            if (Keeps(model, speed, ticks, targets, move, upTo, gently)) return move;
        if (gently && BrakesOntoTheLimits(model, speed, targets) &&
            Keeps(model, speed, ticks, targets, Throttle::Brake, upTo, true))
            return Throttle::Brake;
    }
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

}  // namespace app::drive
