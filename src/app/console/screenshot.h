// The console's `screenshot FILE` hands the file to whichever renderer is drawing the run: the headless
// software renderer or the desktop window registers a hook; until one does, the command answers
// "error: no renderer".
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace app::console {

// Writes the current frame as PNG to the path; false with `error` set when it could not.
using ScreenshotHook = std::function<bool(const std::filesystem::path& file, std::string& error)>;

// Installs (or, with an empty function, removes) the hook. Main thread only.
void SetScreenshotHook(ScreenshotHook hook);
// The hook in force; empty when no renderer registered one.
const ScreenshotHook& GetScreenshotHook();

}  // namespace app::console
