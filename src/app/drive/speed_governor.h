// The speed decisions of the driver bot: which move the next throttle tick should make so that every
// speed it must keep to ahead (a lower limit from a board on, a stand inside a stop's marks) can still be
// kept by braking from the tick after. Rising is tried first, then holding, coasting, and braking, so the
// train runs as fast as the targets allow and brakes as late as they allow.
#pragma once

#include <vector>

#include "app/drive/train_model.h"

namespace app::drive {

// From `distance` metres ahead on, the speed must be at most `speed` m/s.
struct SpeedTarget {
    float distance = 0.0f;
    float speed = 0.0f;
};

// The next tick's move for a train at `speed` m/s (its upper estimate: a readout of `shown` stands for
// anything up to (shown + 0.5) / 10 m/s, since it rounds), with the handle for a rise at `upTo` m/s at
// most; a rise tells in `riseTo` the speed its handle stands at.
Throttle ChooseThrottle(const TrainModel& model, float speed, const TickTiming& ticks,
                        const std::vector<SpeedTarget>& targets, float upTo = kNoCeiling,
                        float* riseTo = nullptr);

// The speed in m/s that keeps the readout within a posted `limit` (a rounded readout of limit + 0.5 is
// already over it). A target of it at distance 0 lets the throttle rise only when the readout cannot
// pass the limit.
float SpeedWithin(int limit);
// The speed in m/s at which the readout shows `limit` itself: where a careful driver puts the handle.
float SpeedShowing(int limit);

// Metres of slack kept at either end of a stop's marks for the error of the bot's position estimate.
inline constexpr float kStopMargin = 2.5f;

// Adds the target that brings an engine at `speed` m/s to a stand inside marks that reach `halfWindow`
// metres either side of a point `toCentre` metres ahead, near their middle.
void AddStopTargets(std::vector<SpeedTarget>& out, const TickTiming& ticks, float speed, float toCentre,
                    float halfWindow);

}  // namespace app::drive
