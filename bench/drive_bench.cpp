// The driver bot's whole proof, `trackwright drive --all`, headless in one process: a runtime booted once
// (so the run-long objects, the sound synthesis of the first load and the level templates are made once),
// then every run of every level — careful, fast and each wrong branch — on the virtual clock at 60
// frames a second, exactly as the command plays them.
//
//   build/release/bench/bench_drive
//
// The time is the CPU time of the whole process (boot included). Counters: runs, game_s (game seconds
// simulated), load_cpu_s (CPU seconds from the start of each run to its first frame of play: the scene
// load and the level's build), careful_won, fast_won, crashed (wrong branches that crashed).
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/drive/drive.h"
#include "app/drive/report.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/runtime/runtime.h"
#include "level/route/route_templates.h"

namespace {

using namespace app::drive;

double CpuSeconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

void BM_DriveAll(benchmark::State& state) {
    tw::Log::SetEcho(false);
    double loadCpu = 0.0, gameSeconds = 0.0;
    int runs = 0, carefulWon = 0, fastWon = 0, crashed = 0;
    for (auto _ : state) {
        loadCpu = gameSeconds = 0.0;
        runs = carefulWon = fastWon = crashed = 0;
        tw::Runtime rt(tw::RuntimeOptions{.persistentPrefs = false});
        rt.Boot();
        DriveOptions options;
        std::string error;
        if (!ParseDriveWords({"--all"}, game::route::kLevelCount, options, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        std::vector<RunSpec> specs;
        if (!PlannedRuns(options, rt.assetsDir(), specs, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        for (const RunSpec& spec : specs) {
            const double start = CpuSeconds();
            bool playing = false;
            const RunResult r = PlayRun(rt, spec, [&](const Progress&) {
                if (!playing) loadCpu += CpuSeconds() - start;
                playing = true;
            });
            ++runs;
            gameSeconds += r.gameSeconds;
            const bool good = AsExpected(r);
            if (spec.plan.policy == Policy::Careful) carefulWon += good;
            if (spec.plan.policy == Policy::Fast) fastWon += good;
            if (spec.plan.policy == Policy::WrongBranch) crashed += good;
        }
        rt.world().Quit();
        tw::SetPrefs(nullptr);
    }
    state.counters["runs"] = runs;
    state.counters["game_s"] = gameSeconds;
    state.counters["load_cpu_s"] = loadCpu;
    state.counters["careful_won"] = carefulWon;
    state.counters["fast_won"] = fastWon;
    state.counters["crashed"] = crashed;
}
BENCHMARK(BM_DriveAll)->MeasureProcessCPUTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
