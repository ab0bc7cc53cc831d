#include "engine/physics/collider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"

namespace tw {
namespace {

struct TriggerLog : Component {
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& o) override { events.push_back("enter " + o.name()); }
    void OnTriggerStay(Collider& o) override { events.push_back("stay " + o.name()); }
    void OnTriggerExit(Collider& o) override { events.push_back("exit " + o.name()); }
};

class ColliderTest : public ::testing::Test {
protected:
    ColliderTest() : physics(world) { world.AddSystem(&physics); }
    GameObject* Box(const char* name, glm::vec3 at, bool trigger, bool body) {
        GameObject* g = world.CreateGameObject(name);
        g->transform()->SetPosition(at);
        g->AddComponent<BoxCollider>()->isTrigger = trigger;
        if (body) g->AddComponent<Rigidbody>();
        return g;
    }
    void Step() { world.Frame(0.02); }
    World world;
    PhysicsSystem physics;
};

TEST_F(ColliderTest, TriggerEnterStayExitReachBothObjects) {
    GameObject* volume = Box("Volume", {0, 0, 0}, true, false);
    GameObject* train = Box("train", {5, 0, 0}, false, true);
    auto* vlog = volume->AddComponent<TriggerLog>();
    auto* tlog = train->AddComponent<TriggerLog>();
    Step();
    EXPECT_TRUE(vlog->events.empty());
    train->transform()->SetPosition({0.5f, 0, 0});
    Step();
    Step();
    train->transform()->SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(vlog->events, (std::vector<std::string>{"enter train", "stay train", "exit train"}));
    EXPECT_EQ(tlog->events, (std::vector<std::string>{"enter Volume", "stay Volume", "exit Volume"}));
}

TEST_F(ColliderTest, PairWithoutRigidbodyRaisesNothingAndDeactivationEndsOverlap) {
    GameObject* volume = Box("Volume", {0, 0, 0}, true, false);
    GameObject* house = Box("house", {0.2f, 0, 0}, false, false);
    auto* vlog = volume->AddComponent<TriggerLog>();
    Step();
    EXPECT_TRUE(vlog->events.empty());
    house->AddComponent<Rigidbody>();
    Step();
    ASSERT_EQ(vlog->events, (std::vector<std::string>{"enter house"}));
    house->SetActive(false);
    Step();
    EXPECT_EQ(vlog->events.back(), "exit house");
}

TEST_F(ColliderTest, RayFindsNearestColliderWithinLengthAndSkipsItsOwnStart) {
    GameObject* loco = Box("trainLocomotor", {0, 0, 0}, false, true);
    Box("train ahead", {0, 0, 25}, false, true);
    Box("house", {0, 0, 40}, false, false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(loco->transform()->position(), {0, 0, 1}, hit, 30));
    EXPECT_EQ(hit.collider->name(), "train ahead") << "the ray starts inside its own collider and skips it";
    EXPECT_NEAR(hit.distance, 24.5f, 1e-4);
    EXPECT_FALSE(Physics::Raycast({0, 0, 26}, {0, 0, 1}, hit, 10)) << "the house is 13.5 away";
    Box("trigger", {0, 0, 5}, true, false);
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 30));
    EXPECT_EQ(hit.collider->name(), "train ahead");
    Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 30));
    EXPECT_EQ(hit.collider->name(), "trigger");
}

// Shape fields and the trigger flag are plain fields: a write takes effect at the next step, and before
// the next ray cast when no ray was cast since the last step or the collider was added since.
TEST_F(ColliderTest, ShapeFieldsWrittenAnyTimeReachRaysAndSteps) {
    // Each target sits at z = 10; the probe runs from the origin along +z. A negative distance: a miss.
    struct Case {
        const char* name;
        void (*add)(GameObject&);
        void (*edit)(GameObject&);
        float before;
        float after;
    };
    const Case cases[] = {
        {"size", [](GameObject& g) { g.AddComponent<BoxCollider>(); },
         [](GameObject& g) {
             g.GetComponent<BoxCollider>()->size = {1, 1, 9};
         },
         9.5f, 5.5f},
        {"center", [](GameObject& g) { g.AddComponent<BoxCollider>(); },
         [](GameObject& g) {
             g.GetComponent<BoxCollider>()->center = {0, 0, -4};
         },
         9.5f, 5.5f},
        {"radius", [](GameObject& g) { g.AddComponent<SphereCollider>(); },
         [](GameObject& g) { g.GetComponent<SphereCollider>()->radius = 4.5f; }, 9.5f, 5.5f},
        {"offset", [](GameObject& g) { g.AddComponent<BoxCollider2D>(); },
         [](GameObject& g) {
             g.GetComponent<BoxCollider2D>()->offset = {3, 0};
         },
         10.0f, -1.0f},
    };
    auto probe = [](float expected) {
        RaycastHit hit;
        const bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 30);
        ASSERT_EQ(any, expected >= 0.0f);
        if (any) {
            EXPECT_NEAR(hit.distance, expected, 2e-4);  // a flat box is 2e-4 thick
        }
    };
    for (bool sameFrame : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (sameFrame ? " in the frame it was added" : " later"));
            GameObject* g = world.CreateGameObject("target");
            g->transform()->SetPosition({0, 0, 10});
            c.add(*g);
            if (!sameFrame) {
                Step();
                probe(c.before);
            }
            c.edit(*g);
            // A ray cast syncs once a step: after one, what is written shows from the next step on.
            if (!sameFrame) Step();
            probe(c.after);
            world.DestroyImmediate(g);
            Step();
        }
    }
    GameObject* volume = Box("Volume", {0, 0, 0}, false, false);
    Box("train", {0.5f, 0, 0}, false, true);
    auto* log = volume->AddComponent<TriggerLog>();
    Step();
    volume->GetComponent<BoxCollider>()->isTrigger = true;
    Step();
    volume->GetComponent<BoxCollider>()->isTrigger = false;
    Step();
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter train", "exit train"}));
}

// A collider below moved ancestors follows them, also when the subtree was already dirty (never read
// since an earlier move), and while disabled it catches up on being enabled again.
TEST_F(ColliderTest, ColliderFollowsEveryMoveOfItsAncestors) {
    GameObject* root = world.CreateGameObject("root");
    GameObject* middle = world.CreateGameObject("middle", root->transform());
    GameObject* leaf = world.CreateGameObject("leaf", middle->transform());
    leaf->AddComponent<BoxCollider>();
    RaycastHit hit;
    auto nearFaceAt = [&](float z) {
        Step();
        ASSERT_TRUE(Physics::Raycast({0, 0, -50}, {0, 0, 1}, hit, 100));
        EXPECT_EQ(hit.collider->name(), "leaf");
        EXPECT_NEAR(hit.point.z, z, 1e-4);
    };
    nearFaceAt(-0.5f);
    root->transform()->SetPosition({0, 0, 10});
    middle->transform()->SetLocalPosition({0, 0, 5});  // the subtree is dirty: nothing read it
    root->transform()->SetPosition({0, 0, 20});
    nearFaceAt(24.5f);
    root->transform()->SetLocalScale({1, 1, 2});
    nearFaceAt(29.0f);
    leaf->GetComponent<BoxCollider>()->SetEnabled(false);
    root->transform()->SetLocalScale({1, 1, 1});
    Step();
    EXPECT_FALSE(Physics::Raycast({0, 0, -50}, {0, 0, 1}, hit, 100));
    root->transform()->SetPosition({0, 0, 30});
    leaf->GetComponent<BoxCollider>()->SetEnabled(true);
    nearFaceAt(34.5f);
    leaf->transform()->SetParent(nullptr, false);  // keeps its local pose, now as a root
    nearFaceAt(-0.5f);
}

// Two colliders share a transform; removing one keeps the other following it. Objects destroyed with a
// move pending are skipped, and the slots they free do not confuse later moves.
TEST_F(ColliderTest, PendingMovesSurviveRemovalsAndDestruction) {
    GameObject* pair = world.CreateGameObject("pair");
    pair->AddComponent<BoxCollider>();
    auto* sphere = pair->AddComponent<SphereCollider>();
    sphere->radius = 2.0f;
    GameObject* doomed = Box("doomed", {0, 0, 0}, false, true);
    Step();
    pair->transform()->SetPosition({0, 0, 10});
    doomed->transform()->SetPosition({0, 0, 5});
    world.DestroyImmediate(doomed);
    world.DestroyImmediate(pair->GetComponent<BoxCollider>());
    GameObject* late = Box("late", {0, 0, 30}, false, false);
    late->transform()->SetPosition({0, 0, 40});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -50}, {0, 0, 1}, hit, 200));
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_NEAR(hit.point.z, 8.0f, 1e-4);
    ASSERT_TRUE(Physics::Raycast({0, 0, 15}, {0, 0, 1}, hit, 200));
    EXPECT_EQ(hit.collider->name(), "late");
    EXPECT_NEAR(hit.point.z, 39.5f, 1e-4);
}

// A physics system may go before the objects whose transforms it watched; moving and destroying them
// afterwards touches nothing of it, and a new system takes the transforms over.
TEST(PhysicsSystemLifetime, SystemDestroyedBeforeItsCollidersObjects) {
    World world;
    auto first = std::make_unique<PhysicsSystem>(world);
    world.AddSystem(first.get());
    GameObject* g = world.CreateGameObject("box");
    g->AddComponent<BoxCollider>();
    GameObject* other = world.CreateGameObject("other");
    other->AddComponent<BoxCollider>();
    world.Frame(0.02);
    g->transform()->SetPosition({0, 0, 3});  // queued in the first system's feed
    first.reset();
    g->transform()->SetPosition({0, 0, 10});
    world.Destroy(other);
    world.Frame(0.02);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, -50}, {0, 0, 1}, hit, 100));

    PhysicsSystem second(world);
    world.AddSystem(&second);
    auto* box = g->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    box->SetEnabled(true);  // registers with the new system
    g->transform()->SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast({0, 0, -50}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.point.z, 19.5f, 1e-4);
    world.DestroyImmediate(g);
}

}  // namespace
}  // namespace tw
