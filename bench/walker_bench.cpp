// Train walker benchmarks: every vehicle of a large generated layout stepped with its forward probe.
//
// The layout is one loop of eight block templates per train (four curves, three straights and a train
// start block, 4 x 2 tiles), the loops three tiles apart so that no probe reaches the next loop. Every
// train is a locomotive with three wagons running at 10 units per second, so each vehicle leaves a block
// every 40 to 50 steps: 80 to 100 block changes a step on average for 1,000 trains. The trains all start
// alike, so their block changes fall on the same few steps; the mean step carries their cost, the median
// step leaves it out, and the 95th percentile is a step with them.
//
//   BM_WalkerStep/T/A   one physics step of T trains: every walker's FixedUpdate (probe, turn, move, block
//                       changes) and the physics system's step after it (collider sync, trigger pairs);
//                       counters split the two and give the cost per vehicle, the median, 95th-percentile
//                       and slowest steps, and whether the heap was on huge pages. A = 1 with the audio
//                       system as the game runs, A = 0 without it (the running sounds then cost nothing)
//   BM_WorldFrame/T/A   a whole headless frame of 0.02 s (one fixed step, dispatch, audio)
//   BM_NearestNode/T/A/S  the next-block search over the layout's entry waypoints: S = 0 the indexed
//                       search the walker uses, S = 1 the plain scan it replaces
//
// Building a large layout takes a while (0.5 s for 4,000 vehicles, 250 steps included), so the benchmarks
// run in an order that reuses the last layout built.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/models/model_dimensions.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "motion/motion_content.h"
#include "motion/node_index.h"
#include "motion/spline_walker.h"
#include "motion/track_parts.h"

namespace {

using namespace Vantor::Trackwright;
using tw::GameObject;

constexpr double kStep = 0.02;
using Clock = std::chrono::steady_clock;

class Layout {
public:
    Layout(int trains, bool audio) : trains_(trains), audio_on_(audio) {
        const auto started = Clock::now();
        tw::Log::SetEcho(false);
        world_ = std::make_unique<tw::World>();
        physics_ = std::make_unique<tw::PhysicsSystem>(*world_);
        audio_ = std::make_unique<tw::AudioSystem>(*world_);
        world_->AddSystem(physics_.get());
        if (audio) world_->AddSystem(audio_.get());
        game::RegisterContentAssets();
        RegisterMotionTemplates(*world_);

        const int perRow = int(std::ceil(std::sqrt(double(trains))));
        std::vector<GameObject*> starts;
        for (int i = 0; i < trains; ++i) starts.push_back(Loop((i % perRow) * 7, (i / perRow) * 5));

        // Vehicles are made inactive and woken wagons first, as the track builder does.
        GameObject* locoTmpl = world_->templates().Find(parts::kLocomotiveTemplate);
        GameObject* wagonTmpl = world_->templates().Find(parts::kWagonTemplate);
        std::vector<GameObject*> locos, wagons;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            tw::Transform* lm = starts[i]->transform()->Find(parts::kLocomotiveMark);
            GameObject* loco = world_->Instantiate(*locoTmpl, lm->position(), lm->rotation());
            loco->name = "trainLocomotor_" + std::to_string(i);
            loco->GetComponent<SplineWalker>()->speed = 10.0f;
            locos.push_back(loco);
            for (std::string_view mark : parts::kWagonMarks) {
                tw::Transform* wm = starts[i]->transform()->Find(mark);
                GameObject* wagon = world_->Instantiate(*wagonTmpl, wm->position(), wm->rotation());
                wagon->GetComponent<SplineWalker>()->theLocomotor = loco;
                wagons.push_back(wagon);
            }
        }
        for (GameObject* w : wagons) w->SetActive(true);
        for (GameObject* l : locos) l->SetActive(true);
        layoutSeconds_ = std::chrono::duration<double>(Clock::now() - started).count();
        for (GameObject* w : wagons) walkers_.push_back(w->GetComponent<SplineWalker>());
        for (GameObject* l : locos) walkers_.push_back(l->GetComponent<SplineWalker>());
        // Starts, then enough steps for every vehicle to have changed blocks a few times.
        for (int i = 0; i < 250; ++i) world_->Frame(kStep);
        buildSeconds_ = std::chrono::duration<double>(Clock::now() - started).count();
    }

    // The layout for these arguments: the last one built if it matches, else a new one (the old one is
    // gone first, as two large layouts do not fit side by side comfortably).
    static Layout& For(int trains, bool audio) {
        if (!last_ || last_->trains_ != trains || last_->audio_on_ != audio) {
            last_.reset();
            last_ = std::make_unique<Layout>(trains, audio);
        }
        return *last_;
    }
    // Tears the last layout down before the engine's own statics go.
    static void Release() { last_.reset(); }
    double buildSeconds() const { return buildSeconds_; }
    double layoutSeconds() const { return layoutSeconds_; }

    ~Layout() {
        // Components go before the systems they are registered with.
        world_.reset();
    }

    tw::World& world() { return *world_; }
    tw::PhysicsSystem& physics() { return *physics_; }
    const std::vector<SplineWalker*>& walkers() const { return walkers_; }

    // Vehicles still running (none should have stopped: no probe reaches another train).
    int Running() const {
        int n = 0;
        for (SplineWalker* w : walkers_) n += w->canMove ? 1 : 0;
        return n;
    }

private:
    GameObject* Lay(std::string_view part, int col, int row) {
        GameObject* tmpl = world_->templates().Find(parts::BlockTemplatePath(part));
        GameObject* g =
            world_->Instantiate(*tmpl, glm::vec3(col * game::kTilePitch, 0.0f, row * game::kTilePitch),
                                tmpl->transform()->rotation());
        g->name = "railBlock_" + std::to_string(blocks_++);
        return g;
    }
    // A 4 x 2 loop with its lower-left tile at (x, z); returns its train start block.
    GameObject* Loop(int x, int z) {
        Lay(parts::kRailCurve_1, x, z);
        Lay(parts::kRailStraight_1, x + 1, z);
        GameObject* start = Lay("railStart_train@3@_3", x + 2, z);
        Lay(parts::kRailCurve_0, x + 3, z);
        Lay(parts::kRailCurve_3, x + 3, z + 1);
        Lay(parts::kRailStraight_1, x + 2, z + 1);
        Lay(parts::kRailStraight_1, x + 1, z + 1);
        Lay(parts::kRailCurve_2, x, z + 1);
        return start;
    }

    std::unique_ptr<tw::World> world_;
    std::unique_ptr<tw::PhysicsSystem> physics_;
    std::unique_ptr<tw::AudioSystem> audio_;
    static inline std::unique_ptr<Layout> last_;
    int trains_;
    bool audio_on_;
    std::vector<SplineWalker*> walkers_;
    int blocks_ = 0;
    double buildSeconds_ = 0;
    double layoutSeconds_ = 0;
};

void BM_WalkerStep(benchmark::State& state) {
    Layout& layout = Layout::For(int(state.range(0)), state.range(1) != 0);
    const auto& walkers = layout.walkers();
    double walkerSeconds = 0, physicsSeconds = 0;
    std::vector<double> stepSeconds;
    stepSeconds.reserve(std::size_t(state.max_iterations));
    int epochSteps = 0;
    for (auto _ : state) {
        const std::uint64_t epoch = tw::LookupEpoch();
        const auto t0 = Clock::now();
        layout.world().DispatchFixedUpdate();  // every walker's FixedUpdate, in the world's order
        const auto t1 = Clock::now();
        layout.physics().AfterFixedUpdate();
        const auto t2 = Clock::now();
        walkerSeconds += std::chrono::duration<double>(t1 - t0).count();
        physicsSeconds += std::chrono::duration<double>(t2 - t1).count();
        stepSeconds.push_back(std::chrono::duration<double>(t2 - t0).count());
        state.SetIterationTime(stepSeconds.back());
        epochSteps += tw::LookupEpoch() != epoch;
    }
    const double steps = double(state.iterations());
    state.counters["vehicles"] = double(walkers.size());
    state.counters["running"] = double(layout.Running());
    state.counters["walker_ns_per_vehicle"] = walkerSeconds / steps / double(walkers.size()) * 1e9;
    state.counters["step_ns_per_vehicle"] =
        (walkerSeconds + physicsSeconds) / steps / double(walkers.size()) * 1e9;
    state.counters["walkers_ms"] = walkerSeconds / steps * 1e3;
    state.counters["physics_ms"] = physicsSeconds / steps * 1e3;
    // The layout made and every vehicle woken (layout_s), and with the first 250 steps after (build_s).
    state.counters["layout_s"] = layout.layoutSeconds();
    state.counters["build_s"] = layout.buildSeconds();
    // The share of steps in which something the walkers cache moved (a death, a route list change, a
    // waypoint move): every walker then resolves its target afresh on the next step.
    state.counters["epoch_moved"] = epochSteps / steps;
    // 1 when the heap is on huge pages (scripts/bench.sh asks for it), which the cost at 4,000 vehicles
    // depends on.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    state.counters["hugepage_heap"] =
        tunables && std::string_view(tunables).find("glibc.malloc.hugetlb=1") != std::string_view::npos;
    // The median step, which a shared machine's interruptions move less than the mean, and the slowest.
    std::sort(stepSeconds.begin(), stepSeconds.end());
    state.counters["median_step_ms"] = stepSeconds[stepSeconds.size() / 2] * 1e3;
    state.counters["max_step_ms"] = stepSeconds.back() * 1e3;
    state.counters["p95_step_ms"] = stepSeconds[stepSeconds.size() * 95 / 100] * 1e3;
}

void BM_WorldFrame(benchmark::State& state) {
    Layout& layout = Layout::For(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) layout.world().Frame(kStep);
    state.counters["vehicles"] = double(layout.walkers().size());
    state.counters["running"] = double(layout.Running());
}

void BM_NearestNode(benchmark::State& state) {
    Layout& layout = Layout::For(int(state.range(0)), state.range(1) != 0);
    const SplineWalker* any = layout.walkers().front();
    const std::vector<tw::Ref<GameObject>>& nodes = any->allNodes.items();
    detail::NodeIndex index(nodes);
    std::size_t i = 0;
    for (auto _ : state) {
        GameObject* from = nodes[i++ % nodes.size()].get();
        bool stale = false;
        GameObject* found =
            state.range(2) == 0 ? index.Closest(nodes, from, stale) : detail::ClosestByScan(nodes, from);
        benchmark::DoNotOptimize(found);
    }
    state.counters["waypoints"] = double(nodes.size());
}
constexpr int kSteps = 500;
BENCHMARK(BM_WalkerStep)->Args({100, 1})->UseManualTime()->Iterations(kSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldFrame)->Args({100, 1})->Iterations(kSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkerStep)->Args({100, 0})->UseManualTime()->Iterations(kSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkerStep)->Args({1000, 0})->UseManualTime()->Iterations(kSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestNode)->Args({1000, 0, 0})->Args({1000, 0, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkerStep)->Args({1000, 1})->UseManualTime()->Iterations(kSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldFrame)->Args({1000, 1})->Iterations(kSteps)->Unit(benchmark::kMillisecond);
// 16,000 vehicles, against 400 above: the step per vehicle should stay the same, and build_s is the
// layout build (budget 3 s).
BENCHMARK(BM_WalkerStep)->Args({4000, 0})->UseManualTime()->Iterations(kSteps)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    Layout::Release();
    benchmark::Shutdown();
    return 0;
}
