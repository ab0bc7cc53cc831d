/*
 * Tests coroutines, delayed calls and fixed steps as a world's time moves on. Sequencer leaves its
 * progress in plain counters and flags, which the cases compare after Frame or Advance. Scaled
 * waits, Invoke and fixed steps follow the clock's timeScale, while the realtime wait ignores it.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "probe.h"

namespace tw::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class Sequencer : public Component {
public:
    int stage = 0;
    int ticks = 0;
    bool realDone = false;
    Coroutine Scaled(float seconds) {
        stage = 1;
        co_await WaitForSeconds(seconds);
        stage = 2;
    }
    Coroutine Real(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        realDone = true;
    }
    // Stage goes 1, 2, 3: the last value appears only if the outer sequence resumes after the
    // inner one has ended.
    Coroutine Outer() {
        co_await Scaled(0.5f);
        stage = 3;
    }
    void Tick() { ++ticks; }
    void FixedUpdate() override { ++fixed; }
    int fixed = 0;
};
TW_COMPONENT(Sequencer, tw::Component) {
    // Invoke finds methods by their registered name, so Tick must be listed here.
    r.Method("Tick", &Sequencer::Tick);
}

TEST_F(WorldTest, CoroutineStopsOnDeactivationButNotOnComponentDisable) {
    GameObject* g = world.CreateGameObject("S");
    auto* s = g->AddComponent<Sequencer>();
    s->StartCoroutine(s->Scaled(1.0f));
    EXPECT_EQ(s->stage, 1) << "runs to its first wait inside the start call";
    s->SetEnabled(false);
    world.Advance(1.1);
    EXPECT_EQ(s->stage, 2) << "a disabled component's sequences go on";

    s->SetEnabled(true);
    s->StartCoroutine(s->Scaled(1.0f));
    g->SetActive(false);
    g->SetActive(true);
    // Twice the wait passes and stage is still 1, the value set by the second start, so
    // reactivating the object did not resume the sequence.
    world.Advance(2.0);
    EXPECT_EQ(s->stage, 1) << "deactivation stopped the sequence for good";
    EXPECT_EQ(world.scheduler().RunningCount(), 0u);
}

TEST_F(WorldTest, NestedSequenceIsAwaited) {
    auto* s = world.CreateGameObject("S")->AddComponent<Sequencer>();
    s->StartCoroutine(s->Outer());
    world.Advance(0.4);
    EXPECT_EQ(s->stage, 1);
    world.Advance(0.2);
    EXPECT_EQ(s->stage, 3);
}

TEST_F(WorldTest, FreezeHoldsScaledWaitsInvokesAndFixedStepsWhileRealTimeRunsOn) {
    auto* s = world.CreateGameObject("S")->AddComponent<Sequencer>();
    world.Frame(kFrame);
    s->StartCoroutine(s->Scaled(0.5f));
    s->StartCoroutine(s->Real(0.5f));
    s->Invoke("Tick", 0.5f);
    // Five real seconds now amount to 0.000005 scaled seconds, far short of the 0.5 second waits,
    // while the realtime wait runs out.
    world.clock().timeScale = 0.000001;
    int fixedBefore = s->fixed;
    world.Advance(5.0);
    EXPECT_TRUE(s->realDone);
    EXPECT_EQ(s->stage, 1);
    EXPECT_EQ(s->ticks, 0);
    EXPECT_EQ(s->fixed, fixedBefore);
    world.clock().timeScale = 1;
    world.Advance(0.6);
    EXPECT_EQ(s->stage, 2);
    EXPECT_EQ(s->ticks, 1);
    EXPECT_GT(s->fixed, fixedBefore);
}

TEST_F(WorldTest, FixedStepsFollowScaledTime) {
    auto* s = world.CreateGameObject("S")->AddComponent<Sequencer>();
    world.Advance(1.0);
    EXPECT_EQ(s->fixed, 50);
    world.clock().timeScale = 0.5;
    world.Advance(1.0);
    // One second at half scale is 0.5 scaled seconds, which adds 25 steps of 0.02 s to the first
    // 50.
    EXPECT_EQ(s->fixed, 75);
}

TEST_F(WorldTest, InvokeRepeatingKeepsItsRateAndCatchesUpWithinAFrame) {
    auto* s = world.CreateGameObject("S")->AddComponent<Sequencer>();
    // The interval is shorter than a frame of 1/60 s, so some frames must make two calls to keep
    // the rate.
    s->InvokeRepeating("Tick", 0.5f, 0.01f);
    world.Advance(0.49);
    EXPECT_EQ(s->ticks, 0);
    EXPECT_TRUE(s->IsInvoking("Tick"));
    world.Advance(1.0);
    // From 0.5 s to about 1.49 s at 100 calls a second.
    EXPECT_NEAR(s->ticks, 100, 2);
    s->CancelInvoke("Tick");
    EXPECT_FALSE(s->IsInvoking("Tick"));
    int after = s->ticks;
    world.Advance(1.0);
    EXPECT_EQ(s->ticks, after);
}

TEST_F(WorldTest, InvokeOfAnUnknownMethodIsLogged) {
    auto* s = world.CreateGameObject("S")->AddComponent<Sequencer>();
    s->Invoke("NoSuchMethod", 0);
    world.Frame(kFrame);
    // Read after the call and a frame, so the unknown name is reported once across both.
    EXPECT_EQ(Log::CountContaining("NoSuchMethod"), 1u);
}

}  // namespace
}  // namespace tw::test
