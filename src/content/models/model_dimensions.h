// Shared measures and colours of the generated railway models.
//
// World units are metres-ish: +X right, +Y up, +Z forward. A track tile is kTilePitch square and its
// track runs along Z through the tile centre; vehicles stand with their origin on the rail tops, so a
// waypoint at kRailTopHeight above a tile puts a train on its rails.
#pragma once

#include <glm/glm.hpp>

namespace game {

// Edge of one grid tile: a locomotive (~5 units) and three wagons fit on about two tiles.
inline constexpr float kTilePitch = 10.0f;
// Distance between the two rails' centres.
inline constexpr float kTrackGauge = 1.0f;
// Height of the rail tops above the ground of a tile.
inline constexpr float kRailTopHeight = 0.37f;
// Length of a locomotive and of a wagon over their buffers.
inline constexpr float kLocomotiveLength = 5.0f;
inline constexpr float kWagonLength = 4.6f;
// Height of a platform's walking surface above the ground (level with the coach floors).
inline constexpr float kPlatformHeight = 1.0f;

namespace palette {
inline constexpr glm::vec4 kGrass{0.36f, 0.56f, 0.25f, 1.0f};
inline constexpr glm::vec4 kBallast{0.50f, 0.48f, 0.45f, 1.0f};
inline constexpr glm::vec4 kSleeper{0.38f, 0.25f, 0.15f, 1.0f};
inline constexpr glm::vec4 kRailFoot{0.36f, 0.30f, 0.26f, 1.0f};
inline constexpr glm::vec4 kRailHead{0.80f, 0.80f, 0.84f, 1.0f};
inline constexpr glm::vec4 kAsphalt{0.24f, 0.24f, 0.26f, 1.0f};
inline constexpr glm::vec4 kRoadMarking{0.95f, 0.95f, 0.90f, 1.0f};
inline constexpr glm::vec4 kConcrete{0.72f, 0.70f, 0.66f, 1.0f};
inline constexpr glm::vec4 kDarkMetal{0.16f, 0.16f, 0.18f, 1.0f};
inline constexpr glm::vec4 kGlass{0.16f, 0.24f, 0.34f, 1.0f};
inline constexpr glm::vec4 kWarningRed{0.85f, 0.12f, 0.10f, 1.0f};
inline constexpr glm::vec4 kWhite{0.95f, 0.95f, 0.95f, 1.0f};
inline constexpr glm::vec4 kLamp{1.0f, 0.93f, 0.65f, 1.0f};
}  // namespace palette

}  // namespace game
