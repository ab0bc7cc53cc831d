/*
 * Checks what happens when a train touches a speed-limit board, a junction volume or a fatal
 * volume. Three fixtures build the vehicles, set the controls and call OnTriggerEnter directly,
 * then read the result from the HUD text, the stored preferences, the walkers' waypoints and
 * speeds, and the log. The locomotive holds its wagons in allLocomotorVagonsList, and the tests
 * rely on that list to carry a path switch or a stop on to the wagons. Effects that come later,
 * such as the waypoint step and the failed level, are checked by running time to just before and
 * just after they are due.
 */
#include "engine/animation/animator.h"
#include "engine/platform/services.h"
#include "state/pref_keys.h"
#include "world/junction.h"
#include "world/speed_limit_handler.h"
#include "world/wrong_path.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

using game::SpeedLimit_Handler;
using game::TurningSlider_Access;
using Vantor::Trackwright::pathNodes;

// ---------------------------------------------------------------- speed-limit boards

class BoardTest : public WorldTest {
protected:
    // The returned board is ready for contact only because one frame has run; without it the limit
    // would still be the scene's value and not the raised one.
    SpeedLimit_Handler* Board(float limit, bool horn) {
        auto* b = world().CreateGameObject("board")->AddComponent<SpeedLimit_Handler>();
        b->Limit = limit;
        b->blowHorn = horn;
        Run(1.0 / 60);  // its Start raises the limit
        return b;
    }
};

// The raise is 20, so a scene value of 10 becomes 30 and 0 becomes 20. The text is rounded while
// the stored value keeps its fraction: 12.6 becomes 32.6, shown as "33".
TEST_F(BoardTest, PostsTheRaisedLimitAndStoresIt) {
    auto* c = Controller();
    struct Case {
        float scene;
        const char* shown;
        float stored;
    };
    for (const Case& k : {Case{10, "30", 30}, Case{0, "20", 20}, Case{12.6f, "33", 32.6f}}) {
        SpeedLimit_Handler* b = Board(k.scene, false);
        b->OnTriggerEnter(Col(Body("loco", "Player", true, true)));
        EXPECT_EQ(c->currentLimit->text, k.shown) << k.scene;
        EXPECT_NEAR(game::keys::kSpeedLimit.Get(), k.stored, 1e-4f) << k.scene;
    }
    EXPECT_FALSE(c->HornButton->GetComponent<tw::Animator>()->enabled())
        << "no horn prompt with blowHorn off";
}

// A known limit of 30 is set in both the text and the preference first, so that a wagon changing
// the text would show. The log count rises with both contacts, but only the locomotive posts the
// new limit, 40 + 20 = 60, and starts the horn prompt.
TEST_F(BoardTest, AmbientContactOnlyLogsAndTheHornBoardPrompts) {
    auto* c = Controller();
    c->currentLimit->text = "30";
    game::keys::kSpeedLimit.Set(30);
    SpeedLimit_Handler* b = Board(40, true);
    b->OnTriggerEnter(Col(Body("car", "trainVagon")));
    EXPECT_EQ(tw::Log::CountContaining("TRIGGERED"), 1u);
    EXPECT_EQ(c->currentLimit->text, "30");
    EXPECT_FALSE(c->HornButton->GetComponent<tw::Animator>()->enabled());
    b->OnTriggerEnter(Col(Body("loco", "Player", true, true)));
    EXPECT_EQ(tw::Log::CountContaining("TRIGGERED"), 2u);
    EXPECT_EQ(c->currentLimit->text, "60");
    EXPECT_TRUE(c->HornButton->GetComponent<tw::Animator>()->enabled()) << "the horn prompt runs";
}

// ---------------------------------------------------------------- junctions

class JunctionTest : public WorldTest {
protected:
    // The wagons start at waypoints 7 and 8 on node 1, away from the zeros a switch sets, so
    // Switched cannot be true just because nothing had moved yet. The branch starts inactive for
    // the same reason: a switch has to activate it.
    JunctionTest() {
        Controller();
        branch = world().CreateGameObject("branch")->AddComponent<pathNodes>();
        branch->gameObject()->SetActive(false);
        loco = Body("loco", "Player", true, true);
        for (int i = 0; i < 2; ++i) {
            wagons[i] = Body("wagon", "trainVagon");
            auto* w = wagons[i]->GetComponent<SplineWalker>();
            w->currentWayPoint = 7 + i;
            w->currentPathNode = 1;
            loco->GetComponent<SplineWalker>()->allLocomotorVagonsList.push_back(wagons[i]);
        }
    }
    TurningSlider_Access* Volume(const char* tag) {
        GameObject* g = world().CreateGameObject(tag);
        g->SetTag(tag);
        auto* v = g->AddComponent<TurningSlider_Access>();
        v->newPath = branch;
        return v;
    }
    // True only when the vehicle's first path is the branch and both of its indices are back at 0.
    // The empty check has to come first, because a walker without a path has no element 0 to read.
    bool Switched(GameObject* vehicle) const {
        auto* w = vehicle->GetComponent<SplineWalker>();
        return !w->_pathNodes.empty() && w->_pathNodes[0].get() == branch && w->currentWayPoint == 0 &&
               w->currentPathNode == 0;
    }
    pathNodes* branch;
    GameObject* loco;
    GameObject* wagons[2];
};

TEST_F(JunctionTest, OnlyTheVolumeMatchingTheControlSwitches) {
    struct Case {
        float control;
        const char* tag;
        bool switches;
    };
    for (const Case& k :
         {Case{0.5f, "Straight", true}, Case{0.5f, "Turn Right", false}, Case{0.5f, "Turn Left", false},
          Case{0.51f, "Turn Right", true}, Case{0.51f, "Straight", false}, Case{0.51f, "Turn Left", false},
          Case{0.49f, "Turn Left", true}, Case{0.49f, "Turn Right", false}, Case{0.49f, "Straight", false},
          Case{1.0f, "Untagged", false}}) {
        EXPECT_EQ(TurningSlider_Access::ChoiceMatches(k.tag, k.control), k.switches)
            << k.tag << " at " << k.control;
    }
    // The same rule goes through a real contact here: at 0.51 the Straight volume has to leave the
    // train and the branch untouched before the Turn Right volume switches both.
    hud->leftRight_scroll->SetValue(0.51f);
    Volume("Straight")->OnTriggerEnter(Col(loco));
    EXPECT_FALSE(Switched(loco));
    EXPECT_FALSE(branch->gameObject()->activeSelf());
    Volume("Turn Right")->OnTriggerEnter(Col(loco));
    EXPECT_TRUE(Switched(loco));
    EXPECT_TRUE(branch->gameObject()->activeSelf());
    EXPECT_EQ(loco->GetComponent<SplineWalker>()->tmpPN.get(), branch);
    for (GameObject* w : wagons)
        EXPECT_TRUE(Switched(w)) << "every wagon restarts at waypoint 0 of the branch";
}

// A wagon's own contact must not switch it, since wagons follow when the locomotive does. The
// crate has the locomotive's tag but no walker, so the tag alone is not enough either.
TEST_F(JunctionTest, WagonsAndObjectsWithoutWalkerChangeNothing) {
    TurningSlider_Access* v = Volume("Straight");
    v->OnTriggerEnter(Col(wagons[0]));
    v->OnTriggerEnter(Col(Body("crate", "Player", false)));
    EXPECT_FALSE(Switched(wagons[0]));
    EXPECT_FALSE(Switched(loco));
    EXPECT_FALSE(branch->gameObject()->activeSelf());
}

// The contact is recorded and the collider disabled at once, but the step from waypoint 4 to 5
// waits half a second: still 4 at 0.4 s, 5 at 0.6 s. The wagon's earlier contact must not use up
// the single trigger.
TEST_F(JunctionTest, NodePathAdderAdvancesTheLocomotiveOnceAfterHalfASecond) {
    GameObject* g = world().CreateGameObject("adder");
    auto* box = g->AddComponent<tw::BoxCollider>();
    box->isTrigger = true;
    auto* adder = g->AddComponent<game::Node_Path_Adder>();
    auto* w = loco->GetComponent<SplineWalker>();
    w->currentWayPoint = 4;
    adder->OnTriggerEnter(Col(wagons[0]));
    EXPECT_FALSE(adder->once);
    adder->OnTriggerEnter(Col(loco));
    EXPECT_TRUE(adder->once);
    EXPECT_FALSE(box->enabled());
    Run(0.4);
    EXPECT_EQ(w->currentWayPoint, 4);
    Run(0.2);
    EXPECT_EQ(w->currentWayPoint, 5);
    // Calling the handler directly bypasses the disabled collider, so it is the once flag that has
    // to stop a second step here.
    adder->OnTriggerEnter(Col(loco));
    Run(1.0);
    EXPECT_EQ(w->currentWayPoint, 5) << "a second contact does nothing";
    EXPECT_EQ(wagons[0]->GetComponent<SplineWalker>()->currentWayPoint, 7) << "wagons keep their index";
}

// ---------------------------------------------------------------- wrong path

class CrashTest : public WorldTest {
protected:
    // Speeds of 12 and a slider at 0.8 give the crash something to reset; from zero, the later
    // checks for 0 would pass even if nothing happened. The spawn point is off the origin so that
    // the explosion's position can be told from a default one.
    CrashTest() {
        controller = Controller();
        loco = Body("loco", "Player", true, true);
        wagon = Body("wagon", "trainVagon");
        loco->GetComponent<SplineWalker>()->allLocomotorVagonsList.push_back(wagon);
        loco->GetComponent<SplineWalker>()->speed = 12;
        wagon->GetComponent<SplineWalker>()->speed = 12;
        handler = loco->AddComponent<game::WrongPath_FailEvent_Handler>();
        prefab = world().CreateTemplateObject("Boom");
        handler->explosionPrefab = prefab;
        handler->explosionSpawnPoint = world().CreateGameObject("spawn");
        handler->explosionSpawnPoint->transform()->SetPosition({3, 0, 40});
        fail = Body("fail", "Train_Collided_TriggerFail", false);
        hud->accel_Slider->SetValue(0.8f);
        hud->slidingVal2 = 0.8f;
    }
    // Reads the platform's vibration counter, taking a missing entry as 0. The test compares it
    // before and after, so vibrations counted earlier do not matter.
    static int Vibrations() { return std::stoi(tw::Platform().Query("vibrate.count").value_or("0")); }
    game::Gameplay_Script_Handler* controller;
    GameObject *loco, *wagon, *fail, *prefab;
    game::WrongPath_FailEvent_Handler* handler;
};

// The second crash comes at 1 s while the first failure is still pending. Nothing has failed at
// 1.95 s, the panel is up at 2.05 s, and the run goes on to 3.55 s, past the 3 s at which a wait
// begun by the second crash would have ended.
TEST_F(CrashTest, CrashStopsTheTrainAndFailsOnceTwoSecondsLater) {
    auto count = [&] {
        int n = 0;
        for (GameObject* g : world().AllObjects())
            if (g->name == "Boom(Clone)") ++n;
        return n;
    };
    int before = Vibrations();
    handler->OnTriggerEnter(Col(Body("board", "Untagged", false)));
    EXPECT_EQ(count(), 0) << "other volumes are ignored";
    handler->OnTriggerEnter(Col(fail));
    EXPECT_EQ(count(), 1);
    GameObject* boom = nullptr;
    for (GameObject* g : world().AllObjects())
        if (g->name == "Boom(Clone)") boom = g;
    EXPECT_EQ(boom->transform()->position(), glm::vec3(3, 0, 40));
    EXPECT_FALSE(controller->gp_1->activeSelf()) << "driving buttons hidden";
    EXPECT_EQ(hud->accel_Slider->value, 0.0f);
    EXPECT_EQ(hud->slidingVal2, 0.0f);
    EXPECT_EQ(loco->GetComponent<SplineWalker>()->speed, 0.0f);
    EXPECT_EQ(wagon->GetComponent<SplineWalker>()->speed, 0.0f);

    Run(1.0);
    handler->OnTriggerEnter(Col(fail));
    EXPECT_EQ(count(), 2) << "every contact sets off another explosion";
    Run(0.95);
    EXPECT_FALSE(controller->level_fail->activeSelf()) << "not before 2 s";
    Run(0.1);
    EXPECT_TRUE(controller->level_fail->activeSelf());
    Run(1.5);
    EXPECT_EQ(Vibrations() - before, 1) << "one failure for two crashes";
}

// Five seconds at time scale 0 is well over the two-second wait, so a wait on unscaled time would
// already have failed the level. Once time moves again, the whole wait is still to come.
TEST_F(CrashTest, TheFailureWaitStandsStillWhilePaused) {
    handler->OnTriggerEnter(Col(fail));
    world().clock().timeScale = 0.0;
    Run(5.0);
    EXPECT_FALSE(controller->level_fail->activeSelf());
    world().clock().timeScale = 1.0;
    Run(2.1);
    EXPECT_TRUE(controller->level_fail->activeSelf());
}

// Two contacts must leave just one message in the log, and a missing prefab must not keep the
// train from stopping or the level from failing.
TEST_F(CrashTest, WithoutItsEffectTheCrashStillFails) {
    handler->explosionPrefab = nullptr;
    handler->OnTriggerEnter(Col(fail));
    handler->OnTriggerEnter(Col(fail));
    EXPECT_EQ(tw::Log::CountContaining("explosionPrefab is not set"), 1u);
    EXPECT_EQ(loco->GetComponent<SplineWalker>()->speed, 0.0f);
    Run(2.1);
    EXPECT_TRUE(controller->level_fail->activeSelf());
}

}  // namespace
}  // namespace worldtest
