// Lays a route description out as centre lines: the correct line from the opening station to the final
// buffer stop, the junctions' wrong branches, and where the stations, junctions and items fall on it.
// No objects are made here; the builder turns the layout into the level object.
//
// Centre lines run at the height of the track bed (ground level, or the top of an embankment);
// waypoints stand kRailTopHeight above them.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "level/route/route_description.h"

namespace game::route {

struct LineSample {
    glm::vec3 position{0.0f};    // bed height
    glm::vec3 tangent{0, 0, 1};  // horizontal unit direction of travel
    float s = 0.0f;              // metres from the line's first sample
    bool node = false;           // a waypoint stands here
};

struct Polyline {
    std::vector<LineSample> samples;

    float Length() const { return samples.empty() ? 0.0f : samples.back().s; }
    void Add(glm::vec3 position, glm::vec3 tangent, bool node);
    // The point at `s` (clamped to the line), with its tangent.
    LineSample At(float s) const;
    // The samples from s0 to s1 with exact end samples there (both nodes).
    Polyline Slice(float s0, float s1) const;
};

// The horizontal unit vector to the right of a direction of travel.
glm::vec3 RightOf(glm::vec3 forward);
// The rotation that turns +Z onto the horizontal `forward`.
glm::quat FacingRotation(glm::vec3 forward);

struct PlatformLayout {
    PieceKind kind = PieceKind::Station;
    std::string name;
    float s0 = 0.0f, s1 = 0.0f;  // along the main line
    Side side = Side::Left;
    int style = 0;  // the building's style (station_style_models.h): a station's or a goods shed's
};

struct WrongBranchLayout {
    int junction = 0;
    Choice choice = Choice::Straight;
    Polyline line;       // from kBranchLead before the split to the blocked end
    float failS = 0.0f;  // along `line`: where the failure volume stands
};

struct JunctionLayout {
    Choice correct = Choice::Straight;
    float splitS = 0.0f;    // along the main line
    int line = 0;           // statement line
    float announce = 0.0f;  // metres before the split its warning board asks for
};

struct RouteLayout {
    Polyline main;
    std::vector<float> pieceEnd;  // pieceEnd[k]: s after k pieces (pieceEnd[0] = 0)
    std::vector<PlatformLayout> platforms;
    std::vector<JunctionLayout> junctions;
    std::vector<WrongBranchLayout> wrong;
    float startS = 0.0f;      // where the locomotive starts
    float finalStopS = 0.0f;  // where it should stand at the end
    float endS = 0.0f;        // last waypoint of the line
    std::vector<RouteError> errors;
};

// Metres of the branches' first waypoint before the split.
inline constexpr float kBranchLead = 2.0f;
// Straight track laid before each split (the junction volumes and the whole train stand on it).
inline constexpr float kJunctionApproach = 45.0f;
// Where the start point is along the opening station, and the route's first waypoints.
inline constexpr float kStartS = 40.0f;
inline constexpr float kNode1S = 30.0f;
inline constexpr float kNode2S = 60.0f;

RouteLayout LayOut(const RouteDescription& route);

// The containers of the main line: the route container (index 0) up to the first split, then one per
// junction from kBranchLead before its split to the next split (or the line's end).
std::vector<Polyline> MainSegments(const RouteLayout& layout);

}  // namespace game::route
