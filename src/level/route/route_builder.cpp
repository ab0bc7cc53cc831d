// Expanding a laid-out route into the level object: the level object and its parts, the route and branch
// containers, the track, the junctions and the written items, the grown scenery and the level's settings.
// The stations, their people and the opening cut scene are in route_platforms.cpp.
#include "level/route/route_builder.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "content/models/model_parts.h"
#include "content/models/route_models.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "level/level_settings.h"
#include "level/route/distance_culling.h"
#include "level/route/route_builder_steps.h"
#include "motion/object_helpers.h"
#include "motion/path_nodes.h"

namespace game::route {

using level_layout::Role;
using tw::GameObject;
using Vantor::Trackwright::bNode;
using Vantor::Trackwright::NodeName;
using Vantor::Trackwright::pathNodes;

namespace {

// Longest stretch of line, in metres, that TrackMesh puts into one mesh. A 250 m line becomes
// pieces of 120, 120 and 10 m, each with its own objects under Track and Sleepers.
constexpr float kTrackChunk = 120.0f;

// Returns null when no builder is registered for the kind, so callers must test the result. The
// set is static, so with logMissing a missing kind is logged once per run of the program, not once
// per level.
const ItemBuilder* Lookup(const std::string& kind, bool logMissing) {
    const ItemBuilder* f = RouteItems::Find(kind);
    if (!f && logMissing) {
        static std::set<std::string> logged;
        if (logged.insert(kind).second)
            tw::Log::Warning("Route item kind '" + kind + "' has no builder; left out");
    }
    return f;
}

// Junctions are counted from 0 in the layout and from 1 in object names: the left leg of junction
// 0 is "branch_1_wrong_left".
std::string WrongBranchName(const WrongBranchLayout& wb) {
    return "branch_" + std::to_string(wb.junction + 1) + "_wrong_" +
           (wb.choice == Choice::Left    ? "left"
            : wb.choice == Choice::Right ? "right"
                                         : "straight");
}

}  // namespace

// The description and the layout are kept by reference and must outlive the builder. The planner's
// seed comes from the route's seed and level, so seed 1 on level 3 gives 7922 on each build.
Builder::Builder(tw::World& world, const RouteDescription& route, const RouteLayout& layout)
    : w_(world), route_(route), layout_(layout), planner_(route.seed * 7919 + route.level) {}

// ================================================================ the steps

bool Builder::Build(bool asTemplate) {
    // The order matters. MakeLevelObject creates the parts that Part() looks up, and the segments
    // and bridge spans that the track steps read. The track is laid before the written items and
    // the grown scenery, so its ground is already blocked in the planner when they look for room.
    MakeLevelObject(asTemplate);
    LayRouteAndStart();
    LayMainTrack();
    LayBranches();
    MakeStations();
    MakeJunctions();
    MakeWrittenItems();
    GrowLineScenery();
    CullFarObjects();
    WriteSettings();
    // A fault does not stop the later steps, so one build can collect several errors.
    return errors.empty();
}

void Builder::MakeLevelObject(bool asTemplate) {
    const std::string name = "Level" + std::to_string(route_.level);
    root = asTemplate ? w_.CreateTemplateObject(name) : w_.CreateGameObject(name);
    root->SetActive(false);
    // A role's parent must come before it in kAllRoles: Part() has to find the parent already
    // made, since AddAt dereferences it.
    for (Role role : level_layout::kAllRoles) {
        const std::optional<Role> parent = level_layout::ParentOf(role);
        AddAt(parent ? Part(*parent) : root, std::string(level_layout::NameOf(role)));
    }
    // Segment 0 fills the Route part, and segment j + 1 continues the line after junction j as its
    // correct branch.
    segments_ = MainSegments(layout_);
    for (const RouteItem& item : route_.items)
        if (item.kind == "bridge") {
            // Same sum as in WrittenItem, so the gap in the embankment and the bridge itself start
            // at one point; change both together. The clamp needs pieceEnd to hold at least one
            // entry.
            const float s =
                layout_
                    .pieceEnd[std::size_t(std::clamp(item.afterPiece, 0, int(layout_.pieceEnd.size()) - 1))] +
                item.at;
            // A bridge that starts at 520 m with no written length gives the span 520 to 580.
            // Embankment reads these spans, so they must be complete before LayMainTrack runs.
            bridgeSpans_.push_back(
                {s, s + std::clamp(float(item.params.Number("length", 60.0)), 10.0f, 600.0f)});
        }
}

void Builder::LayRouteAndStart() {
    // The Route part is the container itself, so that finding the part finds its pathNodes.
    GameObject* routeObject = Part(Role::Route);
    // Only the line up to the first junction goes here; LayBranches puts the later segments into
    // containers of their own.
    Fill(routeObject, segments_[0]);
    routeObject->SetTag("railComponent");
    const LineSample startAt = layout_.main.At(layout_.startS);
    GameObject* start = Part(Role::StartPoint);
    start->transform()->SetPosition(startAt.position + glm::vec3(0, kRailTopHeight, 0));
    start->transform()->SetRotation(FacingRotation(startAt.tangent));
}

void Builder::LayMainTrack() {
    // Hands over layout_.main itself, not a copy: TrackMesh compares addresses to decide whether
    // the bridge spans apply.
    TrackMesh(layout_.main, "mainTrack", 0.0f, layout_.main.Length());
    // A short stub behind the opening station ends at a buffer stop of its own.
    const LineSample first = layout_.main.samples.front();
    Polyline stub;
    stub.Add(first.position - first.tangent * 12.0f, first.tangent, true);
    stub.Add(first.position, first.tangent, true);
    TrackMesh(stub, "mainTrack", 0.0f, stub.Length());
    // The buffer stands one metre in from the stub's open end. The stub runs toward the station,
    // so its tangent is turned round to make this buffer face the opposite way from the one at the
    // end of the line.
    LineSample back = stub.At(1.0f);
    back.tangent = -back.tangent;
    BufferAt(back, Part(Role::Track));
    BufferAt(layout_.main.At(layout_.main.Length() - 1.0f), Part(Role::Track));
}

void Builder::LayBranches() {
    // The correct branch containers continue the main line; the wrong ones are their own.
    GameObject* branches = Part(Role::Branches);
    // One list per junction. The loop below puts the correct branch in first and the wrong ones
    // are appended after it, so entry 0 of each list is the correct branch.
    junctionBranches_.assign(layout_.junctions.size(), {});
    for (std::size_t j = 0; j < layout_.junctions.size(); ++j) {
        BranchPlacement right;
        right.choice = layout_.junctions[j].correct;
        right.tag = std::string(ChoiceTag(right.choice));
        right.correct = true;
        // Junction 0 takes branch number 1 and segments_[1]; there must be one more segment than
        // there are junctions.
        right.container = Container(level_layout::CorrectBranchName(int(j) + 1), branches, segments_[j + 1]);
        junctionBranches_[j].push_back(right);
    }
    for (const WrongBranchLayout& wb : layout_.wrong) {
        BranchPlacement b;
        b.choice = wb.choice;
        b.tag = std::string(ChoiceTag(wb.choice));
        b.correct = false;
        b.container = Container(WrongBranchName(wb), branches, wb.line);
        // The point where a wrong choice ends, raised to rail-top height like the waypoints.
        LineSample fail = wb.line.At(wb.failS);
        b.failPoint = fail.position + glm::vec3(0, kRailTopHeight, 0);
        b.failRotation = FacingRotation(fail.tangent);
        junctionBranches_[std::size_t(wb.junction)].push_back(b);
        // The container above holds the waypoints of the whole leg, but its rails are drawn only
        // from kBranchLead + 1 m onward.
        TrackMesh(wb.line, "wrongTrack", kBranchLead + 1.0f, wb.line.Length());
        BufferAt(wb.line.At(wb.line.Length() - 1.0f), Part(Role::Track));
    }
}

void Builder::MakeWrittenItems() {
    // Water, hills and the big landmarks first, so that written trees and houses keep off them.
    static const std::set<std::string> first = {"lake", "hill",    "harbour", "town",
                                                "yard", "cutting", "bridge",  "windfarm"};
    // Each item is handled in exactly one of the two passes and keeps its written order within
    // that pass.
    for (const RouteItem& item : route_.items)
        if (first.count(item.kind)) WrittenItem(item);
    for (const RouteItem& item : route_.items)
        if (!first.count(item.kind)) WrittenItem(item);
}

void Builder::GrowLineScenery() {
    // Runs after the track and the written items, so the ground that TrackMesh and Road blocked in
    // the planner is already marked.
    SceneryContext ctx = Scenery();
    GrowSurroundings(ctx);
    GrowScenery(ctx);
}

void Builder::CullFarObjects() {
    // Far scenery and track are left undrawn; the surroundings' ground and hills stand in for them.
    Part(Role::Scenery)->AddComponent<DistanceCulling>()->range = 420.0f;
    Part(Role::Track)->AddComponent<DistanceCulling>()->range = 480.0f;
    Part(Role::Sleepers)->AddComponent<DistanceCulling>()->range = 220.0f;
}

void Builder::WriteSettings() {
    auto* settings = root->AddComponent<LevelSettings>();
    settings->water = route_.water;
    settings->turnsSun = route_.sun.has_value();
    // Without a sun of its own the level leaves both angles at the defaults of LevelSettings, and
    // turnsSun is false.
    if (route_.sun) {
        settings->sunPitch = route_.sun->pitch;
        settings->sunYaw = route_.sun->yaw;
    }
    settings->boardingSeconds = route_.boardingSeconds;
    // With no slot written, level 4 uses slot 3.
    settings->stopSlot = route_.stopSlot.value_or(route_.level - 1);
    // Time and weather are stored as the enums' positions, such as Day 0 and Night 3, so
    // reordering either enum changes what is written here.
    settings->timeOfDay = int(route_.time);
    settings->weather = int(route_.weather);
    settings->countdown = route_.countdown;
    // The sky of the level's time and weather is the world's, on the level object itself.
    FillOwnObject("sky", root, glm::vec3(0.0f));
}

// ================================================================ objects

GameObject* Builder::AddAt(GameObject* parent, const std::string& name, glm::vec3 at, glm::quat rotation) {
    GameObject* g = AddChild(*parent, name);
    g->transform()->SetPosition(at);
    g->transform()->SetRotation(rotation);
    return g;
}

tw::MeshRenderer* Builder::DrawStatic(GameObject* g, tw::MeshRef mesh, glm::vec4 colour) {
    tw::MeshRenderer* r = Draw(g, std::move(mesh), colour);
    r->isStatic = true;
    return r;
}

// Records the fault and returns; the caller must leave its own step. Any entry makes Build return
// false and BuildRoute destroy the level.
void Builder::Error(int line, const std::string& message) {
    errors.push_back({route_.file, line, message});
}

// ================================================================ containers and track

pathNodes* Builder::Container(const std::string& name, GameObject* parent, const Polyline& line) {
    return Fill(AddAt(parent, name), line);
}

pathNodes* Builder::Fill(GameObject* c, const Polyline& line) {
    auto* p = c->AddComponent<pathNodes>();
    // Counts waypoints, not samples, so the names stay consecutive when samples are skipped: node
    // samples at positions 0, 3 and 6 become nodes 0, 1 and 2.
    int i = 0;
    for (const LineSample& s : line.samples) {
        if (!s.node) continue;
        GameObject* node =
            AddAt(c, NodeName(i++), s.position + glm::vec3(0, kRailTopHeight, 0), FacingRotation(s.tangent));
        node->AddComponent<bNode>();
        node->AddComponent<tw::MeshRenderer>()->mesh = tw::Assets::Get<const tw::Mesh>("Models/Waypoint");
    }
    return p;
}

void Builder::TrackMesh(const Polyline& line, const std::string& name, float s0, float s1) {
    // The half metre avoids a sliver at the end. For a line of 240.3 m the loop stops after the
    // piece ending at 240, and the last 0.3 m is not drawn.
    for (float a = s0; a < s1 - 0.5f; a += kTrackChunk) {
        float b = std::min(s1, a + kTrackChunk);
        Polyline piece = line.Slice(a, b);
        std::vector<model_parts::PathSample> path;
        for (const LineSample& s : piece.samples) path.push_back({s.position, s.tangent});
        tw::MeshBuilder mb;
        // Ballast and rails go far; the sleepers, most of the triangles, only as far as they show.
        model_parts::TrackParts bed;
        bed.sleepers = false;
        model_parts::Track(mb, path, bed);
        // Only the main line passes its real start, which turns the piece's own distances into
        // distances along the line. The opening stub is also called "mainTrack", hence the address
        // test as well as the name.
        Embankment(mb, piece, name == "mainTrack" && &line == &layout_.main ? a : -1.0f);
        model_parts::TrackParts ties;
        ties.ballast = ties.rails = false;
        ties.sleeperPitch = 0.65f;
        // Sleepers get a mesh and an object of their own because the Sleepers part has a shorter
        // culling range than Track.
        tw::MeshBuilder sb;
        model_parts::Track(sb, path, ties);
        DrawStatic(AddAt(Part(Role::Sleepers), name + "Sleepers"), sb.BuildShared());
        DrawStatic(AddAt(Part(Role::Track), name), mb.BuildShared());
        // Keeps scenery off the line by blocking a 4.5 m radius round every sample of the piece.
        for (const LineSample& s : piece.samples) planner_.Block(s.position, 4.5f);
    }
}

// Sloped banks under track that runs above the ground.
void Builder::Embankment(tw::MeshBuilder& mb, const Polyline& piece, float from) const {
    const glm::vec4 bank = glm::mix(palette::kGrass, glm::vec4(0.55f, 0.47f, 0.33f, 1.0f), 0.45f),
                    top = model_parts::Shade(palette::kBallast, 0.75f);
    for (std::size_t i = 1; i < piece.samples.size(); ++i) {
        const LineSample& a = piece.samples[i - 1];
        const LineSample& b = piece.samples[i];
        // Skipped only when both ends are practically on the ground, so the first stretch of a
        // ramp, with one end raised, still gets its bank.
        if (a.position.y < 0.05f && b.position.y < 0.05f) continue;
        // Any overlap leaves out the whole stretch between the two samples. With a piece starting
        // at 120, samples at 10 and 20 cover 130 to 140, which overlaps a span of 135 to 195.
        // Stretches that only touch a span's end keep their bank.
        if (from >= 0.0f && std::any_of(bridgeSpans_.begin(), bridgeSpans_.end(), [&](const auto& span) {
                return from + b.s > span.first && from + a.s < span.second;
            }))
            continue;
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 ra = RightOf(a.tangent) * side, rb = RightOf(b.tangent) * side;
            glm::vec3 ta = a.position + ra * 1.9f, tb = b.position + rb * 1.9f;
            // The foot moves out 1.6 m for each metre of height: at 2 m high it lies 5.1 m from
            // the centre line.
            glm::vec3 ga = a.position + ra * (1.9f + 1.6f * a.position.y),
                      gb = b.position + rb * (1.9f + 1.6f * b.position.y);
            // The foot goes slightly below ground level so that no gap shows along its edge.
            ga.y = gb.y = -0.05f;
            model_parts::FacingQuad(mb, ta, tb, gb, ga, ra + glm::vec3(0, 1, 0), bank);
            // A flat strip from 1.45 to 1.9 m joins the track bed to the top of the slope.
            glm::vec3 ca = a.position + ra * 1.45f, cb = b.position + rb * 1.45f;
            model_parts::FacingQuad(mb, ca, cb, tb, ta, glm::vec3(0, 1, 0), top);
        }
    }
}

void Builder::BufferAt(const LineSample& s, GameObject* parent) {
    // Built on the first call and shared by every buffer stop of every level afterwards.
    static const tw::MeshRef mesh = tw::ShareMesh(MakeBufferMesh());
    DrawStatic(AddAt(parent, "bufferStop", s.position + glm::vec3(0, 0.15f, 0), FacingRotation(s.tangent)),
               mesh);
}

// ================================================================ items

ItemPlacement Builder::PlaceOnLine(float s, std::optional<Side> side, float offset) const {
    ItemPlacement p;
    // A distance before the start or past the end of the line is moved to the nearest end, and
    // place.distance reports the point actually used.
    LineSample at = layout_.main.At(std::clamp(s, 0.0f, layout_.main.Length()));
    p.forward = at.tangent;
    p.right = RightOf(at.tangent);
    p.rotation = FacingRotation(at.tangent);
    p.linePoint = at.position + glm::vec3(0, kRailTopHeight, 0);
    p.distance = at.s;
    p.level = route_.level;
    p.cargo = route_.cargo;
    p.lineSide = side.value_or(Side::Right);
    // Needs both a side and a positive offset; otherwise the item stands on the line at rail-top
    // height.
    if (side && offset > 0.0f) {
        p.position = at.position + p.right * (*side == Side::Right ? offset : -offset);
        // Close to the track an item keeps the line's height, so 4 m beside a 3 m bank it stands
        // at 3 m. Beyond 6 m it stands on the ground at height 0.
        if (offset > 6.0f) p.position.y = 0.0f;
    } else {
        p.position = p.linePoint;
    }
    return p;
}

void Builder::MakeItem(const RouteItem& item, ItemPlacement place) {
    // Looked up before the object is made, so an unknown kind leaves no empty object under Items.
    const ItemBuilder* f = Lookup(item.kind, true);
    if (!f) return;
    place.object = AddAt(Part(Role::Items), item.kind, place.position, place.rotation);
    (*f)(w_, root, place, item);
}

void Builder::FillOwnObject(const char* kind, GameObject* object, glm::vec3 at) {
    // The builder gets an item without parameters, side or offset, so it falls back on its own
    // defaults. A kind with no builder leaves the object as it was, without a warning.
    RouteItem item;
    item.kind = kind;
    ItemPlacement place;
    place.object = object;
    place.position = at;
    place.level = route_.level;
    place.cargo = route_.cargo;
    if (const ItemBuilder* f = Lookup(kind, false)) (*f)(w_, root, place, item);
}

SceneryContext Builder::Scenery() {
    return SceneryContext{w_,       route_,        layout_, Part(Role::Scenery), Part(Role::Landscape),
                          planner_, LookOf(route_)};
}

void Builder::WrittenItem(const RouteItem& item) {
    const float s =
        layout_.pieceEnd[std::size_t(std::clamp(item.afterPiece, 0, int(layout_.pieceEnd.size()) - 1))] +
        item.at;
    const SceneryDefaults d = DefaultsFor(item.kind);
    std::optional<Side> side = item.side;
    // A kind whose default offset is 0 gets no side here. An offset written without a side then
    // has no effect, and the item stays on the line.
    if (!side && d.offset > 0.0f) side = d.side;
    const float offset = item.offset.value_or(d.offset);
    // A camera's or a hard stop's volume is on the line whatever side the statement names.
    const bool onLine = item.kind == "camera" || item.kind == "hardstop";
    ItemPlacement place = onLine ? PlaceOnLine(s, std::nullopt, 0.0f) : PlaceOnLine(s, side, offset);
    // The side the statement names is not lost: it is passed on for the builder to read, though
    // the position ignores it.
    if (onLine) place.lineSide = item.side.value_or(Side::Right);
    SceneryContext ctx = Scenery();
    // Whatever these two handle is finished here and never reaches the item builders.
    if (PlaceScenery(ctx, item, place) || PlaceLandmark(item, place, s)) return;
    if (item.kind == "crossing") {
        // Allows 5 cm of height before the line counts as raised. The return comes before Road and
        // MakeItem, so a refused crossing leaves nothing behind.
        if (place.linePoint.y > kRailTopHeight + 0.05f) {
            Error(item.line, "a level crossing must be where the line is at ground level");
            return;
        }
        Road(item, place);
    } else if (item.kind == "ambient") {
        AmbientTrack(item, place, s, offset > 0 ? offset : 9.0f);
    } else if (item.kind == "camera") {
        CameraSpot(item, place, s);
    } else if (item.kind == "road") {
        ParallelRoad(item, place, s);
    }
    // The steps above change `place` by reference, so the builder receives the path and position
    // they worked out.
    MakeItem(item, place);
}

void Builder::Road(const RouteItem& item, ItemPlacement& place) {
    const float width = float(item.params.Number("width", 7.0));
    // The written length is measured from the crossing to each end: the default of 90 gives a road
    // 180 m long.
    const float half = float(item.params.Number("length", 90.0));
    glm::vec3 ground = place.linePoint - glm::vec3(0, kRailTopHeight, 0);
    GameObject* track = Part(Role::Track);
    DrawStatic(AddAt(track, "road", ground, place.rotation), tw::ShareMesh(MakeRoadStripMesh(half, width)));
    DrawStatic(AddAt(track, "crossingDeck", ground, place.rotation),
               tw::ShareMesh(MakeCrossingDeckMesh(width + 1.0f)));
    // From the left end over the crossing to the right end, as seen along the line.
    place.path = {ground - place.right * half, ground, ground + place.right * half};
    place.position = ground;
    // The circles overlap, so no gap is left for scenery: a 7 m road blocks a radius of 6.5 m
    // every 5 m.
    for (float x = -half; x <= half; x += 5.0f) planner_.Block(ground + place.right * x, width * 0.5f + 3.0f);
}

void Builder::AmbientTrack(const RouteItem& item, ItemPlacement& place, float s, float offset) {
    const float length = float(item.params.Number("length", 240.0));
    const float sign = place.lineSide == Side::Right ? 1.0f : -1.0f;
    Polyline par;
    // Follows the main line at a fixed sideways distance and stops at its end. From 100 m with the
    // default length it takes 25 samples, 100 to 340; the extra 0.01 keeps the last one despite
    // rounding.
    for (float a = std::max(0.0f, s); a <= std::min(layout_.main.Length(), s + length) + 0.01f; a += 10.0f) {
        LineSample x = layout_.main.At(a);
        par.Add(x.position + RightOf(x.tangent) * (sign * offset), x.tangent, true);
    }
    // Too short to draw: the path stays empty and the position unchanged, but WrittenItem still
    // makes the item's object.
    if (par.samples.size() < 2) return;
    TrackMesh(par, "ambientTrack", 0.0f, par.Length());
    for (const LineSample& x : par.samples)
        place.path.push_back(x.position + glm::vec3(0, kRailTopHeight, 0));
    // Oncoming traffic runs from the far end of its track toward the train.
    const std::string towards = item.params.Text("towards");
    if (towards == "yes" || towards == "true") std::reverse(place.path.begin(), place.path.end());
    // Taken after the reversal, so the item starts at the end its traffic sets out from.
    place.position = place.path.front();
}

// ================================================================ entry

namespace {

// Shared by LayOutRoute and BuildRoute, so both report the same line, length and stop for one
// description.
BuildResult Summary(const RouteLayout& layout) {
    BuildResult out;
    out.errors = layout.errors;
    for (const LineSample& s : layout.main.Slice(0.0f, layout.endS).samples)
        out.line.push_back(s.position + glm::vec3(0, kRailTopHeight, 0));
    out.length = layout.endS;
    out.finalStop = layout.main.At(layout.finalStopS).position + glm::vec3(0, kRailTopHeight, 0);
    return out;
}

}  // namespace

BuildResult LayOutRoute(const RouteDescription& route) {
    return Summary(LayOut(route));
}

BuildResult BuildRoute(tw::World& world, const RouteDescription& route, bool asTemplate) {
    // The builder keeps a reference to this layout, so it must be declared before the builder and
    // live longer.
    const RouteLayout layout = LayOut(route);
    BuildResult out = Summary(layout);
    // Layout faults return before anything is created in the world, with `level` still null.
    if (!out.errors.empty()) return out;
    Builder b(world, route, layout);
    b.Build(asTemplate);
    out.errors = b.errors;
    // A level with a fault is not handed out half made.
    if (out.errors.empty())
        out.level = b.root;
    else
        world.DestroyImmediate(b.root);
    return out;
}

}  // namespace game::route
