/*
 * Checks when component hooks run and what is left after destruction. The tests drive a world by
 * hand, one Frame at a time, and compare the hooks logged in Calls() with the expected order;
 * Probe also counts its updates. Activation hooks run inside the call that causes them, while
 * Start waits for a frame and Destroy takes effect at the end of one. The last tests cover hooks
 * that throw or that destroy other objects.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "probe.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

TEST_F(WorldTest, HookOrderThroughCreationActivationDeactivationAndDestruction) {
    GameObject* g = world.CreateGameObject("A");
    Probe* p = g->AddComponent<Probe>();
    EXPECT_EQ(Calls(), (Strings{"p.Awake", "p.OnEnable"}));
    world.Frame(1.0 / 60);
    EXPECT_EQ(Calls().back(), "p.Start");
    // Start and the first Update fall in the same frame.
    EXPECT_EQ(p->updates, 1);

    // Emptied before each phase, so that the comparison below lists only the hooks of that phase.
    Calls().clear();
    g->SetActive(false);
    g->SetActive(true);
    world.Frame(1.0 / 60);
    // Start ran once only; Awake is not repeated.
    EXPECT_EQ(Calls(), (Strings{"p.OnDisable", "p.OnEnable"}));
    EXPECT_EQ(p->updates, 2);

    Calls().clear();
    world.Destroy(g);
    EXPECT_TRUE(Calls().empty()) << "destruction waits for the end of the frame";
    world.Frame(1.0 / 60);
    EXPECT_EQ(Calls(), (Strings{"p.OnDisable", "p.OnDestroy"}));
}

TEST_F(WorldTest, DisabledAtCreationIsAwokenButNotEnabledOrStarted) {
    GameObject* t = world.CreateTemplateObject("T");
    // Disabled on the template, so the copy is already disabled when it is awoken; turning it off
    // after Instantiate would come too late to avoid OnEnable.
    t->AddComponent<Probe>()->SetEnabled(false);
    GameObject* g = world.Instantiate(*t);
    EXPECT_EQ(Calls(), (Strings{"p.Awake"}));
    world.Frame(1.0 / 60);
    Probe* p = g->GetComponent<Probe>();
    EXPECT_EQ(p->updates, 0);
    // Enabling brings OnEnable, then the Start that was held back, and the first update, with no
    // second Awake.
    p->SetEnabled(true);
    world.Frame(1.0 / 60);
    EXPECT_EQ(Calls(), (Strings{"p.Awake", "p.OnEnable", "p.Start"}));
    EXPECT_EQ(p->updates, 1);
}

TEST_F(WorldTest, InactiveObjectIsAwokenOnFirstActivationAlongWithItsChildren) {
    GameObject* parent = world.CreateGameObject("parent");
    parent->SetActive(false);
    GameObject* child = world.CreateGameObject("child", parent->transform());
    // Adding a component under an inactive parent runs no hook; Awake is put off until the parent
    // is switched on.
    child->AddComponent<Probe>()->label = "c";
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(WorldTest, DestroyedTargetsReadAsEmpty) {
    GameObject* g = world.CreateGameObject("A");
    Probe* p = g->AddComponent<Probe>();
    Ref<GameObject> ro(g);
    Ref<Probe> rp(p);
    // Destroys the component alone: its reference empties while the one to its object stays valid.
    world.Destroy(p);
    world.Frame(1.0 / 60);
    EXPECT_FALSE(rp);
    EXPECT_TRUE(ro);
    // Using an emptied reference throws instead of touching the destroyed component.
    EXPECT_THROW(rp->updates++, NullReferenceError);
    world.Destroy(g);
    world.Frame(1.0 / 60);
    EXPECT_FALSE(ro);
    // A new object in the same slot does not revive the old reference.
    GameObject* again = world.CreateGameObject("B");
    EXPECT_FALSE(ro);
    EXPECT_EQ(Ref<GameObject>(again).get(), again);
}

// An exception in one hook is logged and the others still run.
struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(WorldTest, ExceptionInUpdateIsLoggedAndFrameGoesOn) {
    // The throwing component sits on its own object, created before P, so P's update shows that
    // the frame was not cut short.
    world.CreateGameObject("T")->AddComponent<Thrower>();
    Probe* p = world.CreateGameObject("P")->AddComponent<Probe>();
    world.Frame(1.0 / 60);
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(Log::CountContaining("boom"), 1u);
}

// Raised once per world on awoken components, even when a hook destroys a later object at once.
struct Quitter : Component {
    Ref<GameObject> victim;
    int quits = 0;
    void OnApplicationQuit() override {
        ++quits;
        // get() gives null for a reference that was never set or whose target is gone, so the hook
        // does nothing more in those cases.
        if (GameObject* g = victim.get()) World::Current()->DestroyImmediate(g);
    }
};

TEST_F(WorldTest, QuitRaisesOnceOnAwokenComponentsAndSurvivesADestroyingHook) {
    auto* first = world.CreateGameObject("First")->AddComponent<Quitter>();
    GameObject* victim = world.CreateGameObject("Victim");
    // Not to be read after Quit, since the first component's hook destroys its object.
    auto* second = victim->AddComponent<Quitter>();
    GameObject* asleep = world.CreateGameObject("Asleep");
    asleep->SetActive(false);
    auto* never = asleep->AddComponent<Quitter>();
    first->victim = victim;
    world.Quit();
    // The second call must raise nothing, which the count of 1 below confirms.
    world.Quit();
    EXPECT_EQ(first->quits, 1);
    EXPECT_EQ(never->quits, 0) << "never awoken";
    EXPECT_EQ(world.Find("Victim"), nullptr);
    (void)second;  // destroyed by the first hook before its turn
}

}  // namespace
}  // namespace tw::test
