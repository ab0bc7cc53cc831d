// What the driver bot knows of a level before it sets off, as a player who has read the route: where the
// limit boards stand and what they post, where the stops and the final station are and how long their
// platform marks are, which branch each junction wants. Built from the level's route description
// (assets/levels/level<N>.route) laid out by the route module; distances are metres along the line from
// its first waypoint, as the layout counts them.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "level/route/route_description.h"
#include "level/route/route_layout.h"

namespace app::drive {

struct LimitBoard {
    float s = 0.0f;  // where the board stands
    int limit = 30;  // what it posts on the limit sign
};

struct StopPlace {
    std::string name;
    bool final = false;       // the final station (else an intermediate stop)
    float centre = 0.0f;      // the middle of the platform marks, where the next-stop distance points
    float halfWindow = 0.0f;  // half the length of the marks the engine must stand in
    glm::vec3 point{0.0f};    // the centre as a point of the line
};

struct JunctionPlace {
    float volumeS = 0.0f;  // where the lever is read
    float splitS = 0.0f;   // where the branches part
    game::route::Choice correct = game::route::Choice::Straight;
};

class RouteMap {
public:
    // The map of level `level` read from below `assetsDir`; nullopt with `error` when the file is missing
    // or faulty.
    static std::optional<RouteMap> Load(const std::filesystem::path& assetsDir, int level,
                                        std::string& error);
    // The map of a parsed description (tests build their own).
    static RouteMap From(const game::route::RouteDescription& route);

    int level = 0;
    bool cargo = false;
    float countdown = 0.0f;  // seconds allotted
    std::string name;
    float startS = 0.0f;  // where the engine stands at the start
    std::vector<LimitBoard> boards;
    // The intermediate stops in order, then the final station.
    std::vector<StopPlace> stops;
    std::vector<JunctionPlace> junctions;
    game::route::Polyline line;

    const StopPlace& finalStation() const { return stops.back(); }
    // The limit in force at `s`: that of the last board the engine has reached, else the level's 30.
    int LimitAt(float s) const;
    glm::vec3 PointAt(float s) const { return line.At(s).position; }
};

// The limit every level starts with, before the first board.
inline constexpr int kOpeningLimit = 30;
// How far before a board its limit shows on the sign: the engine's nose and the board's volume reach it
// first, plus a little room for the bot's own estimate of where it is.
inline constexpr float kBoardReach = 6.0f;

}  // namespace app::drive
