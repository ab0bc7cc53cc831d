// AndroidPermissionsUsage: the storage permissions the game asks for after the consent answer. One
// instance, made on first use. On a platform without runtime permissions the check passes at once.
// Lines begin "Permissions:: "; a denied permission is only logged.
#pragma once

#include <string>
#include <vector>

namespace game {

class AndroidPermissionsUsage {
public:
    static AndroidPermissionsUsage& Instance();

    std::vector<std::string> permissions{"android.permission.WRITE_EXTERNAL_STORAGE",
                                         "android.permission.READ_EXTERNAL_STORAGE"};

    // Checks the write permission and asks for both when it is missing.
    void InitPermissions();
};

}  // namespace game
