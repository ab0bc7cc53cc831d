// The engine's trigonometry gives the same bits everywhere: a fixed table that any platform's build must
// reproduce exactly, and an accuracy check against the C library's double functions rounded to float.
#include "engine/core/trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace tw {
namespace {

// The expected results are stored as raw bit patterns, not floats, because the table demands
// identical bits: 0x3f800000 stands for 1.0f and 0xbf800000 for -1.0f. A last-bit difference or a
// wrong zero sign then fails.
struct SinCosTan {
    float x;
    std::uint32_t sin, cos, tan;
};
// Fields are in the argument order of Atan2, y first; swapping them would still compile and test
// another angle.
struct Atan2Case {
    float y, x;
    std::uint32_t atan2;
};
struct ArcCase {
    float x;
    std::uint32_t asin, acos;
};
// Inputs for the double overloads, with 64-bit patterns. The x of a row also serves as the y
// argument in Atan2(x, 3.0), which gives atan2By3.
struct DoubleCase {
    double x;
    std::uint64_t sin, cos, atan2By3;
};

// Inputs are hexadecimal floats, so no decimal rounding can shift them. 0x1.921fb6p+0 is the float
// nearest pi/2 and lies slightly above it, so its cosine is a tiny negative number (0xb33bbd2e,
// about -4.4e-8) rather than zero, and its tangent is about -2.3e7.
constexpr SinCosTan kSinCosTan[] = {
    {0x0p+0, 0x00000000, 0x3f800000, 0x00000000},
    {0x1.0c6f7ap-20, 0x358637bd, 0x3f800000, 0x358637bd},
    {0x1.99999ap-4, 0x3dcc7577, 0x3f7eb898, 0x3dcd7c44},
    {0x1p-1, 0x3ef57744, 0x3f60a940, 0x3f0bda7b},
    {0x1.921fb6p-1, 0x3f3504f3, 0x3f3504f3, 0x3f800000},
    {0x1p+0, 0x3f576aa4, 0x3f0a5140, 0x3fc75923},
    {0x1.921fb6p+0, 0x3f800000, 0xb33bbd2e, 0xcbae8a4a},
    {0x1p+1, 0x3f68c7b7, 0xbed51133, 0xc00bd7b1},
    {0x1.921fb6p+1, 0xb3bbbd2e, 0xbf800000, 0x33bbbd2e},
    {-0x1.4p+1, 0xbf193578, 0xbf4d17bf, 0x3f3f3cda},
    {0x1.2d97c8p+2, 0xbf800000, 0x324cde2e, 0xcc9ff26d},
    {0x1.921fb6p+2, 0x343bbd2e, 0x3f800000, 0x343bbd2e},
    {0x1.4p+3, 0xbf0b44f8, 0xbf56cd64, 0x3f25fafa},
    {-0x1.0a6666p+5, 0xbf738a4c, 0xbe9dc967, 0x404590aa},
    {0x1.9p+6, 0xbf01a12e, 0x3f5cc0ee, 0xbf1653a7},
    {0x1.34a44ap+10, 0x3da16976, 0xbf7f3423, 0xbda1ea67},
    {-0x1.81cd6ep+16, 0xbd23285a, 0x3f7fcbfd, 0xbd234987},
    {0x1.e848p+19, 0xbeb33259, 0x3f6fcefd, 0xbebf4bb4},
};
// Covers the axes and all four quadrants: (1, -1) gives 3pi/4 as 0x4016cbe4, and (0, -1) gives pi
// as 0x40490fdb.
constexpr Atan2Case kAtan2[] = {
    {0x0p+0, 0x1p+0, 0x00000000},          {0x1p+0, 0x1p+0, 0x3f490fdb},
    {0x1p+0, 0x0p+0, 0x3fc90fdb},          {0x1p+0, -0x1p+0, 0x4016cbe4},
    {0x0p+0, -0x1p+0, 0x40490fdb},         {-0x1p+0, -0x1p+0, 0xc016cbe4},
    {-0x1p+0, 0x0p+0, 0xbfc90fdb},         {-0x1p+0, 0x1p+0, 0xbf490fdb},
    {0x1.333334p-2, 0x1.cp+2, 0x3d2f6f7d}, {-0x1p+1, 0x1.47ae14p-7, 0xbfc86c04},
    {0x1.4p+2, -0x1.8p+1, 0x40071e29},     {-0x1.0624dep-10, -0x1.f4p+9, 0xc0490fd6},
    {0x1.ecp+6, 0x1.c8p+8, 0x3e86e516},
};
// Includes both ends of the domain, -1 and 1, and a value just below 1, where the arc cosine is
// steep.
constexpr ArcCase kArcs[] = {
    {-0x1p+0, 0xbfc90fdb, 0x40490fdb},        {-0x1.8p-1, 0xbf591a99, 0x401ace93},
    {-0x1.99999ap-3, 0xbe4e30c6, 0x3fe2d5f3}, {0x0p+0, 0x00000000, 0x3fc90fdb},
    {0x1.99999ap-4, 0x3dcd2494, 0x3fbc3d91},  {0x1p-1, 0x3f060a92, 0x3f860a92},
    {0x1.fff2e4p-1, 0x3fc74067, 0x3c67b9d5},  {0x1p+0, 0x3fc90fdb, 0x00000000},
};
constexpr DoubleCase kDoubles[] = {
    {0x1p-2, 0x3fcfaaeed4f31577ull, 0x3fef01549f7deea1ull, 0x3fb548be67e8f63full},
    {0x1p+1, 0x3fed18f6ead1b446ull, 0xbfdaa22657537205ull, 0x3fe2d0ead6066395ull},
    {-0x1.ep+2, 0xbfee041886fcae30ull, 0x3fd62f45e66f5c2full, 0xbff30b6d796a4da8ull},
    {0x1.f41p+9, 0x3fec7f52cd394760ull, 0x3fdd1d15d1656482ull, 0x3ff915b200f6ca8bull},
};

std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}
std::uint64_t Bits(double d) {
    return std::bit_cast<std::uint64_t>(d);
}

TEST(Trig, ReproducesTheFixedTableBitForBit) {
    for (const auto& c : kSinCosTan) {
        EXPECT_EQ(Bits(Sin(c.x)), c.sin) << "sin " << c.x;
        EXPECT_EQ(Bits(Cos(c.x)), c.cos) << "cos " << c.x;
        EXPECT_EQ(Bits(Tan(c.x)), c.tan) << "tan " << c.x;
    }
    for (const auto& c : kAtan2) EXPECT_EQ(Bits(Atan2(c.y, c.x)), c.atan2) << "atan2 " << c.y << ", " << c.x;
    for (const auto& c : kArcs) {
        EXPECT_EQ(Bits(Asin(c.x)), c.asin) << "asin " << c.x;
        EXPECT_EQ(Bits(Acos(c.x)), c.acos) << "acos " << c.x;
    }
    for (const auto& c : kDoubles) {
        EXPECT_EQ(Bits(Sin(c.x)), c.sin) << "sin " << c.x;
        EXPECT_EQ(Bits(Cos(c.x)), c.cos) << "cos " << c.x;
        EXPECT_EQ(Bits(Atan2(c.x, 3.0)), c.atan2By3) << "atan2 " << c.x;
    }
}

// Within one unit in the last place of the correctly rounded value, over the ranges a level uses.
TEST(Trig, StaysWithinOneUlpOfTheLibrary) {
    // The tolerance is the gap from the rounded library value to a neighbouring float: for 1.0 the
    // step goes towards 3.0 and is 2^-23. The + 1.0f gives a zero a direction to step in. A NaN
    // from the engine fails, as its comparison is false.
    auto close = [](float ours, double exact) {
        const float rounded = float(exact);
        return std::abs(ours - rounded) <= std::abs(std::nextafter(rounded, 2.0f * rounded + 1.0f) - rounded);
    };
    // x runs from about -274 to 274 and a from exactly -1 to 1. The remainder takes the sign of i,
    // so y spans -144.5 to 47.5 in whole steps and is never zero. ASSERT stops at the first miss
    // instead of reporting thousands.
    for (int i = -20000; i <= 20000; ++i) {
        const float x = float(i) * 0.0137f;
        ASSERT_TRUE(close(Sin(x), std::sin(double(x)))) << x;
        ASSERT_TRUE(close(Cos(x), std::cos(double(x)))) << x;
        const float y = float(i % 97) - 48.5f;
        ASSERT_TRUE(close(Atan2(y, x), std::atan2(double(y), double(x)))) << y << ", " << x;
        const float a = float(i) / 20000.0f;
        ASSERT_TRUE(close(Asin(a), std::asin(double(a)))) << a;
        ASSERT_TRUE(close(Acos(a), std::acos(double(a)))) << a;
    }
}

TEST(Trig, EdgesAsTheLibraryHasThem) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Bits(Atan2(0.0f, -0.0f)), Bits(std::atan2(0.0f, -0.0f)));
    // -0.0f == 0.0f holds, so only the bits show whether the sign of zero survived.
    EXPECT_EQ(Bits(Atan2(-0.0f, 0.0f)), Bits(-0.0f));
    EXPECT_EQ(Atan2(-1.0f, 0.0f), std::atan2(-1.0f, 0.0f));
    // Both infinite: the quotient y / x would be NaN, yet the answer is 3pi/4.
    EXPECT_EQ(Atan2(inf, -inf), std::atan2(inf, -inf));
    EXPECT_EQ(Atan2(1.0f, inf), 0.0f);
    EXPECT_EQ(Bits(Sin(-0.0f)), Bits(-0.0f));
    EXPECT_TRUE(std::isnan(Sin(inf)));
    EXPECT_TRUE(std::isnan(Cos(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(Atan2(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
    EXPECT_TRUE(std::isnan(Asin(1.5f)));
    // Just outside the domain, so clamping the argument to -1 would fail here.
    EXPECT_TRUE(std::isnan(Acos(-1.0001f)));
}

TEST(Trig, RotationsMatchGlm) {
    const glm::vec3 axis = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
    for (float a : {-3.0f, -0.4f, 0.0f, 0.9f, 2.5f, 6.0f}) {
        const glm::quat ours = AngleAxis(a, axis), theirs = glm::angleAxis(a, axis);
        // The sign counts here: the negated quaternion is the same rotation, but its dot product
        // would be -1.
        EXPECT_NEAR(glm::dot(ours, theirs), 1.0f, 1e-6f) << a;
        // Starting from twice the identity shows that the rotation is multiplied onto the given
        // matrix, not returned alone.
        const glm::mat4 m = Rotate(glm::mat4(2.0f), a, axis), n = glm::rotate(glm::mat4(2.0f), a, axis);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], n[c][r], 1e-6f) << a;
    }
    const glm::quat from = AngleAxis(0.2f, axis), to = AngleAxis(-2.9f, glm::vec3(0, 1, 0));
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        // The absolute value accepts either sign, since q and -q are the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(Slerp(from, to, t), glm::slerp(from, to, t))), 1.0f, 1e-6f) << t;
    }
    EXPECT_EQ(Slerp(from, from, 0.5f), glm::slerp(from, from, 0.5f));  // the linear path of nearly equal ones
}

}  // namespace
}  // namespace tw
