// Audio benchmarks: the mixer's cost per device buffer, and rendering the game's clips.
//   cmake --preset release -B build/release && cmake --build build/release --target bench_audio
//   build/release/bench/bench_audio
#include <benchmark/benchmark.h>

#include <vector>

#include "content/sounds/game_sounds.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace tw {
namespace {

// One SDL-sized buffer (512 stereo frames at 48 kHz, so 44.1 kHz clips are resampled) with `voices`
// looping voices. A buffer lasts 10.7 ms of sound; the mix must take a small fraction of that.
void BM_MixBuffer(benchmark::State& state) {
    Log::SetEcho(false);
    Mixer mixer;
    const ClipRef clip = game::GameSound("trainRunning");
    const int voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i)
        mixer.Play({.clip = clip, .volume = 0.5f, .loop = true, .startSeconds = 0.1 * i});
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), 512, 2, 48000);
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds per voice per output frame (reads as ns).
    state.counters["per_voice_frame"] =
        benchmark::Counter(static_cast<double>(voices) * 512,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// Headless runs advance the mixer once per frame instead of mixing.
void BM_AdvanceFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Mixer mixer;
    const ClipRef clip = game::GameSound("click");
    for (int i = 0; i < 32; ++i) mixer.Play({.clip = clip, .loop = true});
    for (auto _ : state) mixer.Advance(1.0 / 60.0);
}
BENCHMARK(BM_AdvanceFrame)->Unit(benchmark::kNanosecond);

// Rendering one clip from scratch (what GameSound does once per run for each name).
void BM_RenderClip(benchmark::State& state, ClipRef (*make)()) {
    for (auto _ : state) benchmark::DoNotOptimize(make());
}
BENCHMARK_CAPTURE(BM_RenderClip, menuMusic, game::MakeMenuMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, gameplayMusic, game::MakeGameplayMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, trainRunning, game::MakeTrainRunning)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, horn, game::MakeHorn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
