// Level 1 built from its route as the game builds it, with this folder's track-side items, driven by
// its passenger train: taking the junction's correct branch runs on past signals, boards and the level
// crossing; leaving the control at rest takes a wrong branch into a crash and a failed level.
#include <glm/gtx/norm.hpp>

#include "engine/animation/path_mover.h"
#include "level/route/route_templates.h"
#include "motion/level_link.h"
#include "state/pref_keys.h"
#include "world/ambient_traffic.h"
#include "world/explosion_effect.h"
#include "world/junction.h"
#include "world/signals.h"
#include "world/speed_limit_handler.h"
#include "world/tutorial.h"
#include "world/wrong_path.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

using Vantor::Trackwright::pathNodes;

// Wires up by hand what a level needs: the controller, the route and the train share one level
// instance, and CurrentLevel points to them. Child 2 of the level is the start position and child
// 3 carries the route, so the tests depend on the order in which the template lays out its
// children.
class Level1Route : public WorldTest {
protected:
    Level1Route() {
        game::keys::kSelectedLevel.Set(2);  // the tutorial's freezes are tested on their own
        controller = Controller();
        GameObject* tmpl = world().templates().Find(game::route::LevelTemplatePath(1));
        EXPECT_NE(tmpl, nullptr);
        level = world().Instantiate(*tmpl);
        level->SetActive(true);
        route = level->transform()->GetChild(3)->gameObject()->GetComponent<pathNodes>();
        controller->pathN = route;
        auto& link = Vantor::Trackwright::CurrentLevel();
        link.controller = controller;
        // The lambda captures the fixture, so the link must not outlive it; the destructor resets
        // the link for that reason.
        link.route = [this] { return tw::Ref<pathNodes>(route); };
        link.displaySpeed = [](float) {};
        tw::Transform* start = level->transform()->GetChild(2);
        GameObject* train = world().templates().Find(game::route::TrainTemplatePath(0));
        loco = world().Instantiate(*train, start->position(), start->rotation());
        controller->player = loco;
    }
    ~Level1Route() override { Vantor::Trackwright::CurrentLevel() = {}; }

    template <class T>
    std::vector<T*> All() {
        return level->GetComponentsInChildren<T>(true);
    }
    SplineWalker* Walker() { return loco->GetComponent<SplineWalker>(); }
    // Drives at `speed` until `done` holds or `seconds` have passed; returns whether it held.
    template <class Done>
    bool Drive(float speed, double seconds, Done done) {
        // Counts 60 frames to a second and tests the condition after each frame, so at least one
        // frame runs even if the condition already holds.
        for (int i = 0; i < int(seconds * 60); ++i) {
            // Holds the speed against whatever the level does to it, but only while the train is
            // moving. A stop caused by a crash therefore stays a stop, and a test has to set a
            // first speed itself before driving.
            if (Walker()->speed > 0) Walker()->speed = speed;
            rt.Frame();
            if (done()) return true;
        }
        return false;
    }
    int Explosions() { return int(world().FindObjectsOfType<game::ExplosionEffect>().size()); }

    game::Gameplay_Script_Handler* controller;
    GameObject* level;
    GameObject* loco;
    pathNodes* route;
};

// The counts are lower limits, so the route may gain items without breaking the test. The log
// check catches an item that was named in the route but could not be built.
TEST_F(Level1Route, EveryKindOfItemIsBuilt) {
    EXPECT_GE(All<game::Signal_Identifier>().size(), 2u);
    EXPECT_GE(All<game::SpeedLimit_Handler>().size(), 2u);
    EXPECT_GE(All<game::TurningSlider_Access>().size(), 2u);
    EXPECT_GE(All<game::Car_Barrier_Handler>().size(), 1u);
    EXPECT_GE(All<game::TutorailHandlerScript>().size(), 2u);
    EXPECT_NE(loco->GetComponent<game::WrongPath_FailEvent_Handler>(), nullptr);
    int fails = 0;
    for (tw::BoxCollider* b : All<tw::BoxCollider>())
        if (b->gameObject()->CompareTag("Train_Collided_TriggerFail")) ++fails;
    EXPECT_GE(fails, 1) << "a fatal wrong branch";
    EXPECT_EQ(tw::Log::CountContaining("has no builder"), 0u);
}

TEST_F(Level1Route, RightBranchRunsOnPastSignalsBoardsAndTheCrossing) {
    // Fully over to the right is above 0.5, so the Turn Right volume is the one that matches.
    hud->leftRight_scroll->SetValue(1.0f);
    game::Signal_Identifier* first = All<game::Signal_Identifier>().front();
    // A signal's first child is its proceed light and its second the stop light; before the train
    // comes, only stop is shown.
    GameObject* proceed = first->transform()->GetChild(0)->gameObject();
    GameObject* stop = first->transform()->GetChild(1)->gameObject();
    EXPECT_FALSE(proceed->activeSelf());
    EXPECT_TRUE(stop->activeSelf());
    Walker()->speed = 14;
    ASSERT_TRUE(Drive(14, 60, [&] { return proceed->activeSelf(); }))
        << "the signal clears as the train comes";
    EXPECT_FALSE(stop->activeSelf());
    // The wait begins with stop hidden, as just checked, so it can end only when the signal has
    // changed back behind the train.
    ASSERT_TRUE(Drive(14, 60, [&] { return stop->activeSelf(); }))
        << "and shows stop once the last wagon is past";
    EXPECT_NE(controller->currentLimit->text, "") << "a board has posted its limit";

    game::Car_Barrier_Handler* crossing = All<game::Car_Barrier_Handler>().front();
    ASSERT_TRUE(Drive(14, 90, [&] { return crossing->fired(); }));
    int moving = 0;
    for (tw::PathMover* m : crossing->carProps->GetComponentsInChildren<tw::PathMover>(true))
        if (m->enabled()) ++moving;
    EXPECT_GE(moving, 2) << "the road cars drive up";
    // The condition never holds, so this simply drives on for another 20 s, giving a wrong branch
    // time to show itself as an explosion, a failed level or a stopped train.
    Drive(14, 20, [] { return false; });
    EXPECT_EQ(Explosions(), 0);
    EXPECT_FALSE(controller->level_fail->activeSelf());
    EXPECT_GT(Walker()->speed, 0.0f);
}

// At 0.5 neither turning volume matches, so the train keeps to the branch that ends in the crash.
TEST_F(Level1Route, ControlLeftAtRestTakesTheWrongBranchAndFails) {
    hud->leftRight_scroll->SetValue(0.5f);
    Walker()->speed = 14;
    ASSERT_TRUE(Drive(14, 120, [&] { return Explosions() > 0; })) << "the train crashes on the wrong branch";
    EXPECT_EQ(Walker()->speed, 0.0f);
    EXPECT_FALSE(controller->gp_1->activeSelf());
    // Drive returns in the frame of the explosion, when the two-second wait has only just begun,
    // so the panel must still be hidden.
    EXPECT_FALSE(controller->level_fail->activeSelf());
    // The train stands at speed 0, so this only lets time pass, 2.2 s being just over the wait.
    Drive(0, 2.2, [] { return false; });
    EXPECT_TRUE(controller->level_fail->activeSelf());
    EXPECT_TRUE(controller->level_complete_or_fail_event);
}

}  // namespace
}  // namespace worldtest
