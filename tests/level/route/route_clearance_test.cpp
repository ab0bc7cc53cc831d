// Every level's wrong branches keep clear of the rest of the line: past the points where they leave it,
// no wrong branch comes within a train's width of the main line, another branch or a station platform,
// so a crash happens on the branch the player took and the scenery never overlaps the track.
#include <gtest/gtest.h>

#include <string>

#include "level/route/route_description.h"
#include "level/route/route_layout.h"
#include "level/route/route_templates.h"

namespace {

using namespace game::route;

float Nearest(glm::vec3 p, const Polyline& line, float from = -1.0f, float to = 1e30f) {
    float best = 1e30f;
    for (float s = std::max(0.0f, from); s <= std::min(line.Length(), to); s += 1.0f)
        best = std::min(best, glm::length(line.At(s).position - p));
    return best;
}

class RouteClearance : public ::testing::TestWithParam<int> {};

TEST_P(RouteClearance, WrongBranchesKeepClearOfTheLine) {
    const int n = GetParam();
    RouteParseResult parsed =
        ParseRouteFile(std::string(TRACKWRIGHT_TEST_DIR) + "/../assets/" + LevelDescriptionPath(n));
    ASSERT_TRUE(parsed.route);
    RouteLayout layout = LayOut(*parsed.route);
    ASSERT_TRUE(layout.errors.empty());
    for (const WrongBranchLayout& wrong : layout.wrong) {
        const float split = layout.junctions[std::size_t(wrong.junction)].splitS;
        // From 60 m past the split (the two tracks are ~6 m apart there) to the blocked end.
        for (float s = 60.0f; s <= wrong.line.Length(); s += 5.0f) {
            glm::vec3 p = wrong.line.At(s).position;
            // The main line away from this junction's own diverging stretch.
            float before = Nearest(p, layout.main, 0.0f, split - 1.0f);
            float after = Nearest(p, layout.main, split + 80.0f);
            EXPECT_GT(std::min(before, after), 6.0f)
                << "level " << n << " junction " << wrong.junction + 1 << " at " << s;
            for (const WrongBranchLayout& other : layout.wrong) {
                if (&other != &wrong && other.junction != wrong.junction) {
                    EXPECT_GT(Nearest(p, other.line), 6.0f) << "level " << n;
                }
            }
            for (const PlatformLayout& pl : layout.platforms) {
                EXPECT_GT(Nearest(p, layout.main, pl.s0, pl.s1), 9.0f)
                    << "level " << n << " platform " << pl.name;
            }
        }
    }
}

// The roads of the level crossings cross only the main line: they keep off the platforms and the wrong
// branches over their whole length (90 m each side unless written otherwise).
TEST_P(RouteClearance, CrossingRoadsKeepOffPlatformsAndBranches) {
    const int n = GetParam();
    RouteParseResult parsed =
        ParseRouteFile(std::string(TRACKWRIGHT_TEST_DIR) + "/../assets/" + LevelDescriptionPath(n));
    ASSERT_TRUE(parsed.route);
    RouteLayout layout = LayOut(*parsed.route);
    for (const RouteItem& item : parsed.route->items) {
        if (item.kind != "crossing") continue;
        const float at = layout.pieceEnd[std::size_t(item.afterPiece)] + item.at;
        const LineSample c = layout.main.At(at);
        const float half = float(item.params.Number("length", 90.0));
        for (float x = -half; x <= half; x += 5.0f) {
            glm::vec3 p = c.position + RightOf(c.tangent) * x;
            for (const PlatformLayout& pl : layout.platforms) {
                EXPECT_GT(Nearest(p, layout.main, pl.s0 - 5.0f, pl.s1 + 5.0f), 10.0f)
                    << "level " << n << " line " << item.line << " platform " << pl.name;
            }
            for (const WrongBranchLayout& wrong : layout.wrong) {
                EXPECT_GT(Nearest(p, wrong.line, kBranchLead + 10.0f), 5.0f)
                    << "level " << n << " line " << item.line;
            }
        }
    }
}

// The parallel tracks of the ambient trains keep off the wrong branches and do not run past a platform
// or station building on their side.
TEST_P(RouteClearance, AmbientTracksKeepOffBranchesAndStations) {
    const int n = GetParam();
    RouteParseResult parsed =
        ParseRouteFile(std::string(TRACKWRIGHT_TEST_DIR) + "/../assets/" + LevelDescriptionPath(n));
    ASSERT_TRUE(parsed.route);
    RouteLayout layout = LayOut(*parsed.route);
    for (const RouteItem& item : parsed.route->items) {
        if (item.kind != "ambient") continue;
        const float from = layout.pieceEnd[std::size_t(item.afterPiece)] + item.at;
        const float length = float(item.params.Number("length", 240.0));
        const Side side = item.side.value_or(Side::Left);
        const float offset = item.offset.value_or(9.0f) * (side == Side::Right ? 1.0f : -1.0f);
        for (float s = from; s <= from + length && s <= layout.main.Length(); s += 5.0f) {
            LineSample at = layout.main.At(s);
            glm::vec3 p = at.position + RightOf(at.tangent) * offset;
            for (const WrongBranchLayout& wrong : layout.wrong) {
                EXPECT_GT(Nearest(p, wrong.line), 5.0f)
                    << "level " << n << " line " << item.line << " at " << s;
            }
            for (const PlatformLayout& pl : layout.platforms) {
                const bool sameSide = pl.side == side;
                EXPECT_FALSE(sameSide && s > pl.s0 - 10.0f && s < pl.s1 + 10.0f)
                    << "level " << n << " line " << item.line << " passes " << pl.name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, RouteClearance, ::testing::Range(1, 21),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
