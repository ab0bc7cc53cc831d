// The bridge to the game's native utility class: static methods called by class and method name, as an
// engine's bridge to Android classes does. The class answers to the name in the settings
// ("nativeUtility.className"); its methods are "showExitDialog" (a modal "exit the game?" confirmation
// that quits on yes) and "showToast" (a short on-screen message). Both go through the platform
// services, which record them and show them in the window (see native_dialogs.h). A call to another
// class or method is logged and does nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct NativeUtility {
    // Calls `method` of `className` with `args`; false (logged) when there is no such class or method.
    static bool CallStatic(std::string_view className, std::string_view method,
                           const std::vector<std::string>& args = {});
};

}  // namespace game
