// Preference store latency: how long one committed SetInt takes on the SQLite store (WAL, synchronous=FULL,
// so each set ends with an fsync of the WAL), and a read for comparison. Reports p50/p99/max per call in
// microseconds. The store lives in a fresh folder under $TW_BENCH_DIR or the system temporary directory,
// so the figures are those of that file system.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshDir() {
    const char* base = std::getenv("TW_BENCH_DIR");
    std::string pattern =
        ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "tw-prefs-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) return fs::temp_directory_path();
    return pattern;
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * us.size()))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
}

template <typename Op>
void Timed(benchmark::State& state, Op op) {
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    int i = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        op(i++);
        auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    ReportPercentiles(state, us);
}

// One key rewritten, as the game does with "speedLimit" or "kTotalCoins".
void BM_SqliteSetIntCommit(benchmark::State& state) {
    tw::Log::SetEcho(false);
    fs::path dir = FreshDir();
    {
        tw::SqlitePrefsStore store(dir / "prefs.sqlite3");
        Timed(state, [&](int i) { store.SetInt("kTotalCoins", i); });
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SqliteSetIntCommit)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Many distinct keys, so the table and the WAL grow and checkpoints happen along the way.
void BM_SqliteSetIntManyKeys(benchmark::State& state) {
    tw::Log::SetEcho(false);
    fs::path dir = FreshDir();
    {
        tw::SqlitePrefsStore store(dir / "prefs.sqlite3");
        Timed(state, [&](int i) { store.SetInt("kItemUnlocked" + std::to_string(i), 1); });
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SqliteSetIntManyKeys)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetInt(benchmark::State& state) {
    tw::Log::SetEcho(false);
    fs::path dir = FreshDir();
    {
        tw::SqlitePrefsStore store(dir / "prefs.sqlite3");
        for (int k = 0; k < 20; ++k) store.SetInt("key" + std::to_string(k), k);
        Timed(state, [&](int i) { benchmark::DoNotOptimize(store.GetInt(i % 2 ? "key7" : "absent", 1)); });
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SqliteGetInt)->Iterations(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
