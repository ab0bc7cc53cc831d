// The line-side scenery of a route: trees, houses and farms, hills, lakes, and the route's own scenery
// items ("trees", "houses", "lake", "hill"), kept clear of the track, platforms and roads.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "level/route/route_description.h"
#include "level/route/route_items.h"
#include "level/route/route_layout.h"

namespace tw {
class GameObject;
class World;
}  // namespace tw

namespace game::route {

// Where scenery may go: places taken by the track, platforms, roads and earlier scenery, as circles on
// the ground (a coarse grid keeps the queries cheap), and the route's own deterministic random numbers.
class SceneryPlanner {
public:
    explicit SceneryPlanner(int seed) : state_(std::uint32_t(seed) * 2654435761u + 1u) {}
    void Block(glm::vec3 at, float radius);
    bool Free(glm::vec3 at, float radius) const;
    float Uniform(float lo, float hi);
    int Below(int n);

private:
    struct Circle {
        glm::vec2 c;
        float r;
    };
    static std::int64_t Key(int x, int z) { return (std::int64_t(x) << 32) ^ std::uint32_t(z); }
    std::unordered_map<std::int64_t, std::vector<Circle>> cells_;
    // Circles wider than a cell's reach (hills, lakes, woods) are few and always looked at.
    std::vector<Circle> large_;
    std::uint32_t state_;
};

// Where an item stands when its statement names no side or offset.
struct SceneryDefaults {
    Side side = Side::Right;
    float offset = 0.0f;  // 0: on the line
};
SceneryDefaults DefaultsFor(std::string_view kind);

// What a kind of country grows: shares of the farmland's trees, woods and houses, and what else.
struct CountryLook {
    glm::vec4 ground{0.36f, 0.56f, 0.25f, 1.0f};
    glm::vec4 hills{0.36f, 0.56f, 0.25f, 1.0f};
    float trees = 1.0f, woods = 1.0f, houses = 1.0f;
    float hillHeight = 1.0f;
    bool conifers = false;  // woods and trees mostly conifers
    bool hedges = true;     // hedgerows between the fields (else the moor's dry-stone walls)
    bool walls = false;
    bool heather = false;
    bool rocks = false;  // boulders scattered over the country
    bool works = false;  // factories and container yards along the line, as on cargo levels
};
CountryLook LookOf(const RouteDescription& route);

struct SceneryContext {
    tw::World& world;
    const RouteDescription& route;
    const RouteLayout& layout;
    tw::GameObject* parent;     // trees, houses, poles: drawn while near
    tw::GameObject* landscape;  // hills and lakes: always drawn
    SceneryPlanner& planner;
    CountryLook look;
};

// Builds the item if it is one of the route's own scenery kinds; false for every other kind.
bool PlaceScenery(SceneryContext& ctx, const RouteItem& item, const ItemPlacement& place);
// Trees along the whole line, houses and farms, distant hills: everything not written by hand.
void GrowScenery(SceneryContext& ctx);
// The moor's dry-stone walls and heather and the mountains' boulders (route_country.cpp).
void GrowCountryExtras(SceneryContext& ctx);

// The middle and reach of a level's tracks (main line and wrong branches), on the ground plane.
struct SurroundingsExtent {
    glm::vec2 centre{0.0f};
    float radius = 0.0f;
};
SurroundingsExtent MeasureSurroundings(const RouteLayout& layout);
// The ground under the whole level and the ring of far hills around it, under Landscape/Surroundings.
void GrowSurroundings(SceneryContext& ctx);

}  // namespace game::route
