/*
 * Checks the tutorial volumes that freeze the game for a prompt, and the rotating hints shown on a
 * text label. A volume is entered by handing it a body directly; it then changes the global time
 * scale and the controller's prompt objects, and moving the HUD control releases a right-turn
 * prompt. The hint tests instead run frames and read the label back. Both depend on shared state,
 * the selected level and the static hint switch, which each test sets up before acting.
 */
#include "world/tutorial.h"

#include <set>

#include "engine/core/time.h"
#include "state/pref_keys.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

using game::Hint_Populate_Data;
using game::TutorailHandlerScript;

class TutorialTest : public WorldTest {
protected:
    TutorailHandlerScript* Volume(bool right, bool brake, bool left) {
        auto* t = world().CreateGameObject("tutorial")->AddComponent<TutorailHandlerScript>();
        t->turnRight = right;
        t->brake = brake;
        t->turnLeft = left;
        return t;
    }
};

TEST_F(TutorialTest, InertAfterLevelOneNotEvenLogging) {
    // The controller and its prompt exist here, so the level number alone is what keeps the volume
    // quiet.
    auto* c = Controller();
    game::keys::kSelectedLevel.Set(2);
    Volume(true, false, false)->OnTriggerEnter(Col(Body("loco", "Player", true, true)));
    EXPECT_EQ(tw::Log::CountContaining("TRIGGERED"), 0u);
    EXPECT_EQ(tw::Time::timeScale(), 1.0f);
    EXPECT_FALSE(c->TurnRightTutorial->activeSelf());
}

TEST_F(TutorialTest, AmbientContactLogsAndChangesNothing) {
    game::keys::kSelectedLevel.Set(1);
    Controller();
    // A wagon-tagged body that is no locomotive: the contact is logged, but time goes on.
    Volume(true, false, false)->OnTriggerEnter(Col(Body("car", "trainVagon")));
    EXPECT_EQ(tw::Log::CountContaining("TRIGGERED"), 1u);
    EXPECT_EQ(tw::Time::timeScale(), 1.0f);
}

TEST_F(TutorialTest, RightTurnPromptIsReleasedOnlyAtExactlyFullRight) {
    game::keys::kSelectedLevel.Set(1);
    auto* c = Controller();
    TutorailHandlerScript* t = Volume(true, false, false);
    Run(1.0 / 60);  // Start: listens to the control
    t->OnTriggerEnter(Col(Body("loco", "Player", true, true)));
    EXPECT_FLOAT_EQ(tw::Time::timeScale(), TutorailHandlerScript::kFrozen);
    EXPECT_TRUE(c->TurnRightTutorial->activeSelf());
    EXPECT_TRUE(t->isRight);
    // No frame is run between moving the control and checking, so the release has to happen inside
    // the value-changed callback, which also works while time is frozen.
    hud->leftRight_scroll->SetValue(0.9f);
    EXPECT_FLOAT_EQ(tw::Time::timeScale(), TutorailHandlerScript::kFrozen) << "0.9 is not enough";
    EXPECT_TRUE(c->TurnRightTutorial->activeSelf());
    hud->leftRight_scroll->SetValue(1.0f);
    EXPECT_EQ(tw::Time::timeScale(), 1.0f);
    EXPECT_FALSE(c->TurnRightTutorial->activeSelf());
    EXPECT_FALSE(t->isRight);
}

TEST_F(TutorialTest, RightTurnPromptIsPassedAtOnceWhenTheLeverIsAlreadyHeldRight) {
    game::keys::kSelectedLevel.Set(1);
    auto* c = Controller();
    TutorailHandlerScript* t = Volume(true, false, false);
    Run(1.0 / 60);
    // The control is moved before the contact. No later change would arrive to release the prompt,
    // so the volume itself has to look at the current value on entry.
    hud->leftRight_scroll->SetValue(1.0f);
    t->OnTriggerEnter(Col(Body("loco", "Player", true, true)));
    EXPECT_EQ(tw::Time::timeScale(), 1.0f);
    EXPECT_FALSE(c->TurnRightTutorial->activeSelf());
    EXPECT_FALSE(t->isRight);
}

TEST_F(TutorialTest, BrakeVolumeAnimatesThePromptAndLeftVolumeOnlyFreezes) {
    game::keys::kSelectedLevel.Set(1);
    auto* c = Controller();
    TutorailHandlerScript* brake = Volume(false, true, false);
    brake->OnTriggerEnter(Col(Body("loco", "Player", true, true)));
    EXPECT_TRUE(brake->isBrake);
    EXPECT_TRUE(c->BrakeTutorial->GetComponent<tw::Animator>()->enabled());
    EXPECT_FLOAT_EQ(tw::Time::timeScale(), TutorailHandlerScript::kFrozen);

    // Time scale and animator are put back by hand, so what is checked next can only come from the
    // second volume.
    tw::Time::SetTimeScale(1);
    c->BrakeTutorial->GetComponent<tw::Animator>()->SetEnabled(false);
    // All three flags are set to show that turnLeft takes precedence over the other two.
    TutorailHandlerScript* left = Volume(true, true, true);
    left->OnTriggerEnter(Col(Body("loco", "Player", true, true)));
    EXPECT_FLOAT_EQ(tw::Time::timeScale(), TutorailHandlerScript::kFrozen);
    EXPECT_FALSE(c->TurnRightTutorial->activeSelf()) << "a turnLeft volume shows no prompt";
    EXPECT_FALSE(c->BrakeTutorial->GetComponent<tw::Animator>()->enabled());
    EXPECT_FALSE(left->isRight);
}

class HintTest : public WorldTest {
protected:
    // The switch is static and would otherwise stay on for the next test, DisabledKeepsTheText
    // among them.
    ~HintTest() override { Hint_Populate_Data::enableHints = false; }
    Hint_Populate_Data* Label(std::vector<std::string> hints) {
        GameObject* g = world().CreateGameObject("hint");
        // A known starting text, so that a label left alone can be told from one that was filled.
        g->AddComponent<tw::Text>()->text = "Loading...";
        auto* h = g->AddComponent<Hint_Populate_Data>();
        // The hints are in place before the first frame runs.
        h->hint_data = std::move(hints);
        return h;
    }
    std::string Text(Hint_Populate_Data* h) { return h->GetComponent<tw::Text>()->text; }
};

TEST_F(HintTest, ConsecutiveHintsDifferAndEachIsShown) {
    Hint_Populate_Data::enableHints = true;
    Hint_Populate_Data* h = Label({"Brake early.", "Watch the signals.", "Pick the branch."});
    std::set<std::string> seen;
    std::string last;
    // One frame is enough for the first hint to replace the starting text.
    Run(1.0 / 60);
    // Thirty samples two seconds apart. Each must differ from the one before, so the hint has to
    // change within every two-second step and may not repeat itself.
    for (int i = 0; i < 30; ++i) {
        std::string now = Text(h);
        EXPECT_NE(now, last) << "hint " << i;
        EXPECT_EQ(now.rfind("Hint: ", 0), 0u);
        seen.insert(now);
        last = now;
        Run(2.0);
    }
    // A set of exactly three means every hint came up and no other text did.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(HintTest, DisabledKeepsTheText) {
    Hint_Populate_Data* h = Label({"a", "b"});
    Run(5.0);
    EXPECT_EQ(Text(h), "Loading...");
}

TEST_F(HintTest, FewerThanTwoHintsShowWhatTheyHaveWithoutLooping) {
    Hint_Populate_Data::enableHints = true;
    // With a single hint there is no different one to move on to, and with none there is nothing
    // to show; neither may hang the frame loop.
    Hint_Populate_Data* one = Label({"Only one."});
    Hint_Populate_Data* none = Label({});
    Run(5.0);
    EXPECT_EQ(Text(one), "Hint: Only one.");
    EXPECT_EQ(Text(none), "Loading...");
}

}  // namespace
}  // namespace worldtest
