// The built-in templates of rail motion: block templates of every track part (motion/track_parts.h), the
// locomotive and wagon templates and the running-sound object, built on the generated art of
// content/content_assets.h.
//
// A boot hook registers them with every Runtime; tests and benchmarks with a bare World call
// game::RegisterContentAssets and RegisterMotionTemplates themselves.
#pragma once

#include <glm/glm.hpp>

namespace tw {
class World;
}

namespace Vantor::Trackwright {

// Registers the block templates ("RoadAndTrainPrefabs/" + part name), the vehicle templates and
// "trainBackgroundSound" with `world`'s templates. Needs game::RegisterContentAssets first.
void RegisterMotionTemplates(tw::World& world);
// The two halves of RegisterMotionTemplates: the track parts, and the vehicles with their running sound.
void RegisterRailBlockTemplates(tw::World& world);
void RegisterVehicleTemplates(tw::World& world);

// The turn about Y (degrees) of a part with heading digit `digit` (0 = -Z, 1 = -X, 2 = +Z, 3 = +X): the turn
// that points the template's +Z heading that way.
float HeadingYawDegrees(int digit);

}  // namespace Vantor::Trackwright
