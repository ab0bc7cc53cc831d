/*
 * Checks the background traffic and passengers: delayed starts, one-time triggers and volumes that
 * hide what enters them. Each test builds a small object tree with its movers switched off, adds
 * the component under test, and then looks at which movers are enabled and which objects are
 * active. Contacts are made by calling OnTriggerEnter directly, so no vehicle has to be driven
 * into a volume. Delays are checked by running the clock to just before the limit and then just
 * past it, which makes the order and length of the Run calls part of each test.
 */
#include "engine/animation/animator.h"
#include "engine/animation/path_mover.h"
#include "engine/animation/walk_gait.h"
#include "world/ambient_traffic.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

using game::TrainNPC_MovementIncrease;

class AmbientTest : public WorldTest {};

// The running total places each check: 2.9 s is before the 3 s start and 3.1 s after it, 4.1 s is
// past the one second for which the horn object shows, and 13.1 s is past the speed gain, which
// takes 5 to 7.
TEST_F(AmbientTest, GroupStartsThreeSecondsAfterActivationAndGainsTwoAfterTenMore) {
    GameObject* group = world().CreateGameObject("ambient");
    // The group is assembled while inactive, so the three seconds are measured from the
    // SetActive(true) below and not from the moment the component is added.
    group->SetActive(false);
    GameObject* locos = world().CreateGameObject("locos", group->transform());
    GameObject* shown = world().CreateGameObject("horn", group->transform());
    shown->SetActive(false);
    std::vector<SplineWalker*> walkers;
    for (int i = 0; i < 3; ++i) {
        GameObject* l = world().CreateGameObject("loco", locos->transform());
        auto* w = l->AddComponent<SplineWalker>();
        w->useKXPath = false;
        w->isLocomotor = true;
        w->speed = 5;
        w->SetEnabled(false);
        walkers.push_back(w);
    }
    auto* npc = group->AddComponent<TrainNPC_MovementIncrease>();
    npc->trainLocomotive.resize(1);  // fewer slots than locomotives: the list grows
    group->SetActive(true);
    Run(2.9);
    for (auto* w : walkers) EXPECT_FALSE(w->enabled());
    Run(0.2);
    for (auto* w : walkers) EXPECT_TRUE(w->enabled());
    EXPECT_TRUE(shown->activeSelf());
    ASSERT_EQ(npc->trainLocomotive.size(), 3u);
    EXPECT_EQ(npc->trainLocomotive[2].get(), walkers[2]->gameObject());
    Run(1.0);
    EXPECT_FALSE(shown->activeSelf()) << "shown for the first second only";
    Run(9.0);  // 10 s after the start
    for (auto* w : walkers) EXPECT_NEAR(w->speed, 7.0f, 1e-4f);
    // Off and on again with no time between, so whatever changes in the next four seconds could
    // come only from the activation itself.
    group->SetActive(false);
    group->SetActive(true);
    Run(4.0);
    for (auto* w : walkers)
        EXPECT_NEAR(w->speed, 7.0f, 1e-4f) << "re-activating does not restart; paused while off";
}

// The wagon comes first to show that its contact neither starts the cars nor uses up the single
// start, which the locomotive still triggers afterwards.
TEST_F(AmbientTest, CrossingStartsItsCarsOnceAndOnlyForTheLocomotive) {
    GameObject* cars = world().CreateGameObject("carProps");
    std::vector<tw::PathMover*> movers;
    for (int i = 0; i < 2; ++i) {
        auto* m = world().CreateGameObject("car", cars->transform())->AddComponent<tw::PathMover>();
        m->points = {{0, 0, 0}, {0, 0, 50}};
        m->SetEnabled(false);
        movers.push_back(m);
    }
    auto* crossing = world().CreateGameObject("crossing")->AddComponent<game::Car_Barrier_Handler>();
    crossing->carProps = cars;
    crossing->OnTriggerEnter(Col(Body("wagon", "trainVagon")));
    for (auto* m : movers) EXPECT_FALSE(m->enabled());
    GameObject* loco = Body("loco", "Player", true, true);
    crossing->OnTriggerEnter(Col(loco));
    for (auto* m : movers) EXPECT_TRUE(m->enabled());
    // Switching one car off by hand makes a repeated start visible: if the second contact enabled
    // the movers again, this one would come back on.
    movers[0]->SetEnabled(false);  // a car stopped by something else
    crossing->OnTriggerEnter(Col(loco));
    EXPECT_FALSE(movers[0]->enabled()) << "a second contact starts nothing";
}

// The handler's person count is settled in its first frame, so the order here matters: a and b
// exist before that frame, while late is made after it and must be left alone by both
// initalize_Movement and disableAll.
TEST_F(AmbientTest, PassengersCountedBeforeTheFirstFrameWalkAndHide) {
    GameObject* group = world().CreateGameObject("Passengers");
    auto make = [&] {
        GameObject* p = world().CreateGameObject("person", group->transform());
        p->AddComponent<tw::Animator>();
        auto* m = p->AddComponent<tw::PathMover>();
        m->points = {{0, 0, 0}, {0, 0, 5}};
        m->SetEnabled(false);
        return p;
    };
    GameObject* a = make();
    GameObject* b = make();
    // Only a gets a body with legs; b stays without them, so the pair covers both a passenger that
    // receives a gait and one that does not.
    GameObject* body = world().CreateGameObject("body", a->transform());
    GameObject* leg = world().CreateGameObject("legL", body->transform());
    world().CreateGameObject("legR", body->transform());
    auto* handler = group->AddComponent<game::Person_MovementHandler>();
    Run(1.0 / 60);
    GameObject* late = make();
    EXPECT_EQ(handler->totalPersons, 2);
    handler->initalize_Movement();
    for (GameObject* p : {a, b}) {
        EXPECT_TRUE(p->GetComponent<tw::Animator>()->GetBool("isWalking"));
        EXPECT_TRUE(p->GetComponent<tw::PathMover>()->enabled());
    }
    EXPECT_FALSE(late->GetComponent<tw::PathMover>()->enabled()) << "added after the first frame: not moved";
    // A single sample could catch the leg near the middle of its swing, so the widest angle over
    // 40 frames, about two thirds of a second, is kept.
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        Run(1.0 / 60);
        float x = leg->transform()->localEulerAngles().x;
        // Folds an angle reported as 0 to 360 into its distance from zero, so a backward swing of
        // 10 degrees, read as 350, counts as 10.
        widest = std::max(widest, std::min(x, 360 - x));
    }
    ASSERT_NE(a->GetComponent<tw::WalkGait>(), nullptr);
    EXPECT_TRUE(a->GetComponent<tw::WalkGait>()->walking);
    EXPECT_GT(widest, 10.0f) << "a walking passenger swings its legs";
    EXPECT_EQ(b->GetComponent<tw::WalkGait>(), nullptr) << "no legs, no gait";
    handler->disableAll();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(late->activeSelf());
}

// The two volumes choose differently: the first hides the wagon but spares the locomotive, while
// the second hides an object that has a PathMover and leaves one without it alone.
TEST_F(AmbientTest, EndVolumesHideWhatTheyAreFor) {
    auto* trainEnd = world().CreateGameObject("end")->AddComponent<game::NPC_TrainDeactivator>();
    GameObject* wagon = Body("wagon", "trainVagon");
    GameObject* loco = Body("loco", "Player", true, true);
    trainEnd->OnTriggerEnter(Col(loco));
    trainEnd->OnTriggerEnter(Col(wagon));
    EXPECT_TRUE(loco->activeSelf());
    EXPECT_FALSE(wagon->activeSelf()) << "a wagon, the player's included, is hidden";

    auto* hider = world().CreateGameObject("hider")->AddComponent<game::DisablePerson_TrainEvent>();
    GameObject* walker = Body("person", "", false);
    // The mover is disabled, which shows that having the component is enough to be hidden; it need
    // not be moving.
    walker->AddComponent<tw::PathMover>()->SetEnabled(false);
    GameObject* still = Body("post", "", false);
    hider->OnTriggerEnter(Col(still));
    hider->OnTriggerEnter(Col(walker));
    EXPECT_TRUE(still->activeSelf());
    EXPECT_FALSE(walker->activeSelf());
}

// The checks at 19.9 s and 20.1 s sit on either side of the delay.
TEST_F(AmbientTest, DelayedMoverStartsAfterTwentySeconds) {
    GameObject* g = world().CreateGameObject("bus");
    auto* m = g->AddComponent<tw::PathMover>();
    m->points = {{0, 0, 0}, {0, 0, 50}};
    m->SetEnabled(false);
    g->AddComponent<game::Delayed_SplineMoveEnabler>();
    Run(19.9);
    EXPECT_FALSE(m->enabled());
    Run(0.2);
    EXPECT_TRUE(m->enabled());
}

}  // namespace
}  // namespace worldtest
