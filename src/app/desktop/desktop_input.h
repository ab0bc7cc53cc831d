// Translation of SDL input to the engine's terms: key names for the platform services, and window or
// touch positions to drawable pixels with the origin at the bottom-left corner.
//
// SDL reports mouse positions in window units from the top-left corner; a HiDPI window has more
// drawable pixels than window units, and the engine's screen points count pixels from the bottom-left.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <glm/glm.hpp>
#include <string>

namespace app::desktop {

// The platform key name of an SDL key: letters and digits as themselves ("A", "7"), "Escape" (the
// back key), "Back" (a device back button), "Return", "Enter" (keypad), "Backspace", "Space", "Tab",
// arrows "Left"/"Right"/"Up"/"Down", "F1".."F12", and otherwise SDL's name without blanks
// ("LeftShift"). Empty for an unknown key.
std::string KeyName(SDL_Keycode key);

// The platform key name of a game-controller button: "PadA", "PadB", "PadX", "PadY", "PadStart",
// "Back" (the controller's back button is the back key), "PadLeftShoulder", "PadRightShoulder",
// "PadUp", "PadDown", "PadLeft", "PadRight" (the d-pad). Empty for others.
std::string PadButtonName(int button);

// Keys held by a controller's analogue axes, each past half travel: the triggers "PadLT" / "PadRT",
// the left stick "PadLeft" / "PadRight" / "PadUp" / "PadDown". Feeds the edges to the platform keys.
void PadAxis(int axis, int value);

// A mouse position in whole window units (top-left origin) as drawable pixels (bottom-left origin, y
// up), at the centre of the window unit.
glm::vec2 WindowToDrawable(glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 drawableSize);

// A touch position normalised 0..1 over the window (top-left origin) as drawable pixels (bottom-left).
glm::vec2 TouchToDrawable(glm::vec2 normalised, glm::ivec2 drawableSize);

}  // namespace app::desktop
