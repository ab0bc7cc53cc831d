/*
 * Runs a PCG generator and turns its 32-bit output into ranged integers and floats. The static
 * calls draw from the current world's generator, or from one shared fallback when no world is
 * current.
 */
#include "engine/core/random.h"

#include <cmath>

#include "engine/core/world.h"

namespace tw {

void Pcg32::Seed(std::uint64_t seed) {
    state_ = 0;
    // The shift drops the seed's top bit and the low bit is forced on, since the generator needs
    // an odd increment for its full period.
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
}

std::uint32_t Pcg32::Next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = std::uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

double Pcg32::NextDouble() {
    return Next() / 4294967296.0;
}

namespace {
Pcg32& Source() {
    static Pcg32 fallback;
    World* w = World::Current();
    return w ? w->random() : fallback;
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
    Source().Seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening before the subtraction keeps a span such as INT_MIN to INT_MAX from overflowing
    // int.
    auto span = std::uint64_t(std::int64_t(maxExclusive) - minInclusive);
    return int(minInclusive + std::int64_t(Source().NextDouble() * double(span)));
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return float(min + (max - min) * (Source().Next() / 4294967295.0));
}

float Random::value() {
    return float(Source().Next() / 4294967295.0);
}

}  // namespace tw
