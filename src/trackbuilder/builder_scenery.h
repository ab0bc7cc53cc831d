// The countryside around the track builder's 140 tiles, so that a layout runs through a landscape as
// the game's levels do: rolling hills on the horizon, woods and farmhouses around the grid, a pond. The
// template "TrackBuilder/Scenery" holds it all (static meshes); the four builder scenes place it once.
#pragma once

namespace tw {
class World;
}

namespace Vantor::Trackwright {

void RegisterBuilderScenery(tw::World& world);

}  // namespace Vantor::Trackwright
