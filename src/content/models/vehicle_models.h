// Generated rolling stock: a diesel locomotive, a passenger coach and a covered goods wagon.
//
// Each vehicle is centred on the origin, faces +Z and stands with its wheels on y = 0 (the rail tops),
// over a length of kLocomotiveLength or kWagonLength including the buffers.
#pragma once

#include <glm/glm.hpp>

#include "content/models/model_dimensions.h"
#include "engine/render/mesh.h"

namespace game {

// Road-switcher diesel: long hood, cab with windows, short nose, two bogies, headlights at both ends.
tw::Mesh MakeLocomotiveMesh(glm::vec4 bodyColour);
// Passenger coach with a row of windows and doors at both ends of each side.
tw::Mesh MakePassengerWagonMesh(glm::vec4 bodyColour);
// Covered goods wagon with ribbed sides and a sliding door on each side.
tw::Mesh MakeCargoWagonMesh(glm::vec4 bodyColour);

// The two front headlight lenses alone, a hair in front of the body's own: drawn with an emissive
// material as the switchable head light, they glow at night.
tw::Mesh MakeLocomotiveHeadlightLensMesh();

// Centre of the locomotive's front headlights (between the two lamps), in the model's frame; where a
// head-light's point light belongs.
glm::vec3 LocomotiveHeadlightPosition();

}  // namespace game
