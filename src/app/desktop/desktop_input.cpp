#include "app/desktop/desktop_input.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>

namespace tw::desktop {

std::string KeyName(SDL_Keycode key) {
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

glm::vec2 WindowToDrawable(glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    glm::vec2 scale(1.0f);
    if (windowSize.x > 0 && windowSize.y > 0) scale = glm::vec2(drawableSize) / glm::vec2(windowSize);
    // SDL counts whole window units; the centre of the unit is where the pointer is.
    glm::vec2 p = (window + 0.5f) * scale;
    return {p.x, static_cast<float>(drawableSize.y) - p.y};
}

glm::vec2 TouchToDrawable(glm::vec2 normalised, glm::ivec2 drawableSize) {
    glm::vec2 n = glm::clamp(normalised, glm::vec2(0.0f), glm::vec2(1.0f));
    return {n.x * static_cast<float>(drawableSize.x), (1.0f - n.y) * static_cast<float>(drawableSize.y)};
}

}  // namespace tw::desktop
