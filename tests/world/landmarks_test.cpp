// Every landmark a route can write, in every kind of country, builds beside the line without a missing
// builder and keeps the train and its chase camera's line clear; the moving parts move.
#include <fstream>
#include <sstream>

#include "engine/animation/path_mover.h"
#include "level/level_layout.h"
#include "level/route/route_builder.h"
#include "level/route/route_layout.h"
#include "scenery_solids.h"
#include "world/decorations.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

using namespace game::route;

// Builds whole routes from text and checks what stands in the world. The text made here goes
// through ParseRoute and BuildRoute; the level's meshes outside the track are gathered as solids,
// and points along and above the line are tested against them. Only the country differs between
// those runs. A second test takes its route from the documentation instead, so that the example
// there keeps building.
std::string EveryLandmark(const char* country) {
    return std::string("level 30\nmode passenger\ncountdown 300\ncountry ") + country + R"(
station "A" length=100 style=stone
straight 60
harbour side=left offset=30 at=-20
straight 200
town side=right length=240
church side=left offset=45 at=-60
straight 100
junction correct=straight
straight 80
yard side=right length=160
lighthouse side=left offset=70 at=40
straight 180
cutting length=160 depth=10
straight 160
rocks side=right offset=14 count=10 at=-40
straight 60
grade 5 length=120
bridge length=60
straight 60
grade -5 length=120
windfarm side=left offset=220 at=-100
straight 100
final "B" style=modern
)";
}

// WithParamInterface adds only the parameter; TestWithParam would bring in ::testing::Test a
// second time beside WorldTest's.
class Landmarks : public WorldTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Landmarks, BuildBesideTheLineAndKeepItClear) {
    RouteParseResult parsed = ParseRoute(EveryLandmark(GetParam()), "landmarks.route");
    ASSERT_TRUE(parsed.route) << parsed.errors[0].ToString();
    BuildResult built = BuildRoute(world(), *parsed.route, false);
    ASSERT_NE(built.level, nullptr) << (built.errors.empty() ? "" : built.errors[0].ToString());
    EXPECT_EQ(tw::Log::CountContaining("has no builder"), 0u);
    Solids solids;
    const tw::Transform* track =
        game::level_layout::Find(built.level, game::level_layout::Role::Track)->transform();
    // The track's own subtree is left out, since the line runs along it; the other meshes found
    // count as obstacles.
    for (tw::MeshRenderer* r : built.level->GetComponentsInChildren<tw::MeshRenderer>(true))
        if (!r->transform()->IsChildOf(track)) solids.Add(*r);
    Polyline line;
    for (const glm::vec3& p : built.line) line.Add(p, {0, 0, 1}, true);
    // Nine points are tested every 2 m: three across a width of 2.8 m, each at three heights up to
    // 8.5 m.
    for (float s = 0.0f; s <= line.Length(); s += 2.0f)
        for (float x : {-1.4f, 0.0f, 1.4f})
            for (float above : {0.3f, 3.8f, 8.5f}) {
                // The line runs straight along +Z here: across it is X.
                const std::string in = solids.Enclosing(line.At(s).position + glm::vec3(x, above, 0));
                ASSERT_EQ(in, "") << GetParam() << ": at " << s << " m, " << above << " m up";
            }
    // The harbour's boat waits for its delayed start; the turbines turn.
    auto* boat = built.level->transform()->Find("Items/harbour/Boat");
    ASSERT_NE(boat, nullptr);
    EXPECT_NE(boat->gameObject()->GetComponent<tw::PathMover>(), nullptr);
    EXPECT_EQ(built.level->GetComponentsInChildren<game::windmill>(true).size(), 5u);
}

// The example in docs/routes.md is a route that builds.
TEST(RouteDocs, TheExampleBuilds) {
    std::ifstream in(std::string(TRACKWRIGHT_TEST_DIR) + "/../docs/routes.md");
    std::stringstream doc;
    doc << in.rdbuf();
    const std::string text = doc.str();
    // The check below covers three failures: an unreadable file gives empty text, and a missing
    // heading gives npos, from which the search for the fence finds nothing either.
    const std::size_t at = text.find("```\n", text.find("## A small example"));
    ASSERT_NE(at, std::string::npos);
    // The opening fence and its newline take 4 characters: with at = 100 and the closing fence at
    // 150, the example starts at 104 and is 46 long.
    const std::string example = text.substr(at + 4, text.find("```", at + 4) - at - 4);
    RouteParseResult parsed = ParseRoute(example, "routes.md");
    ASSERT_TRUE(parsed.route) << parsed.errors[0].ToString();
    tw::Runtime rt(tw::RuntimeOptions{.persistentPrefs = false});
    rt.Boot();
    BuildResult built = BuildRoute(rt.world(), *parsed.route, false);
    EXPECT_NE(built.level, nullptr) << (built.errors.empty() ? "" : built.errors[0].ToString());
}

INSTANTIATE_TEST_SUITE_P(Countries, Landmarks,
                         ::testing::Values("farmland", "moor", "mountain", "town", "industrial"));

}  // namespace
}  // namespace worldtest
