/*
 * Turns a level's route file into the places the bot plans by. Loading parses the file, hands the
 * description to the builder and then insists on a final station; the builder lays the route out
 * and takes boards, stops and junctions from the layout. It leaves the boards sorted by distance
 * and the final station last, and the lookups rely on both.
 */
#include "app/drive/route_map.h"

#include <algorithm>

#include "level/route/route_items.h"
#include "level/route/route_templates.h"

namespace app::drive {
using namespace tw;

namespace route = game::route;

namespace {

// The platform marks of a stop or the final station: the trigger volume is 55 % of the platform, at
// least 30 m, centred on it.
float HalfWindow(const route::PlatformLayout& p) {
    // A 100 m platform gives 55 m of marks, so 27.5 m each way; a 40 m one would give 22 m, so the
    // 30 m minimum applies and 15 m is returned.
    return std::max(30.0f, (p.s1 - p.s0) * 0.55f) * 0.5f;
}

}  // namespace

std::optional<RouteMap> RouteMap::Load(const std::filesystem::path& assetsDir, int level,
                                       std::string& error) {
    const std::filesystem::path file = assetsDir / route::LevelDescriptionPath(level);
    route::RouteParseResult parsed = route::ParseRouteFile(file.string());
    if (!parsed.route) {
        error = parsed.errors.empty() ? "cannot read " + file.string() : parsed.errors.front().ToString();
        return std::nullopt;
    }
    RouteMap map = From(*parsed.route);
    // finalStation() returns the last stop unchecked, so a map without one must not get out of
    // here. The builder puts a final station last, which makes looking at the last stop enough.
    if (map.stops.empty() || !map.stops.back().final) {
        error = file.string() + " has no final station";
        return std::nullopt;
    }
    return map;
}

RouteMap RouteMap::From(const route::RouteDescription& description) {
    RouteMap map;
    const route::RouteLayout layout = route::LayOut(description);
    map.level = description.level;
    map.cargo = description.cargo;
    map.countdown = description.countdown;
    map.name = description.name;
    map.startS = layout.startS;
    map.line = layout.main;
    const float length = layout.main.Length();
    for (const route::RouteItem& item : description.items) {
        if (item.kind != "board") continue;
        const std::size_t piece =
            std::size_t(std::clamp(item.afterPiece, 0, int(layout.pieceEnd.size()) - 1));
        // A board's place is an offset from the end of its piece, held within the line: a piece
        // ending at 400 m and an offset of 50 put it at 450 m.
        const float s = std::clamp(layout.pieceEnd[piece] + item.at, 0.0f, length);
        map.boards.push_back({s, int(item.params.Number("limit", kOpeningLimit))});
    }
    // LimitAt needs this order. Being stable, the sort keeps boards at the same spot in file
    // order, so the later one counts.
    std::stable_sort(map.boards.begin(), map.boards.end(),
                     [](const LimitBoard& a, const LimitBoard& b) { return a.s < b.s; });
    for (const route::PlatformLayout& p : layout.platforms) {
        if (p.kind == route::PieceKind::Station) continue;
        StopPlace stop;
        stop.name = p.name;
        stop.final = p.kind == route::PieceKind::Final;
        stop.centre = stop.final ? layout.finalStopS : (p.s0 + p.s1) * 0.5f;
        stop.halfWindow = HalfWindow(p);
        stop.point = layout.main.At(stop.centre).position;
        map.stops.push_back(stop);
    }
    // The final station goes last whatever the file's order.
    std::stable_partition(map.stops.begin(), map.stops.end(), [](const StopPlace& s) { return !s.final; });
    for (const route::JunctionLayout& j : layout.junctions)
        map.junctions.push_back({j.splitS - route::kJunctionVolumeLead, j.splitS, j.correct});
    return map;
}

// The last board within reach wins. With one board of limit 60 at 500 m, 493 m still gives 30 and
// 494 m gives 60.
int RouteMap::LimitAt(float s) const {
    int limit = kOpeningLimit;
    for (const LimitBoard& b : boards)
        if (b.s - kBoardReach <= s) limit = b.limit;
    return limit;
}

}  // namespace app::drive
