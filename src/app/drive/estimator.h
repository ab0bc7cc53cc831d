// Where the driver bot thinks it is and how fast it goes, from the display alone. Position: the distance
// run, added up from the speed readout over game time and pinned whenever the mileage readout (the
// distance run / 20, rounded down) steps up, since a step happens exactly at a multiple of 20 m; near
// a stop the next-stop distance (straight-line metres to the platform's middle) pins it too, through the
// route's shape. Speed: the readout, and above the cargo engine's readout cap the throttle it has been
// given, tick by tick, or what the mileage readout's steps measure.
#pragma once

#include "app/drive/display_reader.h"
#include "app/drive/route_map.h"
#include "app/drive/tick_clock.h"
#include "app/drive/train_model.h"

namespace app::drive {

struct Estimate {
    float s = 0.0f;          // metres along the line
    float speed = 0.0f;      // m/s, best guess
    float speedHigh = 0.0f;  // m/s, no less than the true speed (what plans use)
    float throttle = 0.0f;   // 0..1, the throttle that gives `speed`
    TickTiming ticks;
};

class Estimator {
public:
    Estimator(const RouteMap& map, const TrainModel& model);

    // Takes in the display read at game time `now` (seconds). `move` is what the bot has asked the coming
    // tick to do.
    void Update(const Display& d, float now, Throttle move);
    const Estimate& estimate() const { return e_; }

    // The metres of line the fix from the next-stop distance moved the estimate by, summed (tests, logs).
    float fixedBy() const { return fixedBy_; }

private:
    void Odometer(int shown, float now);
    void NextStopFix(const NextStopLabel& label);
    void Speed(int shown, float prev, float now, Throttle move);

    const RouteMap& map_;
    TrainModel model_;
    TickClock clock_;
    Estimate e_;
    float lastTime_ = -1.0f;
    int mileage_ = 0;
    float lastStep_ = -1.0f;   // game time of the mileage readout's last step
    float stepSpeed_ = -1.0f;  // m/s over the 20 m before it
    float fixedBy_ = 0.0f;
};

// The point of `line` within `window` metres of `near` whose straight-line distance to `target` is
// `metres`, where the line heads toward or away from the target; false when there is none.
bool SolveAlong(const game::route::Polyline& line, glm::vec3 target, float metres, float near, float window,
                float& s);

}  // namespace app::drive
