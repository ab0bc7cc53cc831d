// How a train stands when it is made: the locomotive's origin at its start point and the wagons behind it
// at their buffers' spacing. The train templates and the route builder (which puts the boarding people
// opposite the coach doors) both follow it.
#pragma once

#include <vector>

#include "content/models/model_dimensions.h"

namespace game::route {

// Wagons behind a passenger and a freight locomotive (level/locomotives.h gives each train its count).
inline constexpr int kPassengerCoaches = 3;
inline constexpr int kFreightWagons = 4;
inline constexpr float kCouplingGap = 0.3f;

// Metres from the locomotive's origin back to the centre of wagon i.
inline float WagonBehind(int i) {
    return kLocomotiveLength * 0.5f + kCouplingGap + kWagonLength * 0.5f +
           float(i) * (kWagonLength + kCouplingGap);
}

// Door centres of a coach, in metres along the coach from its centre (both sides have doors there).
inline std::vector<float> CoachDoorOffsets() {
    const float end = kWagonLength * 0.5f - 0.28f;
    return {-end + 0.4f, end - 0.4f};
}

}  // namespace game::route
