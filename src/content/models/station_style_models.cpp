/*
 * Builds station buildings and goods sheds from boxes, quads, cylinders and cones, and picks one
 * by style number. StationStyleNamed turns a name into its index in one of two tables, and the two
 * Make functions switch on that index, so table order and switch cases have to agree. The builders
 * put their front detail on the -X side and set flat pieces slightly outside the wall, because
 * faces in one plane would flicker.
 */
#include "content/models/station_style_models.h"

#include <array>

#include "content/models/model_dimensions.h"
#include "content/models/model_parts.h"
#include "content/models/route_models.h"
#include "engine/render/mesh_builder.h"

namespace game {
namespace {

using model_parts::FacingQuad;
using model_parts::FacingTriangle;
using model_parts::Shade;
using namespace palette;
using tw::MeshBuilder;

// The position in this table is the style number, so reordering it changes which building a name
// gives. A name left out would leave a null pointer at the end, which StationStyleNamed must not
// compare against.
constexpr std::array<const char*, kStationStyles> kStationNames = {"cottage", "brick",  "timber",
                                                                   "stone",   "modern", "halt"};
constexpr std::array<const char*, kGoodsStyles> kGoodsNames = {"shed", "timber", "brick", "silo", "depot"};

// A pitched roof over a box of half sizes (hx, hz) at height y, ridge along Z, with its gable ends.
void PitchedRoof(MeshBuilder& b, float hx, float hz, float y, float rise, glm::vec4 colour, glm::vec4 gable) {
    // The eaves reach o past the walls while the gables keep to them. With hx 2.8 and rise 2.4 the
    // roof passes 2.4 * 0.4 / 3.2 = 0.3 above the wall's edge, so the gable stays under it.
    const float o = 0.4f;
    const glm::vec3 l0(-hx - o, y, -hz - o), l1(-hx - o, y, hz + o), r0(hx + o, y, -hz - o),
        r1(hx + o, y, hz + o);
    const glm::vec3 t0(0, y + rise, -hz - o), t1(0, y + rise, hz + o);
    FacingQuad(b, l0, l1, t1, t0, {-1, 1, 0}, colour);
    FacingQuad(b, r0, r1, t1, t0, {1, 1, 0}, Shade(colour, 0.85f));
    for (float z : {-hz - 0.01f, hz + 0.01f})
        FacingTriangle(b, {-hx, y, z}, {hx, y, z}, {0, y + rise, z}, {0, 0, z}, gable);
}

// A row of windows on the -X front at x, between z0 and z1.
void FrontWindows(MeshBuilder& b, float x, float y0, float y1, float z0, float z1, float pitch, float width,
                  glm::vec4 frame) {
    // The 0.01 lets the last window through when repeated additions round slightly past z1. From
    // -6.5 to 6.5 by 2.6 gives six windows; pitch must be positive or the loop never ends.
    for (float z = z0; z <= z1 + 0.01f; z += pitch) {
        FacingQuad(b, {x, y0, z - width * 0.5f}, {x, y1, z - width * 0.5f}, {x, y1, z + width * 0.5f},
                   {x, y0, z + width * 0.5f}, {-1, 0, 0}, kGlass);
        b.Box({x, y0 - 0.05f, z}, {0.1f, 0.1f, width + 0.2f}, frame);
    }
}

// A canopy along the front on posts.
void Canopy(MeshBuilder& b, float hx, float length, float height, float depth, glm::vec4 colour) {
    b.Box({-hx - depth * 0.5f, height, 0}, {depth, 0.14f, length}, colour);
    // A length of 9 puts posts at z -3.7, -0.7 and 2.3; the next, 5.3, is beyond the limit of 3.8.
    for (float z = -length * 0.5f + 0.8f; z <= length * 0.5f - 0.7f; z += length / 3.0f)
        b.Cylinder({-hx - depth + 0.3f, 0, z}, {-hx - depth + 0.3f, height, z}, 0.08f, kDarkMetal, 6);
}

// h is the height of the top edge, not the door's size: the quad starts at y 0.3, so h 2.4 gives a
// door 2.1 tall. The caller passes an x just outside the wall.
void Door(MeshBuilder& b, float x, float z, float w, float h, glm::vec4 colour) {
    FacingQuad(b, {x, 0.3f, z - w * 0.5f}, {x, h, z - w * 0.5f}, {x, h, z + w * 0.5f},
               {x, 0.3f, z + w * 0.5f}, {-1, 0, 0}, colour);
}

tw::Mesh Timber() {
    MeshBuilder b;
    const glm::vec4 wall{0.22f, 0.40f, 0.28f, 1}, trim{0.92f, 0.88f, 0.76f, 1};
    const float hx = 2.8f, hz = 4.5f, hh = 3.2f;
    // The walls stand on the 0.3 high base, so 0.3 is added where hh sets a height: they span 0.3
    // to 3.5.
    b.Box({0, hh * 0.5f + 0.3f, 0}, {hx * 2, hh, hz * 2}, wall);
    b.Box({0, 0.15f, 0}, {hx * 2 + 0.3f, 0.3f, hz * 2 + 0.3f}, Shade(kConcrete, 0.7f));
    // Boards: pale battens up the front.
    for (float z = -hz + 0.6f; z < hz; z += 1.2f)
        b.Box({-hx - 0.02f, hh * 0.5f + 0.3f, z}, {0.04f, hh, 0.08f}, Shade(wall, 0.75f));
    PitchedRoof(b, hx, hz, hh + 0.3f, 2.4f, {0.45f, 0.18f, 0.14f, 1}, trim);
    FrontWindows(b, -hx - 0.03f, 1.3f, 2.6f, -2.6f, 2.6f, 5.2f, 1.0f, trim);
    Door(b, -hx - 0.03f, 0.0f, 1.1f, 2.4f, trim);
    Canopy(b, hx, hz * 2, 2.9f, 2.2f, {0.45f, 0.18f, 0.14f, 1});
    return b.Build();
}

tw::Mesh Stone() {
    MeshBuilder b;
    const glm::vec4 stone{0.62f, 0.62f, 0.6f, 1}, slate{0.25f, 0.27f, 0.32f, 1}, trim{0.86f, 0.84f, 0.78f, 1};
    const float hx = 4.0f, hz = 8.5f, hh = 5.0f;
    b.Box({0, hh * 0.5f, 0}, {hx * 2, hh, hz * 2}, stone);
    b.Box({0, 0.25f, 0}, {hx * 2 + 0.3f, 0.5f, hz * 2 + 0.3f}, Shade(stone, 0.75f));
    b.Box({0, hh - 0.2f, 0}, {hx * 2 + 0.2f, 0.3f, hz * 2 + 0.2f}, trim);
    PitchedRoof(b, hx, hz, hh, 2.6f, slate, stone);
    FrontWindows(b, -hx - 0.02f, 1.4f, 3.6f, -6.5f, 6.5f, 2.6f, 1.1f, trim);
    Door(b, -hx - 0.03f, 0.0f, 1.8f, 3.2f, {0.3f, 0.18f, 0.1f, 1});
    // The clock tower at the near end, with a pyramid roof and a clock face toward the track.
    const glm::vec3 t(0.0f, 0.0f, -hz + 1.6f);
    // The centre is 1.6 in from the end wall and the half width is 1.6, so the tower's outer side
    // is in line with that wall. It rises through the ridge at 5.0 + 2.6 = 7.6, and the clock,
    // from 8.2 to 9.8, clears it.
    b.Box(t + glm::vec3(0, 5.5f, 0), {3.2f, 11.0f, 3.2f}, stone);
    b.Cone(t + glm::vec3(0, 11.0f, 0), t + glm::vec3(0, 14.5f, 0), 2.4f, slate, 4, false);
    b.Cylinder(t + glm::vec3(-1.62f, 9.0f, 0), t + glm::vec3(-1.7f, 9.0f, 0), 0.8f, trim, 16);
    Canopy(b, hx, hz * 2 - 2.0f, 3.6f, 3.0f, slate);
    return b.Build();
}

tw::Mesh Modern() {
    MeshBuilder b;
    const glm::vec4 frame{0.9f, 0.9f, 0.92f, 1}, glass{0.32f, 0.48f, 0.58f, 1};
    const float hx = 3.5f, hz = 9.0f, hh = 4.0f;
    // Shifted by 0.5 and 1.0 narrower than the plan, the glass spans x -2.5 to 3.5. Its front thus
    // sits 1.0 back from -hx, under the roof slab.
    b.Box({0.5f, hh * 0.5f, 0}, {hx * 2 - 1.0f, hh, hz * 2}, glass);
    for (float z = -hz; z <= hz + 0.01f; z += 3.0f)
        b.Box({-hx + 0.98f, hh * 0.5f, z}, {0.14f, hh, 0.14f}, frame);
    b.Box({0, hh + 0.2f, 0}, {hx * 2 + 1.0f, 0.4f, hz * 2 + 1.0f}, frame);
    // A long flat canopy over the platform, on slim posts.
    b.Box({-hx - 1.4f, 4.3f, 0}, {2.8f, 0.18f, hz * 2 + 6.0f}, frame);
    // The step is a quarter of the 22 between the end posts, giving five from z -11 to 11.
    for (float z = -hz - 2.0f; z <= hz + 2.01f; z += (hz * 2 + 4.0f) / 4.0f)
        b.Cylinder({-hx - 2.4f, 0, z}, {-hx - 2.4f, 4.3f, z}, 0.09f, Shade(frame, 0.7f), 6);
    b.Box({-hx + 0.9f, 3.0f, 0}, {0.1f, 0.5f, 3.0f}, {0.15f, 0.3f, 0.6f, 1});
    return b.Build();
}

tw::Mesh Halt() {
    MeshBuilder b;
    const glm::vec4 wall{0.85f, 0.82f, 0.7f, 1};
    b.Box({0, 1.3f, 0}, {2.2f, 2.6f, 2.6f}, wall);
    b.Box({0, 2.7f, 0}, {2.8f, 0.15f, 3.2f}, {0.2f, 0.32f, 0.5f, 1});
    FacingQuad(b, {-1.11f, 1.1f, -0.7f}, {-1.11f, 2.0f, -0.7f}, {-1.11f, 2.0f, 0.7f}, {-1.11f, 1.1f, 0.7f},
               {-1, 0, 0}, kGlass);
    return b.Build();
}

tw::Mesh TimberShed() {
    MeshBuilder b;
    const glm::vec4 wood{0.48f, 0.26f, 0.18f, 1};
    const float hx = 5.0f, hz = 9.0f, hh = 5.0f;
    b.Box({0, hh * 0.5f, 0}, {hx * 2, hh, hz * 2}, wood);
    for (float z = -hz + 1.0f; z < hz; z += 2.0f)
        b.Box({-hx - 0.02f, hh * 0.5f, z}, {0.04f, hh, 0.1f}, Shade(wood, 0.7f));
    PitchedRoof(b, hx, hz, hh, 2.0f, {0.3f, 0.3f, 0.32f, 1}, wood);
    for (float z : {-4.5f, 4.5f}) Door(b, -hx - 0.03f, z, 3.4f, 4.0f, Shade(wood, 0.55f));
    // A loading canopy over the track side.
    b.Box({-hx - 1.5f, 4.6f, 0}, {3.0f, 0.12f, hz * 2}, {0.3f, 0.3f, 0.32f, 1});
    b.Box({-hx - 0.6f, 0.6f, 0}, {1.2f, 1.2f, hz * 2 - 1.0f}, Shade(kConcrete, 0.8f));
    return b.Build();
}

tw::Mesh BrickShed() {
    MeshBuilder b;
    const glm::vec4 brick{0.6f, 0.3f, 0.22f, 1}, dark{0.2f, 0.16f, 0.14f, 1};
    const float hx = 6.0f, hz = 11.0f, hh = 6.5f;
    b.Box({0, hh * 0.5f, 0}, {hx * 2, hh, hz * 2}, brick);
    PitchedRoof(b, hx, hz, hh, 2.4f, {0.26f, 0.26f, 0.3f, 1}, brick);
    // Tall arched doorways: a dark opening with a round head.
    for (float z : {-6.0f, 0.0f, 6.0f}) {
        Door(b, -hx - 0.03f, z, 3.0f, 4.2f, dark);
        // The radius is half the door's width and the centre is on its top edge, so the upper half
        // forms the arch, up to 5.7, and the lower half merges with the opening of the same
        // colour.
        b.Cylinder({-hx - 0.02f, 4.2f, z}, {-hx - 0.05f, 4.2f, z}, 1.5f, dark, 12);
    }
    b.Box({0, hh + 0.1f, 0}, {hx * 2 + 0.2f, 0.2f, hz * 2 + 0.2f}, Shade(brick, 0.75f));
    return b.Build();
}

tw::Mesh Silo() {
    MeshBuilder b;
    const glm::vec4 steel{0.78f, 0.78f, 0.74f, 1}, office{0.86f, 0.8f, 0.62f, 1};
    for (int i = 0; i < 3; ++i) {
        const float z = -6.0f + 6.0f * float(i);
        b.Cylinder({1.0f, 0, z}, {1.0f, 16.0f, z}, 2.6f, Shade(steel, 0.95f + 0.03f * float(i)), 14);
        b.Cone({1.0f, 16.0f, z}, {1.0f, 18.2f, z}, 2.7f, Shade(steel, 0.8f), 14, false);
    }
    // The walkway along their tops and the chute toward the track.
    b.Box({1.0f, 18.4f, 0}, {1.2f, 0.5f, 14.0f}, Shade(steel, 0.6f));
    // The upper end is inside the middle silo, whose front is at x 1.0 - 2.6 = -1.6, so no gap
    // shows there.
    b.Cylinder({-1.2f, 12.0f, 0}, {-4.5f, 5.0f, 0}, 0.35f, Shade(steel, 0.6f), 6);
    b.Box({-1.5f, 1.5f, 10.0f}, {4.0f, 3.0f, 4.0f}, office);
    return b.Build();
}

tw::Mesh Depot() {
    MeshBuilder b;
    const glm::vec4 blue{0.24f, 0.38f, 0.58f, 1}, roof{0.8f, 0.8f, 0.82f, 1};
    const float hx = 7.0f, hz = 12.0f, hh = 8.0f;
    b.Box({0, hh * 0.5f, 0}, {hx * 2, hh, hz * 2}, blue);
    // Steps of 2.0 are exact in float, so z <= hz reaches the thirteenth rib at 12 without a
    // tolerance.
    for (float z = -hz; z <= hz; z += 2.0f)
        b.Box({-hx - 0.03f, hh * 0.5f, z}, {0.06f, hh, 0.12f}, Shade(blue, 0.8f));
    b.Box({0, hh + 0.3f, 0}, {hx * 2 + 0.4f, 0.6f, hz * 2 + 0.4f}, roof);
    for (float z : {-7.0f, 0.0f, 7.0f}) Door(b, -hx - 0.05f, z, 4.0f, 5.0f, Shade(roof, 0.6f));
    // The loading canopy reaching over the platform.
    b.Box({-hx - 2.5f, 6.0f, 0}, {5.0f, 0.25f, hz * 2}, roof);
    return b.Build();
}

}  // namespace

// Compares the whole name, case included. The flag matters for names found in both tables: "brick"
// is 1 for a station and 2 for goods.
int StationStyleNamed(std::string_view name, bool goods) {
    if (goods) {
        for (std::size_t i = 0; i < kGoodsNames.size(); ++i)
            if (name == kGoodsNames[i]) return int(i);
    } else {
        for (std::size_t i = 0; i < kStationNames.size(); ++i)
            if (name == kStationNames[i]) return int(i);
    }
    // Check for -1 before building: both Make functions turn it into style 0 through their default
    // case, so a misspelt name would still give a building.
    return -1;
}

// Written out by hand, so a new style has to be added here as well as in the tables.
const char* StationStyleNames(bool goods) {
    return goods ? "shed, timber, brick, silo or depot" : "cottage, brick, timber, stone, modern or halt";
}

tw::Mesh MakeStationStyleMesh(int style) {
    switch (style) {
        case 1:
            return MakeStationBuildingMesh({0.66f, 0.34f, 0.26f, 1}, {0.28f, 0.29f, 0.33f, 1});
        case 2:
            return Timber();
        case 3:
            return Stone();
        case 4:
            return Modern();
        case 5:
            return Halt();
        default:
            return MakeStationBuildingMesh({0.86f, 0.74f, 0.56f, 1}, {0.48f, 0.2f, 0.16f, 1});
    }
}

tw::Mesh MakeGoodsShedMesh(int style) {
    switch (style) {
        case 1:
            return TimberShed();
        case 2:
            return BrickShed();
        case 3:
            return Silo();
        case 4:
            return Depot();
        default:
            return MakeWarehouseMesh({0.62f, 0.58f, 0.52f, 1});
    }
}

}  // namespace game
