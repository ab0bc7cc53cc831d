/*
 * Turns SDL key codes, controller input and pointer positions into the key names and bottom-left
 * pixel coordinates the engine uses. The name and position functions only compute a result for the
 * caller. PadAxis instead writes to the platform services, comparing with the key state held
 * there, so no axis history is kept here.
 */
#include "app/desktop/desktop_input.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>

#include <algorithm>

#include "engine/platform/services.h"

namespace app::desktop {
using namespace tw;

std::string KeyName(SDL_Keycode key) {
    // SDL's letter codes are consecutive, so the offset from SDLK_a picks the capital: SDLK_c is 2
    // past it and gives "C".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    switch (key) {
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_AC_BACK:
            return "Back";
        case SDLK_RETURN:
            return "Return";
        case SDLK_KP_ENTER:
            return "Enter";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_SPACE:
            return "Space";
        case SDLK_TAB:
            return "Tab";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        default:
            break;
    }
    std::string name = SDL_GetKeyName(key);
    std::erase(name, ' ');
    return name;
}

std::string PadButtonName(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "PadA";
        case SDL_CONTROLLER_BUTTON_B:
            return "PadB";
        case SDL_CONTROLLER_BUTTON_X:
            return "PadX";
        case SDL_CONTROLLER_BUTTON_Y:
            return "PadY";
        case SDL_CONTROLLER_BUTTON_START:
            return "PadStart";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Back";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "PadLeftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "PadRightShoulder";
        // The d-pad shares its four names with the left stick in PadAxis.
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "PadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "PadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "PadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "PadRight";
        default:
            return {};
    }
}

void PadAxis(int axis, int value) {
    // SDL axis values run from -32768 to 32767, and the tests are strict: 16384 is still released,
    // 16385 is held.
    constexpr int kHalf = 16384;
    // Sets a key only on a change: a stick going from 20000 to 25000 finds it already down.
    auto edge = [](const char* name, bool held) {
        if (Platform().GetKey(name) != held) Platform().SetKey(name, held);
    };
    switch (axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            edge("PadLT", value > kHalf);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            edge("PadRT", value > kHalf);
            break;
        case SDL_CONTROLLER_AXIS_LEFTX:
            // Both directions are tested each time, so a jump from -30000 to 30000 releases one
            // and presses the other.
            edge("PadLeft", value < -kHalf);
            edge("PadRight", value > kHalf);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            edge("PadUp", value < -kHalf);
            edge("PadDown", value > kHalf);
            break;
        default:
            break;
    }
}

glm::vec2 WindowToDrawable(glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    glm::vec2 scale(1.0f);
    // A zero window size would divide by zero; the scale then stays 1.
    if (windowSize.x > 0 && windowSize.y > 0) scale = glm::vec2(drawableSize) / glm::vec2(windowSize);
    // SDL counts whole window units; the centre of the unit is where the pointer is.
    glm::vec2 p = (window + 0.5f) * scale;
    // With an 800x600 window of 1600x1200 pixels, unit (0, 0) scales to (1, 1) and flips to (1,
    // 1199).
    return {p.x, static_cast<float>(drawableSize.y) - p.y};
}

// Positions outside 0..1 are pulled to the edge; (0.25, 0.25) on 800x600 gives (200, 450).
glm::vec2 TouchToDrawable(glm::vec2 normalised, glm::ivec2 drawableSize) {
    glm::vec2 n = glm::clamp(normalised, glm::vec2(0.0f), glm::vec2(1.0f));
    return {n.x * static_cast<float>(drawableSize.x), (1.0f - n.y) * static_cast<float>(drawableSize.y)};
}

}  // namespace app::desktop
