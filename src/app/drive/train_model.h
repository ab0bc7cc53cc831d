// How a locomotive answers its controls, as a player learns it: the throttle moves one step a tick, every
// one to two seconds, and comes to rest on the handle; at each tick it rises a step toward a handle above
// it (never past the handle), sinks a fifth of a step toward a handle below it, stays with the handle on
// it or, with the brake held, drops by the step plus 0.05. The speed is the top speed times the throttle.
// The governor plans with these four moves, one per tick.
#pragma once

#include <limits>

namespace app::drive {

// What the next throttle tick does.
enum class Throttle { Up, Hold, Coast, Brake };

struct TrainModel {
    int train = 0;
    float topSpeed = 10.0f;   // m/s at full throttle
    float step = 0.1f;        // throttle step of a tick
    float fixedStep = 0.02f;  // the physics step in seconds (the coasting drop is proportional to it)
    int readoutCap = 100;     // the speed readout never shows more

    // Speed change of one tick, m/s.
    float Rise() const { return topSpeed * step; }
    float CoastDrop() const { return topSpeed * step * fixedStep * 10.0f; }
    float BrakeDrop() const { return topSpeed * (step + 0.05f); }
    // The speed one tick of `move` leaves from `speed`; a rise stops at `upTo`, where the handle is.
    float After(float speed, Throttle move, float upTo) const;

    // The locomotive of train index 0-4, as the game's table tunes it.
    static TrainModel Of(int train, float fixedStep = 0.02f);
};

// When the throttle ticks: the next tick in `untilNext` s, then every `period` s.
struct TickTiming {
    float untilNext = 2.0f;
    float period = 2.0f;
};

inline constexpr float kNoCeiling = std::numeric_limits<float>::infinity();

// How the ticks after the first slow the train: each brakes, or each brakes while a brake step still
// leaves the speed at or above the target and coasts the rest of the way (easing onto a lower limit
// rather than braking far below it).
enum class Slowing { Brake, Ease };

// Metres run from now until the speed is at most `target` m/s, when the next tick does `first` (a rise
// stopping at `upTo`) and the later ticks slow as `then` says. 0 when the speed never goes above the
// target.
float RunOut(const TrainModel& model, float speed, const TickTiming& ticks, Throttle first, float target,
             float upTo = kNoCeiling, Slowing then = Slowing::Brake);

}  // namespace app::drive
