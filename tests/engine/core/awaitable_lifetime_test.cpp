// Waits whose state owns heap memory, awaited in the forms game code writes: a by-reference lambda in
// place, a named lambda or wait object with copied captures, a nested sequence with an owning argument.
// Each must end right whether the wait is over at the first check or later, and a stopped coroutine's
// condition must never be called again. Run under the asan preset, a double destruction or a call into a
// freed frame shows as a heap-use-after-free or a double free.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "probe.h"

namespace tw::test {
namespace {

// Long enough to live on the heap.
const std::string kOwned(64, 'x');

class Waiter : public Component {
public:
    int done = 0;
    int checks = 0;
    bool ready = false;
    std::string seen;

    Coroutine UntilByReference() {
        std::string text = kOwned;
        co_await WaitUntil([&] { return ++checks, ready && text.size() == 64; });
        seen = text;
        ++done;
    }
    Coroutine WhileNamedLambda() {
        auto shared = std::make_shared<std::string>(kOwned);
        auto busy = [shared, this] { return !ready || shared->empty(); };
        co_await WaitWhile(busy);
        seen = *shared;
        ++done;
    }
    Coroutine UntilNamedWait() {
        std::string text = kOwned;
        auto wait = WaitUntil([text, this] { return ready && text.size() == 64; });
        co_await wait;
        seen = text;
        ++done;
    }
    Coroutine Child(std::string text) {
        if (!ready) co_await WaitUntil([&] { return ready; });
        seen = text;
        ++done;
    }
    Coroutine Parent() {
        co_await Child(std::string(kOwned));
        ++done;
    }
};
TW_COMPONENT(Waiter, tw::Component) {}

TEST_F(WorldTest, OwningWaitsEndAtOnceOrWhenTheirConditionHolds) {
    for (bool readyAtStart : {true, false}) {
        SCOPED_TRACE(readyAtStart ? "over at the first check" : "over a frame later");
        auto* w = world.CreateGameObject("W")->AddComponent<Waiter>();
        w->ready = readyAtStart;
        w->StartCoroutine(w->UntilByReference());
        w->StartCoroutine(w->WhileNamedLambda());
        w->StartCoroutine(w->UntilNamedWait());
        w->StartCoroutine(w->Parent());
        EXPECT_EQ(w->done, readyAtStart ? 5 : 0);
        world.Frame(1.0 / 60);
        EXPECT_EQ(w->done, readyAtStart ? 5 : 0) << "nothing goes on before its condition holds";
        w->ready = true;
        world.Frame(1.0 / 60);
        EXPECT_EQ(w->done, 5);
        EXPECT_EQ(w->seen, kOwned);
        EXPECT_EQ(world.scheduler().RunningCount(), 0u);
    }
}

TEST_F(WorldTest, AStoppedCoroutinesConditionIsNeverCalledAgain) {
    GameObject* g = world.CreateGameObject("W");
    auto* w = g->AddComponent<Waiter>();
    w->StartCoroutine(w->UntilByReference());
    world.Frame(1.0 / 60);
    const int checks = w->checks;
    EXPECT_EQ(checks, 2) << "checked once at the start and once a frame";
    g->SetActive(false);  // stops it: its frame, which holds the condition, is gone
    g->SetActive(true);
    w->ready = true;
    world.Advance(0.1);
    EXPECT_EQ(w->checks, checks);
    EXPECT_EQ(w->done, 0);
}

}  // namespace
}  // namespace tw::test
