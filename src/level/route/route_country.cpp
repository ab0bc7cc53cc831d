// The kinds of country a line runs through (`country`): the colours of its ground and hills, how much
// grows and stands beside the line, and the moor's and the mountains' own pieces.
#include <cmath>
#include <map>

#include "content/models/landmark_models.h"
#include "content/models/model_dimensions.h"
#include "content/models/model_parts.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "level/route/route_scenery.h"

namespace game::route {

// Works in layers: grass colours first, then the cargo changes, then the country's own. A later
// layer replaces only the fields it sets, so a cargo route over a moor gets the moor's colours but
// keeps `works`. Fields that no layer sets stay at the defaults of CountryLook.
CountryLook LookOf(const RouteDescription& route) {
    CountryLook look;
    look.ground = look.hills = palette::kGrass;
    if (route.cargo) {
        look.ground = {0.50f, 0.56f, 0.32f, 1};
        look.hills = {0.55f, 0.56f, 0.36f, 1};
        look.works = true;
    }
    switch (route.country) {
        case Country::Moor:
            look.ground = {0.47f, 0.46f, 0.30f, 1};
            look.hills = {0.42f, 0.38f, 0.30f, 1};
            look.trees = 0.15f;
            look.woods = 0.1f;
            look.houses = 0.3f;
            look.hedges = false;
            look.walls = look.heather = look.rocks = true;
            break;
        case Country::Mountain:
            look.ground = {0.38f, 0.46f, 0.30f, 1};
            look.hills = {0.46f, 0.45f, 0.42f, 1};
            look.trees = 0.8f;
            look.woods = 1.6f;
            look.houses = 0.3f;
            look.hillHeight = 2.4f;
            look.conifers = true;
            look.hedges = false;
            look.rocks = true;
            break;
        // Sets no colours, so a cargo route through a town keeps the cargo ground and hills.
        case Country::Town:
            look.trees = 0.6f;
            look.woods = 0.5f;
            look.houses = 2.5f;
            break;
        // Replaces the ground only; the hills stay grass, or the cargo colour on a cargo route.
        case Country::Industrial:
            look.ground = {0.46f, 0.50f, 0.34f, 1};
            look.trees = 0.5f;
            look.woods = 0.4f;
            look.hedges = false;
            look.works = true;
            break;
        case Country::Farmland:
            break;
    }
    return look;
}

namespace {

// `yaw` is in radians about the vertical axis. The piece is drawn as static, so it must not be
// moved later.
void Put(SceneryContext& ctx, const char* name, const tw::MeshRef& mesh, glm::vec3 at, float yaw) {
    tw::GameObject* g = ctx.world.CreateGameObject(name, ctx.parent->transform());
    g->transform()->SetPosition(at);
    g->transform()->SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    auto* r = g->AddComponent<tw::MeshRenderer>();
    r->mesh = mesh;
    r->isStatic = true;
}

}  // namespace

void GrowCountryExtras(SceneryContext& ctx) {
    const Polyline& line = ctx.layout.main;
    SceneryPlanner& rnd = ctx.planner;
    // Kept for the whole run and shared by all levels. Walls use keys from 0, heather from 10 and
    // boulders from 20; a new kind needs a range of its own, because the first mesh made under a
    // key is the one reused.
    static std::map<int, tw::MeshRef> meshes;
    auto mesh = [&](int key, auto make) -> const tw::MeshRef& {
        tw::MeshRef& m = meshes[key];
        if (!m) m = tw::ShareMesh(make());
        return m;
    };
    // Stops at 20, 50, 80 m and so on. At each one, both sides get separate draws for wall,
    // heather and boulder, so one stop can receive several pieces or none.
    for (float s = 20.0f; s < line.Length(); s += 30.0f) {
        const LineSample at = line.At(s);
        const glm::vec3 r = RightOf(at.tangent);
        // Turns the z axis onto the line's direction: a tangent along +x gives a quarter turn.
        const float yaw = std::atan2(at.tangent.x, at.tangent.z);
        for (float side : {-1.0f, 1.0f}) {
            // Dry-stone walls run along the fields beside the line, now and then.
            if (ctx.look.walls && rnd.Uniform(0, 1) < 0.35f) {
                glm::vec3 p = at.position + r * side * rnd.Uniform(16.0f, 40.0f);
                p.y = 0.0f;
                // A spot beside this stretch can still lie on another part of a curving line or on
                // something already placed. If it is not free the wall is dropped, with no second
                // try.
                if (rnd.Free(p, 12.0f)) {
                    rnd.Block(p, 11.0f);
                    Put(ctx, "stoneWall",
                        mesh(int(s) % 4, [&] { return MakeStoneWallMesh(24.0f, int(s) % 4); }), p, yaw);
                }
            }
            if (ctx.look.heather && rnd.Uniform(0, 1) < 0.6f) {
                glm::vec3 p = at.position + r * side * rnd.Uniform(10.0f, 90.0f);
                // Put on the ground at height 0 even where the line beside it runs on a bank.
                p.y = 0.0f;
                if (rnd.Free(p, 4.0f)) {
                    rnd.Block(p, 3.5f);
                    Put(ctx, "heather",
                        mesh(10 + int(s) % 5, [&] { return MakeHeatherMesh(3.5f, int(s) % 5); }), p,
                        rnd.Uniform(0.0f, 6.28f));
                }
            }
            // The look is tested before the draw, so country without rocks takes no random number
            // here. Adding or moving a draw shifts the ones after it and so changes where later
            // pieces stand.
            if (ctx.look.rocks && rnd.Uniform(0, 1) < 0.3f) {
                glm::vec3 p = at.position + r * side * rnd.Uniform(12.0f, 70.0f);
                p.y = 0.0f;
                if (rnd.Free(p, 3.5f)) {
                    // Blocked at once, so that pieces placed later keep clear of this boulder.
                    rnd.Block(p, 3.0f);
                    Put(ctx, "boulder",
                        mesh(20 + int(s) % 6, [&] { return MakeBoulderMesh(2.4f, int(s) % 6); }), p,
                        rnd.Uniform(0.0f, 6.28f));
                }
            }
        }
    }
}

}  // namespace game::route
