// Frame time of the driving view of "Level1" at 1280x720, drawn as the game draws it: a booted Runtime
// whose RenderSystem hands each frame to the OpenGL renderer on the EGL surfaceless context (Mesa
// llvmpipe), one Runtime::Frame of 1/60 s plus the finish of the picture per iteration. Level 1 with
// train 0: the opening is skipped through the controller (OK, skip the boarding), the throttle is at full
// and the train runs along the route under the chase camera with the whole driving display up.
//
//   build/release/bench/bench_frame_level            runs itself twice, with LP_NUM_THREADS=2 and =4
//   LP_NUM_THREADS=4 build/release/bench/bench_frame_level
//   TW_BENCH_SIZE=1920x1080 ...                       another size (default 1280x720)
//   TW_BENCH_WINDOW=1 DISPLAY=:0 ...                  in an SDL window (as the game draws) instead of
//                                                     the EGL surfaceless context
//
// Counters p50_ms and p95_ms; main_ms (CPU time of the calling thread: the game, the GL calls and
// llvmpipe's vertex work) and raster_ms (CPU time of all other threads, mostly llvmpipe's rasterisers)
// per frame; draws and tris of the last frame; rss_mb (resident memory after the run) and peak_rss_mb
// (the process's peak so far: budget 250 MB at 720p in a window).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/gl_context.h"
#include "app/desktop/gl_renderer.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/slider.h"
#include "level/gameplay_script_handler.h"
#include "level/hud.h"
#include "per_thread_runs.h"
#include "state/pref_keys.h"

namespace {

int g_width = 1280;
int g_height = 720;
using Clock = std::chrono::steady_clock;

// Resident memory of this process, current and peak, in MB (0 when /proc says nothing).
double StatusMb(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024.0;
}

bool WindowAsked() {
    const char* w = std::getenv("TW_BENCH_WINDOW");
    return w && *w && std::string_view(w) != "0";
}

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Bench {
    std::filesystem::path dataDir;
    std::unique_ptr<app::desktop::GlContext> context;
    std::unique_ptr<app::desktop::GlRenderer> renderer;
    std::unique_ptr<tw::Runtime> runtime;

    bool Open(std::string& error) {
        context = WindowAsked() ? app::desktop::CreateWindowContext("bench_frame_level", g_width, g_height)
                                : app::desktop::CreateOffscreenContext(g_width, g_height);
        if (!context) return error = WindowAsked() ? "no window" : "no OpenGL offscreen context", false;
        renderer = std::make_unique<app::desktop::GlRenderer>(*context);
        if (!renderer->Ok()) return error = renderer->Error(), false;
        tw::RuntimeOptions options;
        options.dataDir = dataDir;
        options.persistentPrefs = false;
        runtime = std::make_unique<tw::Runtime>(options);
        runtime->Boot();
        const glm::ivec2 drawable = context->DrawableSize();
        runtime->SetScreenSize(drawable.x, drawable.y);
        runtime->render().SetRenderer(renderer.get());
        game::keys::kSelectedLevel.Set(1);
        game::keys::kSelectedTrain.Set(0);
        if (!runtime->world().scenes().LoadNow("Level1", &error)) return false;
        // Through the opening to driving at full throttle.
        for (int i = 0; i < 60 * 5; ++i) Step();
        game::Gameplay_Script_Handler* gsh = game::Gameplay_Script_Handler::gsh.get();
        if (!gsh) return error = "no level controller", false;
        gsh->Ok_dailoug_pressed();
        gsh->skipanimations();
        for (int i = 0; i < 60 * 2; ++i) Step();
        gsh->_hud->accel_Slider->SetValue(1.0f);
        for (int i = 0; i < 60 * 6; ++i) Step();
        return true;
    }

    // A frame as the game runs it: the window serviced, the frame drawn and shown.
    void Step() {
        if (context->Window()) SDL_PumpEvents();  // a window that is not serviced is taken for hung
        runtime->Frame(1.0 / 60.0);
        context->Present();
    }

    void Close() {
        runtime.reset();
        tw::SetPrefs(nullptr);
        renderer.reset();
        context.reset();
    }

    void DrawFrame() {
        // The level's tutorials freeze the game; the view is what is measured, so it keeps running.
        if (tw::Time::timeScale() < 0.5f) tw::Time::SetTimeScale(1.0f);
        Step();
    }
};

Bench* g_bench = nullptr;

void BM_DrivingView(benchmark::State& state) {
    Bench& b = *g_bench;
    b.runtime->render().quality.antiAliasing = static_cast<int>(state.range(0));
    std::vector<double> ms;
    for (int i = 0; i < 10; ++i) b.DrawFrame();
    double processCpu = 0.0, mainCpu = 0.0;
    for (auto _ : state) {
        const double p0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID), m0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        auto t0 = Clock::now();
        b.DrawFrame();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
        processCpu += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - p0;
        mainCpu += CpuMs(CLOCK_THREAD_CPUTIME_ID) - m0;
    }
    std::sort(ms.begin(), ms.end());
    auto pct = [&ms](double p) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * (ms.size() - 1) + 0.5))];
    };
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p95_ms"] = pct(0.95);
    const auto frames = static_cast<double>(ms.size());
    state.counters["main_ms"] = mainCpu / frames;
    state.counters["raster_ms"] = (processCpu - mainCpu) / frames;
    tw::RenderStats stats = b.runtime->render().lastStats;
    state.counters["draws"] = stats.drawCalls;
    state.counters["tris"] = stats.triangles;
    state.counters["rss_mb"] = StatusMb("VmRSS:");
    state.counters["peak_rss_mb"] = StatusMb("VmHWM:");
}
// Frames drawn and never shown nor read back (as a caller that only draws): the memory they hold must not
// grow with their number. rss_growth_mb is the resident memory gained over the run.
void BM_DrawnNotShown(benchmark::State& state) {
    Bench& b = *g_bench;
    b.runtime->render().quality.antiAliasing = 0;
    const double before = StatusMb("VmRSS:");
    for (auto _ : state) {
        if (tw::Time::timeScale() < 0.5f) tw::Time::SetTimeScale(1.0f);
        b.runtime->Frame(1.0 / 60.0);
    }
    b.context->Present();
    state.counters["rss_growth_mb"] = StatusMb("VmRSS:") - before;
}
BENCHMARK(BM_DrawnNotShown)->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK(BM_DrivingView)
    ->ArgNames({"msaa"})
    ->Arg(0)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
    const char* threads = std::getenv("LP_NUM_THREADS");
    if (!threads || !*threads) return bench::RunPerThreadCount("frame_level_bench", argv);
    if (const char* size = std::getenv("TW_BENCH_SIZE"); size && *size)
        std::sscanf(size, "%dx%d", &g_width, &g_height);
    tw::Log::SetEcho(false);
    Bench bench;
    bench.dataDir = std::filesystem::temp_directory_path() /
                    ("trackwright-level-frame-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(bench.dataDir);
    std::string error;
    if (!bench.Open(error)) {
        std::fprintf(stderr, "frame_level_bench: %s; nothing measured\n", error.c_str());
        bench.Close();
        std::filesystem::remove_all(bench.dataDir);
        return 0;
    }
    std::printf("renderer: %s (%s), LP_NUM_THREADS=%s, %dx%d, %zu objects\n",
                bench.context->Description().c_str(), bench.context->Window() ? "window" : "offscreen",
                threads, g_width, g_height, bench.runtime->world().AllObjects().size());
    std::fflush(stdout);
    g_bench = &bench;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench.Close();
    std::filesystem::remove_all(bench.dataDir);
    return 0;
}
