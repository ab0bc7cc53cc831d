// Every level's route, built as the game builds it, driven by a real train from the start point to the
// final station: the walker's placement rule holds, the train keeps to the rails all the way (every
// vehicle stays on the laid centre line), takes each junction's correct branch, and stops at the end.
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "level/level_layout.h"
#include "level/level_settings.h"
#include "level/route/route_builder.h"
#include "level/route/route_description.h"
#include "level/route/route_items.h"
#include "level/route/route_templates.h"
#include "motion/level_link.h"
#include "motion/path_nodes.h"
#include "motion/spline_walker.h"

namespace {

using namespace game::route;
using tw::GameObject;
using Vantor::Trackwright::pathNodes;
using Vantor::Trackwright::SplineWalker;

std::string LevelFile(int n) {
    return std::string(TRACKWRIGHT_TEST_DIR) + "/../assets/" + LevelDescriptionPath(n);
}

// The distance from `p` to the polyline.
float DistanceToLine(glm::vec3 p, const std::vector<glm::vec3>& line) {
    float best = 1e30f;
    for (std::size_t i = 1; i < line.size(); ++i) {
        glm::vec3 a = line[i - 1], ab = line[i] - a;
        float t = glm::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, glm::distance2(p, a + ab * t));
    }
    return std::sqrt(best);
}

struct Junction {
    glm::vec3 at;
    pathNodes* correct = nullptr;
    bool taken = false;
    std::vector<BranchPlacement> wrong;
};

class RouteDrive : public ::testing::TestWithParam<int> {
protected:
    RouteDrive() : rt(tw::RuntimeOptions{.persistentPrefs = false}) {
        rt.Boot();
        tw::Log::Clear();
        // Stand in for the junction volumes: remember where the control is read and the correct branch.
        worldJunction = RouteItems::Register(
            "junction", [this](tw::World&, GameObject*, const ItemPlacement& p, const RouteItem&) {
                Junction j{p.position};
                for (const BranchPlacement& b : p.branches)
                    if (b.correct)
                        j.correct = b.container;
                    else
                        j.wrong.push_back(b);
                junctions.push_back(j);
            });
    }
    ~RouteDrive() override {
        if (worldJunction)
            RouteItems::Register("junction", worldJunction);
        else
            RouteItems::Unregister("junction");
        Vantor::Trackwright::CurrentLevel() = {};
    }

    tw::Runtime rt;
    std::vector<Junction> junctions;
    ItemBuilder worldJunction;
};

TEST_P(RouteDrive, TrainRunsFromTheStartToTheFinalStation) {
    const int n = GetParam();
    RouteParseResult parsed = ParseRouteFile(LevelFile(n));
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].ToString();
    EXPECT_EQ(parsed.route->level, n);
    EXPECT_EQ(parsed.route->cargo, n > 10);
    // What every level carries: boards with two or more limits, a signal, a crossing with road cars, one
    // or two intermediate stops on passenger levels only, and lakes on the levels with water (rain).
    std::set<double> limits;
    int signals = 0, crossings = 0, lakes = 0, stops = 0;
    for (const RouteItem& item : parsed.route->items) {
        if (item.kind == "board") limits.insert(item.params.Number("limit"));
        signals += item.kind == "signal";
        crossings += item.kind == "crossing" && item.params.Number("cars") >= 1;
        lakes += item.kind == "lake";
    }
    for (const TrackPiece& p : parsed.route->pieces) stops += p.kind == PieceKind::Stop;
    EXPECT_GE(limits.size(), 2u);
    EXPECT_GE(signals, 1);
    EXPECT_GE(crossings, 1);
    if (n > 10) {
        EXPECT_EQ(stops, 0);
    } else {
        EXPECT_TRUE(stops == 1 || stops == 2) << stops;
    }
    // A level with water has its lakes (a dry level may have them too).
    if (parsed.route->water) {
        EXPECT_GT(lakes, 0);
    }
    tw::World& w = rt.world();
    BuildResult built = BuildRoute(w, *parsed.route, false);
    ASSERT_TRUE(built.errors.empty()) << built.errors[0].ToString();
    ASSERT_NE(built.level, nullptr);
    built.level->SetActive(true);
    ASSERT_FALSE(junctions.empty());

    // The level controller's layout.
    tw::Transform* level = built.level->transform();
    ASSERT_GE(level->childCount(), 4);
    pathNodes* route = level->GetChild(3)->gameObject()->GetComponent<pathNodes>();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(level->GetChild(3)->gameObject()->tag(), "railComponent");
    EXPECT_GT(level->GetChild(0)->GetChild(0)->childCount(), n > 10 ? -1 : 0);
    // The parts in the order scenes and scenarios see them, each found by its role.
    int top = 0;
    for (game::level_layout::Role role : game::level_layout::kAllRoles) {
        GameObject* part = game::level_layout::Find(built.level, role);
        ASSERT_NE(part, nullptr) << game::level_layout::PathOf(role);
        if (!game::level_layout::ParentOf(role)) {
            EXPECT_EQ(level->GetChild(top++)->gameObject(), part);
        }
    }
    // The level's own tuning travels with it; a level with a stop gives it a slot.
    const auto* settings = built.level->GetComponent<game::LevelSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->water, parsed.route->water);
    EXPECT_EQ(settings->turnsSun, parsed.route->sun.has_value());
    EXPECT_FLOAT_EQ(settings->boardingSeconds, parsed.route->boardingSeconds);
    if (stops > 0) {
        EXPECT_GE(settings->stopSlot, 0);
    }

    // Placement rule: the start point lies between waypoints 1 and 2 and faces waypoint 2.
    tw::Transform* start = level->GetChild(2);
    glm::vec3 w1 = route->nodes[1]->transform()->position(), w2 = route->nodes[2]->transform()->position();
    glm::vec3 d = glm::normalize(w2 - start->position());
    EXPECT_LT(glm::length2(d - start->forward()), 0.0005f);
    EXPECT_GT(glm::dot(start->position() - w1, w2 - w1), 0.0f);
    EXPECT_GT(glm::dot(w2 - start->position(), w2 - w1), 0.0f);

    // A train of the mode's template on the start point, the level's route given through the level link.
    GameObject* controller = w.CreateGameObject("levelController");
    auto& link = Vantor::Trackwright::CurrentLevel();
    link.controller = controller->AddComponent<tw::MeshRenderer>();
    link.route = [route] { return tw::Ref<pathNodes>(route); };
    link.displaySpeed = [](float) {};
    GameObject* tmpl = w.templates().Find(TrainTemplatePath(n > 10 ? kCargoTrain : (n - 1) % 4));
    ASSERT_NE(tmpl, nullptr);
    GameObject* loco = w.Instantiate(*tmpl, start->position(), start->rotation());
    auto* walker = loco->GetComponent<SplineWalker>();
    ASSERT_EQ(walker->allLocomotorVagonsList.size(), std::size_t(n > 10 ? 4 : 3));
    EXPECT_EQ(walker->currentWayPoint, 2);
    EXPECT_EQ(route->nodes[0]->name, "node (0)");  // facing waypoint 2: not reversed
    EXPECT_EQ(walker->additionalCameras.size(), 4u);

    // Drive at the top speed; at each junction switch to the correct branch as its volume would.
    walker->speed = 25.0f;
    const glm::vec3 end = built.line.back();
    float worst = 0.0f, worstWagon = 0.0f;
    bool arrived = false;
    const int maxSteps = int((built.length / 25.0f + 30.0f) / 0.02f);
    for (int step = 0; step < maxSteps && !arrived; ++step) {
        w.Frame(0.02);
        glm::vec3 p = loco->transform()->position();
        for (Junction& j : junctions)
            if (!j.taken && glm::distance(p, j.at) < 1.5f) {
                j.taken = true;
                walker->_pathNodes.Set(0, j.correct);
                walker->currentPathNode = walker->currentWayPoint = 0;
                for (auto& wagon : walker->allLocomotorVagonsList) {
                    auto* ww = wagon->GetComponent<SplineWalker>();
                    ww->_pathNodes.Set(0, j.correct);
                    ww->currentPathNode = ww->currentWayPoint = 0;
                }
            }
        worst = std::max(worst, DistanceToLine(p, built.line));
        for (auto& wagon : walker->allLocomotorVagonsList)
            worstWagon = std::max(worstWagon, DistanceToLine(wagon->transform()->position(), built.line));
        arrived = glm::distance(p, end) < 0.05f;
    }
    for (const Junction& j : junctions) EXPECT_TRUE(j.taken) << "level " << n;
    EXPECT_TRUE(arrived) << "level " << n << ": stopped at " << loco->transform()->position().x << ", "
                         << loco->transform()->position().z;
    RecordProperty("length_m", int(built.length));
    EXPECT_LT(worst, 0.3f) << "level " << n;
    EXPECT_LT(worstWagon, 0.6f) << "level " << n;
}

// Each wrong branch of the first junction runs onto its failure point: a train switched onto it reaches
// the point on the branch's own track, with track left beyond it before the blocked end.
TEST_P(RouteDrive, WrongBranchesLeadOntoTheirFailurePoint) {
    const int n = GetParam();
    RouteParseResult parsed = ParseRouteFile(LevelFile(n));
    ASSERT_TRUE(parsed.route);
    tw::World& w = rt.world();
    BuildResult built = BuildRoute(w, *parsed.route, false);
    ASSERT_NE(built.level, nullptr);
    built.level->SetActive(true);
    ASSERT_FALSE(junctions.empty());
    ASSERT_EQ(junctions[0].wrong.size(), 2u);
    tw::Transform* start = built.level->transform()->GetChild(2);
    pathNodes* route = built.level->transform()->GetChild(3)->gameObject()->GetComponent<pathNodes>();
    auto& link = Vantor::Trackwright::CurrentLevel();
    link.controller = w.CreateGameObject("levelController")->AddComponent<tw::MeshRenderer>();
    link.route = [route] { return tw::Ref<pathNodes>(route); };
    link.displaySpeed = [](float) {};
    for (const BranchPlacement& wrong : junctions[0].wrong) {
        GameObject* loco = w.Instantiate(*w.templates().Find(TrainTemplatePath(n > 10 ? kCargoTrain : 0)),
                                         start->position(), start->rotation());
        auto* walker = loco->GetComponent<SplineWalker>();
        walker->speed = 20.0f;
        bool switched = false, reached = false;
        for (int step = 0; step < 6000 && !reached; ++step) {
            w.Frame(0.02);
            glm::vec3 p = loco->transform()->position();
            if (!switched && glm::distance(p, junctions[0].at) < 1.5f) {
                switched = true;
                walker->_pathNodes.Set(0, wrong.container);
                walker->currentPathNode = walker->currentWayPoint = 0;
            }
            reached = switched && glm::distance(p, wrong.failPoint) < 0.5f;
        }
        EXPECT_TRUE(reached) << "level " << n << " " << wrong.tag;
        const auto& nodes = wrong.container->nodes;
        ASSERT_GE(nodes.size(), 3u);
        EXPECT_GT(glm::distance(nodes.back()->transform()->position(), wrong.failPoint), 8.0f);
        // Far enough from the correct line that the crash happens off it.
        EXPECT_GT(DistanceToLine(wrong.failPoint, built.line), 4.0f) << "level " << n << " " << wrong.tag;
        for (auto& wagon : walker->allLocomotorVagonsList) w.DestroyImmediate(wagon.get());
        w.DestroyImmediate(loco);
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, RouteDrive, ::testing::Range(1, 21),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
