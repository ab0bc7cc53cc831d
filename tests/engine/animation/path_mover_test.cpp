/*
 * Tests a component that carries an object along a list of points, and a gait that swings limbs
 * while that object walks. Paths are given as points or as the children of a root object, and
 * simulated time moves the mover, so the expected places follow from speed times seconds. The gait
 * test joins three components on one person: the animator's bool and the mover's progress together
 * decide whether the limbs swing.
 */
#include "engine/animation/path_mover.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/animation/walk_gait.h"
#include "engine/core/world.h"

namespace tw {
namespace {

// The mover is switched off before its path is filled in, so the first enable in a test finds
// points, mode and speed in place. The expected positions below rest on the default speed of 2.
PathMover* MakeMover(World& world, std::vector<glm::vec3> pts, PathEndMode mode, float speed = 2.0f) {
    GameObject* car = world.CreateGameObject("car");
    auto* m = car->AddComponent<PathMover>();
    m->SetEnabled(false);
    m->points = std::move(pts);
    m->endMode = mode;
    m->speed = speed;
    return m;
}

TEST(PathMover, MovesOnlyWhileEnabledAndFacesTheWayItGoes) {
    World world;
    PathMover* m = MakeMover(world, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, PathEndMode::Stop);
    m->transform()->SetLocalPosition({-5, 0, -5});
    world.Advance(1.0);
    EXPECT_EQ(m->transform()->position(), glm::vec3(-5, 0, -5)) << "a disabled mover holds still";

    m->SetEnabled(true);
    EXPECT_EQ(m->transform()->position(), glm::vec3(0, 0, 0)) << "first enable puts it on the path";
    // 2 s at 2 units/s make 4 units along the first leg, which runs in +X.
    world.Advance(2.0);
    EXPECT_NEAR(m->transform()->position().x, 4.0f, 0.05f);
    EXPECT_NEAR(m->transform()->forward().x, 1.0f, 1e-4f);

    m->SetEnabled(false);
    world.Advance(1.0);
    m->SetEnabled(true);
    EXPECT_NEAR(m->transform()->position().x, 4.0f, 0.05f) << "re-enabling carries on from where it stood";
    // 5 s add 10 units to the 4 already covered. The first leg ends at 10, which leaves 4 units on
    // the second leg in +Z.
    world.Advance(5.0);
    EXPECT_NEAR(m->transform()->position().z, 4.0f, 0.1f) << "turned the corner";
    EXPECT_NEAR(m->transform()->forward().z, 1.0f, 1e-4f);
}

TEST(PathMover, EndModes) {
    // An L-shaped path of 20 units; 12 s at 2 units/s travel 24 units, 4 past the end.
    struct Case {
        PathEndMode mode;
        glm::vec3 after;
        bool finished;
    };
    // The closing leg of Loop is the diagonal from (10, 0, 10) to the origin, so 4 units along it
    // take about 2.83 off both x and z and end near (7.17, 0, 7.17).
    const float d = 4.0f / std::sqrt(2.0f);
    for (const Case& c :
         {Case{PathEndMode::Stop, {10, 0, 10}, true},
          Case{PathEndMode::Loop, {10 - d, 0, 10 - d}, false},  // the closing leg to the start
          Case{PathEndMode::PingPong, {10, 0, 6}, false}}) {    // back the way it came
        World world;
        PathMover* m = MakeMover(world, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, c.mode);
        m->SetEnabled(true);
        world.Advance(12.0);
        glm::vec3 p = m->transform()->position();
        EXPECT_NEAR(glm::length(p - c.after), 0.0f, 0.1f) << int(c.mode) << " at " << p.x << "," << p.z;
        EXPECT_EQ(m->finished, c.finished) << int(c.mode);
    }
}

TEST(PathMover, PathFromChildrenInWorldSpaceAndFrozenTime) {
    World world;
    GameObject* route = world.CreateGameObject("route");
    route->transform()->SetPosition({100, 0, 0});
    for (float z : {0.0f, 8.0f})
        world.CreateGameObject("p", route->transform())->transform()->SetLocalPosition({0, 0, z});
    GameObject* holder = world.CreateGameObject("holder");
    // Route and person hang under parents at different places. Taking the children's local points,
    // or writing a world point as a local position, would miss x = 100.
    holder->transform()->SetPosition({50, 0, 0});
    GameObject* person = world.CreateGameObject("person", holder->transform());
    auto* m = person->AddComponent<PathMover>();
    m->pathRoot = route;
    m->speed = 1.0f;
    // Frames still run at a time scale of 0, so the mover can take its place on the path while its
    // travel stays at nothing.
    world.clock().timeScale = 0.0;
    world.Advance(3.0);
    EXPECT_EQ(person->transform()->position(), glm::vec3(100, 0, 0))
        << "placed on the path, not moved while paused";
    world.clock().timeScale = 1.0;
    world.Advance(3.0);
    EXPECT_NEAR(person->transform()->position().z, 3.0f, 0.05f);
}

TEST(WalkGait, SwingsLimbsOnlyWhileWalkingAndMoving) {
    World world;
    GameObject* person = world.CreateGameObject("person");
    GameObject* leg = world.CreateGameObject("LegL", person->transform());
    auto* anim = person->AddComponent<Animator>();
    auto* mover = person->AddComponent<PathMover>();
    mover->SetEnabled(false);
    mover->points = {{0, 0, 0}, {0, 0, 3}};
    mover->speed = 1.0f;
    auto* gait = person->AddComponent<WalkGait>();
    gait->limbs = {"LegL"};

    anim->SetBool("isWalking", true);
    world.Advance(0.5);
    EXPECT_FALSE(gait->walking) << "the bool alone does not walk a person standing still";
    mover->SetEnabled(true);
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        world.Frame(1.0 / 60);
        float x = leg->transform()->localEulerAngles().x;
        // An angle may be read as 0 to 360, so a swing of -20 can show as 340; the smaller of x
        // and 360 - x is 20 either way.
        widest = std::max(widest, std::min(x, 360 - x));
    }
    EXPECT_TRUE(gait->walking);
    EXPECT_GT(widest, 15.0f) << "the leg swings";
    // The loop used 1 s of the 3 s that the path takes, so about 2 s remain for the limbs to
    // settle.
    world.Advance(4.0);  // reached the end of the path
    EXPECT_FALSE(gait->walking);
    float x = leg->transform()->localEulerAngles().x;
    EXPECT_LT(std::min(x, 360 - x), 0.5f) << "limbs come back to rest";
}

}  // namespace
}  // namespace tw
