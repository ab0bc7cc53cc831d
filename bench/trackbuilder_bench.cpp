// Track builder benchmark: assembling a full grid of 140 tiles into running rails.
//
//   BM_BuildFullLayout   the assembly's per-tile work for every tile of a full 14 x 10 grid — a copy of the
//                        part's block template placed in its slot of a new copy of the 3D base, with the
//                        switch records, locomotives and wagons the parts ask for — without starting the
//                        vehicles. The grid mixes straights, curves, points, stations, level crossings,
//                        buffer stops and seven train starts with three wagons. Counter per_tile: CPU time
//                        per tile (budget 0.2 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/paths.h"
#include "engine/runtime/runtime.h"
#include "trackbuilder/rail_run_controller.h"
#include "trackbuilder/sprite_renderer.h"
#include "trackbuilder/track_markers.h"
#include "trackbuilder/train_game_controller.h"
#include "trackbuilder/ui_bridges.h"

namespace {

using namespace Vantor::Trackwright;

// The editor's controller with the assembly's steps within reach.
class BenchBuilder final : public KXRailRunController {
public:
    using KXRailRunController::BuildList;
    using KXRailRunController::BuildTile;
    using KXRailRunController::CopyBase;
    using KXRailRunController::ResetRun;
    std::vector<tw::Ref<tw::GameObject>>& locos() { return locomotives_; }
    std::vector<tw::Ref<tw::GameObject>>& wagons() { return wagons_; }

protected:
    int TrackedTiles() const override { return 140; }
};

const char* PartFor(int i) {
    static const std::vector<std::string> mix = {
        "railStraight_0", "railStraight_1", "railCurve_0",   "railCurve_1",          "railCurve_2",
        "railCurve_3",    "railSwich_0",    "railSwich_3",   "railStation_1",        "roadCross_0",
        "railEnd_2",      "railCross_0",    "road_1",        "railStraight_1",       "railStraight_0",
        "railSwich_2",    "railCurve_1",    "railStation_0", "railStart_train@3@_3", "railSwich_1"};
    return mix[std::size_t(i) % mix.size()].c_str();
}

void BM_BuildFullLayout(benchmark::State& state) {
    tw::SetDataDirOverride(std::filesystem::temp_directory_path() / "trackbuilder_bench");
    tw::Runtime rt(tw::RuntimeOptions{.persistentPrefs = false});
    rt.Boot();
    tw::Log::SetEcho(false);
    std::string error;
    if (!rt.world().scenes().LoadNow("createTrackScenePlayMode", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt.world().Advance(0.05);
    auto* editor = rt.world().FindObjectOfType<KXTrainGameController>();
    tw::GameObject* host = rt.world().CreateGameObject("bench");
    auto* builder = host->AddComponent<BenchBuilder>();
    builder->baseStationController = editor->baseStationController;
    builder->trainPrefab = editor->trainPrefab;
    builder->vagonPrefab = editor->vagonPrefab;
    builder->carPrefab = editor->carPrefab;
    tw::GameObject* baseTemplate = editor->CompleteRealBaseTrack.get();
    for (int i = 0; i < 140; ++i) {
        tw::GameObject* tile =
            editor->baseStationController->transform()->Find("base(" + std::to_string(i) + ")")->gameObject();
        tile->GetComponent<SpriteRenderer>()->sprite =
            tw::Assets::Get<const tw::Sprite>(std::string("RailAndRoadImages/") + PartFor(i));
        tile->GetComponent<KXOnCreateBaseController>()->isEmpty = false;
    }
    const auto build = builder->BuildList();
    int built = 0;
    for (auto _ : state) {
        builder->CompleteRealBaseTrack = baseTemplate;
        builder->ResetRun();
        builder->listOfRotateSwitchController.clear();
        builder->CopyBase();
        for (std::size_t x = 0; x < build.size(); ++x)
            if (builder->BuildTile(build[x].get(), int(x), false)) ++built;
        state.PauseTiming();
        for (auto& v : builder->locos()) rt.world().DestroyImmediate(v.get());
        for (auto& v : builder->wagons()) rt.world().DestroyImmediate(v.get());
        rt.world().DestroyImmediate(builder->CompleteRealBaseTrack.get());
        state.ResumeTiming();
    }
    state.counters["tiles"] = double(built) / double(state.iterations());
    state.counters["per_tile"] =
        benchmark::Counter(double(built), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildFullLayout)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
