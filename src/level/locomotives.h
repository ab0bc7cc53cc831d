// The locomotives, one row per train index (0-3 passenger, 4 cargo): how fast each goes, how its throttle
// steps and how far its speed display reads. The level controller applies a row when the level starts;
// the train templates take the wagon counts. Rebalance the trains here.
#pragma once

#include <iterator>

#include "level/route/route_templates.h"
#include "level/route/train_layout.h"

namespace game {

struct Locomotive {
    // World units per second at full throttle (the controller's `train_MaxSpeed`).
    float topSpeed;
    // The throttle's step per tick (the HUD's `slidingIncreaingDecresingFactor`); kSceneThrottleStep
    // leaves the scene's own step.
    float throttleStep;
    // The highest reading of the speed display, in display units (speed x 10).
    float readoutCap;
    // Coaches or freight wagons behind the locomotive.
    int wagons;
};

inline constexpr float kSceneThrottleStep = -1.0f;

// Each passenger locomotive bought climbs and brakes harder than the one before (10, 16.5, 24 and 32.5
// readout units a tick) and runs faster where the line allows it. The freight engine is heavy: small steps
// on a modest top speed, so it gathers speed slowly and needs room to stop. Every display reads up to
// the top speed.
inline constexpr Locomotive kLocomotives[] = {
    {10.0f, kSceneThrottleStep, 100.0f, route::kPassengerCoaches},  // red diesel
    {15.0f, 0.11f, 150.0f, route::kPassengerCoaches},               // blue electric
    {20.0f, 0.12f, 200.0f, route::kPassengerCoaches},               // green with plough
    {25.0f, 0.13f, 250.0f, route::kPassengerCoaches},               // silver express
    {18.0f, 0.04f, 180.0f, route::kFreightWagons},                  // black freight engine
};
static_assert(std::size(kLocomotives) == route::kTrainCount, "one row per train template");

// The speed display's cap for a train index outside the table.
inline constexpr float kDefaultReadoutCap = 100.0f;

// The row of train `index`, or nullptr outside the table.
inline const Locomotive* FindLocomotive(int index) {
    return index >= 0 && index < int(std::size(kLocomotives)) ? &kLocomotives[index] : nullptr;
}

// Wagons behind train `index` (coaches for an index outside the table).
inline int WagonCount(int index) {
    const Locomotive* row = FindLocomotive(index);
    return row ? row->wagons : route::kPassengerCoaches;
}

}  // namespace game
