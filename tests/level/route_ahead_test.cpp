// Distances along a level's line: the route container and the correct branches joined into one line.
#include "level/route_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "motion/object_helpers.h"
#include "motion/path_nodes.h"
#include "motion/spline_walker.h"

namespace leveltest {
namespace {

using game::AddChild;
using Vantor::Trackwright::pathNodes;
using Vantor::Trackwright::SplineWalker;

class RouteAheadTest : public ::testing::Test {
protected:
    RouteAheadTest() : rt(tw::RuntimeOptions{.persistentPrefs = false}) {
        rt.Boot();
        tw::Log::SetEcho(false);
        level = rt.world().CreateGameObject("Level1");
        level->SetActive(false);
    }

    pathNodes* Container(tw::GameObject* parent, const std::string& name, const std::vector<glm::vec3>& at) {
        tw::GameObject* c = AddChild(*parent, name);
        for (std::size_t i = 0; i < at.size(); ++i)
            AddChild(*c, Vantor::Trackwright::NodeName(int(i)), at[i])
                ->AddComponent<Vantor::Trackwright::bNode>();
        return c->AddComponent<pathNodes>();
    }

    tw::Runtime rt;
    tw::GameObject* level = nullptr;
};

TEST_F(RouteAheadTest, MeasuresAlongTheRouteAndItsCorrectBranches) {
    // The route turns a corner; the correct branch leaves 2 m before its end, a wrong one beside it.
    AddChild(*level, "StationScenery");
    Container(level, "Route", {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}});
    tw::GameObject* branches = AddChild(*level, "Branches");
    pathNodes* correct = Container(branches, "branch_1_correct", {{98, 0, 100}, {98, 0, 200}});
    pathNodes* wrong = Container(branches, "branch_1_wrong_left", {{98, 0, 100}, {60, 0, 140}});
    level->SetActive(true);

    game::RouteAhead line;
    ASSERT_TRUE(line.Build(level));
    // 100 m up, 98 m across, then up the branch: the corner counts, not the straight line.
    EXPECT_NEAR(line.Project({50, 0, 100}), 150.0f, 1e-3f);
    EXPECT_NEAR(line.Project({98, 0, 150}), 248.0f, 1e-3f);
    EXPECT_NEAR(line.length(), 298.0f, 1e-3f);

    // A vehicle is measured on the container it runs on, even right after a junction put it on the
    // branch's first waypoint, which lies behind it.
    tw::GameObject* loco = rt.world().CreateGameObject("loco");
    auto* walker = loco->AddComponent<SplineWalker>();
    walker->useKXPath = false;
    walker->_pathNodes = tw::SharedList<tw::Ref<pathNodes>>{tw::Ref<pathNodes>(correct)};
    walker->currentPathNode = 0;
    walker->currentWayPoint = 0;
    EXPECT_NEAR(*line.At(*walker, {98, 0, 110}), 208.0f, 1e-3f);
    walker->currentWayPoint = 1;
    EXPECT_NEAR(*line.At(*walker, {98, 0, 180}), 278.0f, 1e-3f);
    // On a wrong branch nothing on the line lies ahead.
    walker->_pathNodes = tw::SharedList<tw::Ref<pathNodes>>{tw::Ref<pathNodes>(wrong)};
    EXPECT_FALSE(line.At(*walker, {80, 0, 120}).has_value());
}

TEST_F(RouteAheadTest, ALevelWithoutARouteBuildsNothing) {
    AddChild(*level, "StationScenery");
    level->SetActive(true);
    game::RouteAhead line;
    EXPECT_FALSE(line.Build(level));
    EXPECT_FALSE(line.built());
    EXPECT_FALSE(line.Build(nullptr));
}

}  // namespace
}  // namespace leveltest
