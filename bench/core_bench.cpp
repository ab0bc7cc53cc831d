// Engine core benchmarks: per-frame dispatch, coroutine resumption, tag lookups, Instantiate.
//   cmake --preset release && cmake --build --preset release --target bench_core
//   build/release/bench/bench_core
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw {
namespace {

struct Counter : Component {
    int n = 0;
    void Update() override { ++n; }
    void FixedUpdate() override { ++n; }
};

// One frame at 50 Hz runs exactly one fixed step: 2 calls per component (Update, FixedUpdate).
void BM_DispatchUpdateAndFixedUpdate(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) world.CreateGameObject("c")->AddComponent<Counter>();
    world.Frame(0.02);
    for (auto _ : state) world.Frame(0.02);
    state.counters["ns_per_call"] = benchmark::Counter(
        double(count) * 2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DispatchUpdateAndFixedUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Sleeper : Component {
    Coroutine Wait(float s) {
        for (;;) co_await WaitForSeconds(s);
    }
};

// 100,000 coroutines wait; `due` of them wake each frame. The rest must cost nothing.
void BM_CoroutineResumption(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    const int waiting = 100000;
    const int due = int(state.range(0));
    auto* s = world.CreateGameObject("s")->AddComponent<Sleeper>();
    // `due` sequences wake every frame (1/60 s); the others sleep for an hour.
    for (int i = 0; i < waiting - due; ++i) s->StartCoroutine(s->Wait(3600.0f));
    for (int i = 0; i < due; ++i) s->StartCoroutine(s->Wait(1.0f / 120.0f));
    world.Frame(1.0 / 60);
    for (auto _ : state) world.Frame(1.0 / 60);
    if (due > 0)
        state.counters["ns_per_resume"] = benchmark::Counter(
            double(due), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CoroutineResumption)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// FindWithTag with 16 tagged objects among scenes of growing size: the time stays flat.
void BM_FindWithTag(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    const int objects = int(state.range(0));
    for (int i = 0; i < objects; ++i) {
        GameObject* g = world.CreateGameObject("o");
        if (i % (objects / 16) == 0) g->SetTag("railBlock");
    }
    world.FindWithTag("railBlock");  // orders the hierarchy once
    for (auto _ : state) benchmark::DoNotOptimize(world.FindWithTag("railBlock"));
}
BENCHMARK(BM_FindWithTag)->Arg(1000)->Arg(10000)->Arg(100000);

struct Link : Component {
    Ref<GameObject> other;
};
TW_COMPONENT(Link, tw::Component) {
    r.Field("other", &Link::other);
}

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    GameObject* root = world.CreateTemplateObject("Train");
    GameObject* prev = root;
    for (int i = 1; i < 50; ++i) {
        GameObject* g = world.CreateTemplateObject("part", root->transform());
        g->AddComponent<Link>()->other = prev;
        prev = g;
    }
    for (auto _ : state) {
        GameObject* copy = world.Instantiate(*root);
        state.PauseTiming();
        world.DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
