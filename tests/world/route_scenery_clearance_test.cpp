// Every level as the game builds it keeps its line and its chase camera out of the scenery: no point of
// the line (at the height of the train's wheels and of its roof) and no position the chase camera takes
// while the train drives the whole line is inside a hill, a tree, a house or any other drawn solid.
//
// "Inside" is read from the meshes themselves: looking straight up from a point, the first surface met
// faces up (its front is outward, away from the point) only when the point is enclosed by that solid.
#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/render/mesh_renderer.h"
#include "level/chase_camera.h"
#include "level/level_layout.h"
#include "level/route/route_builder.h"
#include "level/route/route_layout.h"
#include "level/route/route_templates.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

using game::level_layout::Role;
using namespace game::route;

// The level's drawn solids, world-space triangles in a grid over the ground plane.
class Solids {
public:
    void Add(const tw::MeshRenderer& r) {
        if (!r.mesh) return;
        const glm::mat4 m = r.transform()->localToWorldMatrix();
        const tw::Mesh& mesh = *r.mesh;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Triangle t;
            for (int k = 0; k < 3; ++k)
                t.p[k] = glm::vec3(m * glm::vec4(mesh.positions[mesh.indices[i + k]], 1));
            const glm::vec3 n = glm::cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
            if (std::abs(n.y) < 1e-6f) continue;  // upright faces are never met looking straight up
            t.facesUp = n.y > 0.0f;
            t.owner = r.gameObject()->name;
            const std::size_t index = triangles_.size();
            triangles_.push_back(t);
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (const glm::vec3& p : t.p) {
                lo = glm::min(lo, glm::vec2(p.x, p.z));
                hi = glm::max(hi, glm::vec2(p.x, p.z));
            }
            for (int x = Cell(lo.x); x <= Cell(hi.x); ++x)
                for (int z = Cell(lo.y); z <= Cell(hi.y); ++z) cells_[Key(x, z)].push_back(index);
        }
    }

    // The name of the object whose solid encloses `p`, or "" when none does.
    std::string Enclosing(glm::vec3 p) const {
        auto it = cells_.find(Key(Cell(p.x), Cell(p.z)));
        if (it == cells_.end()) return "";
        float nearest = 1e30f;
        const Triangle* first = nullptr;
        for (std::size_t index : it->second) {
            const Triangle& t = triangles_[index];
            float y = 0;
            if (!HeightAt(t, p, y) || y <= p.y || y >= nearest) continue;
            nearest = y;
            first = &t;
        }
        return first && first->facesUp ? first->owner : "";
    }

private:
    struct Triangle {
        glm::vec3 p[3];
        bool facesUp = false;
        std::string owner;
    };
    static constexpr float kCell = 8.0f;
    static int Cell(float v) { return int(std::floor(v / kCell)); }
    static std::int64_t Key(int x, int z) { return (std::int64_t(x) << 32) ^ std::uint32_t(z); }

    // The height of the triangle's plane over p, when p lies within its outline seen from above.
    static bool HeightAt(const Triangle& t, glm::vec3 p, float& y) {
        const glm::vec2 a(t.p[0].x, t.p[0].z), b(t.p[1].x, t.p[1].z), c(t.p[2].x, t.p[2].z), q(p.x, p.z);
        const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::abs(d) < 1e-9f) return false;
        const float u = ((b.y - c.y) * (q.x - c.x) + (c.x - b.x) * (q.y - c.y)) / d;
        const float v = ((c.y - a.y) * (q.x - c.x) + (a.x - c.x) * (q.y - c.y)) / d;
        const float w = 1.0f - u - v;
        if (u < 0 || v < 0 || w < 0) return false;
        y = u * t.p[0].y + v * t.p[1].y + w * t.p[2].y;
        return true;
    }

    std::vector<Triangle> triangles_;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> cells_;
};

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
    for (float s = 0.0f; s <= line.Length() && faults < 5; s += 2.0f)
        for (float above : {0.3f, 3.8f}) {
            const std::string in = solids.Enclosing(line.At(s).position + glm::vec3(0, above, 0));
            if (!in.empty() && ++faults)
                ADD_FAILURE() << "level " << n << ": the line at " << s << " m is in " << in;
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

INSTANTIATE_TEST_SUITE_P(AllLevels, RouteSceneryClearance, ::testing::Range(1, 21),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace worldtest
