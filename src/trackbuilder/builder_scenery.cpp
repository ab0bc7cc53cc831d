/*
 * Places hills, woods, farmhouses and a pond around the builder grid as static meshes under one
 * root. Registration comes first: it names the mesh factories and the template, and building the
 * template then looks those meshes up by name. One seeded number sequence runs through the hills
 * and then the woods, so one more draw in an early step moves what is placed after it. The farms
 * and the pond stand at fixed spots and draw nothing.
 */
#include "trackbuilder/builder_scenery.h"

#include <cmath>
#include <string>

#include "content/models/model_dimensions.h"
#include "content/models/model_parts.h"
#include "content/models/route_models.h"
#include "content/models/scenery_models.h"
#include "engine/assets/assets.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "trackbuilder/trackbuilder_content.h"

namespace Vantor::Trackwright {
namespace {

using tw::GameObject;
using tw::World;

constexpr float kTwoPi = 6.28318531f;
// These counts bound both the registration loops and the modulo that picks a mesh name in
// placement, so a name that is placed has been registered.
constexpr int kTreeKinds = 4;
constexpr int kHillKinds = 4;
constexpr int kHouseKinds = 3;

// The grid's 3D tiles span x 0..130 and z 0..90 (tile centres); the scenery keeps clear of them.
constexpr float kGridMinX = -8.0f, kGridMaxX = 138.0f, kGridMinZ = -8.0f, kGridMaxZ = 98.0f;
constexpr glm::vec3 kCentre{65.0f, 0.0f, 45.0f};

// A fixed sequence of numbers in 0..1, the same in every run and on every machine.
struct Sequence {
    unsigned state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; the result can be 0 but
        // stays below 1.
        return float(state >> 8) / float(1u << 24);
    }
    float In(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

bool OnGrid(glm::vec3 p, float margin) {
    // With a margin of 6 the x range is -14..144 and the z range -14..104; a point exactly on the
    // edge counts as outside.
    return p.x > kGridMinX - margin && p.x < kGridMaxX + margin && p.z > kGridMinZ - margin &&
           p.z < kGridMaxZ + margin;
}

void Place(World& w, GameObject* root, const std::string& name, const std::string& mesh, glm::vec3 at,
           float yaw, float scale = 1.0f) {
    GameObject* g = w.CreateTemplateObject(name, root->transform());
    g->transform()->SetLocalPosition(at);
    g->transform()->SetLocalRotation(tw::EulerToQuat({0.0f, yaw, 0.0f}));
    if (scale != 1.0f) g->transform()->SetLocalScale(glm::vec3(scale));
    auto* r = g->AddComponent<tw::MeshRenderer>();
    r->mesh = tw::Assets::Get<const tw::Mesh>(mesh);
    r->isStatic = true;
}

void Hills(World& w, GameObject* root, Sequence& rnd) {
    for (int i = 0; i < 16; ++i) {
        // Sixteen hills stand about 0.39 radians apart; the jitter can bring two neighbours at
        // most 0.24 closer, so their order round the circle holds.
        const float angle = float(i) / 16.0f * kTwoPi + rnd.In(-0.12f, 0.12f);
        const float distance = rnd.In(230.0f, 330.0f);
        const glm::vec3 at = kCentre + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * distance;
        Place(w, root, "hill", "Models/BuilderHill" + std::to_string(i % kHillKinds), at, rnd.In(0, 360),
              rnd.In(0.8f, 1.3f));
    }
}

// Woods: clumps of trees around the grid, never on it.
void Woods(World& w, GameObject* root, Sequence& rnd) {
    int placed = 0;
    // The second limit ends the search even if too many trees are refused; there are then fewer
    // than 90.
    for (int tries = 0; placed < 90 && tries < 2000; ++tries) {
        const float angle = rnd.In(0.0f, kTwoPi);
        const float distance = rnd.In(85.0f, 200.0f);
        // The factor 1.3 stretches the ring along x, the grid's longer side: at distance 85 a
        // clump is up to 110.5 away in x but 85 in z.
        const glm::vec3 clump = kCentre + glm::vec3(std::cos(angle) * 1.3f, 0.0f, std::sin(angle)) * distance;
        for (int k = 0; k < 5 && placed < 90; ++k) {
            const glm::vec3 at = clump + glm::vec3(rnd.In(-12, 12), 0.0f, rnd.In(-12, 12));
            // Tested per tree, since the offset of up to 12 can carry a tree onto the grid from a
            // clump beside it.
            if (OnGrid(at, 6.0f)) continue;
            Place(w, root, "tree", "Models/BuilderTree" + std::to_string(placed % kTreeKinds), at,
                  rnd.In(0, 360), rnd.In(0.9f, 1.5f));
            ++placed;
        }
    }
}

void Farms(World& w, GameObject* root) {
    const glm::vec3 spots[] = {{-30, 0, 20}, {-34, 0, 60}, {165, 0, 30},
                               {170, 0, 75}, {40, 0, 130}, {100, 0, -40}};
    // Paired with `spots` by index, so both arrays and the loop's bound of 6 change together.
    const float yaws[] = {90, 80, -90, -100, 180, 0};
    for (int i = 0; i < 6; ++i)
        Place(w, root, "house", "Models/BuilderHouse" + std::to_string(i % kHouseKinds), spots[i], yaws[i]);
    Place(w, root, "pond", "Models/BuilderPond", {-45, 0.0f, 100}, 20.0f);
}

GameObject* Scenery(World& w) {
    GameObject* root = w.CreateTemplateObject("Scenery");
    Sequence rnd{2718u};
    Hills(w, root, rnd);
    Woods(w, root, rnd);
    Farms(w, root);
    return root;
}

void RegisterMeshes() {
    // A static initializer runs once per process, so registering further worlds does not register
    // the meshes again.
    static const bool done = [] {
        using game::model_parts::Shade;
        for (int i = 0; i < kTreeKinds; ++i)
            tw::Assets::Register<const tw::Mesh>("Models/BuilderTree" + std::to_string(i),
                                                 [i] { return tw::ShareMesh(game::MakeTreeMesh(i)); });
        for (int i = 0; i < kHillKinds; ++i)
            tw::Assets::Register<const tw::Mesh>("Models/BuilderHill" + std::to_string(i), [i] {
                return tw::ShareMesh(game::MakeHillMesh(45.0f + 10.0f * float(i), 18.0f + 7.0f * float(i),
                                                        Shade(game::palette::kGrass, 0.8f + 0.05f * float(i)),
                                                        40 + i));
            });
        const glm::vec4 walls[] = {
            {0.90f, 0.85f, 0.72f, 1}, {0.82f, 0.78f, 0.70f, 1}, {0.93f, 0.90f, 0.84f, 1}};
        const glm::vec4 roofs[] = {
            {0.62f, 0.22f, 0.16f, 1}, {0.30f, 0.32f, 0.36f, 1}, {0.50f, 0.30f, 0.18f, 1}};
        // The capture by value copies both colour arrays into the factory, which can then outlive
        // this function's locals.
        for (int i = 0; i < kHouseKinds; ++i)
            tw::Assets::Register<const tw::Mesh>("Models/BuilderHouse" + std::to_string(i), [=] {
                return tw::ShareMesh(game::MakeHouseMesh(walls[i], roofs[i]));
            });
        tw::Assets::Register<const tw::Mesh>(
            "Models/BuilderPond", [] { return tw::ShareMesh(game::MakeLakeMesh(22.0f, 14.0f, 7)); });
        return true;
    }();
    (void)done;
}

}  // namespace

void RegisterBuilderScenery(World& world) {
    RegisterMeshes();
    world.templates().Register("TrackBuilder/Scenery", &Scenery);
}

}  // namespace Vantor::Trackwright
