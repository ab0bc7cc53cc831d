// Private to the route builder: the builder's state and its steps. route_builder.cpp holds the steps
// that lay the level object, its track and its items; route_platforms.cpp the stations, their people
// and the opening cut scene.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "level/level_layout.h"
#include "level/route/route_description.h"
#include "level/route/route_items.h"
#include "level/route/route_layout.h"
#include "level/route/route_scenery.h"

namespace tw {
class GameObject;
class MeshBuilder;
class MeshRenderer;
class World;
}  // namespace tw

namespace Vantor::Trackwright {
class pathNodes;
}

namespace game::route {

class Builder {
public:
    Builder(tw::World& world, const RouteDescription& route, const RouteLayout& layout);

    // Builds the whole level object; false when a step met a layout fault (listed in `errors`).
    bool Build(bool asTemplate);

    tw::GameObject* root = nullptr;
    std::vector<RouteError> errors;

private:
    // ---- the steps of Build, in order (route_builder.cpp)
    void MakeLevelObject(bool asTemplate);
    void LayRouteAndStart();
    void LayMainTrack();
    void LayBranches();
    void MakeStations();   // route_platforms.cpp
    void MakeJunctions();  // route_junctions.cpp
    void MakeWrittenItems();
    void GrowLineScenery();
    void CullFarObjects();
    void WriteSettings();

    // ---- objects
    tw::GameObject* Part(level_layout::Role role) const { return level_layout::Find(root, role); }
    // A child of `parent` at a world pose (the level object stands at the origin while it is built).
    tw::GameObject* AddAt(tw::GameObject* parent, const std::string& name, glm::vec3 at = glm::vec3(0.0f),
                          glm::quat rotation = glm::quat(1, 0, 0, 0));
    // A mesh drawn on `g` and merged into the static batches.
    static tw::MeshRenderer* DrawStatic(tw::GameObject* g, tw::MeshRef mesh,
                                        glm::vec4 colour = glm::vec4(1.0f));
    void Error(int line, const std::string& message);

    // ---- containers and track (route_builder.cpp)
    Vantor::Trackwright::pathNodes* Container(const std::string& name, tw::GameObject* parent,
                                              const Polyline& line);
    // A pathNodes on `c` with one waypoint "node (i)" per node sample of the line, at rail-top height.
    Vantor::Trackwright::pathNodes* Fill(tw::GameObject* c, const Polyline& line);
    void TrackMesh(const Polyline& line, const std::string& name, float s0, float s1);
    // Banks under the track where it runs above the ground, except over a bridge's span; `from` is where
    // the piece starts along the main line (negative for other lines, which have no bridges).
    void Embankment(tw::MeshBuilder& mb, const Polyline& piece, float from) const;
    void BufferAt(const LineSample& s, tw::GameObject* parent);

    // ---- items (route_builder.cpp)
    ItemPlacement PlaceOnLine(float s, std::optional<Side> side, float offset) const;
    // The item's object under Items, filled in by the builder registered for its kind.
    void MakeItem(const RouteItem& item, ItemPlacement place);
    // A builder's call on an object of the builder's own (the cut scene's camera, the passengers).
    void FillOwnObject(const char* kind, tw::GameObject* object, glm::vec3 at);
    void WrittenItem(const RouteItem& item);
    void Road(const RouteItem& item, ItemPlacement& place);
    void AmbientTrack(const RouteItem& item, ItemPlacement& place, float s, float offset);
    // route_trackside.cpp: where a trackside camera stands and looks; a road along the line.
    void CameraSpot(const RouteItem& item, ItemPlacement& place, float s);
    void ParallelRoad(const RouteItem& item, ItemPlacement& place, float s);
    SceneryContext Scenery();
    // route_landmarks.cpp: the landmarks a route writes (harbour, yard, town, church, lighthouse,
    // windfarm, rocks, cutting, bridge); false for any other kind. `s` is the item's point on the line.
    bool PlaceLandmark(const RouteItem& item, ItemPlacement& place, float s);
    void Harbour(const RouteItem& item, ItemPlacement& place);
    void Yard(const RouteItem& item, const ItemPlacement& place, float s);
    void Town(const RouteItem& item, const ItemPlacement& place, float s);
    void Cutting(const RouteItem& item, float s);
    void Bridge(const RouteItem& item, float s);
    void Standing(const char* name, tw::MeshRef mesh, glm::vec3 at, glm::vec3 facing, float clearance,
                  bool landscape = false);
    // The bridges' spans along the main line (no embankment under them), from the written items.
    std::vector<std::pair<float, float>> bridgeSpans_;

    // ---- junctions (route_junctions.cpp)
    void JunctionSigns();

    // ---- stations and people (route_platforms.cpp)
    void Platform(const PlatformLayout& p, tw::GameObject* parent);
    void PlatformBuilding(const PlatformLayout& p, tw::GameObject* parent, glm::quat frame, glm::vec3 away);
    void PlatformLamps(tw::GameObject* platform, float length);
    void OpeningStation(const PlatformLayout& p);
    void LaterStation(const PlatformLayout& p, int stopIndex);
    void People(tw::GameObject* group, const PlatformLayout& p, const std::vector<float>& doorS, int count,
                int seed);
    tw::GameObject* Person(tw::GameObject* parent, glm::vec3 at, glm::vec3 facing,
                           const std::vector<glm::vec3>& walk, int variant);
    // route_opening.cpp: the opening cut scene's camera glide in the route's framing (`opening view=`),
    // and on cargo levels a trackside camera in the same framing that films the train setting off.
    struct Framing {
        glm::vec3 from{0.0f}, to{0.0f};  // the glide
        glm::vec3 look{0.0f};            // what it looks at first
    };
    Framing OpeningFraming(const PlatformLayout& p) const;
    void CutScene(tw::GameObject* camera, const PlatformLayout& p);
    void DepartureCamera(const PlatformLayout& p);

    tw::World& w_;
    const RouteDescription& route_;
    const RouteLayout& layout_;
    SceneryPlanner planner_;
    std::vector<Polyline> segments_;  // the main line's containers (MainSegments)
    std::vector<std::vector<BranchPlacement>> junctionBranches_;
};

}  // namespace game::route
