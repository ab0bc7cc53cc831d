/*
 * Fills the country beside a route's main line with small merged pieces and with separate distant
 * hills, woods and lakes. One shared planner supplies both the random numbers and the record of
 * occupied ground: randomly chosen spots are tested with Free and claimed with Block before
 * anything is added there. Small pieces gather in Chunks and become world objects when Finish
 * runs, while Draw creates its objects at once. PlaceScenery handles one item of a route.
 * GrowScenery runs the stages for the whole line, and earlier stages have first claim on the
 * ground.
 */
#include "level/route/route_scenery.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>

#include "content/models/model_parts.h"
#include "content/models/route_models.h"
#include "content/models/scenery_models.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace game::route {
namespace {

// Width of a planner grid cell. Block and Free must divide by the same value, or Free looks in the
// wrong cells.
constexpr float kCell = 20.0f;
// Blocked circles up to this radius go into the grid; larger ones into a list of their own.
constexpr float kLargeCircle = 40.0f;
// Merged scenery meshes cover squares this wide, so the renderer can skip the ones out of view.
constexpr float kChunk = 160.0f;

// Builds each variant once and keeps it. The reference stays valid while more variants are added,
// because std::map does not move its elements.
const tw::Mesh& TreeMesh(int variant) {
    static std::map<int, tw::Mesh> meshes;
    auto it = meshes.find(variant);
    if (it == meshes.end()) it = meshes.emplace(variant, MakeTreeMesh(variant)).first;
    return it->second;
}

// Variants 0 to 11 give twelve different pairs of wall and roof, since 4 and 3 share no factor:
// variant 7 takes walls[3] and roofs[1]. The variant must not be negative, as it indexes both
// arrays.
const tw::Mesh& HouseMesh(int variant) {
    static const glm::vec4 walls[] = {
        {0.90f, 0.85f, 0.72f, 1}, {0.82f, 0.62f, 0.48f, 1}, {0.93f, 0.93f, 0.9f, 1}, {0.7f, 0.72f, 0.62f, 1}};
    static const glm::vec4 roofs[] = {
        {0.62f, 0.22f, 0.16f, 1}, {0.3f, 0.3f, 0.34f, 1}, {0.5f, 0.3f, 0.2f, 1}};
    static std::map<int, tw::Mesh> meshes;
    auto it = meshes.find(variant);
    if (it == meshes.end())
        it = meshes.emplace(variant, MakeHouseMesh(walls[variant % 4], roofs[variant % 3])).first;
    return it->second;
}

// Scenery meshes merged by ground square, one object per square and kind.
class Chunks {
public:
    // Appends a transformed copy of the mesh to the builder of its square; nothing appears in the
    // world until Finish. The kind is part of the key and later becomes the object's name.
    void Add(const std::string& kind, const tw::Mesh& mesh, glm::vec3 at, float yaw, float scale = 1.0f) {
        // The origin alone picks the square, so a mesh that crosses a border stays whole. Floor
        // keeps the squares equally wide on both sides of zero: a tree at x 170, z -5 goes to
        // square (1, -1).
        auto key = std::make_tuple(kind, int(std::floor(at.x / kChunk)), int(std::floor(at.z / kChunk)));
        // Read from right to left: scale, turn about the mesh's own origin, then move. Another
        // order would swing or stretch the position as well.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at) *
                      glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0, 1, 0)) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(scale));
        builders_[key].Append(mesh, m);
    }
    // Makes one static object per filled square and kind, then empties the builders so that a
    // second call does not create the same pieces again. With nothing added it creates nothing.
    void Finish(tw::World& w, tw::GameObject* parent) {
        for (auto& [key, b] : builders_) {
            tw::GameObject* g = w.CreateGameObject(std::get<0>(key), parent->transform());
            auto* r = g->AddComponent<tw::MeshRenderer>();
            r->mesh = b.BuildShared();
            r->isStatic = true;
        }
        builders_.clear();
    }

private:
    std::map<std::tuple<std::string, int, int>, tw::MeshBuilder> builders_;
};

// The turn about Y that points a model's +Z from one place to another, ignoring height. A target
// straight along +X gives atan2(1, 0), a quarter turn.
float YawFacing(glm::vec3 from, glm::vec3 to) {
    glm::vec3 d = to - from;
    return std::atan2(d.x, d.z);
}

// Hills and lakes, which are seen from far away.
void Draw(SceneryContext& ctx, const std::string& name, tw::Mesh mesh, glm::vec3 at, float yaw) {
    tw::GameObject* g = ctx.world.CreateGameObject(name, ctx.landscape->transform());
    g->transform()->SetPosition(at);
    g->transform()->SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    auto* r = g->AddComponent<tw::MeshRenderer>();
    r->mesh = tw::ShareMesh(std::move(mesh));
    r->isStatic = true;
}

// Scatters up to count trees in a box reaching spreadAlong and spreadAcross to either side of the
// centre. Refused spots use up tries, six per tree wanted, so crowded ground ends with fewer trees
// instead of an endless loop.
void Trees(SceneryContext& ctx, Chunks& chunks, glm::vec3 centre, glm::vec3 along, float spreadAlong,
           glm::vec3 across, float spreadAcross, int count, bool conifers = false) {
    for (int i = 0, tries = 0; i < count && tries < count * 6; ++tries) {
        glm::vec3 p = centre + along * ctx.planner.Uniform(-spreadAlong, spreadAlong) +
                      across * ctx.planner.Uniform(-spreadAcross, spreadAcross);
        p.y = 0.0f;
        // The test must come before Block, or the tree would collide with its own circle. Testing
        // 2.5 against blocked circles of 2.2 keeps trees at least 4.7 apart.
        if (!ctx.planner.Free(p, 2.5f)) continue;
        ctx.planner.Block(p, 2.2f);
        // Even variants are conifers (a third of a broadleaf tree's triangles): the woods are mostly those.
        int variant = ctx.planner.Below(6);
        // Odd variants step down to the even one below, 5 to 4 for example, four times in five.
        // About one tree in ten stays broadleaf.
        if (conifers && variant % 2 && ctx.planner.Uniform(0, 1) < 0.8f) variant -= 1;
        chunks.Add("trees", TreeMesh(variant), p, ctx.planner.Uniform(0.0f, 6.28f),
                   ctx.planner.Uniform(0.8f, 1.35f));
        ++i;
    }
}

// Returns false and adds nothing when the spot is taken, so callers can try elsewhere or leave out
// what belongs to the house.
bool House(SceneryContext& ctx, Chunks& chunks, glm::vec3 at, glm::vec3 lookAt) {
    at.y = 0.0f;
    if (!ctx.planner.Free(at, 8.0f)) return false;
    ctx.planner.Block(at, 7.0f);
    // The house model's front faces -Z: turn it so the front looks at the line.
    float yaw = YawFacing(at, lookAt) + 3.14159265f;
    chunks.Add("houses", HouseMesh(ctx.planner.Below(12)), at, yaw);
    return true;
}

}  // namespace

// Height is ignored. A circle is filed under the cell of its centre alone, however many cells it
// covers, and Free widens its search to make up for that.
void SceneryPlanner::Block(glm::vec3 at, float radius) {
    Circle c{{at.x, at.z}, radius};
    if (radius > kLargeCircle) {
        large_.push_back(c);
        return;
    }
    cells_[Key(int(std::floor(at.x / kCell)), int(std::floor(at.z / kCell)))].push_back(c);
}

// True when a circle of this radius overlaps no blocked one; circles that just touch count as
// free. Large circles are compared one by one, the others through the grid.
bool SceneryPlanner::Free(glm::vec3 at, float radius) const {
    const glm::vec2 p(at.x, at.z);
    for (const Circle& c : large_)
        if (glm::length(c.c - p) < c.r + radius) return false;
    // The other blocked circles are at most kLargeCircle across; look that far beyond the asked radius.
    const float reach = radius + kLargeCircle;
    // Asking with radius 2.5 at x 0 gives a reach of 42.5, so cells -3 to 2 are searched. Raising
    // kLargeCircle widens this search for each query.
    const int x0 = int(std::floor((at.x - reach) / kCell)), x1 = int(std::floor((at.x + reach) / kCell));
    const int z0 = int(std::floor((at.z - reach) / kCell)), z1 = int(std::floor((at.z + reach) / kCell));
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            // Looked up with find, since this method is const and empty cells must not be created
            // by asking.
            auto it = cells_.find(Key(x, z));
            if (it == cells_.end()) continue;
            for (const Circle& c : it->second)
                if (glm::length(c.c - p) < c.r + radius) return false;
        }
    return true;
}

// Advances the shared state by one xorshift step and scales its low 24 bits, so both lo and hi can
// come out. Each draw shifts the ones after it: adding or removing a call changes the scenery
// placed later. A state of zero would stay zero and keep returning lo.
float SceneryPlanner::Uniform(float lo, float hi) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return lo + (hi - lo) * float(state_ & 0xffffff) / float(0xffffff);
}

// A whole number from 0 to n - 1, for n of at least 1. Uniform can return n itself, which the min
// brings back into range: Below(6) turns 6.0 into 5.
int SceneryPlanner::Below(int n) {
    return std::min(n - 1, int(Uniform(0.0f, float(n))));
}

// The kind must match exactly; one that is not listed gets the right side and 0.
SceneryDefaults DefaultsFor(std::string_view kind) {
    if (kind == "board") return {Side::Right, 3.2f};
    if (kind == "signal") return {Side::Right, 3.0f};
    if (kind == "blinkingBoard") return {Side::Right, 4.0f};
    if (kind == "windmill") return {Side::Left, 45.0f};
    if (kind == "trees") return {Side::Left, 16.0f};
    if (kind == "houses") return {Side::Right, 28.0f};
    if (kind == "lake") return {Side::Left, 70.0f};
    if (kind == "hill") return {Side::Left, 200.0f};
    if (kind == "ambient") return {Side::Left, 9.0f};
    if (kind == "road") return {Side::Right, 24.0f};
    if (kind == "harbour") return {Side::Left, 30.0f};
    if (kind == "yard") return {Side::Right, 14.0f};
    if (kind == "town") return {Side::Right, 26.0f};
    if (kind == "church") return {Side::Left, 45.0f};
    if (kind == "lighthouse") return {Side::Left, 60.0f};
    if (kind == "windfarm") return {Side::Left, 300.0f};
    if (kind == "rocks") return {Side::Right, 16.0f};
    return {Side::Right, 0.0f};
}

// Returns false before touching the world or the planner when the kind is not one of the four
// handled here, which tells the caller the item is still to be placed. Trees and houses look for
// free ground, while a lake or hill goes exactly where the placement says.
bool PlaceScenery(SceneryContext& ctx, const RouteItem& item, const ItemPlacement& place) {
    const std::string& k = item.kind;
    if (k != "trees" && k != "houses" && k != "lake" && k != "hill") return false;
    Chunks chunks;
    // Turns place.right towards the item's side of the line. This matters for houses, whose
    // offsets of -6 to 10 are not symmetric.
    const float sign = place.lineSide == Side::Right ? 1.0f : -1.0f;
    if (k == "trees") {
        // A count of zero or less still plants one tree, and very large counts stop at 200.
        const int count = std::clamp(int(item.params.Number("count", 8)), 1, 200);
        const float spread = float(item.params.Number("length", 40.0));
        Trees(ctx, chunks, place.position, place.forward, spread, place.right * sign, 8.0f, count);
    } else if (k == "houses") {
        const int count = std::clamp(int(item.params.Number("count", 2)), 1, 40);
        // A refused house uses up a try without counting, so two houses get at most sixteen tries.
        for (int i = 0, tries = 0; i < count && tries < count * 8; ++tries) {
            glm::vec3 at = place.position + place.forward * ctx.planner.Uniform(-25.0f, 25.0f) +
                           place.right * sign * ctx.planner.Uniform(-6.0f, 10.0f);
            if (House(ctx, chunks, at, place.linePoint)) ++i;
        }
    } else if (k == "lake") {
        // With the default 120 by 60, the blocking circles below have radius 13.2 and stand 12
        // apart along the lake and 9 across it, so they overlap without gaps.
        const float length = float(item.params.Number("length", 120.0));
        const float width = float(item.params.Number("width", 60.0));
        glm::vec3 at = place.position;
        at.y = 0.0f;
        float yaw = std::atan2(place.forward.x, place.forward.z);
        Draw(ctx, "lake", MakeLakeMesh(width * 0.5f, length * 0.5f, ctx.route.seed), at, yaw);
        // Cover the oval with circles across its width.
        for (float a = -0.5f; a <= 0.5f; a += 0.1f)
            for (float b = -0.45f; b <= 0.45f; b += 0.15f)
                ctx.planner.Block(at + place.forward * (a * length) + place.right * (b * width),
                                  std::min(length, width) * 0.22f);
    } else {
        const float radius = float(item.params.Number("radius", 90.0));
        const float height = float(item.params.Number("height", 25.0));
        glm::vec3 at = place.position;
        at.y = 0.0f;
        Draw(ctx, "hill",
             MakeHillMesh(radius, height, model_parts::Shade(palette::kGrass, 0.9f), ctx.route.seed), at,
             0.0f);
    }
    // A lake or hill adds nothing to the chunks, so this creates no object for them.
    chunks.Finish(ctx.world, ctx.parent);
    return true;
}

// Telegraph poles along the left of the line with their wires, where nothing else stands.
void TelegraphLine(SceneryContext& ctx, Chunks& chunks) {
    static const tw::Mesh pole = [] {
        tw::MeshBuilder b;
        const glm::vec4 wood{0.36f, 0.27f, 0.2f, 1};
        b.Cylinder({0, 0, 0}, {0, 7.0f, 0}, 0.11f, wood, 6);
        b.Box({0, 6.6f, 0}, {1.4f, 0.1f, 0.1f}, wood);
        for (float x : {-0.55f, -0.2f, 0.2f, 0.55f})
            b.Box({x, 6.7f, 0}, {0.06f, 0.1f, 0.06f}, palette::kWhite);
        return b.Build();
    }();
    const Polyline& line = ctx.layout.main;
    const float offset = 5.6f, pitch = 45.0f;
    bool havePrevious = false;
    glm::vec3 previous{0.0f};
    for (float s = 10.0f; s < line.Length(); s += pitch) {
        LineSample at = line.At(s);
        glm::vec3 p = at.position - RightOf(at.tangent) * offset;
        // The pole's foot is one unit below the track but never under the ground at 0: a track
        // height of 3 gives 2, and 0.5 gives 0.
        p.y = std::max(0.0f, at.position.y - 1.0f);
        // A blocked spot leaves the pole out instead of shifting it, and forgetting the previous
        // pole keeps wires from being strung across the gap.
        if (!ctx.planner.Free({p.x, 0, p.z}, 0.6f)) {
            havePrevious = false;
            continue;
        }
        ctx.planner.Block({p.x, 0, p.z}, 1.5f);
        chunks.Add("telegraph", pole, p, std::atan2(at.tangent.x, at.tangent.z) + 1.5707963f);
        if (havePrevious) {
            // Two wires hung between this pole and the last one.
            tw::MeshBuilder w;
            glm::vec3 a = previous + glm::vec3(0, 6.75f, 0), b = p + glm::vec3(0, 6.75f, 0);
            glm::vec3 across = RightOf(glm::normalize(b - a)) * 0.4f, mid = (a + b) * 0.5f;
            for (float k : {-1.0f, 1.0f})
                w.Cylinder(a - mid + across * k, b - mid + across * k, 0.015f, palette::kDarkMetal, 3);
            // The wire's ends were taken relative to mid but already point in world directions, so
            // it is moved there without a turn.
            chunks.Add("telegraph", w.Build(), mid, 0.0f);
        }
        previous = p;
        havePrevious = true;
    }
}

// Hedgerows running beside the line between the fields.
void Hedges(SceneryContext& ctx, Chunks& chunks) {
    const Polyline& line = ctx.layout.main;
    SceneryPlanner& rnd = ctx.planner;
    const glm::vec4 leaf{0.2f, 0.38f, 0.16f, 1};
    // Starts are 110 apart, and a little under half are skipped at random. A line of 90 or less
    // gets no hedge.
    for (float s = 30.0f; s < line.Length() - 60.0f; s += 110.0f) {
        if (rnd.Uniform(0, 1) > 0.55f) continue;
        const float side = rnd.Uniform(0, 1) < 0.5f ? -1.0f : 1.0f, offset = rnd.Uniform(14.0f, 32.0f);
        const float length = rnd.Uniform(40.0f, 80.0f), height = rnd.Uniform(1.2f, 1.7f);
        const glm::vec4 colour = model_parts::Shade(leaf, rnd.Uniform(0.9f, 1.1f));
        for (float a = s; a < s + length; a += 8.0f) {
            LineSample p0 = line.At(a), p1 = line.At(a + 8.0f);
            glm::vec3 q0 = p0.position + RightOf(p0.tangent) * side * offset,
                      q1 = p1.position + RightOf(p1.tangent) * side * offset;
            q0.y = q1.y = 0.0f;
            glm::vec3 mid = (q0 + q1) * 0.5f;
            if (!rnd.Free(mid, 4.5f)) break;
            rnd.Block(mid, 4.0f);
            tw::MeshBuilder b;
            // Measured between the offset ends, because the distance beside a curve differs from
            // the 8 along the line: 20 outside a bend of radius 400 it is about 8.4.
            float len = glm::length(q1 - q0);
            // Overlapping a little, so the pieces join round a curve.
            b.Box({0, height * 0.5f, 0}, {1.3f, height, len + 1.0f}, colour);
            chunks.Add("hedges", b.Build(), mid, std::atan2(q1.x - q0.x, q1.z - q0.z));
        }
    }
}

namespace {

// Trees, works and farms near the line, every few metres of it.
void NearScenery(SceneryContext& ctx, Chunks& chunks) {
    const Polyline& line = ctx.layout.main;
    const float length = line.Length();
    SceneryPlanner& rnd = ctx.planner;
    const bool cargo = ctx.route.cargo;
    const CountryLook& look = ctx.look;
    // Single trees and copses near the line, woods further out.
    for (float s = 0.0f; s < length; s += 9.0f) {
        LineSample at = line.At(s);
        glm::vec3 r = RightOf(at.tangent);
        for (float side : {-1.0f, 1.0f}) {
            // With look.trees at 1 a passenger line has a 45 percent chance of a tree on each side
            // at each step; at 0 it has none.
            if (rnd.Uniform(0, 1) < (cargo ? 0.38f : 0.45f) * look.trees)
                Trees(ctx, chunks, at.position + r * side * rnd.Uniform(11.0f, 50.0f), at.tangent, 4.0f, r,
                      3.0f, 1, look.conifers);
            // The window of 9 equals the step, so the test passes once per 54: at 0, 54, 108 and
            // so on. The other fmod tests work alike, and a period of 260 is met at 0, 261 and
            // 522. Changing the step alone would make places repeat or drop out.
            if (std::fmod(s, 54.0f) < 9.0f && rnd.Uniform(0, 1) < 0.6f * look.woods)
                Trees(ctx, chunks, at.position + r * side * rnd.Uniform(60.0f, 150.0f), at.tangent, 14.0f, r,
                      14.0f, int(rnd.Uniform(3, 7)), true);
        }
        // Cargo and industrial country has its works: a factory or a container yard now and then.
        if (look.works && std::fmod(s, 260.0f) < 9.0f && rnd.Uniform(0, 1) < 0.8f) {
            float side = rnd.Uniform(0, 1) < 0.5f ? -1.0f : 1.0f;
            glm::vec3 at0 = at.position + r * side * rnd.Uniform(40.0f, 90.0f);
            at0.y = 0.0f;
            if (rnd.Free(at0, 16.0f)) {
                rnd.Block(at0, 15.0f);
                float yaw = std::atan2(at.tangent.x, at.tangent.z);
                // The factory mesh is built once and copied into the chunks, while a container
                // yard is built anew from its distance along the line.
                static const tw::Mesh factory = MakeFactoryMesh();
                if (rnd.Uniform(0, 1) < 0.5f)
                    chunks.Add("works", factory, at0, yaw);
                else
                    chunks.Add("works", MakeContainerYardMesh(int(s)), at0, yaw);
            }
        }
        // A farm or a cottage now and then, facing the line.
        if (std::fmod(s, 180.0f / std::max(1.0f, look.houses)) < 9.0f &&
            rnd.Uniform(0, 1) < (cargo ? 0.4f : 0.7f) * std::min(1.0f, look.houses)) {
            float side = rnd.Uniform(0, 1) < 0.5f ? -1.0f : 1.0f;
            glm::vec3 h = at.position + r * side * rnd.Uniform(30.0f, 75.0f);
            // The trees and the possible second house depend on the first one standing. The second
            // may be refused in turn, and then it is simply left out.
            if (House(ctx, chunks, h, at.position)) {
                Trees(ctx, chunks, h + at.tangent * 12.0f, at.tangent, 6.0f, r, 6.0f, 3);
                if (rnd.Uniform(0, 1) < 0.5f)
                    House(ctx, chunks, h + at.tangent * rnd.Uniform(14.0f, 22.0f), at.position);
            }
        }
    }
}

// Woods further out, drawn from afar, so the country beyond the near trees is not bare.
void FarWoods(SceneryContext& ctx) {
    const Polyline& line = ctx.layout.main;
    const float length = line.Length();
    SceneryPlanner& rnd = ctx.planner;
    // Woods further out, drawn from afar, so the country beyond the near trees is not bare.
    int woods = 0;
    // The goal grows with the line: 1800 long with look.woods at 1 asks for 20 woods. The 80 tries
    // cap the work when little ground is free.
    for (int tries = 0; tries < 80 && woods < int(length / 90.0f * ctx.look.woods); ++tries) {
        LineSample at = line.At(rnd.Uniform(0.0f, length));
        float side = rnd.Uniform(0, 1) < 0.5f ? -1.0f : 1.0f;
        float radius = rnd.Uniform(22.0f, 45.0f);
        // Adding the radius to the offset leaves at least 150 between the wood's near edge and the
        // sampled point of the line, whatever its size.
        glm::vec3 c = at.position + RightOf(at.tangent) * side * (radius + rnd.Uniform(150.0f, 420.0f));
        c.y = 0.0f;
        if (!rnd.Free(c, radius + 10.0f)) continue;
        rnd.Block(c, radius);
        Draw(ctx, "wood", MakeWoodMesh(radius, ctx.route.seed * 17 + tries), c, 0.0f);
        ++woods;
    }
}

// Hills beyond both ends of the line, so the view past the terminus is not an empty plain.
void EndHills(SceneryContext& ctx) {
    const Polyline& line = ctx.layout.main;
    const float length = line.Length();
    SceneryPlanner& rnd = ctx.planner;
    const bool cargo = ctx.route.cargo;
    // Hills beyond both ends of the line, so the view past the terminus is not an empty plain.
    for (int end = 0; end < 2; ++end) {
        LineSample at = end ? line.At(length) : line.At(0.0f);
        // The tangent points onward past the far end, so it is reversed at the start to face away
        // from the line there too.
        glm::vec3 out = end ? at.tangent : -at.tangent;
        for (int k = 0, tries = 0; k < 4 && tries < 16; ++tries) {
            float turn = rnd.Uniform(-1.1f, 1.1f), radius = rnd.Uniform(90.0f, 180.0f);
            // Swings the outward direction by up to 1.1 radians, about 63 degrees, to either side,
            // which fans the hills out beyond the end.
            glm::vec3 dir = glm::vec3(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * out);
            glm::vec3 c = at.position + dir * (radius + rnd.Uniform(250.0f, 650.0f));
            c.y = 0.0f;
            if (!rnd.Free(c, radius + 20.0f)) continue;
            rnd.Block(c, radius);
            glm::vec4 colour = model_parts::Shade(ctx.look.hills, cargo ? 1.0f : rnd.Uniform(0.75f, 0.95f));
            // Adding 100 keeps these mesh seeds apart from those of HorizonHills, which adds 0 to
            // 89.
            Draw(ctx, "hill",
                 MakeHillMesh(radius, rnd.Uniform(20.0f, 55.0f) * ctx.look.hillHeight, colour,
                              ctx.route.seed + 100 + tries),
                 c, 0.0f);
            ++k;
        }
    }
}

// Hills on the horizon, clear of every track.
void HorizonHills(SceneryContext& ctx) {
    const Polyline& line = ctx.layout.main;
    const float length = line.Length();
    SceneryPlanner& rnd = ctx.planner;
    const bool cargo = ctx.route.cargo;
    // Hills on the horizon, clear of every track.
    int hills = 0;
    for (int tries = 0; tries < 90 && hills < 18; ++tries) {
        LineSample at = line.At(rnd.Uniform(0.0f, length));
        float side = rnd.Uniform(0, 1) < 0.5f ? -1.0f : 1.0f;
        float radius = rnd.Uniform(80.0f, 170.0f);
        glm::vec3 c = at.position + RightOf(at.tangent) * side * (radius + rnd.Uniform(180.0f, 560.0f));
        c.y = 0.0f;
        // The offset clears just the sampled point, and a bending line could still run under the
        // hill. This test refuses ground already blocked, including that of the woods and end
        // hills placed before.
        if (!rnd.Free(c, radius + 20.0f)) continue;
        rnd.Block(c, radius);
        glm::vec4 colour = model_parts::Shade(ctx.look.hills, cargo ? 1.0f : rnd.Uniform(0.75f, 0.95f));
        Draw(ctx, "hill",
             MakeHillMesh(radius, rnd.Uniform(14.0f, 38.0f) * ctx.look.hillHeight, colour,
                          ctx.route.seed + tries),
             c, 0.0f);
        ++hills;
    }
}

}  // namespace

// The order of the stages matters, since each draws from the same random sequence and avoids
// ground claimed earlier. Poles go first because they stand at fixed intervals and cannot look for
// another spot. Reordering the stages changes the whole landscape.
void GrowScenery(SceneryContext& ctx) {
    Chunks chunks;
    TelegraphLine(ctx, chunks);
    if (!ctx.route.cargo && ctx.look.hedges) Hedges(ctx, chunks);
    GrowCountryExtras(ctx);
    NearScenery(ctx, chunks);
    FarWoods(ctx);
    EndHills(ctx);
    HorizonHills(ctx);
    // Must stay after the last stage that adds to the chunks, as pieces not finished are lost with
    // the local object.
    chunks.Finish(ctx.world, ctx.parent);
}

}  // namespace game::route
