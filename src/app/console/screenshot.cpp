/*
 * Keeps the one screenshot hook in a function-local static, created on first use, which setter and
 * getter share.
 */
#include "app/console/screenshot.h"

namespace app::console {
namespace {
ScreenshotHook& Hook() {
    static ScreenshotHook hook;
    return hook;
}
}  // namespace

void SetScreenshotHook(ScreenshotHook hook) {
    Hook() = std::move(hook);
}
const ScreenshotHook& GetScreenshotHook() {
    return Hook();
}

}  // namespace app::console
