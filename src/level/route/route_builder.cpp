// Expanding a laid-out route into the level object.
//
// Sections: helpers · containers · track · stations and people · junctions · items · scenery · entry.
#include "level/route/route_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <set>

#include "content/models/model_parts.h"
#include "content/models/route_models.h"
#include "content/models/scenery_models.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "level/route/distance_culling.h"
#include "level/route/route_items.h"
#include "level/route/route_layout.h"
#include "level/route/route_scenery.h"
#include "level/route/train_layout.h"
#include "motion/path_nodes.h"

namespace game::route {

using tw::GameObject;
using Vantor::Trackwright::bNode;
using Vantor::Trackwright::NodeName;
using Vantor::Trackwright::pathNodes;

namespace {

// Metres sideways from the track's centre line to the platform's edge. With the width below, a
// platform covers 1.6 to 6.6 m from the centre line, and the standing places, door points and
// buildings are measured from these two values.
constexpr float kPlatformEdge = 1.6f;
constexpr float kPlatformWidth = 5.0f;
// Longest stretch of line put into one track mesh, in metres. Distance culling works per mesh, so
// one mesh for the whole line could not be hidden in parts.
constexpr float kTrackChunk = 120.0f;

// ================================================================ helpers

struct Builder {
    // The route and the layout are held by reference, so both must outlive the Builder; BuildRoute
    // keeps them in scope until it returns.
    tw::World& w;
    const RouteDescription& route;
    const RouteLayout& layout;
    GameObject* root = nullptr;
    GameObject* stationScenery = nullptr;
    GameObject* branches = nullptr;
    GameObject* track = nullptr;
    GameObject* sleepers = nullptr;
    GameObject* scenery = nullptr;
    GameObject* items = nullptr;
    GameObject* landscape = nullptr;
    // Seeded from the route's seed and level (seed 2, level 3 gives 15841). People and scenery
    // draw from this one planner in turn, so an added or moved draw shifts the results of those
    // after it.
    SceneryPlanner planner;
    std::vector<RouteError> errors;

    Builder(tw::World& world, const RouteDescription& r, const RouteLayout& l)
        : w(world), route(r), layout(l), planner(r.seed * 7919 + r.level) {}

    // Position and rotation are in world space, whatever the parent. The default therefore means
    // the world's origin, not the parent's; a caller that wants a place in the parent's frame sets
    // the local values afterwards, as PlatformLamps does.
    GameObject* Obj(const std::string& name, GameObject* parent, glm::vec3 at = glm::vec3(0.0f),
                    glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        GameObject* g = w.CreateGameObject(name, parent->transform());
        g->transform()->SetPosition(at);
        g->transform()->SetRotation(rotation);
        return g;
    }

    // Marks the renderer static, which lets it be merged and distance-culled. Whatever moves or is
    // switched on and off must have isStatic cleared by the caller, as Person and PlatformLamps
    // do.
    static tw::MeshRenderer* Draw(GameObject* g, tw::MeshRef mesh, glm::vec4 colour = glm::vec4(1.0f)) {
        auto* r = g->AddComponent<tw::MeshRenderer>();
        r->mesh = std::move(mesh);
        r->color = colour;
        r->isStatic = true;
        return r;
    }

    // Only notes the fault and lets building go on, so that several faults can be reported in one
    // run. BuildRoute then throws the level away if the list is not empty.
    void Error(int line, const std::string& message) { errors.push_back({route.file, line, message}); }

    // ============================================================ containers

    pathNodes* Container(const std::string& name, GameObject* parent, const Polyline& line) {
        return Fill(Obj(name, parent), line);
    }

    // A pathNodes on `c` with one waypoint "node (i)" per node sample of the line, at rail-top height.
    pathNodes* Fill(GameObject* c, const Polyline& line) {
        auto* p = c->AddComponent<pathNodes>();
        int i = 0;
        for (const LineSample& s : line.samples) {
            // Samples that are not nodes only shape the track mesh. The counter moves on for nodes
            // alone, so the waypoint names are numbered without gaps.
            if (!s.node) continue;
            GameObject* node = Obj(NodeName(i++), c, s.position + glm::vec3(0, kRailTopHeight, 0),
                                   FacingRotation(s.tangent));
            node->AddComponent<bNode>();
            auto* r = node->AddComponent<tw::MeshRenderer>();
            r->mesh = tw::Assets::Get<const tw::Mesh>("Models/Waypoint");
        }
        return p;
    }

    // ============================================================ track

    void TrackMesh(const Polyline& line, const std::string& name, float s0, float s1) {
        // A rest of half a metre or less gets no mesh. A 250 m line gives pieces of 120, 120 and
        // 10 m; one of 240.3 m gives two pieces and leaves out the last 0.3 m.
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
            Embankment(mb, piece);
            model_parts::TrackParts ties;
            ties.ballast = ties.rails = false;
            ties.sleeperPitch = 0.65f;
            tw::MeshBuilder sb;
            model_parts::Track(sb, path, ties);
            Draw(Obj(name + "Sleepers", sleepers), sb.BuildShared());
            Draw(Obj(name, track), mb.BuildShared());
            // Keeps scenery placed later off the track. This has to happen before the written
            // items and GrowScenery run, which is why the track is laid first.
            for (const LineSample& s : piece.samples) planner.Block(s.position, 4.5f);
        }
    }

    // Sloped banks under track that runs above the ground.
    static void Embankment(tw::MeshBuilder& mb, const Polyline& piece) {
        const glm::vec4 bank = glm::mix(palette::kGrass, glm::vec4(0.55f, 0.47f, 0.33f, 1.0f), 0.45f),
                        top = model_parts::Shade(palette::kBallast, 0.75f);
        for (std::size_t i = 1; i < piece.samples.size(); ++i) {
            const LineSample& a = piece.samples[i - 1];
            const LineSample& b = piece.samples[i];
            // Skipped only when both ends are at ground level, so the ramp between a flat sample
            // and a raised one still gets its bank.
            if (a.position.y < 0.05f && b.position.y < 0.05f) continue;
            for (float side : {-1.0f, 1.0f}) {
                glm::vec3 ra = RightOf(a.tangent) * side, rb = RightOf(b.tangent) * side;
                glm::vec3 ta = a.position + ra * 1.9f, tb = b.position + rb * 1.9f;
                // The bank's foot moves out by 1.6 m for each metre of height: at 2 m up it lies
                // 5.1 m from the centre line, against 1.9 m for the top edge. The feet are then
                // sunk 5 cm below the ground so that no gap shows.
                glm::vec3 ga = a.position + ra * (1.9f + 1.6f * a.position.y),
                          gb = b.position + rb * (1.9f + 1.6f * b.position.y);
                ga.y = gb.y = -0.05f;
                model_parts::FacingQuad(mb, ta, tb, gb, ga, ra + glm::vec3(0, 1, 0), bank);
                // The flat shoulder from 1.45 to 1.9 m, which joins the ballast to the top of the
                // slope.
                glm::vec3 ca = a.position + ra * 1.45f, cb = b.position + rb * 1.45f;
                model_parts::FacingQuad(mb, ca, cb, tb, ta, glm::vec3(0, 1, 0), top);
            }
        }
    }

    void BufferAt(const LineSample& s, GameObject* parent) {
        // Made at the first call and then shared by the buffer stops of every level built later.
        static const tw::MeshRef mesh = tw::ShareMesh(MakeBufferMesh());
        Draw(Obj("bufferStop", parent, s.position + glm::vec3(0, 0.15f, 0), FacingRotation(s.tangent)), mesh);
    }

    // ============================================================ stations and people

    GameObject* Person(GameObject* parent, glm::vec3 at, glm::vec3 facing, const std::vector<glm::vec3>& walk,
                       int variant) {
        static const glm::vec4 shirts[] = {{0.75f, 0.2f, 0.2f, 1},   {0.2f, 0.35f, 0.7f, 1},
                                           {0.9f, 0.75f, 0.2f, 1},   {0.25f, 0.55f, 0.3f, 1},
                                           {0.85f, 0.85f, 0.85f, 1}, {0.5f, 0.3f, 0.6f, 1}};
        static const glm::vec4 skins[] = {
            {0.95f, 0.8f, 0.66f, 1}, {0.76f, 0.57f, 0.42f, 1}, {0.5f, 0.35f, 0.25f, 1}};
        static const glm::vec4 trousers[] = {
            {0.15f, 0.18f, 0.3f, 1}, {0.3f, 0.28f, 0.25f, 1}, {0.1f, 0.1f, 0.1f, 1}};
        // One mesh per look (body and both legs together): a person is one draw.
        static std::map<int, tw::MeshRef> people;
        // b picks the shirt (b % 6) and the skin (b / 6), l the trousers. As 18 is a multiple of
        // 3, l follows from b, so there are 18 looks. Variant 20 gives b 2, l 2 and key 8: third
        // shirt, first skin, third trousers. The variant must not be negative, since it ends up as
        // an array index.
        const int b = variant % 18, l = variant % 3, key = b * 3 + l;
        if (!people[key]) {
            tw::MeshBuilder mb;
            mb.Append(MakePersonBodyMesh(shirts[b % 6], skins[b / 6]), glm::mat4(1.0f));
            tw::Mesh leg = MakePersonLegMesh(trousers[l]);
            for (float x : {-0.1f, 0.1f})
                mb.Append(leg, glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.86f, 0)));
            people[key] = mb.BuildShared();
        }
        GameObject* p = Obj("person_" + std::to_string(variant), parent, at, FacingRotation(facing));
        // Has the same world place as the person, so its local offset is zero. It is an object of
        // its own so that the gait can scale it without scaling the walk path, which hangs under
        // the person too.
        GameObject* body = Obj("body", p, at, FacingRotation(facing));
        // People walk, so their mesh must stay out of the static batches; this also keeps them out
        // of the distance culling.
        Draw(body, people[key])->isStatic = false;
        // A gait while "isWalking" is set: the body bobs at a walking pace.
        auto* anim = p->AddComponent<tw::Animator>();
        tw::AnimState idle;
        idle.name = "Idle";
        anim->states.push_back(idle);
        tw::AnimState walkState;
        walkState.name = "Walk";
        walkState.motion = tw::MotionKind::Pulse;
        // Found by name, so it must stay the same as the name given to the body object above.
        walkState.target = "body";
        walkState.from = {1.0f, 1.0f, 1.0f};
        walkState.to = {1.0f, 0.95f, 1.0f};
        walkState.duration = 0.45f;
        walkState.loop = true;
        anim->states.push_back(walkState);
        anim->transitions.push_back({"Idle", "Walk", "", "isWalking", true});
        anim->transitions.push_back({"Walk", "Idle", "", "isWalking", false});
        anim->defaultState = "Idle";
        // The item builders look for this child by name and turn its points, in child order, into
        // the person's waypoint mover. A person without it gets no mover and stays where it is.
        GameObject* path = Obj("walkPath", p, at);
        int i = 0;
        for (glm::vec3 q : walk) Obj("p (" + std::to_string(i++) + ")", path, q);
        return p;
    }

    // The platform, its building and shelter; returns the platform's frame (origin on its edge at s1 or s0,
    // +Z along the platform, +X away from the track).
    void Platform(const PlatformLayout& p, GameObject* parent) {
        const LineSample a = layout.main.At(p.s0), b = layout.main.At(p.s1);
        const float length = p.s1 - p.s0;
        const bool left = p.side == Side::Left;
        // On the left side the frame is turned round and starts at s1, so +Z runs back towards s0
        // and +X still points away from the track. One platform mesh thus serves both sides. The
        // frame comes from a single tangent, so the line is taken as straight along the platform.
        const glm::vec3 f = a.tangent, away = RightOf(f) * (left ? -1.0f : 1.0f);
        const glm::vec3 origin = (left ? b.position : a.position) + away * kPlatformEdge;
        const glm::quat frame = FacingRotation(left ? -f : f);
        GameObject* platform = Obj("platform", parent, origin, frame);
        Draw(platform, tw::ShareMesh(MakeLongPlatformMesh(length, kPlatformWidth)));
        PlatformLamps(platform, length);
        const glm::vec3 mid = (a.position + b.position) * 0.5f;
        const bool cargo = route.cargo;
        static const tw::MeshRef building =
            tw::ShareMesh(MakeStationBuildingMesh({0.86f, 0.74f, 0.56f, 1}, {0.48f, 0.2f, 0.16f, 1}));
        static const tw::MeshRef depot = tw::ShareMesh(MakeWarehouseMesh({0.62f, 0.58f, 0.52f, 1}));
        static const tw::MeshRef shelter = tw::ShareMesh(MakeShelterMesh());
        const float back = kPlatformEdge + kPlatformWidth;
        // The final station is the big one of the line.
        const bool terminus = p.kind == PieceKind::Final;
        // Distance of the building from the centre line: 6.6 m to the platform's back, then 7.5
        // for a goods shed (14.1 m), 5.2 for the terminus (11.8 m) or 4.0 for other stations (10.6
        // m). Cargo is tested first, so a cargo terminus gets the plain shed.
        GameObject* house = Obj("stationBuilding", parent,
                                mid + away * (back + (cargo      ? 7.5f
                                                      : terminus ? 5.2f
                                                                 : 4.0f)),
                                frame);
        // X is the direction away from the track. The terminus offset of 5.2 is 4.0 x 1.3, grown
        // by the same factor as the depth here; change the two together.
        if (terminus && !cargo) house->transform()->SetLocalScale({1.3f, 1.25f, 1.6f});
        Draw(house, cargo ? depot : building);
        if (cargo) {
            // Containers waiting beside the goods shed.
            Draw(Obj("containerYard", parent, mid + away * (back + 22.0f) - f * 14.0f, frame),
                 tw::ShareMesh(MakeContainerYardMesh(route.level + int(p.s0))));
            for (float s = p.s0 - 24.0f; s <= p.s0 - 4.0f; s += 6.0f)
                planner.Block(layout.main.At(s).position + away * (back + 22.0f), 12.0f);
        }
        Draw(Obj("shelter", parent, mid + away * (kPlatformEdge + 2.2f) + f * (length * 0.3f), frame),
             shelter);
        // Two rows of circles, from 4 m before the platform to 4 m past it. The first covers from
        // 2 m beyond the track's centre line to 10.6 m out, the second from 2.6 to 20.6 m, so
        // grown scenery stays off the platform and the building.
        for (float s = p.s0 - 4.0f; s <= p.s1 + 4.0f; s += 6.0f) {
            glm::vec3 q = layout.main.At(s).position;
            planner.Block(q + away * (back * 0.5f + 1.0f), back * 0.5f + 3.0f);
            planner.Block(q + away * (back + 5.0f), 9.0f);
        }
    }

    // The platform's lamps when lit: child 0 of the object tagged "StationLamp" holds the glowing heads and
    // their lights; it starts off, and the day-night controller switches it on when it gets dark.
    void PlatformLamps(GameObject* platform, float length) {
        static const tw::MeshRef glow = tw::ShareMesh(MakePlatformLampGlowMesh());
        GameObject* lamps = Obj("StationLamps", platform);
        lamps->SetTag("StationLamp");
        // Obj placed the group at the world's origin; zero local values bring it back to the
        // platform's frame, in which the lamp positions below are given.
        lamps->transform()->SetLocalPosition(glm::vec3(0.0f));
        lamps->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        GameObject* lit = Obj("Lit", lamps);
        lit->transform()->SetLocalPosition(glm::vec3(0.0f));
        lit->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        // Length and width must be those the platform mesh was made with, or the glowing heads
        // would not sit on its lamp posts.
        for (const glm::vec3& head : LongPlatformLampPositions(length, kPlatformWidth)) {
            GameObject* lamp = Obj("Lamp", lit);
            lamp->transform()->SetLocalPosition(head);
            lamp->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
            tw::MeshRenderer* r = Draw(lamp, glow);
            r->emissive = {1.0f, 0.86f, 0.55f};
            // Switched on and off with its group, so it is not merged into the static batches.
            r->isStatic = false;
            GameObject* bulb = Obj("Light", lamp);
            bulb->transform()->SetLocalPosition({0.0f, -0.5f, 0.0f});
            auto* light = bulb->AddComponent<tw::Light>();
            light->type = tw::LightType::Point;
            light->color = {1.0f, 0.85f, 0.6f, 1.0f};
            light->intensity = 1.4f;
            light->range = 9.0f;
        }
        // Switching off the group alone hides heads and lights together, while the lamps below it
        // stay active themselves and come back with one call.
        lit->SetActive(false);
    }

    // The boarding people of a platform, standing back from the edge near where coach doors will stop.
    void People(GameObject* group, const PlatformLayout& p, const std::vector<float>& doorS, int count,
                int seed) {
        const bool left = p.side == Side::Left;
        for (int i = 0; i < count; ++i) {
            // People are dealt out to the doors in turn, then shifted by up to 1.2 m along the
            // line. With five doors the sixth person shares the first door. doorS must not be
            // empty when count is above zero, as the remainder would divide by zero.
            float s = doorS[std::size_t(i) % doorS.size()] + planner.Uniform(-1.2f, 1.2f);
            LineSample at = layout.main.At(s);
            glm::vec3 away = RightOf(at.tangent) * (left ? -1.0f : 1.0f);
            glm::vec3 floor = at.position + glm::vec3(0, kPlatformHeight, 0);
            // Gives 3.8 to 5.6 m from the centre line, on a platform that reaches from 1.6 to 6.6
            // m.
            glm::vec3 stand = floor + away * (kPlatformEdge + planner.Uniform(2.2f, 4.0f));
            // The door is looked up again without the random shift, so people standing apart still
            // meet at the same point. The walk goes from the standing place to 2.0 m from the
            // centre line, just inside the platform edge, and ends at 1.1 m, past the edge and
            // within the coach.
            LineSample door = layout.main.At(doorS[std::size_t(i) % doorS.size()]);
            glm::vec3 doorFloor = door.position + glm::vec3(0, kPlatformHeight, 0);
            std::vector<glm::vec3> walk = {stand, doorFloor + away * (kPlatformEdge + 0.4f),
                                           doorFloor + away * 1.1f};
            Person(group, stand, -away, walk, seed + i);
        }
    }

    // ============================================================ entry

    bool Build(bool asTemplate) {
        const std::string name = "Level" + std::to_string(route.level);
        root = asTemplate ? w.CreateTemplateObject(name) : w.CreateGameObject(name);
        // Kept inactive while it is filled, so its components do not start on a half-built level.
        // It is still inactive when handed out; switching it on is left to whoever receives it.
        root->SetActive(false);
        // The order of creation here fixes the child numbers under the root: 0 StationScenery, 1
        // CutScene, 2 StartPoint, 3 Route. A new object must come after these, or lookups by
        // number would find the wrong child.
        stationScenery = Obj("StationScenery", root);
        GameObject* passengers = Obj("Passengers", stationScenery);
        GameObject* cutScene = Obj("CutScene", root);
        GameObject* cutCamera = Obj("CutSceneCamera", cutScene);
        GameObject* start = Obj("StartPoint", root);
        // Segment 0 goes to the Route object and segment j + 1 to the correct branch of junction
        // j, so there must be one more segment than there are junctions.
        std::vector<Polyline> segments = MainSegments(layout);
        GameObject* routeObject = Obj("Route", root);
        branches = Obj("Branches", root);
        track = Obj("Track", root);
        sleepers = Obj("Sleepers", track);
        scenery = Obj("Scenery", root);
        items = Obj("Items", root);
        landscape = Obj("Landscape", root);

        // The route container is child 3 itself, so that a lookup on child 3 finds its pathNodes.
        Fill(routeObject, segments[0]);
        routeObject->SetTag("railComponent");
        const LineSample startAt = layout.main.At(layout.startS);
        start->transform()->SetPosition(startAt.position + glm::vec3(0, kRailTopHeight, 0));
        start->transform()->SetRotation(FacingRotation(startAt.tangent));

        // Covers the whole main line in one go, beyond the junctions too. That is why the correct
        // branches below get waypoints but no track mesh of their own.
        TrackMesh(layout.main, "mainTrack", 0.0f, layout.main.Length());
        // A short stub behind the opening station ends at a buffer stop of its own.
        {
            const LineSample first = layout.main.samples.front();
            Polyline stub;
            stub.Add(first.position - first.tangent * 12.0f, first.tangent, true);
            stub.Add(first.position, first.tangent, true);
            TrackMesh(stub, "mainTrack", 0.0f, stub.Length());
            LineSample back = stub.At(1.0f);
            // Turned round so that this buffer faces the opposite way to the one at the main
            // line's far end.
            back.tangent = -back.tangent;
            BufferAt(back, track);
        }
        BufferAt(layout.main.At(layout.main.Length() - 1.0f), track);

        // Junctions: the correct branch containers continue the main line; the wrong ones are their own.
        std::vector<std::vector<BranchPlacement>> junctionBranches(layout.junctions.size());
        for (std::size_t j = 0; j < layout.junctions.size(); ++j) {
            const JunctionLayout& jl = layout.junctions[j];
            BranchPlacement right;
            right.choice = jl.correct;
            right.tag = std::string(ChoiceTag(jl.correct));
            right.correct = true;
            right.container =
                Container("branch_" + std::to_string(j + 1) + "_correct", branches, segments[j + 1]);
            // The correct branch goes in first, so it is element 0 of its junction's list and the
            // wrong ones follow it.
            junctionBranches[j].push_back(right);
        }
        for (const WrongBranchLayout& wb : layout.wrong) {
            BranchPlacement b;
            b.choice = wb.choice;
            b.tag = std::string(ChoiceTag(wb.choice));
            b.correct = false;
            // The junction number in the name starts at 1: the left wrong branch of junction index
            // 1 is called "branch_2_wrong_left".
            const std::string n = "branch_" + std::to_string(wb.junction + 1) + "_wrong_" +
                                  (wb.choice == Choice::Left    ? "left"
                                   : wb.choice == Choice::Right ? "right"
                                                                : "straight");
            b.container = Container(n, branches, wb.line);
            LineSample fail = wb.line.At(wb.failS);
            b.failPoint = fail.position + glm::vec3(0, kRailTopHeight, 0);
            b.failRotation = FacingRotation(fail.tangent);
            junctionBranches[std::size_t(wb.junction)].push_back(b);
            // The waypoints above cover the whole wrong line, but its first kBranchLead + 1 metres
            // get no track mesh.
            TrackMesh(wb.line, "wrongTrack", kBranchLead + 1.0f, wb.line.Length());
            BufferAt(wb.line.At(wb.line.Length() - 1.0f), track);
        }

        // Stations: scenery, people, and the stop and final volumes through the registry.
        int stopIndex = 0;
        for (const PlatformLayout& p : layout.platforms) {
            // The opening station's scenery sits outside Scenery and so is not distance-culled;
            // that of the stops and the final station is.
            GameObject* parent =
                p.kind == PieceKind::Station
                    ? stationScenery
                    : Obj(p.kind == PieceKind::Stop ? "StopScenery" : "FinalScenery", scenery);
            Platform(p, parent);
            if (p.kind == PieceKind::Station) {
                std::vector<float> doorS;
                if (!route.cargo)
                    for (int c = 0; c < kPassengerCoaches; ++c)
                        for (float d : CoachDoorOffsets())
                            doorS.push_back(layout.startS - WagonBehind(c) + d);
                if (!doorS.empty()) People(passengers, p, doorS, 8, route.level * 5);
                CutScene(cutCamera, p);
            } else {
                const float mid = (p.s0 + p.s1) * 0.5f;
                ItemPlacement place = PlaceOnLine(mid, std::nullopt, 0.0f);
                RouteItem item;
                item.kind = p.kind == PieceKind::Stop ? "stop" : "final";
                item.params.values["name"] = p.name;
                if (p.kind == PieceKind::Stop) {
                    // Made for cargo routes as well, where it stays empty, so a stop's builder
                    // always receives a group. The number starts at 1 and also shifts the people's
                    // looks from stop to stop.
                    GameObject* people = Obj("StopPassengers_" + std::to_string(++stopIndex), parent);
                    std::vector<float> doorS;
                    for (float s = mid - 12.0f; s <= mid + 12.0f; s += 6.0f) doorS.push_back(s);
                    People(people, p, doorS, route.cargo ? 0 : 6, route.level * 11 + stopIndex);
                    place.passengers = people;
                }
                // The volume is 55 % of the platform's length but at least 30 m: a 40 m platform
                // gets 30 m, a 100 m one 55 m. The stop and final builders size both the marking
                // and the trigger box from it.
                place.volumeSize = {6.0f, 5.0f, std::max(30.0f, (p.s1 - p.s0) * 0.55f)};
                // Comes after People, because the stop's builder gives movers only to those
                // already in the group.
                MakeItem(item, place);
            }
        }
        // Must follow the platform loop, which fills the group: the builder gives a mover to each
        // person it finds there.
        Passengers(passengers);

        for (std::size_t j = 0; j < layout.junctions.size(); ++j) {
            const JunctionLayout& jl = layout.junctions[j];
            // The volume lies before the split, so the train enters it while still on the common
            // track. It carries the correct branch and the wrong ones together.
            ItemPlacement place = PlaceOnLine(jl.splitS - kJunctionVolumeLead, std::nullopt, 0.0f);
            place.branches = junctionBranches[j];
            RouteItem item;
            item.kind = "junction";
            item.line = jl.line;
            item.params.values["correct"] = std::string(ChoiceTag(jl.correct));
            MakeItem(item, place);
        }

        // Water and hills first, so that written trees and houses keep off them.
        for (const RouteItem& item : route.items)
            if (item.kind == "lake" || item.kind == "hill") WrittenItem(item);
        for (const RouteItem& item : route.items)
            if (item.kind != "lake" && item.kind != "hill") WrittenItem(item);
        SceneryContext ctx{w, route, layout, scenery, landscape, planner};
        // Comes last among the scenery steps, when the places blocked by track, platforms, roads
        // and written items are all known.
        GrowScenery(ctx);
        // Far scenery and track are left undrawn; the surroundings' ground and hills stand in for them.
        scenery->AddComponent<DistanceCulling>()->range = 420.0f;
        track->AddComponent<DistanceCulling>()->range = 480.0f;
        // Sleepers lies below Track, but a culling of its own takes its meshes out of the 480 m
        // group, so they vanish at 220 m while ballast and rails stay.
        sleepers->AddComponent<DistanceCulling>()->range = 220.0f;
        return errors.empty();
    }

    void CutScene(GameObject* camera, const PlatformLayout& p) {
        const bool left = p.side == Side::Left;
        // The glide starts beside a point 6 m ahead of the start position and ends beside one 4 m
        // behind the last coach's reference point.
        const LineSample front = layout.main.At(layout.startS + 6.0f);
        const LineSample rear = layout.main.At(layout.startS - WagonBehind(kPassengerCoaches - 1) - 4.0f);
        const glm::vec3 away = RightOf(front.tangent) * (left ? -1.0f : 1.0f);
        // Over the platform's front, between its edge and the waiting people, a little above their heads:
        // further out the lamp posts and the station building's eaves stood right in front of the lens.
        const glm::vec3 a = front.position + away * 3.4f + glm::vec3(0, 3.4f, 0);
        const glm::vec3 b = rear.position + away * 3.4f + glm::vec3(0, 3.4f, 0);
        // Looking back along the train from the platform, then gliding down its length.
        glm::vec3 look = glm::normalize((front.position + rear.position) * 0.5f + glm::vec3(0, 1.0f, 0) - a);
        camera->transform()->SetPosition(a);
        camera->transform()->SetRotation(glm::quatLookAtLH(look, glm::vec3(0, 1, 0)));
        auto* cam = camera->AddComponent<tw::Camera>();
        // The enabled camera with the greatest depth is taken as the player's view, by the
        // distance culling too.
        cam->depth = 2.0f;
        cam->fieldOfView = 50.0f;
        auto* anim = camera->AddComponent<tw::Animator>();
        tw::AnimState s;
        // The end event added by the "cutscene" builder waits for a state of this name, so both
        // must change together.
        s.name = "CutScene";
        s.motion = tw::MotionKind::Move;
        s.from = a;  // the cut scene's parent sits at the origin, so local = world
        s.to = b;
        s.duration = 5.0f;
        anim->states.push_back(s);
        anim->defaultState = "CutScene";
        // The glide does not run by itself; it begins when the animator is enabled.
        anim->SetEnabled(false);
        RouteItem item;
        item.kind = "cutscene";
        ItemPlacement place;
        place.object = camera;
        place.position = a;
        place.level = route.level;
        place.cargo = route.cargo;
        // The builder is called directly because the camera object already exists; MakeItem would
        // make a new one under Items. Without a registered builder the step is left out silently.
        if (const ItemBuilder* f = Lookup("cutscene", false)) (*f)(w, root, place, item);
    }

    void Passengers(GameObject* group) {
        RouteItem item;
        item.kind = "passengers";
        ItemPlacement place;
        place.object = group;
        place.level = route.level;
        place.cargo = route.cargo;
        if (const ItemBuilder* f = Lookup("passengers", false)) (*f)(w, root, place, item);
    }

    // ============================================================ items

    ItemPlacement PlaceOnLine(float s, std::optional<Side> side, float offset) {
        ItemPlacement p;
        // Places before the start or past the end of the line are pulled to its nearest end, so
        // distance may differ from the s asked for.
        LineSample at = layout.main.At(std::clamp(s, 0.0f, layout.main.Length()));
        p.forward = at.tangent;
        p.right = RightOf(at.tangent);
        p.rotation = FacingRotation(at.tangent);
        p.linePoint = at.position + glm::vec3(0, kRailTopHeight, 0);
        p.distance = at.s;
        p.level = route.level;
        p.cargo = route.cargo;
        p.lineSide = side.value_or(Side::Right);
        // With no side, or an offset of zero, the item stands on the line at rail-top height.
        if (side && offset > 0.0f) {
            p.position = at.position + p.right * (*side == Side::Right ? offset : -offset);
            // Up to 6 m out the item keeps the line's own height; further out it stands on the
            // ground. Beside a line raised by 2 m, an offset of 4 gives y = 2 and an offset of 9
            // gives y = 0.
            if (offset > 6.0f) p.position.y = 0.0f;
        } else {
            p.position = p.linePoint;
        }
        return p;
    }

    static const ItemBuilder* Lookup(const std::string& kind, bool logMissing) {
        const ItemBuilder* f = RouteItems::Find(kind);
        if (!f && logMissing) {
            static std::set<std::string> logged;
            // The set lasts as long as the program, so a missing kind is warned of once, however
            // many items or levels use it. It is a warning and not an Error, so the level is still
            // built.
            if (logged.insert(kind).second)
                tw::Log::Warning("Route item kind '" + kind + "' has no builder; left out");
        }
        return f;
    }

    void MakeItem(const RouteItem& item, ItemPlacement place) {
        const ItemBuilder* f = Lookup(item.kind, true);
        if (!f) return;
        // The placement was passed by value, so setting its object does not touch the caller's
        // copy.
        place.object = Obj(item.kind, items, place.position, place.rotation);
        (*f)(w, root, place, item);
    }

    void WrittenItem(const RouteItem& item) {
        const float s =
            layout.pieceEnd[std::size_t(std::clamp(item.afterPiece, 0, int(layout.pieceEnd.size()) - 1))] +
            item.at;
        const SceneryDefaults d = DefaultsFor(item.kind);
        std::optional<Side> side = item.side;
        // The kind's usual side applies only if the kind also has an offset. An item with a
        // written offset but no side, of a kind without one, therefore stays on the line.
        if (!side && d.offset > 0.0f) side = d.side;
        const float offset = item.offset.value_or(d.offset);
        ItemPlacement place = PlaceOnLine(s, side, offset);
        SceneryContext ctx{w, route, layout, scenery, landscape, planner};
        // True means the scenery code has dealt with the item itself, and no builder is looked up
        // for it.
        if (PlaceScenery(ctx, item, place)) return;
        if (item.kind == "crossing") {
            // The line point is at rail-top height, so that is allowed for, with 5 cm to spare. A
            // refused crossing gets neither road nor item.
            if (place.linePoint.y > kRailTopHeight + 0.05f) {
                Error(item.line, "a level crossing must be where the line is at ground level");
                return;
            }
            Road(item, place);
        } else if (item.kind == "ambient") {
            AmbientTrack(item, place, s, offset > 0 ? offset : 9.0f);
        }
        MakeItem(item, place);
    }

    void Road(const RouteItem& item, ItemPlacement& place) {
        const float width = float(item.params.Number("width", 7.0));
        // The "length" value is the reach to each side of the track: the default of 90 gives a
        // road 180 m from end to end.
        const float half = float(item.params.Number("length", 90.0));
        glm::vec3 ground = place.linePoint - glm::vec3(0, kRailTopHeight, 0);
        Draw(Obj("road", track, ground, place.rotation), tw::ShareMesh(MakeRoadStripMesh(half, width)));
        Draw(Obj("crossingDeck", track, ground, place.rotation),
             tw::ShareMesh(MakeCrossingDeckMesh(width + 1.0f)));
        // The path runs from left to right of the line, and its middle point is the crossing
        // itself.
        place.path = {ground - place.right * half, ground, ground + place.right * half};
        // Lowers the item from rail-top height to the road; MakeItem places its object here
        // afterwards.
        place.position = ground;
        for (float x = -half; x <= half; x += 5.0f)
            planner.Block(ground + place.right * x, width * 0.5f + 3.0f);
    }

    void AmbientTrack(const RouteItem& item, ItemPlacement& place, float s, float offset) {
        const float length = float(item.params.Number("length", 240.0));
        const float sign = place.lineSide == Side::Right ? 1.0f : -1.0f;
        Polyline par;
        // One sample every 10 m, within the main line's ends. The extra centimetre keeps the last
        // sample when the added steps overshoot it slightly.
        for (float a = std::max(0.0f, s); a <= std::min(layout.main.Length(), s + length) + 0.01f;
             a += 10.0f) {
            LineSample x = layout.main.At(a);
            par.Add(x.position + RightOf(x.tangent) * (sign * offset), x.tangent, true);
        }
        // Near the end of the line fewer than two samples may fit. Then no track is laid and the
        // path stays empty, yet the caller still makes the item at its first place.
        if (par.samples.size() < 2) return;
        TrackMesh(par, "ambientTrack", 0.0f, par.Length());
        for (const LineSample& x : par.samples)
            place.path.push_back(x.position + glm::vec3(0, kRailTopHeight, 0));
        // The object starts at the path's first point rather than at the offset place, which may
        // lie at ground level beside a raised line.
        place.position = place.path.front();
    }
};

}  // namespace

// Works out the route without touching a world. The line and finalStop are given at rail-top
// height, the same as the waypoints, and the line stops at endS. Layout faults are returned beside
// the figures, so callers should look at errors first.
BuildResult LayOutRoute(const RouteDescription& route) {
    BuildResult out;
    RouteLayout layout = LayOut(route);
    out.errors = layout.errors;
    for (const LineSample& s : layout.main.Slice(0.0f, layout.endS).samples)
        out.line.push_back(s.position + glm::vec3(0, kRailTopHeight, 0));
    out.length = layout.endS;
    out.finalStop = layout.main.At(layout.finalStopS).position + glm::vec3(0, kRailTopHeight, 0);
    return out;
}

BuildResult BuildRoute(tw::World& world, const RouteDescription& route, bool asTemplate) {
    BuildResult out = LayOutRoute(route);
    // A faulty layout ends here, before anything is created in the world.
    if (!out.errors.empty()) return out;
    // Laid out a second time because the result above keeps only the line and a few figures, while
    // the builder needs the whole layout.
    RouteLayout layout = LayOut(route);
    Builder b(world, route, layout);
    b.Build(asTemplate);
    // The layout's own errors were empty to get here, so nothing is lost by overwriting the list.
    out.errors = b.errors;
    // A level with a fault is not handed out half made.
    if (out.errors.empty())
        out.level = b.root;
    else
        world.DestroyImmediate(b.root);
    return out;
}

}  // namespace game::route
