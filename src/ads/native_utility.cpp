/*
 * Routes a call given by class and method name to the platform services, accepting only the class
 * named in the settings and two methods; anything else is logged and returns false.
 */
#include "ads/native_utility.h"

#include "ads/game_settings.h"
#include "engine/core/log.h"
#include "engine/platform/services.h"

namespace game {

bool NativeUtility::CallStatic(std::string_view className, std::string_view method,
                               const std::vector<std::string>& args) {
    if (className != Settings().nativeUtilityClass) {
        tw::Log::Warning("NativeUtility: no class " + std::string(className));
        return false;
    }
    if (method == "showExitDialog" && args.empty()) {
        tw::Platform().ShowExitDialog();
        return true;
    }
    // The argument count is part of the match: showToast with two texts ends in the warning below,
    // like an unknown method.
    if (method == "showToast" && args.size() == 1) {
        tw::Platform().ShowToast(args[0]);
        return true;
    }
    tw::Log::Warning("NativeUtility: no method " + std::string(method) + " with " +
                     std::to_string(args.size()) + " arguments in " + std::string(className));
    return false;
}

}  // namespace game
