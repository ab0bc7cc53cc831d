#include "app/drive/estimator.h"

#include <algorithm>
#include <cmath>

namespace app::drive {
using namespace tw;

namespace {

// The mileage readout shows the distance run times this, rounded down.
constexpr float kMileagePerMetre = 0.05f;
// The next-stop distance is used this close to its stop, where the line mostly heads straight for it.
constexpr float kFixRange = 300.0f;
constexpr float kFixWindow = 25.0f;
// How far one fix moves the estimate toward what the label says.
constexpr float kFixWeight = 0.5f;

}  // namespace

bool SolveAlong(const game::route::Polyline& line, glm::vec3 target, float metres, float near, float window,
                float& s) {
    constexpr float kStep = 0.5f;
    constexpr float kMinSlope = 0.8f;
    bool found = false;
    float best = 0.0f;
    float a = std::max(0.0f, near - window);
    float fa = glm::distance(line.At(a).position, target) - metres;
    for (float b = a + kStep; b <= near + window && b <= line.Length(); a = b, b += kStep) {
        const float fb = glm::distance(line.At(b).position, target) - metres;
        const float slope = std::fabs(fb - fa) / kStep;
        if ((fa <= 0.0f) != (fb <= 0.0f) && slope >= kMinSlope) {
            const float root = a + kStep * fa / (fa - fb);
            if (!found || std::fabs(root - near) < std::fabs(best - near)) best = root;
            found = true;
        }
        fa = fb;
    }
    if (found) s = best;
    return found;
}

Estimator::Estimator(const RouteMap& map, const TrainModel& model) : map_(map), model_(model) {
    e_.s = map.startS;
}

void Estimator::Odometer(int shown, float now) {
    const float run = e_.s - map_.startS;
    if (shown == mileage_ + 1) {
        // The readout has just stepped: the distance run is exactly a whole number of readings, and the
        // time since the last step gives the speed over the 20 m between them.
        e_.s = map_.startS + float(shown) / kMileagePerMetre;
        stepSpeed_ =
            lastStep_ >= 0.0f && now > lastStep_ ? 1.0f / kMileagePerMetre / (now - lastStep_) : -1.0f;
        lastStep_ = now;
    } else if (shown > mileage_) {
        e_.s = map_.startS + float(shown) / kMileagePerMetre;
        lastStep_ = -1.0f;
    } else {
        // Between steps the readout bounds the distance run: it shows the whole readings run.
        const float low = float(shown) / kMileagePerMetre;
        const float high = (float(shown) + 1.0f) / kMileagePerMetre;
        e_.s = map_.startS + std::clamp(run, low, high);
    }
    mileage_ = shown;
}

void Estimator::NextStopFix(const NextStopLabel& label) {
    if (label.kind == NextStopLabel::Kind::None || float(label.metres) > kFixRange) return;
    // The label names the first stop not yet taken and still ahead, else the final station.
    const StopPlace* stop = &map_.finalStation();
    if (label.kind == NextStopLabel::Kind::Stop) {
        stop = nullptr;
        for (const StopPlace& p : map_.stops)
            if (!p.final && p.centre + p.halfWindow + 10.0f > e_.s) {
                stop = &p;
                break;
            }
        if (!stop) return;
    }
    float s = e_.s;
    if (!SolveAlong(map_.line, stop->point, float(label.metres), e_.s, kFixWindow, s)) return;
    const float move = (s - e_.s) * kFixWeight;
    e_.s += move;
    fixedBy_ += std::fabs(move);
}

void Estimator::Speed(int shown, float prev, float now, Throttle move) {
    const float cap = float(model_.readoutCap);
    if (float(shown) < cap) {
        e_.speed = float(shown) / 10.0f;
        e_.speedHigh = (float(shown) + 0.5f) / 10.0f;
        e_.throttle = e_.speed / model_.topSpeed;
        return;
    }
    // At the cap the readout says only "at least this"; follow the throttle through the ticks.
    const float atCap = cap / 10.0f / model_.topSpeed;
    if (prev >= 0.0f && clock_.TickBetween(prev, now)) {
        if (move == Throttle::Up) e_.throttle += model_.step;
        if (move == Throttle::Coast) e_.throttle -= model_.step * model_.fixedStep * 10.0f;
        if (move == Throttle::Brake) e_.throttle -= model_.step + 0.05f;
    }
    // The throttle comes to rest on the handle, which goes no further than full.
    e_.throttle = std::clamp(e_.throttle, std::min(atCap, 1.0f), 1.0f);
    const float followed = e_.throttle * model_.topSpeed;
    // The mileage readout's last step, when it is recent, measured the speed itself.
    const bool measured = stepSpeed_ > 0.0f && now - lastStep_ < 2.0f;
    e_.speed = measured ? stepSpeed_ : followed;
    e_.speedHigh = std::max({e_.speed, followed, (cap + 0.5f) / 10.0f});
}

void Estimator::Update(const Display& d, float now, Throttle move) {
    const float prev = lastTime_;
    const float dt = prev < 0.0f ? 0.0f : std::max(0.0f, now - prev);
    // The distance run since the last look, at the speed held over it.
    e_.s += e_.speed * dt;
    clock_.Observe(now, d.speed);
    Speed(d.speed, prev, now, move);
    Odometer(d.mileage, now);
    NextStopFix(d.next);
    e_.ticks = clock_.Timing(now);
    lastTime_ = now;
}

}  // namespace app::drive
