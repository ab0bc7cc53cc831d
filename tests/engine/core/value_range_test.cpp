// Field writes through reflection (scene data, the console's set) refuse what does not fit rather than
// wrap or spread: 2^32 in an int became 0, a double beyond int64 was undefined, NaN and infinities went
// into floats and vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/reflection.h"

namespace {

using tw::TypeOf;
using tw::Value;

template <class T>
bool Sets(T& field, const Value& v) {
    return TypeOf<T>().set(&field, v);
}

TEST(ValueRange, WholeNumbersMustFitTheirField) {
    const double inf = std::numeric_limits<double>::infinity();
    int i = 7;
    EXPECT_FALSE(Sets(i, Value(std::int64_t(1) << 32)));
    EXPECT_FALSE(Sets(i, Value(std::int64_t(INT32_MAX) + 1)));
    EXPECT_FALSE(Sets(i, Value(1e300)));
    EXPECT_FALSE(Sets(i, Value(std::nan(""))));
    EXPECT_FALSE(Sets(i, Value(inf)));
    EXPECT_EQ(i, 7) << "a refused value leaves the field";
    EXPECT_TRUE(Sets(i, Value(std::int64_t(INT32_MIN))));
    EXPECT_EQ(i, INT32_MIN);
    unsigned u = 1;
    EXPECT_FALSE(Sets(u, Value(std::int64_t(-1))));
    EXPECT_TRUE(Sets(u, Value(std::int64_t(UINT32_MAX))));
    EXPECT_EQ(u, UINT32_MAX);
    long long ll = 0;
    EXPECT_FALSE(Sets(ll, Value(1e19))) << "beyond int64";
    EXPECT_TRUE(Sets(ll, Value(std::int64_t(INT64_MIN))));
}

TEST(ValueRange, NumbersAndVectorsMustBeFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    float f = 1.5f;
    for (double bad : {std::nan(""), inf, -inf, 1e39}) EXPECT_FALSE(Sets(f, Value(bad))) << bad;
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(Sets(f, Value(3.4e38)));
    glm::vec3 v(1.0f);
    EXPECT_FALSE(Sets(v, Value(glm::vec3(0, std::nanf(""), 0))));
    EXPECT_FALSE(Sets(v, Value(glm::vec3(0, 0, std::numeric_limits<float>::infinity()))));
    EXPECT_EQ(v, glm::vec3(1.0f));
    glm::quat q(1, 0, 0, 0);
    EXPECT_FALSE(Sets(q, Value(glm::quat(std::nanf(""), 0, 0, 0))));
    EXPECT_TRUE(Sets(v, Value(glm::vec3(1e30f, -1e30f, 0))));
}

}  // namespace
