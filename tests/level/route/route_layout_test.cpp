// Laying a description out: where curves take the line, where items stand, and the layout faults that
// make a level unbuildable (each named with its file and line).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "level/route/route_builder.h"
#include "level/route/route_description.h"
#include "level/route/route_items.h"

namespace {

using namespace game::route;

RouteDescription Parse(const std::string& body) {
    RouteParseResult r = ParseRoute("level 30\nmode passenger\ncountdown 60\n" + body, "t.route");
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0].ToString());
    return r.route.value_or(RouteDescription{});
}

TEST(RouteLayout, CurvesTurnToTheirSideAndTheLineEndsShortOfTheBuffers) {
    // Station 80 m along +Z, a right quarter circle of radius 100 toward +X, then the junction's 45 m
    // approach and its straight-on 46 m, then the final station (100 m, its last waypoint 3 m short).
    BuildResult r = LayOutRoute(
        Parse("station \"A\"\ncurve right 90 radius=100\njunction correct=straight\nfinal \"B\"\n"));
    ASSERT_TRUE(r.errors.empty());
    ASSERT_GE(r.line.size(), 3u);
    EXPECT_NEAR(r.line.front().z, 0.0f, 1e-3f);
    const float straightOn = 220.0f * 12.0f * 3.14159265f / 180.0f;
    const glm::vec3 end = r.line.back();
    EXPECT_NEAR(end.x, 100.0f + 45.0f + straightOn + 100.0f - 3.0f, 0.05f);
    EXPECT_NEAR(end.z, 180.0f, 0.05f);
    EXPECT_NEAR(end.y, 0.37f, 1e-3f);
    EXPECT_NEAR(r.finalStop.x, 100.0f + 45.0f + straightOn + 50.0f, 0.05f);
}

struct Fault {
    const char* body;
    int line;
    const char* message;
};

class RouteLayoutFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(RouteLayoutFaults, AreReportedWithTheirLine) {
    tw::Runtime rt(tw::RuntimeOptions{.persistentPrefs = false});
    rt.Boot();
    BuildResult r = BuildRoute(rt.world(), Parse(GetParam().body), false);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.level, nullptr);
    EXPECT_EQ(r.errors[0].line, GetParam().line) << r.errors[0].ToString();
    EXPECT_NE(r.errors[0].message.find(GetParam().message), std::string::npos) << r.errors[0].ToString();
}

// Line numbers count the three header lines Parse adds.
INSTANTIATE_TEST_SUITE_P(
    Table, RouteLayoutFaults,
    ::testing::Values(
        Fault{"station \"A\"\ngrade -3 length=100\njunction correct=left\nfinal \"B\"\n", 5,
              "below the ground"},
        Fault{"station \"A\"\ngrade 3 length=100\nstop \"S\"\njunction correct=left\nfinal \"B\"\n", 6,
              "ground level"},
        Fault{"station \"A\"\ngrade 3 length=100\njunction correct=left\nfinal \"B\"\n", 6, "ground level"},
        Fault{"station \"A\"\njunction correct=left\ngrade 3 length=100\ncrossing\ngrade -3 "
              "length=100\nfinal \"B\"\n",
              7, "level crossing"}));

TEST(RouteLayout, ItemsStandOnTheirSideOfTheLine) {
    tw::Runtime rt(tw::RuntimeOptions{.persistentPrefs = false});
    rt.Boot();
    std::vector<ItemPlacement> seen;
    RouteItems::Register("probe", [&](tw::World&, tw::GameObject*, const ItemPlacement& p, const RouteItem&) {
        seen.push_back(p);
    });
    BuildResult r =
        BuildRoute(rt.world(),
                   Parse("station \"A\"\nstraight 100\nitem probe at=-20\nitem probe side=left offset=4\n"
                         "item probe side=right offset=30\njunction correct=left\nfinal \"B\"\n"),
                   false);
    RouteItems::Unregister("probe");
    ASSERT_TRUE(r.errors.empty());
    ASSERT_EQ(seen.size(), 3u);
    // The line runs along +Z here: 80 m of station and 100 m of straight.
    EXPECT_NEAR(seen[0].position.z, 160.0f, 1e-3f);
    EXPECT_NEAR(seen[0].position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(seen[0].position.y, 0.37f, 1e-3f);
    EXPECT_NEAR(seen[1].position.x, -4.0f, 1e-3f);
    EXPECT_NEAR(seen[2].position.x, 30.0f, 1e-3f);
    EXPECT_NEAR(seen[2].position.y, 0.0f, 1e-3f);
    EXPECT_NEAR(seen[0].distance, 160.0f, 1e-3f);
    EXPECT_NEAR(seen[0].forward.z, 1.0f, 1e-4f);
    ASSERT_NE(seen[0].object, nullptr);
    EXPECT_EQ(seen[0].object->name, "probe");
}

}  // namespace
