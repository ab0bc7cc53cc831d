/*
 * Checks how a typed value is compared with text that a user wrote. ParseCompareOp turns the
 * operator's text into a CompareOp, then Compare weighs a Reading against the expected text.
 * Compare gives two answers that must not be mixed up: its return value says whether the
 * comparison makes sense, and the holds argument says whether it is true. The value tables pass an
 * empty object lookup; the reference test builds a small World and supplies a real one.
 */
#include "app/console/compare.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "support/testbed_components.h"

namespace app::console {
using namespace tw;
namespace {

using testbed::ProbeMode;

// One row of the operator table. The type inside the Reading decides how the expected text is
// understood, so the same text can mean a number, an enum member or plain text.
struct Case {
    const char* name;
    Reading actual;
    const char* op;
    const char* expected;
    bool holds;
};

Reading Int(std::int64_t v) {
    return {v, &TypeOf<int>()};
}
// The value is widened to double but keeps the float type. That type matters: 0.3f widened is
// about 0.300000012, which equals "0.3" only when the text is also taken as a float.
Reading Float(float v) {
    return {double(v), &TypeOf<float>()};
}
Reading Double(double v) {
    return {v, &TypeOf<double>()};
}
Reading Text(const char* v) {
    return {std::string(v), &TypeOf<std::string>()};
}

TEST(Compare, OperatorTable) {
    // Rows in pairs mark out the rules. With ~=, 0.3 accepts 0.3009 (off by 0.0009) but not 0.302
    // (off by 0.002), and one vector component off by 0.01 is enough to fail. Text that is numeric
    // on both sides is ordered as numbers: "10" > "9" holds, though it would not letter by letter.
    const Case cases[] = {
        {"int ==", Int(3), "==", "3", true},
        {"int == float text", Int(3), "==", "3.0", true},
        {"int !=", Int(3), "!=", "4", true},
        {"int <", Int(3), "<", "4", true},
        {"int < equal", Int(3), "<", "3", false},
        {"int <=", Int(3), "<=", "3", true},
        {"int >", Int(-1), ">", "-2", true},
        {"int >=", Int(2), ">=", "3", false},
        {"int ~=", Int(3), "~=", "3.0005", true},
        {"float field == its text", Float(0.3f), "==", "0.3", true},
        {"float != nearby", Float(0.3f), "!=", "0.3000001", true},
        {"float ~= within", Float(0.3f), "~=", "0.3009", true},
        {"float ~= outside", Float(0.3f), "~=", "0.302", false},
        {"float <", Float(0.3f), "<", "0.3", false},
        {"float <=", Float(0.3f), "<=", "0.3", true},
        {"double ==", Double(0.1), "==", "0.1", true},
        {"bool ==", Reading{true, &TypeOf<bool>()}, "==", "true", true},
        {"bool !=", Reading{true, &TypeOf<bool>()}, "!=", "false", true},
        {"enum by name", Reading{std::int64_t(2), &TypeOf<ProbeMode>()}, "==", "Done", true},
        {"enum by number", Reading{std::int64_t(2), &TypeOf<ProbeMode>()}, "==", "2", true},
        {"enum other name", Reading{std::int64_t(2), &TypeOf<ProbeMode>()}, "!=", "Idle", true},
        {"enum ordering", Reading{std::int64_t(1), &TypeOf<ProbeMode>()}, ">", "Idle", true},
        {"string ==", Text("Main Camera"), "==", "Main Camera", true},
        {"string == is exact", Text("abc"), "==", "ABC", false},
        {"string contains", Text("Level complete"), "contains", "complete", true},
        {"string contains not", Text("Level complete"), "contains", "failed", false},
        {"numeric strings order as numbers", Text("10"), ">", "9", true},
        {"other strings order as text", Text("abc"), "<", "abd", true},
        {"vector ==", Reading{glm::vec3(1, 2, 3), &TypeOf<glm::vec3>()}, "==", "(1, 2, 3)", true},
        {"vector == is exact", Reading{glm::vec3(1, 2, 3.0001f), &TypeOf<glm::vec3>()}, "==", "(1, 2, 3)",
         false},
        {"vector ~=", Reading{glm::vec3(1, 2, 3.0001f), &TypeOf<glm::vec3>()}, "~=", "1 2 3", true},
        {"vector ~= one off", Reading{glm::vec3(1, 2.01f, 3), &TypeOf<glm::vec3>()}, "~=", "(1, 2, 3)",
         false},
        {"vector !=", Reading{glm::vec3(1, 2, 3), &TypeOf<glm::vec3>()}, "!=", "(1, 2, 4)", true},
        {"colour ~=", Reading{glm::vec4(1, 0.5f, 0.25f, 1), &TypeOf<glm::vec4>()},
         "~=", "(1, 0.5, 0.2505, 1)", true},
        {"vector contains text", Reading{glm::vec3(1, 2, 3), &TypeOf<glm::vec3>()}, "contains", "2, 3", true},
        {"null ref == null", Reading{ObjectId{}, &TypeOf<Ref<GameObject>>()}, "==", "null", true},
        {"null ref != an object", Reading{ObjectId{}, &TypeOf<Ref<GameObject>>()}, "!=", "/Somewhere", true},
        {"empty value == null", Reading{}, "==", "null", true},
    };
    for (const Case& c : cases) {
        CompareOp op;
        ASSERT_TRUE(ParseCompareOp(c.op, op)) << c.name;
        // Starts as the opposite of the wanted answer, so a Compare that succeeds without setting
        // it fails the row.
        bool holds = !c.holds;
        std::string error;
        EXPECT_TRUE(Compare(c.actual, op, c.expected, {}, holds, error)) << c.name << ": " << error;
        EXPECT_EQ(holds, c.holds) << c.name;
    }
}

// A refusal is not the same as a false result: Compare itself must return false and give a reason,
// so that a mistyped check is not mistaken for one that merely did not hold.
TEST(Compare, RefusesComparisonsThatMeanNothing) {
    struct Bad {
        const char* name;
        Reading actual;
        const char* op;
        const char* expected;
    };
    const Bad cases[] = {
        {"number from text", Int(3), "==", "three"},
        {"vector ordering", Reading{glm::vec3(1, 2, 3), &TypeOf<glm::vec3>()}, "<", "(1, 2, 3)"},
        {"vector arity", Reading{glm::vec3(1, 2, 3), &TypeOf<glm::vec3>()}, "==", "(1, 2)"},
        {"bool from text", Reading{true, &TypeOf<bool>()}, "==", "yes"},
        {"ref ordering", Reading{ObjectId{}, &TypeOf<Ref<GameObject>>()}, "<", "null"},
        {"approximate text", Text("abc"), "~=", "abd"},
        {"enum unknown member", Reading{std::int64_t(0), &TypeOf<ProbeMode>()}, "==", "Sleeping"},
    };
    for (const Bad& c : cases) {
        CompareOp op;
        ASSERT_TRUE(ParseCompareOp(c.op, op));
        bool holds = false;
        std::string error;
        EXPECT_FALSE(Compare(c.actual, op, c.expected, {}, holds, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    CompareOp op;
    // The whole text must be an operator: "===" is not accepted for beginning with "==".
    EXPECT_FALSE(ParseCompareOp("=", op));
    EXPECT_FALSE(ParseCompareOp("===", op));
}

TEST(Compare, ReferencesCompareByTheObjectTheyName) {
    Log::SetEcho(false);
    World world;
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B");
    auto* probe = a->AddComponent<testbed::ConsoleProbe>();
    // Resolves two spellings for the first object and one for the second. The comma expressions
    // store the id and then return true; unknown text returns false and leaves id alone.
    ObjectLookup lookup = [&](std::string_view text, ObjectId& id) {
        if (text == "/A" || text == "@Player") return id = a->id(), true;
        if (text == "/B") return id = b->id(), true;
        return false;
    };
    // The parse result is not checked here, so callers must pass a valid operator. A refused
    // comparison fails the test at once, apart from whether the result is true.
    auto holds = [&](const Reading& r, const char* op, const char* expected) {
        CompareOp o;
        ParseCompareOp(op, o);
        bool result = false;
        std::string error;
        EXPECT_TRUE(Compare(r, o, expected, lookup, result, error)) << error;
        return result;
    };
    const Reading toA{a->id(), &TypeOf<Ref<GameObject>>()};
    const Reading toProbe{probe->id(), &TypeOf<Ref<testbed::ConsoleProbe>>()};
    EXPECT_TRUE(holds(toA, "==", "/A"));
    EXPECT_TRUE(holds(toA, "==", "@Player"));  // another form of the same object
    EXPECT_TRUE(holds(toA, "!=", "/B"));
    EXPECT_TRUE(holds(toA, "!=", "null"));
    // The lookup fails for this path, yet the comparison is still valid: a name that finds nothing
    // is simply a different object.
    EXPECT_TRUE(holds(toA, "!=", "/Nothing"));
    EXPECT_TRUE(holds(toProbe, "==", "/A"));  // a component reference names its object

    // The wanted object is second, so contains has to look past the first element.
    std::vector<Ref<GameObject>> list{Ref<GameObject>(b), Ref<GameObject>(a)};
    // For a list the value stays empty and the Reading points at the vector, which must therefore
    // outlive it.
    const Reading listed{{}, &TypeOf<std::vector<Ref<GameObject>>>(), &list};
    EXPECT_TRUE(holds(listed, "contains", "/A"));
    EXPECT_FALSE(holds(listed, "contains", "/Nothing"));
    std::vector<int> numbers{3, 1, 4};
    const Reading ints{{}, &TypeOf<std::vector<int>>(), &numbers};
    EXPECT_TRUE(holds(ints, "contains", "4"));
    EXPECT_FALSE(holds(ints, "contains", "5"));
    EXPECT_TRUE(holds(ints, "==", "[3, 1, 4]"));
}

}  // namespace
}  // namespace app::console
