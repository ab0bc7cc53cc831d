/*
 * Drives the Animator state machine with simulated world time and reads the outcome from the
 * current state and a child's rotation. One test moves between states by trigger, the other by a
 * bool parameter and across a spell of being disabled. States and transitions are assigned after
 * the component is added, so Play has to start the machine before time moves.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace tw {
namespace {

TEST(Animator, TriggersMoveBetweenStatesAndDriveTheirMotion) {
    World world;
    GameObject* barrier = world.CreateGameObject("barrier");
    GameObject* arm = world.CreateGameObject("Arm", barrier->transform());
    auto* anim = barrier->AddComponent<Animator>();
    anim->states = {AnimState{"Up", MotionKind::Rotate, "Arm", {0, 0, 80}, {0, 0, 0}, 1.0f, false},
                    AnimState{"Down", MotionKind::Rotate, "Arm", {0, 0, 0}, {0, 0, 80}, 1.0f, false}};
    anim->transitions = {AnimTransition{"Any", "Down", "goDown", "", true},
                         AnimTransition{"Any", "Up", "goUp", "", true}};
    anim->defaultState = "Up";
    // Components added after creation wake at once; restart the state machine as data would.
    anim->Play("Up");
    world.Advance(1.5);
    EXPECT_NEAR(arm->transform()->localEulerAngles().z, 0, 0.01);

    // The state has already changed when SetTrigger returns, before time moves. Hash and plain
    // name lead to the same trigger, as the fired list shows both by name.
    anim->SetTrigger(Animator::StringToHash("goDown"));
    EXPECT_EQ(anim->currentState(), "Down");
    world.Advance(0.5);
    // Half of the 1 s motion from 0 to 80 has passed; the wide limits accept an eased curve as
    // well as a linear 40.
    float mid = arm->transform()->localEulerAngles().z;
    EXPECT_GT(mid, 10);
    EXPECT_LT(mid, 70);
    world.Advance(1.0);
    EXPECT_NEAR(arm->transform()->localEulerAngles().z, 80, 0.01);
    anim->SetTrigger("goUp");
    world.Advance(1.1);
    EXPECT_EQ(anim->currentState(), "Up");
    EXPECT_EQ(anim->firedTriggers(), (std::vector<std::string>{"goDown", "goUp"}));
    EXPECT_FALSE(anim->IsTriggerSet("goUp")) << "consumed by its transition";
}

TEST(Animator, BoolParameterTransitionAndDisabledAnimatorHoldsItsTrigger) {
    World world;
    auto* anim = world.CreateGameObject("door")->AddComponent<Animator>();
    anim->states = {AnimState{"Closed"}, AnimState{"Open"}};
    // The last value is what the bool must equal for the transition to be taken.
    anim->transitions = {AnimTransition{"Closed", "Open", "", "open", true},
                         AnimTransition{"Open", "Closed", "", "open", false}};
    anim->Play("Closed");
    anim->SetBool("open", true);
    world.Frame(1.0 / 60);
    EXPECT_EQ(anim->currentState(), "Open");
    anim->SetEnabled(false);
    anim->SetBool("open", false);
    world.Advance(1.0);
    EXPECT_EQ(anim->currentState(), "Open") << "a disabled animator does not run";
    anim->SetEnabled(true);
    world.Frame(1.0 / 60);
    EXPECT_EQ(anim->currentState(), "Closed");
}

}  // namespace
}  // namespace tw
