/*
 * Moves the object to the root first, then marks it; without a world only the move happens.
 */
#include "state/run_long.h"

#include "engine/core/world.h"

namespace game {

void KeepForTheRun(tw::GameObject* object) {
    if (!object) return;
    object->transform()->SetParent(nullptr, true);
    if (tw::World* world = object->world()) world->DontDestroyOnLoad(object);
}

}  // namespace game
