/*
 * Runs one house through a scene whose topmost camera changes, and reads the result from the
 * enabled flag of its renderer. The culling component sits on the parent and acts on the child
 * mesh. Each step alters a camera, advances the world and checks the flag, so it relies on the
 * state the previous step left.
 */
#include "level/route/distance_culling.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace {

// Scenery 300 m out, hidden beyond 100 m of the camera drawn on top; the cameras change and go away
// while the culling keeps its list of them between look-ups.
TEST(DistanceCulling, FollowsTheCameraOnTopAsCamerasComeAndGo) {
    tw::World world;
    tw::GameObject* scenery = world.CreateGameObject("scenery");
    auto* culling = scenery->AddComponent<game::route::DistanceCulling>();
    culling->range = 100.0f;
    tw::GameObject* house = world.CreateGameObject("house", scenery->transform());
    house->transform()->SetPosition({0, 0, 300});
    auto* mesh = house->AddComponent<tw::MeshRenderer>();
    mesh->mesh = tw::SharedCube();
    mesh->isStatic = true;

    tw::GameObject* nearEye = world.CreateGameObject("near");
    // 40 m short of the house and 5 m up, so about 40.3 m away and within range; the far camera is
    // about 800 m off.
    nearEye->transform()->SetPosition({0, 5, 260});
    tw::Camera* nearCam = nearEye->AddComponent<tw::Camera>();
    nearCam->depth = 0;
    world.Advance(0.5);
    EXPECT_TRUE(mesh->enabled()) << "the only camera is near";

    tw::GameObject* farEye = world.CreateGameObject("far");
    farEye->transform()->SetPosition({0, 5, -500});
    farEye->AddComponent<tw::Camera>()->depth = 1;
    // Longer than the other waits, because a new camera is not in the kept list until the next
    // look-up.
    world.Advance(3.0);
    EXPECT_FALSE(mesh->enabled()) << "a camera made later and drawn on top is found";

    farEye->SetActive(false);
    world.Advance(0.5);
    EXPECT_TRUE(mesh->enabled()) << "an inactive camera is passed over at once";

    farEye->SetActive(true);
    world.Advance(0.5);
    EXPECT_FALSE(mesh->enabled());
    world.Destroy(farEye);
    world.Advance(0.5);
    EXPECT_TRUE(mesh->enabled()) << "a destroyed camera is dropped";
}

}  // namespace
