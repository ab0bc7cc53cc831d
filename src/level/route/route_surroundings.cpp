// The country around a level, placed from the route's own extent: a ground disc wide enough that no
// camera on the line sees its edge, and a ring of far hills that keeps well clear of every track.
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "content/models/model_parts.h"
#include "content/models/route_models.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "level/route/route_scenery.h"

namespace game::route {
namespace {

// Beyond the cameras' far clip (2,500 m) from any point of the line.
constexpr float kGroundBeyondLine = 2700.0f;
// The far hills' feet stay this far from every track.
constexpr float kFarHillClearance = 650.0f;
constexpr int kFarHills = 18;

// Points of every track of the level (main line and wrong branches), every few tens of metres.
std::vector<glm::vec2> TrackPoints(const RouteLayout& layout) {
    std::vector<glm::vec2> out;
    auto add = [&](const Polyline& line) {
        for (float s = 0.0f; s <= line.Length() + 0.01f; s += 25.0f) {
            glm::vec3 p = line.At(s).position;
            out.push_back({p.x, p.z});
        }
    };
    add(layout.main);
    for (const WrongBranchLayout& w : layout.wrong) add(w.line);
    return out;
}

float NearestTrack(const std::vector<glm::vec2>& points, glm::vec2 at) {
    float best = 1e30f;
    for (glm::vec2 p : points) best = std::min(best, glm::length(p - at));
    return best;
}

tw::GameObject* Drawn(SceneryContext& ctx, tw::GameObject* parent, const char* name, tw::Mesh mesh,
                      glm::vec3 at) {
    tw::GameObject* g = ctx.world.CreateGameObject(name, parent->transform());
    g->transform()->SetPosition(at);
    auto* r = g->AddComponent<tw::MeshRenderer>();
    r->mesh = tw::ShareMesh(std::move(mesh));
    r->isStatic = true;
    return g;
}

}  // namespace

SurroundingsExtent MeasureSurroundings(const RouteLayout& layout) {
    const std::vector<glm::vec2> points = TrackPoints(layout);
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    SurroundingsExtent e;
    e.centre = points.empty() ? glm::vec2(0.0f) : (lo + hi) * 0.5f;
    for (glm::vec2 p : points) e.radius = std::max(e.radius, glm::length(p - e.centre));
    return e;
}

void GrowSurroundings(SceneryContext& ctx) {
    const SurroundingsExtent extent = MeasureSurroundings(ctx.layout);
    const glm::vec3 centre(extent.centre.x, 0.0f, extent.centre.y);
    tw::GameObject* root = ctx.world.CreateGameObject("Surroundings", ctx.landscape->transform());
    Drawn(ctx, root, "ground",
          MakeGroundDiscMesh(extent.radius + kGroundBeyondLine, ctx.look.ground, ctx.route.seed), centre);
    const std::vector<glm::vec2> points = TrackPoints(ctx.layout);
    SceneryPlanner& rnd = ctx.planner;
    for (int i = 0; i < kFarHills; ++i) {
        const float a = 6.2831853f * (float(i) + rnd.Uniform(-0.3f, 0.3f)) / float(kFarHills);
        const glm::vec2 dir(std::cos(a), std::sin(a));
        const float radius = rnd.Uniform(200.0f, 320.0f),
                    height = rnd.Uniform(70.0f, 150.0f) * ctx.look.hillHeight;
        // Out from the middle until the whole hill (its surface wobbles by a tenth) is clear of the tracks.
        float r = 0.0f;
        while (NearestTrack(points, extent.centre + dir * r) < kFarHillClearance + radius * 1.1f) r += 25.0f;
        r += rnd.Uniform(0.0f, 250.0f);
        const glm::vec2 at = extent.centre + dir * r;
        const glm::vec4 colour =
            model_parts::Shade(ctx.look.hills, ctx.route.cargo ? 0.9f : rnd.Uniform(0.62f, 0.75f));
        Drawn(ctx, root, "farHill", MakeHillMesh(radius, height, colour, ctx.route.seed * 13 + i),
              {at.x, 0.0f, at.y});
        rnd.Block({at.x, 0.0f, at.y}, radius * 1.1f);
    }
}

}  // namespace game::route
