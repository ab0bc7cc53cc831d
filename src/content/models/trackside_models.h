// Generated line-side models: signals and their lamps, speed-limit boards with their number, a blinking
// warning board, a windmill, road cars and a track blocker.
//
// Everything stands on y = 0 around its origin. Signals and boards face the oncoming train: a train
// travelling along +Z sees their faces, which look toward -Z, and they stand beside the track on +X.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace game {

// Height of the centres of a signal's two lamps (upper: proceed, lower: stop) and their offset toward
// the track side of the mast.
inline constexpr float kSignalUpperLamp = 4.35f;
inline constexpr float kSignalLowerLamp = 3.75f;

// A signal: mast on a concrete foot, ladder, and a head with two dark lenses under hoods.
tw::Mesh MakeTwoAspectSignalMesh();
// One lit lens (a flat disc facing -Z) of the given colour, with a soft rim; drawn emissive by its renderer.
tw::Mesh MakeSignalLensMesh();
// A speed-limit board on a post: a white disc with a red ring and the number in black, facing -Z.
tw::Mesh MakeSpeedBoardMesh(int number);
// A chevron warning board on two legs; its three lamp rows are separate (MakeChevronLampMesh).
tw::Mesh MakeWarningBoardMesh();
// One row of lamps in a chevron, lit by its renderer's emissive colour; `row` 0..2 from the left.
tw::Mesh MakeChevronLampMesh(int row);
// A windmill tower with its cap; the rotor turns about the tower's local +X axis at kWindmillHub.
inline constexpr glm::vec3 kWindmillHub{0.0f, 11.0f, -1.6f};
tw::Mesh MakeWindmillBodyMesh();
// Four sail blades about the local X axis (the hub at the origin).
tw::Mesh MakeWindmillRotorMesh();
// A small car about 4 long along +Z; `variant` picks the shape (0 hatchback, 1 saloon, 2 van).
tw::Mesh MakeRoadCarMesh(int variant, glm::vec4 bodyColour);
// A pile of rocks and a broken red-and-white barrier across the track end of a wrong branch.
tw::Mesh MakeTrackBlockerMesh();

}  // namespace game
