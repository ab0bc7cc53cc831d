/*
 * Sets up what a headless run needs, a data directory and a booted runtime, and removes the
 * directory afterwards. While the directory exists it is also registered for cleanup on a signal,
 * so an interrupted program leaves nothing behind.
 */
#include "app/cli/session.h"

#include <unistd.h>

#include "app/cli/signal_cleanup.h"
#include "app/console/console.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/runtime/runtime.h"

namespace app::cli {
using namespace tw;

TempDir::TempDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "trackwright-XXXXXX").string();
    // mkdtemp writes the real name over the X's of `pattern`. On failure `path_` stays empty and
    // the destructor has nothing to do.
    if (mkdtemp(pattern.data())) {
        path_ = std::filesystem::absolute(pattern);
        signalSlot_ = RemoveOnSignal(path_.c_str());
    }
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    // Gives the slot back for a later directory; -1, from a refused registration, is ignored.
    ForgetOnSignal(signalSlot_);
    ReleaseDataDir();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ReleaseDataDir() {
    SetPrefs(nullptr);
    SetDataDirOverride({});
}

std::unique_ptr<Runtime> BootRuntime(const Options& options, const std::filesystem::path& dataDir,
                                     std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!std::filesystem::is_directory(dataDir, ec)) {
        error = "cannot use \"" + dataDir.string() + "\" as the data directory";
        return nullptr;
    }
    Log::Clear();
    RuntimeOptions ro;
    ro.dataDir = std::filesystem::absolute(dataDir);
    ro.seed = options.seed;
    ro.frameRate = options.frameRate;
    ro.headless = true;
    auto rt = std::make_unique<Runtime>(ro);
    rt->Boot();
    // The first folder that cannot be registered destroys the runtime again.
    for (const auto& dir : options.assets)
        if (!console::RegisterAssetsFolder(rt->world(), std::filesystem::absolute(dir), error))
            return nullptr;
    return rt;
}

}  // namespace app::cli
