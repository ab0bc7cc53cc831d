// The two paths of the engine's vector code agree bit for bit, lane by lane, on the values where
// hardware and plain C++ most easily part: signed zeros, infinities, NaNs, denormals, ties.
#include "engine/core/simd.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

namespace simd = tw::simd;

// The lanes' bit patterns, every NaN as one: C++ leaves open which NaN operand an addition hands on (the
// compiler may swap the operands), so only whether a lane is NaN is compared, not its payload or sign.
template <class F4>
std::vector<std::uint32_t> Bits(F4 v) {
    float out[4];
    Store(out, v);
    std::vector<std::uint32_t> bits;
    for (float f : out) bits.push_back(std::isnan(f) ? 0x7fc00000u : std::bit_cast<std::uint32_t>(f));
    return bits;
}

// Every lane-wise operation and each shuffle the engine uses, on both paths.
template <class F4>
std::vector<std::vector<std::uint32_t>> Apply(float a0, float a1, float b0, float b1) {
    const F4 a = F4::Set(a0, a1, b0, a0), b = F4::Set(b0, b1, a1, b1);
    return {Bits(Add(a, b)),
            Bits(Sub(a, b)),
            Bits(Mul(a, b)),
            Bits(Min(a, b)),
            Bits(Max(a, b)),
            Bits(Max(Min(a, b), F4::Zero())),
            Bits(Min(a, F4::Splat(b1))),
            Bits(Shuffle<0, 1, 0, 1>(a, b)),
            Bits(Shuffle<2, 2, 2, 2>(a, b)),
            Bits(Shuffle<1, 1, 3, 3>(a, a)),
            Bits(Shuffle<0, 0, 2, 2>(b, b))};
}

TEST(Simd, PlainPathMatchesTheVectorUnitBitForBit) {
    if (!TW_SIMD_SSE) GTEST_SKIP() << "this build runs the plain path only";
#if TW_SIMD_SSE
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<float> values{0.0f, -0.0f, 1.0f, -1.0f, 1.0f,    inf,
                                    -inf, nan,   -nan, tiny,  3.0e38f, 1.0e-20f};
    for (float a0 : values)
        for (float a1 : values)
            for (float b0 : values)
                for (float b1 : {0.0f, -0.0f, nan, 2.5f}) {
                    ASSERT_EQ(Apply<simd::sse::Float4>(a0, a1, b0, b1),
                              Apply<simd::scalar::Float4>(a0, a1, b0, b1))
                        << a0 << " " << a1 << " " << b0 << " " << b1;
                }
#endif
}

// What the ray code relies on: Min and Max return their second operand on a tie or a NaN.
TEST(Simd, MinAndMaxKeepTheOperandOrder) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float out[4];
    Store(out, Min(simd::Float4::Set(0.0f, nan, 1.0f, -0.0f), simd::Float4::Set(-0.0f, 2.0f, nan, 0.0f)));
    EXPECT_TRUE(std::signbit(out[0]));
    EXPECT_EQ(out[1], 2.0f);
    EXPECT_TRUE(std::isnan(out[2]));
    EXPECT_FALSE(std::signbit(out[3]));
    Store(out, Max(simd::Float4::Set(0.0f, nan, 1.0f, 5.0f), simd::Float4::Set(-0.0f, 2.0f, nan, 4.0f)));
    EXPECT_TRUE(std::signbit(out[0]));
    EXPECT_EQ(out[1], 2.0f);
    EXPECT_TRUE(std::isnan(out[2]));
    EXPECT_EQ(out[3], 5.0f);
}

}  // namespace
