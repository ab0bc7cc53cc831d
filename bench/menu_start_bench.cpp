// Start of the game to its first drawn menu frame, on the offscreen renderer (EGL surfaceless, Mesa
// llvmpipe), as a player's process would do it: sounds render aside while the renderer and the runtime
// come up, the menu scene (build index 1) loads and one frame is drawn and finished. Every iteration is a
// fresh process (this program run again with --child); the time runs from the spawn until the child
// reports its finished frame through a pipe, so loading the program and its libraries counts too.
//   BM_StartToFirstMenuFrame/cache:1   the sound cache of a player's earlier start ($XDG_CACHE_HOME)
//   BM_StartToFirstMenuFrame/cache:0   an empty sound cache each time (a first start after an update)
// Budget: 200 ms.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/desktop_audio.h"
#include "app/desktop/gl_context.h"
#include "app/desktop/gl_renderer.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"

extern char** environ;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The child: start like the game, draw the menu's first frame, say so on `fd`, leave at once.
int Child(int fd, const std::filesystem::path& soundCache) {
    tw::Log::SetEcho(false);
    auto prewarmer = std::make_unique<app::desktop::SoundPrewarmer>(soundCache);
    auto context = app::desktop::CreateOffscreenContext(kWidth, kHeight);
    if (!context) return 3;
    auto renderer = std::make_unique<app::desktop::GlRenderer>(*context);
    if (!renderer->Ok()) return 3;
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("trackwright-menu-start-" + std::to_string(getppid())) / "data";
    tw::RuntimeOptions options;
    options.dataDir = data;
    options.persistentPrefs = false;
    tw::Runtime runtime(options);
    runtime.Boot();
    runtime.SetScreenSize(kWidth, kHeight);
    runtime.render().SetRenderer(renderer.get());
    std::string error;
    if (!runtime.world().scenes().LoadNow("Menu", &error)) return 4;
    runtime.Frame(1.0 / 60.0);
    context->Present();
    const char done = runtime.render().lastStats.drawCalls > 0 ? 'y' : 'n';
    if (write(fd, &done, 1) != 1) return 5;
    std::fflush(nullptr);
    _exit(0);  // what follows the first frame is not part of the measure
}

// One fresh process; seconds from its spawn to its first drawn frame, or < 0 on failure.
double StartOnce(const std::filesystem::path& soundCache, bool& drew) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    std::string fd = std::to_string(pipeFds[1]);
    std::string cache = soundCache.string();
    char self[] = "bench_menu_start";
    char flag[] = "--child";
    char* argv[] = {self, flag, fd.data(), cache.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) return -1;
    close(pipeFds[1]);
    char done = 0;
    const bool got = read(pipeFds[0], &done, 1) == 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    drew = done == 'y';
    return got ? seconds : -1;
}

void BM_StartToFirstMenuFrame(benchmark::State& state) {
    const bool keep = state.range(0) != 0;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("trackwright-menu-start-" + std::to_string(getpid()));
    if (keep) {
        // A player's earlier start left every sound in the cache.
        app::desktop::SoundPrewarmer warm(tw::CacheDir() / "sounds");
        while (!warm.done()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    double slowest = 0;
    for (auto _ : state) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
        bool drew = false;
        const double seconds = StartOnce(keep ? tw::CacheDir() / "sounds" : scratch / "cache", drew);
        if (seconds < 0 || !drew) {
            state.SkipWithError("the child drew no menu frame (no offscreen OpenGL?)");
            return;
        }
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    state.counters["max_ms"] = slowest * 1000.0;
    state.counters["budget_ms"] = 200;
}
BENCHMARK(BM_StartToFirstMenuFrame)
    ->ArgName("cache")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--child") return Child(std::atoi(argv[2]), argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
