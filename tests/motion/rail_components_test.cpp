// Points, barriers and train sound on their own, on the block and vehicle templates.
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "motion/rail_barriers.h"
#include "motion/rail_switch.h"
#include "motion/train_sound.h"
#include "motion_fixture.h"

namespace motiontest {
namespace {

using RailComponentsTest = MotionTest;
using SwitchState = KXRotateRailSwitch::SwitchState;

// Drives one switch through its button handler, a real press and the forced call, and checks the
// state, the picture and the trigger list together. The press has to end in the same toggle as the
// direct call.
TEST_F(RailComponentsTest, OwnButtonTogglesAndForcedStatesFireEvenWhenAlreadySet) {
    GameObject* points = Lay(parts::kRailSwitch_2, 0, 0);
    auto* sw = points->GetComponentInChildren<KXRotateRailSwitch>();
    auto* anim = sw->GetComponent<tw::Animator>();
    GameObject* button = sw->controlCanvas->transform()->GetChild(0)->gameObject();
    ASSERT_NE(button->GetComponent<tw::Button>(), nullptr);
    Step();

    // Without the second argument the handler flips the state, so the first call here goes from
    // GoAhead to GoTurn.
    sw->goyRailSwitchButton(button);
    EXPECT_EQ(sw->switchState, SwitchState::GoTurn);
    EXPECT_EQ(sw->shownImage(), sw->imageGoTurn);
    EXPECT_EQ(sw->shownOn(), button);
    EXPECT_EQ(button->GetComponent<tw::UiImage>()->sprite, sw->imageGoTurn);
    sw->goyRailSwitchButton(button, true);
    EXPECT_EQ(sw->switchState, SwitchState::GoAhead);
    EXPECT_EQ(sw->shownImage(), sw->imageGoAhead);
    EXPECT_EQ(anim->firedTriggers(), (std::vector<std::string>{"goTurn", "goStraight"}));
    button->GetComponent<tw::Button>()->Press();  // a click on the switch's own button
    EXPECT_EQ(sw->switchState, SwitchState::GoTurn);
    sw->goyRailSwitchButton(button);

    // Forcing a state is not a toggle: the second call leaves GoTurn in place yet fires its
    // trigger again. The count of 4 is the direct toggle, the button press and these two calls.
    sw->goTurnSwitch();
    sw->goTurnSwitch();
    EXPECT_EQ(sw->switchState, SwitchState::GoTurn);
    EXPECT_EQ(anim->firedCount("goTurn"), 4);
    EXPECT_EQ(sw->shownOn(), button) << "a forced state shows on the switch's own button";
    Seconds(1.0);
    EXPECT_EQ(anim->currentState(), "TurnHold") << "the repeated trigger was consumed without a jump";
    EXPECT_FALSE(anim->IsTriggerSet("goTurn"));
}

// Hiding the button must not disable the switch, because trains and scripts still change it
// through the same methods.
TEST_F(RailComponentsTest, WithoutManualSwitchingTheButtonIsHiddenButTheSwitchStillChanges) {
    GameObject* tmpl = world().templates().Find(parts::BlockTemplatePath(parts::kRailSwitch_2));
    // The flag is cleared on the template so that the copy carries it from the start, then set
    // again so that later copies from this template are manual.
    tmpl->GetComponentInChildren<KXRotateRailSwitch>()->useManualSwitching = false;
    GameObject* points = world().Instantiate(*tmpl);
    tmpl->GetComponentInChildren<KXRotateRailSwitch>()->useManualSwitching = true;
    auto* sw = points->GetComponentInChildren<KXRotateRailSwitch>();
    Step();
    EXPECT_FALSE(sw->controlCanvas->enabled());
    sw->goTurnSwitch();
    EXPECT_EQ(sw->switchState, SwitchState::GoTurn);
    // With no button to draw on, a null button is accepted and the toggle still goes from GoTurn
    // back to GoAhead.
    sw->goyRailSwitchButton(nullptr, true);
    EXPECT_EQ(sw->switchState, SwitchState::GoAhead);
}

// Counting from the first lowering, the raises fall due at 5 s and at 1 + 3 = 4 s. The checks at
// 3.9 s and 4.1 s bracket the earlier one, and the last at 7.1 s lies past both.
TEST_F(RailComponentsTest, SecondLoweringSchedulesAnotherRaiseAndTheEarliestWins) {
    GameObject* crossing = Lay(parts::kRoadCross_0, 0, 0);
    auto* barriers = crossing->GetComponent<KXRailBarriersController>();
    using State = KXRailBarriersController::BarrierState;
    Step();
    barriers->animateBarrier(true);  // up in 5 s
    Seconds(1.0);
    barriers->animateBarrier(false);  // up in 3 s, a second earlier
    EXPECT_EQ(barriers->barrierAnim_1->currentState(), "DownHold") << "no visible change";
    Seconds(2.9);
    EXPECT_EQ(barriers->barrierState, State::isDown);
    Seconds(0.2);
    EXPECT_EQ(barriers->barrierState, State::isUp) << "up at the earlier of the two raises";
    Seconds(3.0);
    EXPECT_EQ(barriers->barrierState, State::isUp);
    EXPECT_EQ(barriers->barrierAnim_2->firedCount("goUp"), 1) << "the later raise found them up";
}

// Follows the running sound from before its source exists, through stop and restart, to its
// removal with the locomotive.
TEST_F(RailComponentsTest, SoundsPlayOverEachOtherAndTheRunningSoundStandsAlone) {
    GameObject* tmpl = world().templates().Find(parts::kLocomotiveTemplate);
    GameObject* loco = world().Instantiate(*tmpl);
    auto* sound = loco->GetComponent<KXTrainSoundController>();
    sound->setBackgroundSound(true);  // before its Start: nothing to play yet
    loco->SetActive(true);
    EXPECT_FALSE(sound->_audioBackground);
    Step();
    ASSERT_TRUE(sound->_audioBackground);
    EXPECT_EQ(sound->_audioBackground->transform()->parent(), nullptr);
    EXPECT_EQ(sound->_audioBackground->gameObject()->name, "trainBackgroundSound(Clone)");
    EXPECT_EQ(sound->_audioExtraSound.get(), loco->GetComponent<tw::AudioSource>());

    // Voices are compared with the count just before, so whatever already plays does not matter.
    auto* mixer = &rt.audio().mixer();
    const int before = mixer->ActiveVoices();
    sound->playStopping();
    sound->playHorn();
    EXPECT_EQ(mixer->ActiveVoices(), before + 2) << "the horn does not cut the braking sound";
    sound->setBackgroundSound(false);
    EXPECT_FALSE(sound->_audioBackground->isPlaying());
    // Pausing a source that is already stopped must not keep the next switch-on from playing it.
    sound->_audioBackground->Pause();
    sound->setBackgroundSound(true);
    EXPECT_TRUE(sound->_audioBackground->isPlaying());

    // The id is kept because the object is gone after the step. The sound has no parent, so
    // destroying the locomotive does not remove it through the hierarchy; it has to be removed
    // separately.
    const tw::ObjectId background = sound->_audioBackground->gameObject()->id();
    world().Destroy(loco);
    Step();
    EXPECT_EQ(tw::Object::Resolve(background), nullptr) << "goes with its locomotive";
}

}  // namespace
}  // namespace motiontest
