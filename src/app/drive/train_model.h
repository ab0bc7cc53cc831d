// How a locomotive answers its controls, as a player learns it: the throttle moves in whole steps, one a
// tick, every one to two seconds; at each tick the throttle rises a step (handle above it), sinks a fifth
// of a step (handle below it) or, with the brake held, drops by the step plus 0.05. The speed is the top
// speed times the throttle. The governor plans with these three moves, one per tick.
#pragma once

namespace app::drive {

// What the next throttle tick does.
enum class Throttle { Up, Coast, Brake };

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

    // The locomotives of train index 0-4 (top speed 10, 15, 20, 25, 25 m/s; steps 0.1, 0.035, 0.045,
    // 0.05, 0.05; the cargo engine's readout stops at 180).
    static TrainModel Of(int train, float fixedStep = 0.02f);
};

// When the throttle ticks: the next tick in `untilNext` s, then every `period` s.
struct TickTiming {
    float untilNext = 2.0f;
    float period = 2.0f;
};

// Metres run from now until the speed is at most `target` m/s, when the next tick does `first` and every
// later tick brakes. 0 when the speed never goes above the target.
float RunOut(const TrainModel& model, float speed, const TickTiming& ticks, Throttle first, float target);

}  // namespace app::drive
