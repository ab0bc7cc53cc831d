// Frame time of the OpenGL backend on a testbed-like scene (a loop of 40 track tiles, a station,
// points, a level crossing, houses, trees and two trains) at 1280x720, and the time from process start
// to the first finished frame. On Mesa llvmpipe set LP_NUM_THREADS to compare thread counts.
//
// Prints p50 and p95 per configuration (no anti-aliasing and 4x MSAA) as benchmark counters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/gl_context.h"
#include "app/desktop/gl_renderer.h"
#include "world/models/model_dimensions.h"
#include "world/models/model_showcase.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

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

tw::CameraView ChaseCamera(float t) {
    // Circles the loop's middle at train-chase height, looking across the tracks.
    glm::vec3 centre(55.0f, 0.0f, 45.0f);
    glm::vec3 eye = centre + glm::vec3(std::cos(t) * 62.0f, 9.0f, std::sin(t) * 52.0f);
    glm::vec3 target = centre + glm::vec3(std::cos(t + 0.5f) * 40.0f, 0.0f, std::sin(t + 0.5f) * 35.0f);
    tw::CameraView cam;
    cam.position = eye;
    glm::vec3 f = glm::normalize(target - eye);
    glm::vec3 r = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f));
    cam.rotation = glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
    cam.fieldOfView = 60.0f;
    cam.farClip = 600.0f;
    return cam;
}

struct Bench {
    std::unique_ptr<tw::desktop::GlContext> context;
    std::unique_ptr<tw::desktop::GlRenderer> renderer;
    tw::RenderFrame frame;
    std::vector<std::size_t> movingItems;
    std::vector<glm::mat4> movingBase;
    long frameNumber = 0;

    bool Open() {
        context = tw::desktop::CreateOffscreenContext(kWidth, kHeight);
        if (!context) return false;
        renderer = std::make_unique<tw::desktop::GlRenderer>(*context);
        if (!renderer->Ok()) return false;
        game::BuildShowcaseScene(frame);
        for (std::size_t i = 0; i < frame.items.size(); ++i) {
            if (!frame.items[i].isStatic) {
                movingItems.push_back(i);
                movingBase.push_back(frame.items[i].model);
            }
        }
        frame.quality.vSyncCount = 0;
        return true;
    }

    void DrawFrame() {
        float t = static_cast<float>(frameNumber++) / 60.0f;
        // The trains creep along their straights so dynamic items move every frame.
        float shift = std::fmod(t * 3.0f, 8.0f);
        for (std::size_t k = 0; k < movingItems.size(); ++k) {
            glm::vec3 forward = glm::normalize(glm::vec3(movingBase[k][2]));
            frame.items[movingItems[k]].model = glm::translate(glm::mat4(1), forward * shift) * movingBase[k];
        }
        frame.cameras = {ChaseCamera(t * 0.3f)};
        renderer->Render(frame, kWidth, kHeight);
        context->Present();
    }
};

Bench* g_bench = nullptr;

void BM_Frame(benchmark::State& state) {
    Bench& b = *g_bench;
    b.frame.quality.antiAliasing = static_cast<int>(state.range(0));
    for (int i = 0; i < 10; ++i) b.DrawFrame();
    std::vector<double> ms;
    for (auto _ : state) {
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
    tw::RenderStats stats = b.renderer->LastStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["tris"] = stats.triangles;
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    auto mainEntered = Clock::now();
    double beforeMain = SecondsSinceProcessStart();
    Bench bench;
    if (!bench.Open()) {
        std::fprintf(stderr, "frame_bench: no OpenGL offscreen context; nothing measured\n");
        return 0;
    }
    bench.DrawFrame();
    double sinceMain = std::chrono::duration<double>(Clock::now() - mainEntered).count();
    std::printf(
        "first frame: %.0f ms after process start (%.0f ms of it in main: context, shaders, scene, draw)\n",
        (beforeMain + sinceMain) * 1000.0, sinceMain * 1000.0);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("renderer: %s, LP_NUM_THREADS=%s, %dx%d, %zu items\n", bench.context->Description().c_str(),
                threads ? threads : "(default)", kWidth, kHeight, bench.frame.items.size());
    g_bench = &bench;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench.renderer.reset();
    return 0;
}
