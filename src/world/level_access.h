// How the track-side components reach the level controller and its driving display.
//
// A track-side volume is built into a level template before the scene's controller exists, so the
// references the scene would set (the controller, its HUD, the limit label) are often empty in a level
// built from a route; these helpers fall back to the controller of the current scene (`gsh`) then.
#pragma once

#include "level/gameplay_script_handler.h"
#include "level/hud.h"

namespace game {

// `set` when it is alive, else the scene's controller; nullptr when there is none.
inline Gameplay_Script_Handler* ControllerOr(const tw::Ref<Gameplay_Script_Handler>& set) {
    if (Gameplay_Script_Handler* c = set.get()) return c;
    return Gameplay_Script_Handler::gsh.get();
}

// The driving display of the scene's controller, or nullptr.
inline HUD* SceneHud() {
    Gameplay_Script_Handler* c = Gameplay_Script_Handler::gsh.get();
    return c ? c->_hud.get() : nullptr;
}

}  // namespace game
