// The run's seeded random source: every random choice of the engine and the game comes from here, so
// that a headless run with the same seed repeats exactly.
#pragma once

#include <cstdint>

namespace tw {

class Random {
public:
    // Seeds the current world's source.
    static void InitState(std::uint64_t seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    static float value();  // [0, 1]
};

// A small PCG generator; the World holds one.
class Pcg32 {
public:
    explicit Pcg32(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t Next();
    double NextDouble();  // [0, 1)

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace tw
