// What `run`, `console` and `demo` share: a temporary data directory for the program's lifetime and a
// freshly booted runtime per run.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/cli/options.h"

namespace tw {
class Runtime;
}

namespace app::cli {

// A fresh directory under the system's temporary directory, removed with its contents on destruction,
// and also when SIGINT or SIGTERM ends the program.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Empty when the directory could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int signalSlot_ = -1;
};

// Boots a runtime on `dataDir` with the options' seed, frame rate and extra asset folders, after
// clearing the engine log so that the run's log starts with it. Null with `error` on failure.
std::unique_ptr<tw::Runtime> BootRuntime(const Options& options, const std::filesystem::path& dataDir,
                                         std::string& error);

// Lets go of the files a run holds in its data directory (the preference store) before it is removed.
void ReleaseDataDir();

}  // namespace app::cli
