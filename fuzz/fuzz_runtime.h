// What the data fuzz targets share: one booted headless runtime for the whole fuzzing run, with the
// project's assets and preferences in memory, and a way to run a few frames of whatever was built.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"

namespace fuzzing {

inline tw::Runtime& SharedRuntime() {
    static tw::Runtime* rt = [] {
        tw::Log::SetEcho(false);
        std::filesystem::path data = std::filesystem::temp_directory_path() / "trackwright-fuzz";
        std::filesystem::create_directories(data);
        tw::RuntimeOptions o;
        o.dataDir = data;
        o.persistentPrefs = false;
        auto* r = new tw::Runtime(o);
        r->Boot();
        return r;
    }();
    return *rt;
}

// Runs `frames` frames and keeps the log from growing without bound.
inline void RunFrames(tw::Runtime& rt, int frames) {
    for (int i = 0; i < frames; ++i) rt.Frame();
    tw::Log::Clear();
}

}  // namespace fuzzing
