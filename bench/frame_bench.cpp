// Frame time of the game's MotionTestbed scene at 1280x720, drawn as the game draws it: a booted
// Runtime whose RenderSystem hands each frame to the OpenGL renderer (here on the EGL surfaceless
// context, Mesa llvmpipe without a GPU), one Runtime::Frame of 1/60 s plus the finish of the picture per
// iteration. Also the time from process start to the first finished frame of the scene, Runtime boot and
// scene load included.
//
//   build/release/bench/bench_frame            runs itself twice, with LP_NUM_THREADS=2 and =4
//   LP_NUM_THREADS=8 build/release/bench/bench_frame    one run with that many llvmpipe threads
//
// Views: the scene's own camera (the overview from above) and a chase view behind the first train.
// Anti-aliasing off (the render system's default) on both views, 2x MSAA (what the quality level "High"
// applies) and 4x on the scene camera. Each prints p50_ms and p95_ms counters.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/desktop_audio.h"
#include "app/desktop/gl_context.h"
#include "app/desktop/gl_renderer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "per_thread_runs.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kScene = "MotionTestbed";

using Clock = std::chrono::steady_clock;

// Seconds since the kernel started this process (clock-tick precision, 10 ms on most systems).
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // Field 22 (starttime) counts after the ')' that closes the command name.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    rest >> startTicks;
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Bench {
    std::filesystem::path dataDir;
    std::unique_ptr<app::desktop::SoundPrewarmer> prewarmer;
    std::unique_ptr<app::desktop::GlContext> context;
    std::unique_ptr<app::desktop::GlRenderer> renderer;
    std::unique_ptr<tw::Runtime> runtime;
    glm::vec3 sceneCameraPosition{0.0f};
    glm::quat sceneCameraRotation{1, 0, 0, 0};

    bool Open(std::string& error) {
        // What the game does at start, in its order: sounds render aside while the renderer and the
        // runtime come up.
        prewarmer = std::make_unique<app::desktop::SoundPrewarmer>(dataDir / "cache");
        context = app::desktop::CreateOffscreenContext(kWidth, kHeight);
        if (!context) return error = "no OpenGL offscreen context", false;
        renderer = std::make_unique<app::desktop::GlRenderer>(*context);
        if (!renderer->Ok()) return error = renderer->Error(), false;
        tw::RuntimeOptions options;
        options.dataDir = dataDir;
        options.persistentPrefs = false;
        runtime = std::make_unique<tw::Runtime>(options);
        runtime->Boot();
        runtime->SetScreenSize(kWidth, kHeight);
        runtime->render().SetRenderer(renderer.get());
        if (!runtime->world().scenes().LoadNow(kScene, &error)) return false;
        tw::Transform* cam = tw::Camera::main()->transform();
        sceneCameraPosition = cam->position();
        sceneCameraRotation = cam->rotation();
        return true;
    }

    void Close() {
        runtime.reset();
        tw::SetPrefs(nullptr);
        renderer.reset();
        context.reset();
        prewarmer.reset();
    }

    void DrawFrame() {
        runtime->Frame(1.0 / 60.0);
        context->Present();
    }

    // 0: the scene's camera; 1: behind and above the driven locomotive, looking ahead along its way.
    void SetView(int view) {
        tw::Transform* cam = tw::Camera::main()->transform();
        if (view == 0) {
            cam->SetPosition(sceneCameraPosition);
            cam->SetRotation(sceneCameraRotation);
            return;
        }
        tw::GameObject* loco = runtime->world().FindWithTag("Player");
        if (!loco) return;
        tw::Transform* t = loco->transform();
        glm::vec3 eye = t->position() - t->forward() * 26.0f + glm::vec3(0, 7.0f, 0);
        cam->SetPosition(eye);
        cam->LookAt(t->position() + t->forward() * 10.0f);
    }
};

Bench* g_bench = nullptr;

void BM_Frame(benchmark::State& state) {
    Bench& b = *g_bench;
    const int view = static_cast<int>(state.range(0));
    b.runtime->render().quality.antiAliasing = static_cast<int>(state.range(1));
    std::vector<double> ms;
    for (int i = 0; i < 10; ++i) {
        b.SetView(view);
        b.DrawFrame();
    }
    for (auto _ : state) {
        b.SetView(view);
        auto t0 = Clock::now();
        b.DrawFrame();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    auto pct = [&ms](double p) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * (ms.size() - 1) + 0.5))];
    };
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p95_ms"] = pct(0.95);
    tw::RenderStats stats = b.runtime->render().lastStats;
    state.counters["draws"] = stats.drawCalls;
    state.counters["tris"] = stats.triangles;
    state.SetLabel(view == 0 ? "scene camera" : "chase view");
}
BENCHMARK(BM_Frame)
    ->ArgNames({"view", "msaa"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 2})
    ->Args({0, 4})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    auto mainEntered = Clock::now();
    double beforeMain = SecondsSinceProcessStart();
    const char* threads = std::getenv("LP_NUM_THREADS");
    if (!threads || !*threads) return bench::RunPerThreadCount("frame_bench", argv);

    tw::Log::SetEcho(false);
    Bench bench;
    bench.dataDir =
        std::filesystem::temp_directory_path() / ("trackwright-frame-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(bench.dataDir);
    std::string error;
    if (!bench.Open(error)) {
        std::fprintf(stderr, "frame_bench: %s; nothing measured\n", error.c_str());
        bench.Close();
        std::filesystem::remove_all(bench.dataDir);
        return 0;
    }
    auto beforeFrame = Clock::now();
    bench.DrawFrame();
    double sinceMain = std::chrono::duration<double>(Clock::now() - mainEntered).count();
    double frame = std::chrono::duration<double>(Clock::now() - beforeFrame).count();
    std::printf(
        "start to first frame of %s: %.0f ms after process start (%.0f ms in main: context, shaders, Runtime "
        "boot, scene load; %.0f ms the frame itself)\n",
        kScene, (beforeMain + sinceMain) * 1000.0, sinceMain * 1000.0, frame * 1000.0);
    std::printf("renderer: %s, LP_NUM_THREADS=%s, %dx%d, %zu objects\n", bench.context->Description().c_str(),
                threads, kWidth, kHeight, bench.runtime->world().AllObjects().size());
    std::fflush(stdout);
    g_bench = &bench;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench.Close();
    std::filesystem::remove_all(bench.dataDir);
    return 0;
}
