// The physics world at the edge of its extent: huge finite poses never reach the trees (a collider at
// 3e38 used to crash the moving tree's rebuild), the collider comes back when it returns, and non-finite
// poses are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace {

using namespace tw;

const glm::quat kIdentity(1, 0, 0, 0);

ProxyDesc Box(glm::vec3 pos, bool trigger, bool rigidbody, uint64_t userData) {
    ProxyDesc d;
    d.position = pos;
    d.isTrigger = trigger;
    d.hasRigidbody = rigidbody;
    d.userData = userData;
    return d;
}

class WorldExtent : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
};

TEST_F(WorldExtent, HugeFinitePosesStayOutOfTheTreesAndComeBack) {
    PhysicsWorld w;
    const glm::vec3 home(200, 0, 0);  // clear of the movers
    const ProxyId trigger = w.Add(Box(home, true, false, 1));
    const ProxyId body = w.Add(Box(home, false, true, 2));
    // Enough moving colliders that the moving tree rebuilds while some are far out.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> near(-50.0f, 50.0f);
    std::vector<ProxyId> movers;
    for (int i = 0; i < 200; ++i) movers.push_back(w.Add(Box({near(rng), 0, near(rng)}, false, true, 10 + i)));
    EXPECT_EQ(w.Step().size(), 1u) << "the body enters the trigger";

    const float huge[] = {3e38f, -3e38f, 2e6f, std::numeric_limits<float>::max()};
    for (int frame = 0; frame < 120; ++frame) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const float h = huge[(i + frame) % 4];
            glm::vec3 at = i % 3 == 0 ? glm::vec3(h, h, h) : glm::vec3(near(rng), 0, near(rng));
            w.SetPose(movers[i], at, kIdentity, glm::vec3(1));
        }
        w.SetPose(body, frame == 10 ? glm::vec3(3e38f) : home, kIdentity, glm::vec3(1));
        w.Step();
    }
    auto back = w.Raycast(home + glm::vec3(0, 10, 0), {0, -1, 0}, kInfiniteDistance, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->userData, 2u) << "the body is back where rays find it";
    EXPECT_FALSE(w.Raycast({3e38f, 3e38f + 10, 3e38f}, {0, -1, 0})) << "nothing out there is hit";

    // Out, the body's pair ends; back, it begins again.
    w.SetPose(body, glm::vec3(3e38f), kIdentity, glm::vec3(1));
    bool exited = false;
    for (const TriggerEvent& e : w.Step()) exited |= e.type == TriggerEventType::Exit && e.userDataB == 2;
    EXPECT_TRUE(exited);
    w.SetPose(body, home, kIdentity, glm::vec3(1));
    bool entered = false;
    for (const TriggerEvent& e : w.Step()) entered |= e.type == TriggerEventType::Enter && e.userDataB == 2;
    EXPECT_TRUE(entered);
    EXPECT_TRUE(w.IsValid(trigger));

    // One line per departure, not one per frame.
    const std::size_t lines = Log::CountContaining("left the world");
    EXPECT_GT(lines, 0u);
    w.SetPose(body, glm::vec3(2e6f), kIdentity, glm::vec3(1));
    w.SetPose(body, glm::vec3(3e6f), kIdentity, glm::vec3(1));
    w.Step();
    EXPECT_EQ(Log::CountContaining("left the world"), lines + 1);
}

TEST_F(WorldExtent, AddedBeyondTheExtentJoinsWhenMovedIn) {
    PhysicsWorld w;
    const ProxyId far = w.Add(Box({5e6f, 0, 0}, false, false, 3));
    EXPECT_FALSE(w.Raycast({5e6f, 10, 0}, {0, -1, 0}));
    w.SetPose(far, {0, 0, 0}, kIdentity, glm::vec3(1));
    ASSERT_TRUE(w.Raycast({0, 10, 0}, {0, -1, 0}));
    // A huge scale takes it out as surely as a huge position.
    w.SetPose(far, {0, 0, 0}, kIdentity, glm::vec3(1e30f));
    EXPECT_FALSE(w.Raycast({0, 10, 0}, {0, -1, 0}));
}

TEST_F(WorldExtent, NonFinitePosesAreRefused) {
    PhysicsWorld w;
    const ProxyId box = w.Add(Box({1, 0, 0}, false, false, 4));
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    w.SetPose(box, {nan, 0, 0}, kIdentity, glm::vec3(1));
    w.SetPose(box, {1, 0, 0}, glm::quat(nan, 0, 0, 0), glm::vec3(1));
    w.SetPose(box, {1, 0, 0}, kIdentity, glm::vec3(inf));
    w.Step();
    auto hit = w.Raycast({1, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userData, 4u) << "the last good pose holds";
    const ProxyId bad = w.Add(Box({inf, 0, 0}, false, false, 5));
    EXPECT_TRUE(w.IsValid(bad));
    EXPECT_EQ(w.Raycast({0, 10, 0}, {0, -1, 0})->userData, 5u) << "a non-finite pose in Add becomes the origin";
}

}  // namespace
