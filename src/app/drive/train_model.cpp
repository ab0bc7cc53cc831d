#include "app/drive/train_model.h"

#include <algorithm>

#include "level/locomotives.h"

namespace app::drive {

namespace {

// The throttle step the gameplay scene gives the display, which a locomotive without its own keeps.
constexpr float kSceneStep = 0.1f;

}  // namespace

TrainModel TrainModel::Of(int train, float fixedStep) {
    const game::Locomotive* row = game::FindLocomotive(std::clamp(train, 0, 4));
    TrainModel m;
    m.train = train;
    m.topSpeed = row->topSpeed;
    m.step = row->throttleStep >= 0.0f ? row->throttleStep : kSceneStep;
    m.fixedStep = fixedStep;
    m.readoutCap = int(row->readoutCap);
    return m;
}

float TrainModel::After(float speed, Throttle move, float upTo) const {
    switch (move) {
        case Throttle::Up:
            return std::max(speed, std::min({speed + Rise(), upTo, topSpeed}));
        case Throttle::Hold:
            return speed;
        case Throttle::Coast:
            return std::max(0.0f, speed - CoastDrop());
        case Throttle::Brake:
            return speed - BrakeDrop();
    }
    return speed;
}

float RunOut(const TrainModel& model, float speed, const TickTiming& ticks, Throttle first, float target,
             float upTo, Slowing then) {
    // A hair of slack, so that a speed that lands exactly on the target counts as reaching it.
    constexpr float kSlack = 1e-4f;
    speed = std::max(speed, 0.0f);
    const float after = model.After(speed, first, upTo);
    if (speed <= target + kSlack && after <= target + kSlack) return 0.0f;
    float run = speed * ticks.untilNext;
    // Each later tick brakes or coasts; the speed holds between ticks.
    const float brake = model.BrakeDrop(), coast = model.CoastDrop();
    if (brake <= 0.0f || (then == Slowing::Ease && coast <= 0.0f)) return kNoCeiling;
    for (float v = after; v > target + kSlack;) {
        run += v * ticks.period;
        v -= then == Slowing::Brake || v - brake >= target ? brake : coast;
    }
    return run;
}

}  // namespace app::drive
