#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/core/world.h"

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

}  // namespace
}  // namespace tw
