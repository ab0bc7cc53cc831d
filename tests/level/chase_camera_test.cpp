// The chase camera keeps clear of the ground: out of a hill behind the train, and above a hill between
// it and the train.
#include "level/chase_camera.h"

#include "content/models/route_models.h"
#include "engine/render/mesh_renderer.h"
#include "level/terrain_probe.h"
#include "level_rig.h"
#include "motion/object_helpers.h"

namespace leveltest {
namespace {

class ChaseCameraTest : public LevelRig {
protected:
    // A level object whose landscape holds one hill of `height` and `radius` centred at `at`.
    void LevelWithHill(glm::vec3 at, float height, float radius = 90.0f) {
        levelObject = world().CreateGameObject("Level3");
        levelObject->SetActive(false);
        tw::GameObject* hill = game::AddChild(*game::AddChild(*levelObject, "Landscape"), "hill", at);
        hill->AddComponent<tw::MeshRenderer>()->mesh =
            tw::ShareMesh(game::MakeHillMesh(radius, height, glm::vec4(0.3f, 0.6f, 0.3f, 1.0f), 1));
    }
};

TEST_F(ChaseCameraTest, TheGroundIsThePlainAndTheLandscapeOnIt) {
    LevelWithHill({200, 0, 0}, 25.0f);
    levelObject->SetActive(true);
    game::TerrainProbe ground;
    ground.Build(levelObject, nullptr);
    EXPECT_FLOAT_EQ(ground.HeightAt(0, 0), 0.0f);
    EXPECT_NEAR(ground.HeightAt(200, 0), 25.0f, 2.5f);
    EXPECT_GT(ground.HeightAt(240, 0), 5.0f);
    EXPECT_LT(ground.HeightAt(240, 0), ground.HeightAt(200, 0));
}

TEST_F(ChaseCameraTest, StaysAboveAHillBehindTheTrain) {
    // The camera's place, 27 m behind the locomotive, lies on the top of a 25 m hill.
    LevelWithHill({0, 0, -27}, 25.0f);
    Build(3, 0);
    tw::GameObject* cam = world().CreateGameObject("Main Camera");
    auto* chase = cam->AddComponent<game::ChaseCamera>();
    chase->target = loco;
    chase->distance = 27.0f;
    chase->height = 8.5f;
    Run(0.5);
    game::TerrainProbe ground;
    ground.Build(levelObject, nullptr);
    const glm::vec3 at = cam->transform()->position();
    EXPECT_GE(at.y, ground.HeightAt(at.x, at.z) + chase->clearance - 1e-3f);
    EXPECT_GT(at.y, 20.0f);
}

TEST_F(ChaseCameraTest, RisesToSeeOverAHillBetweenItAndTheTrain) {
    // A 12 m hill halfway between the camera's place and the locomotive, which stands on the plain.
    LevelWithHill({0, 0, -60}, 12.0f, 30.0f);
    Build(3, 0);
    loco->transform()->SetPosition({0, 0, 0});
    tw::GameObject* cam = world().CreateGameObject("Main Camera");
    auto* chase = cam->AddComponent<game::ChaseCamera>();
    chase->target = loco;
    chase->distance = 120.0f;
    chase->height = 6.0f;
    Run(0.5);
    const glm::vec3 at = cam->transform()->position();
    game::TerrainProbe ground;
    ground.Build(levelObject, nullptr);
    const glm::vec3 mid = glm::mix(at, glm::vec3(0, chase->lookHeight, 0), 0.5f);
    EXPECT_GE(mid.y, ground.HeightAt(mid.x, mid.z) + chase->sightClearance - 0.05f);
}

}  // namespace
}  // namespace leveltest
