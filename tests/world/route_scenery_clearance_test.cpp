// Every level as the game builds it keeps its line and its chase camera out of the scenery: no point of
// the line (at the height of the train's wheels and of its roof) and no position the chase camera takes
// while the train drives the whole line is inside a hill, a tree, a house or any other drawn solid. And
// every junction is announced by a warning board at least 300 m before its points, in clear view.
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "level/cameras_mileage.h"
#include "level/chase_camera.h"
#include "level/level_layout.h"
#include "level/route/route_builder.h"
#include "level/route/route_layout.h"
#include "level/route/route_templates.h"
#include "scenery_solids.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

using game::level_layout::Role;
using namespace game::route;

// The driving scene's chase camera, as the gameplay scene sets it.
nlohmann::json ChaseCameraSettings() {
    std::ifstream in(std::string(TRACKWRIGHT_TEST_DIR) + "/../assets/scenes/Level1.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    for (const nlohmann::json& object : scene["objects"])
        for (const nlohmann::json& c : object.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "ChaseCamera") return c;
    return {};
}

class RouteSceneryClearance : public WorldTest, public ::testing::WithParamInterface<int> {
protected:
    // Everything drawn in the level except its own track (rails, sleepers, buffers and roads), and the
    // scenery of the level's mode around it.
    Solids SolidsOf(tw::GameObject* level, bool cargo) {
        Solids solids;
        const tw::Transform* track = game::level_layout::Find(level, Role::Track)->transform();
        for (tw::MeshRenderer* r : level->GetComponentsInChildren<tw::MeshRenderer>(true))
            if (!r->transform()->IsChildOf(track)) solids.Add(*r);
        tw::GameObject* mode =
            world().templates().Find(cargo ? kCargoEnvironmentTemplate : kTransportEnvironmentTemplate);
        for (tw::MeshRenderer* r :
             world().Instantiate(*mode)->GetComponentsInChildren<tw::MeshRenderer>(true))
            solids.Add(*r);
        return solids;
    }
};

TEST_P(RouteSceneryClearance, LineAndChaseCameraStayOutOfTheScenery) {
    const int n = GetParam();
    std::optional<RouteDescription> route =
        LoadLevelDescription(std::string(TRACKWRIGHT_TEST_DIR) + "/../assets", n);
    ASSERT_TRUE(route);
    BuildResult built = BuildRoute(world(), *route, false);
    ASSERT_NE(built.level, nullptr);
    const Solids solids = SolidsOf(built.level, route->cargo);
    Polyline line;
    for (const glm::vec3& p : built.line) line.Add(p, {0, 0, 1}, true);

    int faults = 0;
    // The train's body: its middle and both sides, at the height of its wheels and of its roof.
    for (float s = 0.0f; s <= line.Length() && faults < 5; s += 2.0f) {
        const glm::vec3 p = line.At(s).position,
                        ahead = line.At(s + 1.0f).position - line.At(s - 1.0f).position;
        const glm::vec3 side =
            RightOf(glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0, 0, 1)) * 1.4f;
        for (glm::vec3 across : {glm::vec3(0.0f), side, -side})
            for (float above : {0.3f, 3.8f}) {
                const std::string in = solids.Enclosing(p + across + glm::vec3(0, above, 0));
                if (!in.empty() && ++faults)
                    ADD_FAILURE() << "level " << n << ": the train at " << s << " m is in " << in;
            }
    }

    // The opening cut scene glides through the open, and the trackside cameras stand there too.
    const tw::AnimState& glide = game::level_layout::Find(built.level, Role::CutSceneCamera)
                                     ->GetComponent<tw::Animator>()
                                     ->states.front();
    for (float k = 0.0f; k <= 1.0f; k += 0.05f)
        EXPECT_EQ(solids.Enclosing(glm::mix(glide.from, glide.to, k)), "")
            << "level " << n << ": the cut scene";
    for (game::followcamera* volume : built.level->GetComponentsInChildren<game::followcamera>(true)) {
        const glm::vec3 eye =
            volume->gameObject()->GetComponentsInChildren<tw::Camera>(true).front()->transform()->position();
        EXPECT_EQ(solids.Enclosing(eye), "") << "level " << n << ": a trackside camera";
    }

    // A stand-in locomotive driven along the line at the top speed (where the camera lags most).
    const nlohmann::json settings = ChaseCameraSettings();
    ASSERT_FALSE(settings.is_null());
    tw::GameObject* train = world().CreateGameObject("train");
    train->SetTag("Player");
    auto* chase = world().CreateGameObject("camera")->AddComponent<game::ChaseCamera>();
    chase->distance = settings.value("distance", chase->distance);
    chase->height = settings.value("height", chase->height);
    chase->lookAhead = settings.value("lookAhead", chase->lookAhead);
    for (float s = 0.0f; s <= line.Length() && faults < 10; s += 25.0f * float(rt.frameSeconds())) {
        const glm::vec3 a = line.At(s).position, b = line.At(s + 1.0f).position;
        train->transform()->SetPosition(a);
        if (glm::length(b - a) > 1e-4f)
            train->transform()->SetRotation(glm::quatLookAtLH(glm::normalize(b - a), {0, 1, 0}));
        rt.Frame();
        const glm::vec3 eye = chase->transform()->position();
        const std::string in = solids.Enclosing(eye);
        if ((!in.empty() || eye.y < 0.5f) && ++faults)
            ADD_FAILURE() << "level " << n << ": the chase camera at " << s << " m is in "
                          << (in.empty() ? "the ground" : in);
    }
}

// Each junction is named, with its correct branch, by a warning board at least 300 m before its points;
// nothing stands between the board and the cab of a train 150 m before it.
TEST_P(RouteSceneryClearance, EveryJunctionIsAnnouncedFarAhead) {
    const int n = GetParam();
    std::optional<RouteDescription> route =
        LoadLevelDescription(std::string(TRACKWRIGHT_TEST_DIR) + "/../assets", n);
    ASSERT_TRUE(route);
    BuildResult built = BuildRoute(world(), *route, false);
    ASSERT_NE(built.level, nullptr);
    const RouteLayout layout = LayOut(*route);
    const Solids solids = SolidsOf(built.level, route->cargo);
    auto along = [&](glm::vec3 p) {
        float best = 1e30f, at = 0.0f;
        for (float s = 0.0f; s <= layout.main.Length(); s += 1.0f)
            if (float d = glm::length(layout.main.At(s).position - p); d < best) best = d, at = s;
        return at;
    };
    for (std::size_t j = 0; j < layout.junctions.size(); ++j) {
        const std::string arrow =
            "Arrow " + std::to_string(j + 1) + " " + std::string(ChoiceTag(layout.junctions[j].correct));
        tw::Transform* found = nullptr;
        for (tw::Transform* item :
             game::level_layout::Find(built.level, Role::Items)->transform()->children())
            if (tw::Transform* a = item->Find("JunctionBoard/" + arrow)) found = a;
        ASSERT_NE(found, nullptr) << "level " << n << ": no board shows " << arrow;
        const glm::vec3 face = found->position();
        const float s = along(face);
        EXPECT_GE(layout.junctions[j].splitS - s, 300.0f) << "level " << n << " junction " << j + 1;
        const glm::vec3 cab = layout.main.At(std::max(s - 150.0f, 0.0f)).position + glm::vec3(0, 3.2f, 0);
        const std::string blocked = solids.Blocking(cab, face + glm::normalize(cab - face) * 1.5f);
        EXPECT_EQ(blocked, "") << "level " << n << ": the board of junction " << j + 1 << " is hidden";
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, RouteSceneryClearance, ::testing::Range(1, 21),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace worldtest
