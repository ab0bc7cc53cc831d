// Objects that live for the whole run: the single-instance components (economy, sound manager, ads)
// share one way of surviving scene loads.
#pragma once

namespace tw {
class GameObject;
}

namespace game {

// Makes `object` a root of the scene (keeping its world pose) and marks it to survive scene loads.
// Survival belongs to whole roots, so an object that arrives inside a fixture container leaves the
// container first: the container itself stays an ordinary scene object and goes with its scene.
// Main thread only; `object` may be null (nothing happens).
void KeepForTheRun(tw::GameObject* object);

}  // namespace game
