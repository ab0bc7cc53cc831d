#include "app/drive/train_model.h"

#include <algorithm>

namespace app::drive {

TrainModel TrainModel::Of(int train, float fixedStep) {
    struct Row {
        float topSpeed, step;
        int cap;
    };
    static constexpr Row kTrains[] = {
        {10, 0.1f, 100}, {15, 0.035f, 150}, {20, 0.045f, 200}, {25, 0.05f, 250}, {25, 0.05f, 180}};
    const Row& r = kTrains[std::clamp(train, 0, 4)];
    TrainModel m;
    m.train = train;
    m.topSpeed = r.topSpeed;
    m.step = r.step;
    m.fixedStep = fixedStep;
    m.readoutCap = r.cap;
    return m;
}

float RunOut(const TrainModel& model, float speed, const TickTiming& ticks, Throttle first, float target) {
    // A hair of slack, so that a speed that lands exactly on the target counts as reaching it.
    constexpr float kSlack = 1e-4f;
    speed = std::max(speed, 0.0f);
    float after = speed;
    if (first == Throttle::Up) after = speed + model.Rise();
    if (first == Throttle::Coast) after = std::max(0.0f, speed - model.CoastDrop());
    if (first == Throttle::Brake) after = speed - model.BrakeDrop();
    if (speed <= target + kSlack && after <= target + kSlack) return 0.0f;
    float run = speed * ticks.untilNext;
    // Each later tick brakes; the speed holds between ticks.
    for (float v = after; v > target + kSlack; v -= model.BrakeDrop()) run += v * ticks.period;
    return run;
}

}  // namespace app::drive
