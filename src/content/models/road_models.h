// Generated roads that follow a curving centre line: an asphalt band with edge lines and centre dashes,
// lying a hair above the ground.
#pragma once

#include <vector>

#include "content/models/model_parts.h"
#include "engine/render/mesh.h"

namespace game {

// A road `width` wide along `centre` (ground-plane samples with their headings), world coordinates.
tw::Mesh MakeRoadAlongMesh(const std::vector<model_parts::PathSample>& centre, float width);

}  // namespace game
