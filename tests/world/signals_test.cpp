/*
 * Checks how a signal's two lamps follow the trains that touch its triggers. Tagged bodies are
 * passed straight to OnTriggerEnter, so no physics or movement is involved, and the result is read
 * from which lamp objects are active. A trigger for locomotives clears the signal and brings in
 * another train, while one for wagons sets it back to stop at the last wagon. The lamps keep their
 * state between calls, so the order of steps within a test matters.
 */
#include "world/signals.h"

#include "world_fixture.h"

namespace worldtest {
namespace {

using game::Signal_Identifier;
using game::Signal_Identifier_EventManager;

class SignalTest : public WorldTest {
protected:
    SignalTest() {
        signal = world().CreateGameObject("signal");
        // The proceed lamp is created first and so becomes child 0, with stop as child 1. Proceed
        // is switched off, so every test starts with the signal at stop.
        proceed = world().CreateGameObject("proceed", signal->transform());
        stop = world().CreateGameObject("stop", signal->transform());
        proceed->SetActive(false);
        signal->AddComponent<Signal_Identifier>();
        train = world().CreateGameObject("ambient");
        train->SetActive(false);
    }
    Signal_Identifier_EventManager* Trigger(bool forSignals) {
        auto* t = world().CreateGameObject("trigger")->AddComponent<Signal_Identifier_EventManager>();
        t->signal = signal;
        t->otherTrain = train;
        // True makes the trigger answer to locomotives, false to the last wagon.
        t->forSignals = forSignals;
        return t;
    }
    GameObject *signal, *proceed, *stop, *train;
};

TEST_F(SignalTest, AspectsOneAndTwoSwapTheLampsAndOtherValuesChangeNothing) {
    auto* id = signal->GetComponent<Signal_Identifier>();
    id->changeSignal_Light(1);
    EXPECT_TRUE(proceed->activeSelf());
    EXPECT_FALSE(stop->activeSelf());
    // Run from proceed, so a value wrongly treated as aspect 2 would show.
    for (int other : {0, 3, -1}) {
        id->changeSignal_Light(other);
        EXPECT_TRUE(proceed->activeSelf()) << other;
        EXPECT_FALSE(stop->activeSelf()) << other;
    }
    id->changeSignal_Light(2);
    EXPECT_FALSE(proceed->activeSelf());
    EXPECT_TRUE(stop->activeSelf());
}

TEST_F(SignalTest, LocomotiveTriggerIgnoresWagonsAndBringsInTheOtherTrain) {
    auto* t = Trigger(true);
    t->OnTriggerEnter(Col(Body("wagon", "trainVagon", true, false, true)));
    EXPECT_FALSE(proceed->activeSelf()) << "even the last wagon is ignored at a locomotive trigger";
    EXPECT_FALSE(train->activeSelf());
    t->OnTriggerEnter(Col(Body("loco", "Player", true, true)));
    EXPECT_TRUE(proceed->activeSelf());
    EXPECT_FALSE(stop->activeSelf());
    EXPECT_TRUE(train->activeSelf());
}

TEST_F(SignalTest, WagonTriggerReactsOnlyToTheLastWagon) {
    auto* t = Trigger(false);
    // Starts from proceed, because a change to stop could not be seen otherwise.
    signal->GetComponent<Signal_Identifier>()->changeSignal_Light(1);
    struct Case {
        const char* tag;
        bool walker, last, changes;
    };
    // Each of the first four cases misses a condition: the tag, being last, or having a walker.
    // The one that qualifies must stay at the end, since the stop lamp then stays lit.
    for (const Case& c : {Case{"Player", true, true, false}, Case{"trainVagon", true, false, false},
                          Case{"trainVagon", false, false, false}, Case{"", true, true, false},
                          Case{"trainVagon", true, true, true}}) {
        t->OnTriggerEnter(Col(Body("x", c.tag, c.walker, false, c.last)));
        EXPECT_EQ(stop->activeSelf(), c.changes) << c.tag << " walker=" << c.walker << " last=" << c.last;
    }
    EXPECT_FALSE(train->activeSelf()) << "the wagon trigger never brings in a train";
}

TEST_F(SignalTest, MissingSignalIsLoggedOnceAndNothingHappens) {
    auto* t = Trigger(true);
    t->signal = nullptr;
    t->otherTrain = nullptr;
    GameObject* loco = Body("loco", "Player", true, true);
    t->OnTriggerEnter(Col(loco));
    // The second contact must add no further message.
    t->OnTriggerEnter(Col(loco));
    EXPECT_EQ(tw::Log::CountContaining("signal is not set"), 1u);
    EXPECT_EQ(tw::Log::CountContaining("otherTrain is not set"), 1u);
}

TEST_F(SignalTest, DeactivatorHidesOnlyForTheLocomotive) {
    auto* d = world().CreateGameObject("off")->AddComponent<game::SignalDeactivator_Handler>();
    d->signalToDeactivator = signal;
    d->OnTriggerEnter(Col(Body("wagon", "trainVagon")));
    EXPECT_TRUE(signal->activeSelf());
    d->OnTriggerEnter(Col(Body("loco", "Player", true, true)));
    EXPECT_FALSE(signal->activeSelf());
}

}  // namespace
}  // namespace worldtest
