#include "app/console/ui_input.h"

#include <cctype>

#include "engine/platform/services.h"

namespace tw::console {
namespace {
constexpr const char* kNoUi = "no user interface system";
}

bool PointerOn(World&, PointerAction, GameObject&, const FrameRunner&, std::string& error) {
    error = kNoUi;
    return false;
}

bool DragOnto(World&, GameObject&, GameObject&, const FrameRunner&, std::string& error) {
    error = kNoUi;
    return false;
}

bool SetControl(World&, ControlKind, GameObject&, Component*, std::string_view, const FrameRunner&,
                std::string& error) {
    error = kNoUi;
    return false;
}

bool KeyPress(std::string_view name, int edge, const FrameRunner& frame, std::string& error) {
    if (name.empty() || name.size() > 32) {
        error = "a key name is needed (Back, J, Q, E, letters, digits...)";
        return false;
    }
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            error = "unknown key \"" + std::string(name) + "\"";
            return false;
        }
    if (edge >= 0) {
        Platform().SetKey(name, true);
        frame();
    }
    if (edge <= 0) {
        Platform().SetKey(name, false);
        frame();
    }
    return true;
}

}  // namespace tw::console
