// Level outcomes, rewards and progress keys, the countdown, the odometer and the stops.
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "level/level_layout.h"
#include "level/level_settings.h"
#include "level/level_stop.h"
#include "level_rig.h"
#include "motion/object_helpers.h"
#include "state/my_store_plugin.h"

namespace leveltest {
namespace {

// Drives the controller, countdown, store and stop handler through LevelRig and checks coins,
// stored preferences, dialogs and label texts. A test calls WithStore first if coins matter, then
// Build, then sets fields by hand, calls the outcome or trigger method directly and advances
// frames for whatever happens later. Preferences outlive a Build, so a test that builds repeatedly
// destroys the old controller in between and either clears the stored keys or relies on them.
class Outcome : public LevelRig {
protected:
    // Puts a store holding `coins` into the world. The object stays inactive while its fields are
    // set, so the component wakes with the starting coins and price list already in place; the
    // balance is set after that.
    void WithStore(int coins) {
        GameObject* g = world().CreateGameObject("MyStorePlugin");
        g->SetActive(false);
        auto* store = g->AddComponent<game::MyStorePlugin>();
        store->initialCoins = 0;
        store->_vehiclePricesList = {4000, 1000000, 1000000, 1000000};
        g->SetActive(true);
        store->setTotalCoins(coins);
        // The local `store` hides the member of the same name, so `this->` is needed to reach the
        // member.
        this->store = store;
    }
    // Null in tests that do not call WithStore.
    game::MyStorePlugin* store = nullptr;
};

// Level 7 with a score of 40 pays 40 + 7 * 10 = 110, which takes the balance from 500 to 610. The
// sum is written back to the score as well.
TEST_F(Outcome, CompletionPaysScorePlusTenPerLevelOnce) {
    WithStore(500);
    Build(7, 0);
    gsh->currentScore = 40;
    gsh->level_complete_dailoug();
    EXPECT_EQ(gsh->currentScore, 110);
    EXPECT_EQ(gsh->coinsEarned, 110);
    EXPECT_EQ(store->getTotalCoins(), 610);
    EXPECT_TRUE(gsh->level_complete->activeSelf());
    // Completion also stops the countdown, so time running out can no longer fail the level.
    EXPECT_TRUE(timer->Stop);
    // A later failure (or a second completion) changes nothing.
    gsh->level_fail_dailoug();
    gsh->level_complete_dailoug();
    EXPECT_FALSE(gsh->level_fail->activeSelf());
    EXPECT_EQ(store->getTotalCoins(), 610);
}

// In these cases a key goes up by one when it equals the level just finished, and otherwise keeps
// its value.
TEST_F(Outcome, ProgressKeys) {
    struct Case {
        int level, unlockLevel, unlockCargo;
        int wantLevel, wantCargo;
    };
    // Level 5 at unlock 5 gives 6, while replaying level 3 at unlock 6 changes nothing. Level 12
    // with both keys at 12 raises both to 13; with the keys at 3 and 13 neither moves.
    for (Case c :
         {Case{5, 5, 11, 6, 11}, Case{3, 6, 11, 6, 11}, Case{12, 12, 12, 13, 13}, Case{12, 3, 13, 3, 13}}) {
        // Has to come before the keys are set and before Build, which stores the selected level
        // and train.
        tw::Prefs().DeleteAll();
        game::keys::kUnlockLevel.Set(c.unlockLevel);
        game::keys::kUnlockCargoLevel.Set(c.unlockCargo);
        Build(c.level, 0);
        gsh->level_complete_dailoug();
        EXPECT_EQ(game::keys::kUnlockLevel.Get(), c.wantLevel) << c.level;
        EXPECT_EQ(game::keys::kUnlockCargoLevel.Get(), c.wantCargo) << c.level;
        // The next Build makes a new controller, so the old one goes first.
        world().DestroyImmediate(gsh->gameObject());
    }
}

// The prompt takes the place of the completion dialog, which appears only after the prompt is
// dismissed. The stored key, not the controller, remembers that the prompt was shown.
TEST_F(Outcome, RatingPromptOnlyOnTheFirstCompletionOfLevelTwo) {
    Build(2, 0);
    gsh->level_complete_dailoug();
    EXPECT_TRUE(gsh->rate_us_dialoug->activeSelf());
    EXPECT_FALSE(gsh->level_complete->activeSelf());
    EXPECT_EQ(game::keys::kRateDialogShow.Get(), 1);
    gsh->not_now_rate();
    EXPECT_TRUE(gsh->level_complete->activeSelf());
    world().DestroyImmediate(gsh->gameObject());

    // A fresh controller with the same preferences: the key is still 1, so completion goes
    // straight to its dialog.
    Build(2, 0);
    gsh->level_complete_dailoug();
    EXPECT_FALSE(gsh->rate_us_dialoug->activeSelf());
    EXPECT_TRUE(gsh->level_complete->activeSelf());
}

// Mileage is credited in whole units with the fraction dropped: 150.9 counts as 150 and earns
// nothing, 151.2 counts as 151 and earns 10000. The third case drives far enough but comes after
// the bonus was paid, so it earns nothing. The cases share their preferences on purpose and depend
// on this order.
TEST_F(Outcome, MileageBonusBoundariesAndOncePerInstallation) {
    WithStore(0);
    struct Case {
        float driven;
        int stored;
        int coins;
    };
    for (Case c : {Case{150.9f, 150, 0}, Case{151.2f, 151, 10000}, Case{400.0f, 400, 0}}) {
        // Removes the bonus paid in the preceding case, so each check sees only its own coins.
        store->setTotalCoins(0);
        Build(4, 0);
        // Level 4 with no score pays 40, and -40 + 40 leaves 0.
        gsh->coinsEarned = -40;  // this level's pay cancelled, so only the bonus shows
        // No frame runs between here and the completion, so the odometer cannot add to the value
        // set.
        loco->AddComponent<game::CalculateMileage>()->mileageCalculated = c.driven;
        gsh->level_complete_dailoug();
        EXPECT_EQ(game::keys::kTotalMileageTrain.Get(), c.stored) << c.driven;
        EXPECT_EQ(gsh->totalMillage, c.stored);
        EXPECT_EQ(store->getTotalCoins(), c.coins) << c.driven;
        EXPECT_EQ(gsh->congratsText->activeSelf(), c.coins > 0);
        world().DestroyImmediate(gsh->gameObject());
        // Build creates another locomotive tagged "Player"; without this the old one, with its
        // odometer, would still be in the world.
        world().DestroyImmediate(loco);
    }
    EXPECT_EQ(game::keys::kTrainMileage.Get(), "Yes");
}

TEST_F(Outcome, CoinCountUpEndsOnTheTotalBesideWhatTheLevelPaidAndFreezes) {
    WithStore(2000);
    Build(9, 0);
    // Build does not set this label, so the test supplies it.
    gsh->coinsEarnedText = Label("Earned");
    gsh->currentScore = 435;  // pays 525: the steps of 40-99 from 2000 never land on 2525 by themselves
    gsh->level_complete_dailoug();
    EXPECT_EQ(gsh->coinsEarnedText->text, "+525");
    // At 40 or more a step, 525 coins take at most 14 steps; the last one has to be cut short to
    // end on 2525.
    for (int i = 0; i < 40; ++i) world().Frame(1.0 / 60.0);
    EXPECT_EQ(gsh->coinText->text, "2525");
    // Frozen here means a tiny time scale, not zero.
    EXPECT_FLOAT_EQ(tw::Time::timeScale(), 0.00001f);
}

// The same completion on level 3 leaves the time scale at 1, half a second of frames later.
TEST_F(Outcome, LevelThreeCountUpDoesNotFreeze) {
    WithStore(0);
    Build(3, 0);
    gsh->level_complete_dailoug();
    for (int i = 0; i < 30; ++i) world().Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(tw::Time::timeScale(), 1.0f);
}

TEST_F(Outcome, NextLevel) {
    // From level 10 the next is cargo level 11, always with train 4.
    Build(10, 2);
    // The level was built with train 2, so the 4 stored below comes from the step into the cargo
    // levels.
    gsh->next_button_pressed();
    EXPECT_EQ(game::keys::kSelectedLevel.Get(), 11);
    EXPECT_EQ(game::keys::kSelectedTrain.Get(), 4);
    EXPECT_EQ(game::keys::kComingFromGP.Get(), "");
    world().DestroyImmediate(gsh->gameObject());
    // After the last level object the menu opens at the mode choice.
    Build(20, 4);
    // The rig's level list has 21 entries, so index 20 is the last and the selected level stays
    // where it is.
    gsh->next_button_pressed();
    EXPECT_EQ(game::keys::kSelectedLevel.Get(), 20);
    EXPECT_EQ(game::keys::kComingFromGP.Get(), "Yes");
    EXPECT_EQ(game::keys::kChartBoostPart.Get(), 0);
}

// ---------------------------------------------------------------- countdown

TEST_F(Outcome, CountdownDisplayAndFailureAtZero) {
    Build(3, 0);
    // Armed as at a level start: stopped until the doors close.
    timer->TimerVal = 180.0f;
    // Set by hand because the rig starts no level; Stop then holds the count although it is armed.
    timer->initalized = true;
    timer->Stop = true;
    Run(0.1);
    // In minutes and seconds from the start, as every tick after shows it.
    EXPECT_EQ(timer->TimerText->text, "03:00");
    Run(3.0);
    EXPECT_EQ(timer->TimerText->text, "03:00");
    EXPECT_FLOAT_EQ(timer->TimerVal, 180.0f);
    // Released, the count falls in whole seconds: 180 becomes 179, shown as 02:59.
    timer->Stop = false;
    Run(1.0);
    EXPECT_EQ(timer->TimerText->text, "02:59");

    EXPECT_EQ(game::TimeScript::FormatMinutes(60), "01:00");
    EXPECT_EQ(game::TimeScript::FormatMinutes(59), "00:59");
    EXPECT_EQ(game::TimeScript::FormatMinutes(0), "00:00");

    // One tick later the count is 29, and the label has turned red.
    timer->TimerVal = 30.0f;
    Run(1.0);
    EXPECT_EQ(timer->TimerText->text, "00:29");
    EXPECT_EQ(timer->TimerText->color, glm::vec4(1, 0, 0, 1));
    // The first second leaves 1 and the level still open; the second reaches 0, which fails the
    // level and stops the count.
    timer->TimerVal = 2.0f;
    Run(1.0);
    EXPECT_FALSE(gsh->level_fail->activeSelf());
    Run(1.0);
    EXPECT_FLOAT_EQ(timer->TimerVal, 0.0f);
    EXPECT_TRUE(gsh->level_fail->activeSelf());
    EXPECT_TRUE(timer->Stop);
}

// Completion comes with one second left. Five more seconds would be enough to reach zero, so the
// value staying at 1 shows that completion stopped the count.
TEST_F(Outcome, CompletedAtOneSecondNeverFails) {
    Build(3, 0);
    timer->TimerVal = 2.0f;
    timer->initalized = true;
    Run(0.1);
    timer->Stop = false;
    Run(1.0);
    gsh->level_complete_dailoug();
    Run(5.0);
    EXPECT_FLOAT_EQ(timer->TimerVal, 1.0f);
    EXPECT_FALSE(gsh->level_fail->activeSelf());
}

TEST_F(Outcome, FrozenOrPausedGameLosesNoTime) {
    Build(3, 0);
    Run(0.1);
    timer->Stop = false;
    Run(2.0);
    const float left = timer->TimerVal;
    // At this scale the 10 real seconds below amount to 0.00001 game seconds, far less than one
    // tick.
    tw::Time::SetTimeScale(0.000001f);
    Run(10.0);
    EXPECT_FLOAT_EQ(timer->TimerVal, left);
    tw::Time::SetTimeScale(1.0f);
    // The second way to hold the count: the controller's own pause, at normal time scale.
    gsh->pause_game_play();
    Run(1.5);
    gsh->resume_game_play();
    EXPECT_FLOAT_EQ(timer->TimerVal, left);
}

TEST_F(Outcome, CountdownStandsWhileADialogCoversTheControls) {
    // A released count (a cargo level's doors close in its first second) behind the objective dialog.
    Build(12, 4);
    gsh->objective_dailoug = Dialog("Objective");
    gsh->objective_dailoug->SetActive(true);
    Run(0.1);
    // Stop is already off, so only the open dialog can be holding the count.
    timer->Stop = false;
    const float left = timer->TimerVal;
    Run(5.0);
    EXPECT_FLOAT_EQ(timer->TimerVal, left);
    gsh->objective_dailoug->SetActive(false);
    Run(2.0);
    // Two seconds must cost more than one; the loose bound allows for where in a tick the dialog
    // closed.
    EXPECT_LT(timer->TimerVal, left - 1.0f);
}

// ---------------------------------------------------------------- odometer

TEST_F(Outcome, OdometerCountsTwentiethsOfTheDistance) {
    Build(3, 0);
    auto* odo = loco->AddComponent<game::CalculateMileage>();
    Run(0.1);
    // A standing locomotive adds nothing to the odometer.
    Run(1.0);
    EXPECT_FLOAT_EQ(odo->mileageCalculated, 0.0f);
    // A move of 100 units adds 100 / 20 = 5.
    loco->transform()->SetPosition({0, 0, 100});
    Run(0.02);
    EXPECT_NEAR(odo->mileageCalculated, 5.0f, 1e-4f);
    EXPECT_EQ(gsh->mileageText->text, "5");
    loco->transform()->SetPosition({0, 0, 92});  // reversing counts too: 4.4 more is 9.4
    Run(0.02);
    // Overwrites the running total. The locomotive stands still from here on, so the label shows
    // just this value with its fraction dropped.
    odo->mileageCalculated = 4.4f;
    Run(0.02);
    EXPECT_EQ(gsh->mileageText->text, "4");
    // Whole units, as the outcome credits them (a rounded 5 would become 4 in the result dialog).
    odo->mileageCalculated = 4.6f;
    Run(0.02);
    EXPECT_EQ(gsh->mileageText->text, "4");
}

// ---------------------------------------------------------------- stops

class Stops : public LevelRig {
protected:
    // A trigger volume with a marking, tagged `tag`, with its "train stopped" sign.
    tw::BoxCollider* Volume(const std::string& tag) {
        // The tests hand the returned collider straight to the trigger methods instead of driving
        // the train into it. The sign is a child found by its name and starts hidden, so a test
        // can see it being switched on.
        GameObject* v = world().CreateGameObject(tag);
        v->SetTag(tag);
        v->AddComponent<tw::MeshRenderer>();
        auto* box = v->AddComponent<tw::BoxCollider>();
        box->isTrigger = true;
        GameObject* sign =
            world().CreateGameObject(std::string(game::level_layout::kStoppedSign), v->transform());
        sign->SetActive(false);
        return box;
    }
};

// At speed 3 the volume is ignored. At 0.4 the stop is taken: the train is halted, the volume
// switched off and `once` set. The completion dialog follows between 1.9 and 2.1 s later.
TEST_F(Stops, FinalStationCompletesOnlyBelowHalfASecondLater) {
    Build(3, 0);
    auto* handler = loco->AddComponent<game::LevelCompleteCall_Handler>();
    tw::BoxCollider* final = Volume("LevelComplete_Call");
    Run(0.1);
    walker->speed = 3.0f;
    handler->OnTriggerStay(*final);
    EXPECT_FALSE(handler->once);
    walker->speed = 0.4f;
    handler->OnTriggerStay(*final);
    EXPECT_TRUE(handler->once);
    EXPECT_FLOAT_EQ(walker->speed, 0.0f);
    EXPECT_FALSE(final->enabled());
    Run(1.9);
    EXPECT_FALSE(gsh->level_complete->activeSelf());
    Run(0.2);
    EXPECT_TRUE(gsh->level_complete->activeSelf());
    // A stop after the final station was taken does nothing.
    tw::BoxCollider* stop = Volume("Train_Stop");
    // The train is at speed 0, slow enough to stop here, so it is `once` that makes the handler
    // ignore this volume; an accepted stop would have been disabled.
    handler->OnTriggerStay(*stop);
    EXPECT_TRUE(stop->enabled());
}

TEST_F(Stops, TheLevelsSlotCarriesItsStopThroughTheBoarding) {
    // A level whose settings give its stop slot 2: the controller wires the level's stop (volume, waiting
    // people, end board) into that slot, and the arrival there runs the boarding on exactly those.
    levelObject = world().CreateGameObject("Level4");
    levelObject->SetActive(false);
    // Slot 2 needs lists of three entries, 0 to 2, which is the size checked after Build.
    levelObject->AddComponent<game::LevelSettings>()->stopSlot = 2;
    tw::BoxCollider* stop = Volume("Train_Stop");
    // The stop has to hang under the level object before Build, because the controller wires it up
    // from there.
    stop->transform()->SetParent(levelObject->transform(), false);
    GameObject* people = world().CreateGameObject("people");
    GameObject* person = world().CreateGameObject("person", people->transform());
    GameObject* stopper = world().CreateGameObject("stopper");
    auto* info = stop->gameObject()->AddComponent<game::LevelStop>();
    info->passengers = people;
    info->endStopper = stopper;
    GameObject* button = world().CreateGameObject("doorButton");
    button->SetActive(false);
    Build(4, 0);
    // The door button is not part of the rig, so both components that use it get it here.
    gsh->otherDoor_OpenButton = button;
    pickUp->doorOpen = button;
    // An assertion rather than an expectation, since the lines below index entry 2.
    ASSERT_EQ(pickUp->trainStop_Person.size(), 3u);
    EXPECT_EQ(pickUp->trainStop_Person[2].get(), people);
    EXPECT_EQ(pickUp->trainSec_Stops[2].get(), stop->gameObject());
    EXPECT_EQ(pickUp->endStopper[2].get(), stopper);
    auto* handler = loco->AddComponent<game::LevelCompleteCall_Handler>();
    Run(0.1);
    timer->Stop = false;

    walker->speed = 0.3f;
    handler->OnTriggerStay(*stop);
    Run(0.2);
    EXPECT_EQ(pickUp->selectedlevel, 2);
    EXPECT_TRUE(button->activeSelf());
    GameObject* sign = game::FindChild(stop->gameObject(), game::level_layout::kStoppedSign);
    EXPECT_TRUE(sign->activeSelf());
    // First press: the countdown stands while the people walk, 4 s, then they are gone.
    pickUp->trainStopped_PeopleInit();
    EXPECT_TRUE(timer->Stop);
    EXPECT_FALSE(button->activeSelf());
    const float left = timer->TimerVal;
    Run(4.1);
    EXPECT_FLOAT_EQ(timer->TimerVal, left);
    EXPECT_FALSE(person->activeSelf());
    EXPECT_TRUE(button->activeSelf());
    // Second press: away again, the countdown runs, another stop can be taken.
    pickUp->trainStopped_PeopleInit();
    EXPECT_FALSE(timer->Stop);
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_FALSE(stopper->activeSelf());
    EXPECT_FALSE(handler->once);
    EXPECT_TRUE(gp1->activeSelf());
}

// No level object is set, so the controller finds no settings for level 4. The slot chosen by hand
// survives the arrival, and the sign still lights because it belongs to the volume itself.
TEST_F(Stops, ALevelWithoutSettingsKeepsTheCurrentSlot) {
    Build(4, 0);
    auto* handler = loco->AddComponent<game::LevelCompleteCall_Handler>();
    tw::BoxCollider* stop = Volume("Train_Stop");
    pickUp->selectedlevel = 1;
    Run(0.1);
    walker->speed = 0.3f;
    handler->OnTriggerStay(*stop);
    Run(0.2);
    EXPECT_EQ(pickUp->selectedlevel, 1);
    EXPECT_TRUE(game::FindChild(stop->gameObject(), game::level_layout::kStoppedSign)->activeSelf());
}

TEST_F(Stops, TheLevelsSettingsSetTheWaterTheSunAndTheBoardingTime) {
    struct Case {
        bool water, turnsSun;
        float boarding;
    };
    // The two cases differ in all three settings, so each setting is seen both ways. The sun
    // angles are the same in both and count only when turnsSun is set.
    for (Case c : {Case{true, true, 2.0f}, Case{false, false, 4.0f}}) {
        levelObject = world().CreateGameObject("Level5");
        levelObject->SetActive(false);
        auto* settings = levelObject->AddComponent<game::LevelSettings>();
        settings->water = c.water;
        settings->turnsSun = c.turnsSun;
        settings->sunPitch = -10.0f;
        settings->sunYaw = 30.0f;
        settings->boardingSeconds = c.boarding;
        GameObject* sun = world().CreateGameObject("Sun");
        sun->transform()->SetEulerAngles({42.0f, 30.0f, 0.0f});
        GameObject* rain = Dialog("Rain");
        GameObject* doorButton = Dialog("DoorButton");
        // The controller applies the water and the sun as it wakes, so these objects must be
        // assigned before that. The lambda refers to locals of this pass; it is replaced on the
        // next pass before Build calls it again.
        beforeWake = [&] {
            gsh->directionLight = sun;
            gsh->waterEffect = rain;
            gsh->openDoor_button = doorButton;
        };
        Build(5, 0);
        EXPECT_EQ(rain->activeSelf(), c.water);
        EXPECT_EQ(tw::RenderSettings::fog(), c.water);
        const glm::vec3 angles = sun->transform()->eulerAngles();
        // A pitch of -10 degrees reads back as 350; without turnsSun the sun keeps its 42.
        EXPECT_NEAR(angles.x, c.turnsSun ? 350.0f : 42.0f, 1e-3f);
        // The doors open `boarding` seconds after the press, and the button is back as long again later.
        gsh->openDoor();
        EXPECT_TRUE(gsh->doorsOpen());
        // With 2 s of boarding the button is still hidden at 3.9 s and back at 4.1 s; with 4 s the
        // times are 7.9 and 8.1.
        Run(2.0 * c.boarding - 0.1);
        EXPECT_FALSE(doorButton->activeSelf());
        Run(0.2);
        EXPECT_TRUE(doorButton->activeSelf());
        world().DestroyImmediate(gsh->gameObject());
    }
}

TEST_F(Stops, StopTrainMovementOnlyForThePlayer) {
    Build(3, 0);
    GameObject* v = world().CreateGameObject("stopper");
    auto* stopper = v->AddComponent<game::StopTrain_Movement>();
    // Gives the component frames in which to find the locomotive it is to stop.
    Run(0.1);
    EXPECT_EQ(stopper->trainEngine.get(), loco);
    GameObject* other = world().CreateGameObject("car");
    auto* otherBox = other->AddComponent<tw::BoxCollider>();
    auto* locoBox = loco->AddComponent<tw::BoxCollider>();
    walker->speed = 4.0f;
    // The car's collider is not the player's, so the train keeps its speed; the locomotive's own
    // collider brings it to 0.
    stopper->OnTriggerEnter(*otherBox);
    EXPECT_FLOAT_EQ(walker->speed, 4.0f);
    stopper->OnTriggerEnter(*locoBox);
    EXPECT_FLOAT_EQ(walker->speed, 0.0f);
}

}  // namespace
}  // namespace leveltest
