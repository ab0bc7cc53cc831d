/*
 * Checks for a permission through the platform layer and, if it is missing, requests the whole
 * list; the answer comes back in a callback that only logs it.
 */
#include "ads/android_permissions_usage.h"

#include "engine/core/log.h"
#include "engine/platform/services.h"

namespace game {
namespace {

void Write(const std::string& text) {
    tw::Log::Info("Permissions:: " + text);
}

}  // namespace

AndroidPermissionsUsage& AndroidPermissionsUsage::Instance() {
    static AndroidPermissionsUsage instance;
    return instance;
}

void AndroidPermissionsUsage::InitPermissions() {
    Write("Inititiating Permissions ");
    // Only the first entry is tested, so the list must not be empty and its order matters.
    if (tw::Platform().HasPermission(permissions.front())) {
        Write("Permissions are Granted.");
        return;
    }
    Write("Permissions are Not Granted.Asking!");
    Write("Asking Permissions ");
    tw::Platform().RequestPermissions(permissions, [](bool granted) {
        tw::Log::Info(granted ? "permissions granted" : "permissions denied");
    });
}

}  // namespace game
