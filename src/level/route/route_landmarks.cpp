// The route builder's landmarks: the big written pieces that give a level its own idea. Each is drawn
// from the content models beside the line (or along it: a cutting's rock walls, a bridge over a river)
// and keeps the grown scenery off its ground. Moving parts are the world's: the harbour's boat and the
// wind farm's turbines come through the item registry with the points the route works out here.
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>

#include "content/models/landmark_models.h"
#include "content/models/road_models.h"
#include "content/models/route_models.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "level/route/route_builder_steps.h"
#include "motion/object_helpers.h"

namespace game::route {

using level_layout::Role;
using tw::GameObject;

namespace {

// The fallback is clamped as well as the written value, so a default must lie inside lo..hi to be
// used as given. Callers that cast the result to int drop the fraction: a count of 2.9 gives 2.
float Param(const RouteItem& item, const char* key, float fallback, float lo, float hi) {
    return std::clamp(float(item.params.Number(key, fallback)), lo, hi);
}

// The first call for a key makes the mesh and later calls share it for the life of the process.
// The maker is not part of the key, so two different makers must never use the same key.
tw::MeshRef Cached(const std::string& key, tw::Mesh (*make)()) {
    static std::map<std::string, tw::MeshRef> meshes;
    tw::MeshRef& m = meshes[key];
    if (!m) m = tw::ShareMesh(make());
    return m;
}

// The rotation that turns a landmark's -Z front toward `facing`'s opposite: its front looks along -facing.
glm::quat FrontToward(glm::vec3 towardLine) {
    // FacingRotation aims +Z, so passing the negated vector leaves the model's -Z front looking
    // along towardLine.
    return FacingRotation(-towardLine);
}

}  // namespace

// Common ending for landmarks that are one static mesh: it drops the piece to the ground, turns
// its front to the line and reserves the ground round it, so later planner_.Free checks can take
// it into account.
void Builder::Standing(const char* name, tw::MeshRef mesh, glm::vec3 at, glm::vec3 towardLine,
                       float clearance, bool landscape) {
    at.y = 0.0f;
    GameObject* g =
        AddAt(Part(landscape ? Role::Landscape : Role::Scenery), name, at, FrontToward(towardLine));
    DrawStatic(g, std::move(mesh));
    if (clearance > 0.0f) planner_.Block(at, clearance);
}

// Returns false for a kind it does not know, so the caller can tell that nothing was placed.
// `place` is not const because the harbour and the wind farm write the points their registered
// builders need into it. Yard, town, cutting and bridge follow the line from distance `s` instead
// of standing at the placement.
bool Builder::PlaceLandmark(const RouteItem& item, ItemPlacement& place, float s) {
    const std::string& k = item.kind;
    // The tiny X term keeps normalize from dividing by zero when the item stands on the line
    // itself: the difference is then zero and the result is +X. Height is left out so that
    // landmarks stay upright.
    const glm::vec3 toLine = glm::normalize(
        glm::vec3(place.linePoint.x - place.position.x, 0.0f, place.linePoint.z - place.position.z) +
        glm::vec3(1e-6f, 0, 0));
    if (k == "harbour") {
        // Must run before MakeItem, since it fills place.path and moves place.position to the
        // start of the boat's round.
        Harbour(item, place);
        MakeItem(item, place);
    } else if (k == "yard") {
        Yard(item, place, s);
    } else if (k == "town") {
        Town(item, place, s);
    } else if (k == "church") {
        Standing("church", Cached("church", &MakeChurchMesh), place.position, toLine, 18.0f);
    } else if (k == "lighthouse") {
        Standing("lighthouse", Cached("lighthouse", &MakeLighthouseMesh), place.position, toLine, 10.0f,
                 true);
        // Its lantern is lit with the platform lamps (tag "StationLamp", the lit part in child 0).
        GameObject* lamps =
            AddAt(Part(Role::Landscape), "lighthouseLamp", place.position * glm::vec3(1, 0, 1));
        lamps->SetTag("StationLamp");
        GameObject* lit = AddChild(*lamps, "Lit", {0, kLighthouseLanternHeight, 0});
        tw::MeshRenderer* r =
            Draw(lit, Cached("lantern", &MakeLighthouseLanternMesh), {1.0f, 0.92f, 0.6f, 1});
        r->emissive = {1.0f, 0.85f, 0.45f};
        auto* light = lit->AddComponent<tw::Light>();
        light->type = tw::LightType::Point;
        light->color = {1.0f, 0.9f, 0.6f, 1.0f};
        light->range = 40.0f;
        light->intensity = 1.5f;
        // The lantern mesh and the point light both hang on this child, so activating it switches
        // the two together; it starts dark.
        lit->SetActive(false);
    } else if (k == "windfarm") {
        const int count = int(Param(item, "count", 5, 1, 12));
        const float spacing = Param(item, "spacing", 110, 40, 400);
        place.path.clear();
        for (int i = 0; i < count; ++i) {
            // The row is centred on the item's place: 5 turbines at 110 m stand at -220, -110, 0,
            // 110 and 220 m. It is straight along place.forward and does not follow a curve of the
            // line.
            const glm::vec3 at =
                place.position + place.forward * (spacing * (float(i) - float(count - 1) * 0.5f));
            place.path.push_back(at * glm::vec3(1, 0, 1));
            planner_.Block(at * glm::vec3(1, 0, 1), 8.0f);
        }
        MakeItem(item, place);
    } else if (k == "rocks") {
        const int count = int(Param(item, "count", 8, 1, 60));
        const float spread = Param(item, "length", 60, 5, 1000);
        const float sign = place.lineSide == Side::Right ? 1.0f : -1.0f;
        // `i` advances only when a boulder is placed, and the limit of six tries for each one
        // wanted ends the loop on crowded ground. With count 8 there are at most 48 tries, and
        // fewer than 8 boulders may stand.
        for (int i = 0, tries = 0; i < count && tries < count * 6; ++tries) {
            // The sign makes positive values lead away from the line on either side, so a boulder
            // lies from 6 m nearer the line to 10 m further out than the item's place.
            glm::vec3 at = place.position + place.forward * planner_.Uniform(-spread * 0.5f, spread * 0.5f) +
                           place.right * sign * planner_.Uniform(-6.0f, 10.0f);
            at.y = 0.0f;
            const float size = planner_.Uniform(1.2f, 3.5f);
            if (!planner_.Free(at, size)) continue;
            // Only eight boulder shapes are made and then shared. With route seed 1 the first
            // boulder takes shape 31 % 8 = 7 and the second 32 % 8 = 0.
            const int seed = route_.seed * 31 + i;
            static std::map<int, tw::MeshRef> boulders;
            tw::MeshRef& m = boulders[seed % 8];
            if (!m) m = tw::ShareMesh(MakeBoulderMesh(2.4f, seed % 8));
            Standing("boulder", m, at, toLine, size + 0.5f);
            ++i;
        }
    } else if (k == "cutting") {
        Cutting(item, s);
    } else if (k == "bridge") {
        Bridge(item, s);
    } else {
        return false;
    }
    return true;
}

void Builder::Harbour(const RouteItem& item, ItemPlacement& place) {
    const float length = Param(item, "length", 220, 80, 800), width = Param(item, "width", 110, 40, 400);
    const int cranes = int(Param(item, "cranes", 2, 0, 6)), ships = int(Param(item, "ships", 1, 0, 3));
    const float sign = place.lineSide == Side::Right ? 1.0f : -1.0f;
    const glm::vec3 away = place.right * sign;
    // The model's quay runs along its X, the basin toward +Z: +Z turned away from the line.
    const glm::quat frame = FacingRotation(away);
    const glm::vec3 quay = place.position * glm::vec3(1, 0, 1);
    GameObject* basin = AddAt(Part(Role::Landscape), "harbour", quay, frame);
    DrawStatic(basin, tw::ShareMesh(MakeHarbourBasinMesh(length, width, route_.seed)));
    // On the right of the line this runs against the direction of travel, and on the left with it.
    // The layout below is measured along this axis and `away`, so it turns with the side.
    const glm::vec3 along = frame * glm::vec3(1, 0, 0);
    for (int c = 0; c < cranes; ++c) {
        // Spaces the cranes evenly with a gap at both ends: two on a 220 m quay stand about 36.7 m
        // either side of its middle.
        const float x = length * (float(c + 1) / float(cranes + 1) - 0.5f);
        DrawStatic(AddAt(Part(Role::Landscape), "crane", quay + along * x - away * 1.5f, frame),
                   Cached("crane", &MakeHarbourCraneMesh));
    }
    for (int i = 0; i < ships; ++i) {
        // Same spacing as the cranes, shifted by 6 m so that a ship does not lie exactly opposite
        // a crane when their numbers are equal.
        const float x = length * (float(i + 1) / float(ships + 1) - 0.5f) + 6.0f;
        static const glm::vec4 hulls[] = {
            {0.6f, 0.16f, 0.12f, 1}, {0.12f, 0.22f, 0.4f, 1}, {0.15f, 0.35f, 0.25f, 1}};
        DrawStatic(AddAt(Part(Role::Landscape), "ship", quay + along * x + away * 9.0f, frame),
                   tw::ShareMesh(MakeShipMesh(hulls[i % 3], route_.seed + i)));
    }
    // Warehouses between the line and the quay.
    static const tw::MeshRef shed = tw::ShareMesh(MakeWarehouseMesh({0.55f, 0.5f, 0.46f, 1}));
    for (float x : {-length * 0.3f, length * 0.3f})
        DrawStatic(AddAt(Part(Role::Scenery), "harbourShed", quay + along * x - away * 13.0f,
                         frame * glm::angleAxis(1.5707963f, glm::vec3(0, 1, 0))),
                   shed);
    // Reserves the sheds' strip, the quay and the basin as a grid. The centre of a 15 m cell is
    // about 10.6 m from its corners, so a reach of 11 m leaves no gaps between the points.
    for (float x = -length * 0.5f; x <= length * 0.5f; x += 15.0f)
        for (float z = -20.0f; z <= width + 4.0f; z += 15.0f)
            planner_.Block(quay + along * x + away * z, 11.0f);
    // The boat's round in the basin, for the world's part of the harbour.
    place.path.clear();
    // Eight points on an ellipse. For the default 220 by 110 m basin it reaches 66 m either way
    // along the quay and runs from 33 to 88 m out from it. The first point is not repeated at the
    // end.
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * float(i) / 8.0f;
        place.path.push_back(quay + along * (length * 0.3f * std::cos(a)) +
                             away * (width * (0.55f + 0.25f * std::sin(a))) + glm::vec3(0, 0.05f, 0));
    }
    place.position = place.path.front();
}

// `place` only tells the side. The sidings are offset from samples of the main line, so they bend
// with it.
void Builder::Yard(const RouteItem& item, const ItemPlacement& place, float s) {
    const float length = Param(item, "length", 180, 60, 800);
    const int sidings = int(Param(item, "sidings", 2, 1, 4));
    const float offset = item.offset.value_or(14.0f);
    const float sign = place.lineSide == Side::Right ? 1.0f : -1.0f;
    static const tw::MeshRef wagons[] = {tw::ShareMesh(MakeParkedWagonMesh({0.5f, 0.32f, 0.2f, 1})),
                                         tw::ShareMesh(MakeParkedWagonMesh({0.3f, 0.36f, 0.42f, 1}))};
    static const tw::MeshRef buffer = tw::ShareMesh(MakeBufferMesh());
    for (int k = 0; k < sidings; ++k) {
        Polyline siding;
        const float across = sign * (offset + 5.0f * float(k));
        // The extra 0.01 m keeps the last sample when adding up the steps overshoots slightly.
        for (float a = s; a <= s + length + 0.01f; a += 10.0f) {
            const LineSample x = layout_.main.At(a);
            glm::vec3 p = x.position + RightOf(x.tangent) * across;
            p.y = 0.0f;
            siding.Add(p, x.tangent, true);
        }
        if (siding.samples.size() < 2) return;
        TrackMesh(siding, "sidingTrack", 0.0f, siding.Length());
        for (const float end : {0.5f, siding.Length() - 0.5f}) {
            LineSample e = siding.At(end);
            // The near buffer gets the reversed tangent, so both point outward from the siding.
            // The test against 1 m tells the ends apart because a siding is far longer than that.
            if (end < 1.0f) e.tangent = -e.tangent;
            DrawStatic(AddAt(Part(Role::Track), "bufferStop", e.position + glm::vec3(0, 0.15f, 0),
                             FacingRotation(e.tangent)),
                       buffer);
        }
        // A rake of goods wagons standing on it, a gap here and there.
        for (float a = 12.0f + 9.0f * float(k); a < siding.Length() - 12.0f; a += kWagonLength + 0.3f) {
            // Skipping still advances by a wagon's length, which leaves the gap in the rake.
            if (planner_.Uniform(0, 1) < 0.25f) continue;
            const LineSample w = siding.At(a);
            DrawStatic(AddAt(Part(Role::Scenery), "yardWagon", w.position + glm::vec3(0, kRailTopHeight, 0),
                             FacingRotation(w.tangent)),
                       wagons[int(a) % 2]);
        }
    }
    // The works behind: a factory, storage tanks and a container stack.
    const float back = offset + 5.0f * float(sidings) + 16.0f;
    // The works are placed from the yard's middle. With the defaults `back` is 14 + 10 + 16 = 40
    // m, so the factory stands 46 m out and 36 m before the middle, the tanks 27 and 40 m after it
    // and the containers 72 m after it.
    const LineSample mid = layout_.main.At(s + length * 0.5f);
    const glm::vec3 away = RightOf(mid.tangent) * sign, f = mid.tangent;
    static const tw::MeshRef factory = tw::ShareMesh(MakeFactoryMesh());
    static const tw::MeshRef tank = tw::ShareMesh(MakeTankMesh(5.0f, 9.0f));
    Standing("factory", factory, mid.position + away * (back + 6.0f) - f * (length * 0.2f), -away, 16.0f);
    for (float z : {length * 0.15f, length * 0.15f + 13.0f})
        Standing("tank", tank, mid.position + away * back + f * z, -away, 7.0f);
    Standing("containers", tw::ShareMesh(MakeContainerYardMesh(route_.seed)),
             mid.position + away * (back + 4.0f) + f * (length * 0.4f), -away, 12.0f);
}

void Builder::Town(const RouteItem& item, const ItemPlacement& place, float s) {
    const float length = Param(item, "length", 240, 60, 1200);
    const int rows = int(Param(item, "rows", 2, 1, 3));
    const float street = item.offset.value_or(26.0f);
    const float sign = place.lineSide == Side::Right ? 1.0f : -1.0f;
    // The street along the line, the terraces facing it, a gap for a side street every so often.
    std::vector<model_parts::PathSample> centre;
    for (float a = s; a <= s + length + 0.01f; a += 8.0f) {
        const LineSample x = layout_.main.At(a);
        glm::vec3 p = x.position + RightOf(x.tangent) * (sign * street);
        p.y = 0.0f;
        centre.push_back({p, x.tangent});
    }
    if (centre.size() < 2) return;
    DrawStatic(AddAt(Part(Role::Track), "townStreet"), tw::ShareMesh(MakeRoadAlongMesh(centre, 7.0f)));
    for (const model_parts::PathSample& c : centre) planner_.Block(c.position, 6.5f);
    int block = 0;
    // Each 30 m terrace takes 42 m of street, leaving 12 m for the side street. A block that would
    // overrun the town is dropped: 240 m holds five, starting at 10, 52, 94, 136 and 178 m.
    for (float a = s + 10.0f; a + 30.0f <= s + length; a += 42.0f, ++block) {
        const LineSample x = layout_.main.At(a + 15.0f);
        const glm::vec3 away = RightOf(x.tangent) * sign;
        glm::vec3 p = x.position + away * street;
        p.y = 0.0f;
        const int houses = 5;
        static std::map<int, tw::MeshRef> terraces;
        tw::MeshRef& m = terraces[(route_.seed + block) % 6];
        if (!m) m = tw::ShareMesh(MakeTerraceMesh(houses, (route_.seed + block) % 6));
        // Beyond the street, fronts toward it; with more rows, one between the street and the line too,
        // and another street's width further back.
        for (int r = 0; r < rows; ++r) {
            const float out = r == 0 ? 10.5f : r == 1 ? -10.5f : 30.0f;
            // Keeps houses off the railway. The inner row of a street at 26 m stands 15.5 m from
            // the line and is built; with the street at 24 m it would be at 13.5 m and is left
            // out.
            if (street + out < 14.0f) continue;
            // The terrace's row runs along its X and its fronts look toward -Z: -Z turned to the street.
            const glm::vec3 at = p + away * out;
            DrawStatic(AddAt(Part(Role::Scenery), "terrace", at, FacingRotation(out > 0 ? away : -away)), m);
            for (float d = -15.0f; d <= 15.0f; d += 7.5f) planner_.Block(at + x.tangent * d, 7.5f);
        }
    }
}

void Builder::Cutting(const RouteItem& item, float s) {
    const float length = Param(item, "length", 200, 20, 2000), depth = Param(item, "depth", 9, 2, 30);
    std::vector<model_parts::PathSample> path;
    // Stops at the end of the line, where At would only repeat the last sample. A part step is not
    // covered: a 200 m cutting ends at 198 m.
    for (float a = s; a <= std::min(s + length, layout_.main.Length()) + 0.01f; a += 6.0f) {
        const LineSample x = layout_.main.At(a);
        path.push_back({x.position, x.tangent});
    }
    if (path.size() < 2) return;
    const std::string only = item.params.Text("side");
    for (float side : {-1.0f, 1.0f}) {
        // Negative is the left side. Text other than "left" or "right", or none at all, gives both
        // walls.
        if ((only == "left" && side > 0) || (only == "right" && side < 0)) continue;
        DrawStatic(AddAt(Part(Role::Landscape), "cutting"),
                   tw::ShareMesh(MakeCuttingWallMesh(path, side * 4.6f, depth, route_.seed + int(side))));
        // Points 18 m out with a reach of 14 m keep the ground from 4 to 32 m beside the line
        // clear.
        for (const model_parts::PathSample& p : path)
            planner_.Block(p.position + RightOf(p.tangent) * (side * 18.0f), 14.0f);
    }
}

void Builder::Bridge(const RouteItem& item, float s) {
    const float length = Param(item, "length", 60, 10, 600);
    std::vector<model_parts::PathSample> path;
    // The samples keep the line's height, so the bridge follows a grade.
    for (float a = s; a <= std::min(s + length, layout_.main.Length()) + 0.01f; a += 5.0f) {
        const LineSample x = layout_.main.At(a);
        path.push_back({x.position, x.tangent});
    }
    if (path.size() < 2) return;
    DrawStatic(AddAt(Part(Role::Track), "bridge"),
               tw::ShareMesh(MakeGirderBridgeMesh(path, Param(item, "piers", 20, 8, 100))));
    // Only the exact text "no" leaves the river out.
    const std::string river = item.params.Text("river", "yes");
    if (river == "no") return;
    // The river crosses under the middle of the span, at right angles to the line, far out each side.
    const LineSample mid = layout_.main.At(s + length * 0.5f);
    const float width = Param(item, "width", length * 0.6f, 4, 400);
    GameObject* water = AddAt(Part(Role::Landscape), "river", mid.position * glm::vec3(1, 0, 1),
                              FacingRotation(RightOf(mid.tangent)));
    const float reach = Param(item, "riverlength", 300, 40, 2000);
    DrawStatic(water, tw::ShareMesh(MakeRiverMesh(width, reach, route_.seed)));
    // Even the narrowest river, 4 m, gets a reach of 6 m here, so neighbouring points 12 m apart
    // still meet.
    for (float x = -reach * 0.5f; x <= reach * 0.5f; x += 12.0f)
        planner_.Block(mid.position * glm::vec3(1, 0, 1) + RightOf(mid.tangent) * x, width * 0.5f + 4.0f);
}

}  // namespace game::route
