// Level 1 built from its route as the game builds it, with this folder's track-side items, driven by
// its passenger train: taking the junction's correct branch runs on past signals, boards and the level
// crossing; leaving the control at rest takes a wrong branch into a crash and a failed level.
#include <algorithm>
#include <glm/gtx/norm.hpp>
#include <set>

#include "engine/animation/path_mover.h"
#include "level_route_fixture.h"
#include "world/ambient_traffic.h"
#include "world/explosion_effect.h"
#include "world/junction.h"
#include "world/signals.h"
#include "world/speed_limit_handler.h"
#include "world/tutorial.h"
#include "world/wrong_path.h"

namespace worldtest {
namespace {

using Level1Route = LevelRoute;

TEST_F(Level1Route, EveryKindOfItemIsBuilt) {
    EXPECT_GE(All<game::Signal_Identifier>().size(), 2u);
    EXPECT_GE(All<game::SpeedLimit_Handler>().size(), 2u);
    EXPECT_GE(All<game::TurningSlider_Access>().size(), 2u);
    EXPECT_GE(All<game::Car_Barrier_Handler>().size(), 1u);
    EXPECT_GE(All<game::TutorailHandlerScript>().size(), 2u);
    EXPECT_NE(loco->GetComponent<game::WrongPath_FailEvent_Handler>(), nullptr);
    // A branch is fatal through a box collider with this tag, so at least one must exist for the
    // crash tests to have something to hit.
    int fails = 0;
    for (tw::BoxCollider* b : All<tw::BoxCollider>())
        if (b->gameObject()->CompareTag("Train_Collided_TriggerFail")) ++fails;
    EXPECT_GE(fails, 1) << "a fatal wrong branch";
    // The log is cleared before the level is built, so this covers the whole build.
    EXPECT_EQ(tw::Log::CountContaining("has no builder"), 0u);
}

TEST_F(Level1Route, RightBranchRunsOnPastSignalsBoardsAndTheCrossing) {
    // The control stands at 1.0, full right, before the train moves, so it is already decided when
    // the junction is reached.
    hud->leftRight_scroll->SetValue(1.0f);
    game::Signal_Identifier* first = All<game::Signal_Identifier>().front();
    // Child 0 of a signal is its proceed lamp and child 1 its stop lamp.
    GameObject* proceed = first->transform()->GetChild(0)->gameObject();
    GameObject* stop = first->transform()->GetChild(1)->gameObject();
    EXPECT_FALSE(proceed->activeSelf());
    EXPECT_TRUE(stop->activeSelf());
    Walker()->speed = 14;
    ASSERT_TRUE(Drive(14, 60, [&] { return proceed->activeSelf(); }))
        << "the signal clears as the train comes";
    EXPECT_FALSE(stop->activeSelf());
    // The same signal is watched again: its lamps have to swap back after the train has cleared
    // them.
    ASSERT_TRUE(Drive(14, 60, [&] { return stop->activeSelf(); }))
        << "and shows stop once the last wagon is past";
    EXPECT_NE(controller->currentLimit->text, "") << "a board has posted its limit";

    game::Car_Barrier_Handler* crossing = All<game::Car_Barrier_Handler>().front();
    ASSERT_TRUE(Drive(14, 90, [&] { return crossing->fired(); }));
    // Only enabled movers count, since cars that merely exist under carProps say nothing about
    // whether the crossing set them going.
    int moving = 0;
    for (tw::PathMover* m : crossing->carProps->GetComponentsInChildren<tw::PathMover>(true))
        if (m->enabled()) ++moving;
    EXPECT_GE(moving, 2) << "the road cars drive up";
    // Twenty more seconds with nothing to wait for, so that a late crash would show in the checks
    // below.
    Drive(14, 20, [] { return false; });
    EXPECT_EQ(Explosions(), 0);
    EXPECT_FALSE(controller->level_fail->activeSelf());
    // Drive never restarts a stopped walker, so a speed above zero proves the train was not halted
    // on the way.
    EXPECT_GT(Walker()->speed, 0.0f);
}

TEST_F(Level1Route, ControlLeftAtRestTakesTheWrongBranchAndFails) {
    // The middle value is neither turn, which at this junction leads onto a wrong branch.
    hud->leftRight_scroll->SetValue(0.5f);
    Walker()->speed = 14;
    ASSERT_TRUE(Drive(14, 120, [&] { return Explosions() > 0; })) << "the train crashes on the wrong branch";
    // Drive would have kept the speed at 14 had the walker still been moving, so zero here comes
    // from the crash.
    EXPECT_EQ(Walker()->speed, 0.0f);
    EXPECT_FALSE(controller->gp_1->activeSelf());
    // The dialog is delayed: it is still hidden on the frame of the explosion and has to be up 2.2
    // seconds later.
    EXPECT_FALSE(controller->level_fail->activeSelf());
    Drive(0, 2.2, [] { return false; });
    EXPECT_TRUE(controller->level_fail->activeSelf());
    EXPECT_TRUE(controller->level_complete_or_fail_event);
}

// Every level: the items a real level needs, and its junction decided by the control alone, with a
// control value per choice.
class EveryLevel : public LevelRoute, public ::testing::WithParamInterface<int> {
protected:
    EveryLevel() : LevelRoute(GetParam()) {}
    static float ControlFor(const std::string& tag) {
        // Any tag other than the two turns maps to the resting middle value.
        return tag == "Turn Right" ? 1.0f : tag == "Turn Left" ? 0.0f : 0.5f;
    }
    // The first junction's volumes: the correct choice and a wrong one.
    void Choices(std::string& right, std::string& wrong) {
        for (game::TurningSlider_Access* v : All<game::TurningSlider_Access>()) {
            const std::string& tag = v->gameObject()->tag();
            // Searching for a prefix from position 0 is a starts-with test. A path named
            // branch_1_correct fills right and any other branch_1_ path fills wrong, while
            // branch_10_ names do not match because of the underscore. When several volumes match,
            // the last one found wins.
            bool correct = v->newPath &&
                           v->newPath->gameObject()->name.find("_correct") != std::string::npos &&
                           v->newPath->gameObject()->name.rfind("branch_1_", 0) == 0;
            bool first = v->newPath && v->newPath->gameObject()->name.rfind("branch_1_", 0) == 0;
            if (!first) continue;
            (correct ? right : wrong) = tag;
        }
    }
};

TEST_P(EveryLevel, HasTheItemsOfARealLevel) {
    EXPECT_GE(All<game::Signal_Identifier>().size(), 1u);
    // A set, so that several boards with the same limit count once.
    std::set<float> limits;
    for (game::SpeedLimit_Handler* b : All<game::SpeedLimit_Handler>()) limits.insert(b->Limit);
    EXPECT_GE(limits.size(), 2u) << "boards with two or more limits";
    auto crossings = All<game::Car_Barrier_Handler>();
    // Fatal on purpose, because the next check indexes the first crossing.
    ASSERT_GE(crossings.size(), 1u);
    EXPECT_GE(crossings[0]->carProps->transform()->childCount(), 1) << "road cars at the crossing";
    int fails = 0;
    for (tw::BoxCollider* b : All<tw::BoxCollider>())
        if (b->gameObject()->CompareTag("Train_Collided_TriggerFail")) ++fails;
    EXPECT_GE(fails, 1) << "a fatal wrong branch";
    std::string right, wrong;
    Choices(right, wrong);
    EXPECT_FALSE(right.empty());
    EXPECT_FALSE(wrong.empty());
}

TEST_P(EveryLevel, TheCorrectChoicePassesTheJunctionAndAWrongOneCrashes) {
    std::string right, wrong;
    Choices(right, wrong);
    ASSERT_FALSE(wrong.empty());
    hud->leftRight_scroll->SetValue(ControlFor(right));
    Walker()->speed = 16;
    // Past the first junction: the train runs on its correct branch.
    ASSERT_TRUE(Drive(16, 240,
                      [&] {
                          // The junction counts as passed when entry 0 of the walker's paths is
                          // the correct branch and the waypoint is beyond 6, so merely being
                          // switched onto the branch is not enough. An empty list gives null and
                          // the drive goes on.
                          auto* pn = Walker()->_pathNodes.empty() ? nullptr : Walker()->_pathNodes[0].get();
                          return pn && pn->gameObject()->name == "branch_1_correct" &&
                                 Walker()->currentWayPoint > 6;
                      }))
        << "level " << GetParam();
    EXPECT_EQ(Explosions(), 0);
    EXPECT_FALSE(controller->level_complete_or_fail_event);
}

TEST_P(EveryLevel, AWrongChoiceCrashesAndFails) {
    std::string right, wrong;
    Choices(right, wrong);
    ASSERT_FALSE(wrong.empty());
    hud->leftRight_scroll->SetValue(ControlFor(wrong));
    Walker()->speed = 16;
    ASSERT_TRUE(Drive(16, 240, [&] { return Explosions() > 0; })) << "level " << GetParam();
    Drive(0, 2.2, [] { return false; });
    EXPECT_TRUE(controller->level_fail->activeSelf());
}

// The upper end of Range is excluded, so this runs levels 1 to 20, each as its own named case such
// as Level7.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 21),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Three junctions close together (left, then straight on, then right): one warning board names all three
// in order; the train that takes each correct branch reaches the final station, and a wrong choice at
// any one of them crashes.
constexpr const char* kThreeJunctions = R"(level 30
mode passenger
countdown 300
station "A"
straight 400
junction correct=left
straight 60
junction correct=straight
straight 60
junction correct=right
straight 200
final "B"
)";

class ThreeJunctions : public LevelRoute {
protected:
    ThreeJunctions() : LevelRoute(1, kThreeJunctions) {}
    // The junctions passed so far, read from the container the locomotive runs on.
    int Passed() {
        auto* pn = Walker()->_pathNodes.empty() ? nullptr : Walker()->_pathNodes[0].get();
        const std::string name = pn ? pn->gameObject()->name : "";
        return name.rfind("branch_", 0) == 0 ? name[7] - '0' : 0;
    }
    // Drives with the control at each junction's choice (or `wrongAt`'s wrong one) until `done`.
    template <class Done>
    bool DriveThrough(int wrongAt, Done done) {
        static const float correct[] = {0.0f, 0.5f, 1.0f}, wrong[] = {1.0f, 0.0f, 0.5f};
        Walker()->speed = 16;
        return Drive(16, 200, [&] {
            const int next = std::clamp(Passed(), 0, 2);
            hud->leftRight_scroll->SetValue(next + 1 == wrongAt ? wrong[next] : correct[next]);
            return done();
        });
    }
};

TEST_F(ThreeJunctions, OneBoardNamesThemInOrder) {
    std::vector<std::string> arrows;
    for (tw::Transform* board : level->transform()->Find("Items/junctionSign/JunctionBoard")->children())
        arrows.push_back(board->gameObject()->name);
    EXPECT_EQ(arrows,
              (std::vector<std::string>{"Arrow 1 Turn Left", "Arrow 2 Straight", "Arrow 3 Turn Right"}));
    int boards = 0;
    for (tw::Transform* item : level->transform()->Find("Items")->children())
        boards += item->gameObject()->name == "junctionSign";
    EXPECT_EQ(boards, 1);
}

TEST_F(ThreeJunctions, TheCorrectBranchesReachTheFinalStation) {
    ASSERT_TRUE(DriveThrough(0, [&] { return Passed() == 3 && Walker()->currentWayPoint > 8; }));
    EXPECT_EQ(Explosions(), 0);
}

class ThreeJunctionsWrongAt : public ThreeJunctions, public ::testing::WithParamInterface<int> {};

TEST_P(ThreeJunctionsWrongAt, CrashesThere) {
    ASSERT_TRUE(DriveThrough(GetParam(), [&] { return Explosions() > 0; }));
    EXPECT_EQ(Passed(), GetParam()) << "the crash is on the wrong leg of that junction";
}

INSTANTIATE_TEST_SUITE_P(Junction, ThreeJunctionsWrongAt, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace worldtest
