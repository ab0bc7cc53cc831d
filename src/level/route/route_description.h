// A level's route as written in assets/levels/level<N>.route (the format is documented in docs/routes.md):
// the level's settings, the track pieces laid one after another from the opening station, and the
// track-side items placed along the line.
//
// ParseRoute turns the text into a RouteDescription or a list of errors, each naming the file and line;
// it never throws and accepts any bytes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::route {

// One statement's named parameters (key=value) with typed reads. Keys are case-sensitive.
struct RouteParams {
    std::map<std::string, std::string> values;

    bool Has(std::string_view key) const { return values.count(std::string(key)) != 0; }
    std::string Text(std::string_view key, std::string fallback = "") const;
    // The value as a number, or `fallback` when absent or not a number.
    double Number(std::string_view key, double fallback = 0.0) const;
};

enum class PieceKind {
    Station,   // the opening station: straight track along a platform, with the start point
    Straight,  // `length` metres of straight track
    Curve,     // `angle` degrees to `side` on a circle of `radius` metres
    Grade,     // `length` metres of straight track rising by `rise` metres (negative falls)
    Stop,      // an intermediate stop: straight track along a platform
    Junction,  // a set of points: the line goes on by the `correct` choice, the others are fatal
    Final,     // the final station, ending at a buffer stop
};

enum class Side { Left, Right };

// The junction control's three choices, as the volumes' tags name them.
enum class Choice { Left, Straight, Right };
std::string_view ChoiceTag(Choice c);  // "Turn Left", "Straight", "Turn Right"

// A junction's wrong legs run this far past their diverging curve (`wrong=`), and its warning board stands
// this far before the points (`announce=`).
inline constexpr float kDefaultWrongLeg = 140.0f;
inline constexpr float kDefaultAnnounce = 400.0f;

struct TrackPiece {
    PieceKind kind = PieceKind::Straight;
    int line = 0;         // line of the statement in its file
    float length = 0.0f;  // Junction: the wrong legs' run past their curve
    float angle = 0.0f;
    float radius = 0.0f;  // Junction: how far before the points its warning board stands
    float rise = 0.0f;
    Side side = Side::Left;
    Choice correct = Choice::Straight;  // Junction
    std::string name;                   // Station, Stop, Final: the station's name
    RouteParams params;                 // everything written on the statement
};

// A track-side item: its kind as written ("board", "signal", ...) and its parameters. It stands at the
// point of the line reached by the pieces before it (`afterPiece` pieces laid), moved by `at` metres along
// the line and `offset` metres to its `side`.
struct RouteItem {
    std::string kind;
    int line = 0;
    int afterPiece = 0;
    float at = 0.0f;
    std::optional<Side> side;
    std::optional<float> offset;  // metres beside the line; each kind has its own default
    RouteParams params;
};

// The sun's direction for a level that sets its own (`sun pitch=-10 yaw=30`), in degrees.
struct SunAngles {
    float pitch = 0.0f;
    float yaw = 0.0f;
};

// How the opening cut scene frames the train (`opening view=`): gliding along it from the platform, from
// the air, from the line ahead, from the fields across the line, or from behind and above.
enum class OpeningView { Platform, Aerial, Front, Field, Behind };

// The kind of country the line runs through (`country`): what grows and stands beside it.
enum class Country { Farmland, Moor, Mountain, Town, Industrial };

// The time of day a level is played at (`time`) and its weather (`weather`).
enum class TimeOfDay { Day, Dawn, Evening, Night };
enum class Weather { Clear, Overcast, Rain, Fog };

struct RouteDescription {
    std::string file;  // where it came from, for messages
    int level = 0;
    bool cargo = false;
    float countdown = 0.0f;  // seconds
    bool water = false;      // rain (with the water overlay and mist) while the level is played
    TimeOfDay time = TimeOfDay::Day;
    OpeningView opening = OpeningView::Platform;
    Country country = Country::Farmland;
    Weather weather = Weather::Clear;  // Rain whenever `water` is set
    std::optional<SunAngles> sun;      // unset: the scene's sun stays as it is
    // Seconds the opening station's doors take to open, and the boarding after them (`boarding=`).
    float boardingSeconds = 4.0f;
    // The stop handler's slot the level's first intermediate stop fills (`slot=`); unset: level - 1.
    std::optional<int> stopSlot;
    int seed = 1;
    std::string name;
    std::string objective;
    std::vector<TrackPiece> pieces;
    std::vector<RouteItem> items;
};

struct RouteError {
    std::string file;
    int line = 0;  // 0: the file as a whole
    std::string message;
    std::string ToString() const;  // "file:line: message"
};

struct RouteParseResult {
    std::optional<RouteDescription> route;  // set only when `errors` is empty
    std::vector<RouteError> errors;
};

// Parses a description; `file` names it in messages.
RouteParseResult ParseRoute(std::string_view text, std::string_view file);
// Reads and parses a file (an unreadable file is one error).
RouteParseResult ParseRouteFile(const std::string& path);

}  // namespace game::route
