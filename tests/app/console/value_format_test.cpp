/*
 * Pins down the text form of console values in both directions: formatting typed values, lists and
 * object references, and parsing typed text back. The type passed beside a value decides how it
 * prints, as with a float carried in a double or an enum carried in an integer. Parsers return an
 * empty optional for text they refuse instead of a partial result.
 */
#include "app/console/value_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "support/testbed_components.h"

namespace app::console {
using namespace tw;
namespace {

using testbed::ProbeMode;

TEST(ValueFormat, FloatsPrintShortestAtTheirOwnPrecision) {
    EXPECT_EQ(FormatFloat(0.3f), "0.3");
    EXPECT_EQ(FormatFloat(1.0f), "1");
    EXPECT_EQ(FormatFloat(-2.5f), "-2.5");
    EXPECT_EQ(FormatFloat(1e-5f), "1e-05");
    // Large whole numbers print in full, without an exponent, and negative zero loses its sign.
    EXPECT_EQ(FormatFloat(16777216.0f), "16777216");
    EXPECT_EQ(FormatFloat(-0.0f), "0");
    EXPECT_EQ(FormatFloat(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(FormatFloat(std::nanf("")), "nan");
    EXPECT_EQ(FormatDouble(0.1), "0.1");
    EXPECT_EQ(FormatDouble(1.0 / 3.0), "0.3333333333333333");
    // A float field travels as a double; it still prints as the float it is.
    EXPECT_EQ(FormatValue(Value(double(0.3f)), &TypeOf<float>()), "0.3");
    // The same double as above: the declared type alone decides whether the digits beyond float
    // precision show.
    EXPECT_EQ(FormatValue(Value(double(0.3f)), &TypeOf<double>()), "0.30000001192092896");
    // The shortest text must still parse to the identical float, also at the largest finite and
    // smallest normal values.
    for (float f : {0.1f, 123.456f, 3.4028235e38f, 1.17549435e-38f, 7.0f / 3.0f})
        EXPECT_EQ(*ParseFloat(FormatFloat(f)), f) << FormatFloat(f);
}

TEST(ValueFormat, PrintsEachKindCanonically) {
    EXPECT_EQ(FormatValue(Value(std::int64_t(-42)), &TypeOf<int>()), "-42");
    EXPECT_EQ(FormatValue(Value(true), &TypeOf<bool>()), "true");
    EXPECT_EQ(FormatValue(Value(false), nullptr), "false");
    EXPECT_EQ(FormatValue(Value(std::string("a b")), &TypeOf<std::string>()), "a b");
    EXPECT_EQ(FormatValue(Value(glm::vec2(1, 0.5f)), nullptr), "(1, 0.5)");
    EXPECT_EQ(FormatValue(Value(glm::vec3(1, 2.25f, -3)), nullptr), "(1, 2.25, -3)");
    EXPECT_EQ(FormatValue(Value(glm::vec4(1, 0.5f, 0.25f, 1)), nullptr), "(1, 0.5, 0.25, 1)");
    EXPECT_EQ(FormatValue(Value(glm::quat(1, 0, 0, 0)), nullptr), "(0, 0, 0, 1)");  // x, y, z, w
    EXPECT_EQ(FormatValue(Value{}, nullptr), "null");
    EXPECT_EQ(FormatValue(Value(ObjectId{}), &TypeOf<Ref<GameObject>>()), "null");
    EXPECT_EQ(FormatValue(Value(ObjectId{12345, 9}), &TypeOf<Ref<GameObject>>()), "null");  // stale id
    EXPECT_EQ(FormatValue(Value(std::int64_t(1)), &TypeOf<ProbeMode>()), "Running");
    // A number without a member prints as a number instead of failing.
    EXPECT_EQ(FormatValue(Value(std::int64_t(7)), &TypeOf<ProbeMode>()), "7");  // no such member
}

TEST(ValueFormat, ListsAndStructsPrintFromTheField) {
    std::vector<int> values{3, 1, 4};
    // The value part is left empty; the elements are read through the pointer, so the vector must
    // outlive the call.
    EXPECT_EQ(Format(Reading{{}, &TypeOf<std::vector<int>>(), &values}), "[3, 1, 4]");
    std::vector<ProbeMode> modes{ProbeMode::Done, ProbeMode::Idle};
    EXPECT_EQ(Format(Reading{{}, &TypeOf<std::vector<ProbeMode>>(), &modes}), "[Done, Idle]");
    std::vector<int> none;
    EXPECT_EQ(Format(Reading{{}, &TypeOf<std::vector<int>>(), &none}), "[]");
}

class PathTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    World world;
};

TEST_F(PathTest, NamesDuplicateSiblingsByIndex) {
    GameObject* a = world.CreateGameObject("A");
    GameObject* b0 = world.CreateGameObject("B", a->transform());
    GameObject* c = world.CreateGameObject("C", a->transform());
    GameObject* b1 = world.CreateGameObject("B", a->transform());
    GameObject* leaf = world.CreateGameObject("Leaf", b1->transform());
    GameObject* a1 = world.CreateGameObject("A");
    // An index appears only at levels where siblings share a name: A and B have one, C does not.
    EXPECT_EQ(ObjectPath(*b0), "/A[0]/B[0]");
    EXPECT_EQ(ObjectPath(*c), "/A[0]/C");
    EXPECT_EQ(ObjectPath(*b1), "/A[0]/B[1]");
    EXPECT_EQ(ObjectPath(*leaf), "/A[0]/B[1]/Leaf");
    EXPECT_EQ(ObjectPath(*a1), "/A[1]");
    EXPECT_EQ(FormatValue(Value(leaf->id()), &TypeOf<Ref<GameObject>>()), "/A[0]/B[1]/Leaf");
    // With the second A gone the first needs no index, so its descendants' paths change too. A
    // printed path fits the hierarchy only as it was when printed.
    world.DestroyImmediate(a1);
    EXPECT_EQ(ObjectPath(*b1), "/A/B[1]");
    EXPECT_EQ(FormatValue(Value(ObjectId(leaf->id())), nullptr), "/A/B[1]/Leaf");
}

TEST(ValueParse, ReadsTypedText) {
    EXPECT_EQ(ParseInt("42"), 42);
    EXPECT_EQ(ParseInt("+7"), 7);
    // A fraction of zero is still a whole number; 3.5 is refused rather than rounded.
    EXPECT_EQ(ParseInt("3.0"), 3);
    EXPECT_EQ(ParseInt("3.5"), std::nullopt);
    EXPECT_EQ(ParseInt("4x"), std::nullopt);
    EXPECT_EQ(ParseDouble("1e-3"), 0.001);
    EXPECT_EQ(ParseDouble(""), std::nullopt);
    EXPECT_EQ(ParseBool("true"), true);
    EXPECT_EQ(ParseBool("yes"), std::nullopt);
    // Brackets are optional but must be closed, and commas or spaces separate the numbers. The
    // count must match exactly, and an empty item, even after a last comma, is refused.
    EXPECT_EQ(ParseVector("(1, 2, 3)", 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(ParseVector("1 2.5 3", 3), (std::vector<float>{1, 2.5f, 3}));
    EXPECT_EQ(ParseVector("1,2", 2), (std::vector<float>{1, 2}));
    EXPECT_EQ(ParseVector("(1, 2)", 3), std::nullopt);
    EXPECT_EQ(ParseVector("(1, 2, 3", 3), std::nullopt);
    EXPECT_EQ(ParseVector("1,,2", 2), std::nullopt);
    EXPECT_EQ(ParseVector("1, 2,", 2), std::nullopt);
    EXPECT_EQ(ParseEnum("Done", TypeOf<ProbeMode>()), 2);
    // A number is accepted only if it is a member's value: 1 is Running, but 3 lies past Done,
    // which is 2. Names are case-sensitive.
    EXPECT_EQ(ParseEnum("1", TypeOf<ProbeMode>()), 1);
    EXPECT_EQ(ParseEnum("3", TypeOf<ProbeMode>()), std::nullopt);
    EXPECT_EQ(ParseEnum("done", TypeOf<ProbeMode>()), std::nullopt);
}

}  // namespace
}  // namespace app::console
