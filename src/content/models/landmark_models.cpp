/*
 * Builds the meshes of the larger scenery: harbour, ships, buildings, turbine, rocks, water, and
 * the cutting walls and bridges along a track. Each maker fills its own MeshBuilder and returns
 * the result, so there is no shared state and no order of calls. Variation comes from Jitter, fed
 * with the caller's seed and a running index or position, so the same arguments give the same
 * shape again. Most models are built around their own origin, while the cutting wall and the
 * girder bridge take their places from the path samples they are given.
 */
#include "content/models/landmark_models.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/models/model_dimensions.h"
#include "engine/render/mesh_builder.h"

namespace game {
namespace {

using model_parts::FacingQuad;
using model_parts::FacingTriangle;
using model_parts::PathSample;
using model_parts::Shade;
using namespace palette;
using tw::MeshBuilder;

constexpr float kPi = glm::pi<float>();
constexpr glm::vec4 kWater{0.20f, 0.38f, 0.52f, 1}, kStone{0.58f, 0.56f, 0.52f, 1};
constexpr glm::vec4 kRock{0.58f, 0.53f, 0.47f, 1}, kSteelBlue{0.22f, 0.34f, 0.5f, 1};

// A cheap deterministic jitter in [-1, 1] from two integers.
float Jitter(int a, int b) {
    // Unsigned arithmetic wraps by definition, so negative seeds and coordinates are valid input.
    // Two zeros hash to zero and give exactly -1.
    unsigned h = unsigned(a) * 2654435761u ^ unsigned(b) * 40503u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    // The low 16 bits, 0 to 65535, are spread over the range: 0 gives -1 and 65535 gives 1.
    return float(h & 0xffff) / 32767.5f - 1.0f;
}

// A flat rectangle facing up at height y.
void Flat(MeshBuilder& b, float x0, float z0, float x1, float z1, float y, glm::vec4 colour) {
    FacingQuad(b, {x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, 1, 0}, colour);
}

// A pitched roof over a box of half sizes (hx along X, hz along Z) at height y, ridge along X.
void RoofAlongX(MeshBuilder& b, float hx, float hz, float y, float rise, glm::vec4 colour) {
    // The eaves overhang the box by this much on all four sides. The roof is centred on the
    // origin, with its ridge at z = 0.
    const float o = 0.3f;
    FacingQuad(b, {-hx - o, y, -hz - o}, {hx + o, y, -hz - o}, {hx + o, y + rise, 0}, {-hx - o, y + rise, 0},
               {0, 1, -1}, colour);
    FacingQuad(b, {-hx - o, y, hz + o}, {hx + o, y, hz + o}, {hx + o, y + rise, 0}, {-hx - o, y + rise, 0},
               {0, 1, 1}, Shade(colour, 0.85f));
    // The gables stand 0.01 outside the end walls to avoid a shared plane. Their base is hz
    // without the overhang, which keeps them under the slopes. The sign of x also serves as the
    // outward direction.
    for (float x : {-hx - 0.01f, hx + 0.01f})
        FacingTriangle(b, {x, y, -hz}, {x, y, hz}, {x, y + rise, 0}, {x, 0, 0}, Shade(colour, 0.7f));
}

}  // namespace

// The basin is centred on X, with the quay at negative z and the water running from z = 0 to
// `width`.
tw::Mesh MakeHarbourBasinMesh(float length, float width, int seed) {
    MeshBuilder b;
    const float hx = length * 0.5f;
    // The water, a little below the quay's top, and the quay: a stone edge along the near side.
    Flat(b, -hx, 0.0f, hx, width, 0.05f, kWater);
    b.Box({0, 0.6f, -1.5f}, {length, 1.2f, 3.0f}, kStone);
    b.Box({0, 1.22f, -0.2f}, {length, 0.05f, 0.4f}, Shade(kStone, 1.2f));
    // Bollards start 4 in from the end and repeat every 12: a length of 40 puts them at x = -16,
    // -4 and 8.
    for (float x = -hx + 4.0f; x < hx; x += 12.0f)
        b.Cylinder({x, 1.2f, -0.6f}, {x, 1.7f, -0.6f}, 0.22f, kDarkMetal, 6);
    // A breakwater of tumbled blocks closing the basin at the far side, open in the middle.
    for (float x = -hx; x <= hx; x += 5.0f) {
        // The entrance grows with the basin. At length 100 the blocks with |x| below 12 are left
        // out, so the nearest stand at -15 and 15 and leave 24.8 clear between them.
        if (std::abs(x) < length * 0.12f) continue;
        // Heights run from 1.1 to 2.1, and centring each block at half its height keeps its foot
        // on y = 0. Blocks are 5.2 long at a pitch of 5, so they overlap and leave no slits.
        const float h = 1.6f + 0.5f * Jitter(seed, int(x));
        b.Box({x, h * 0.5f, width + 1.5f}, {5.2f, h, 3.4f},
              Shade(kRock, 0.9f + 0.1f * Jitter(seed + 1, int(x))));
    }
    // The basin's side walls.
    for (float x : {-hx - 1.5f, hx + 1.5f})
        b.Box({x, 0.6f, width * 0.5f}, {3.0f, 1.2f, width + 3.0f}, kStone);
    return b.Build();
}

tw::Mesh MakeHarbourCraneMesh() {
    MeshBuilder b;
    const glm::vec4 yellow{0.92f, 0.7f, 0.12f, 1}, dark = Shade(yellow, 0.6f);
    // The portal: four legs over the quay, joined at the top.
    for (float x : {-3.0f, 3.0f})
        for (float z : {-3.0f, 3.0f}) b.Box({x, 6.0f, z}, {0.6f, 12.0f, 0.6f}, yellow);
    // The slab spans y 11.9 to 12.7: the leg tops at 12 end inside it, and the machinery house
    // stands on its upper face.
    b.Box({0, 12.3f, 0}, {7.0f, 0.8f, 7.0f}, dark);
    // The machinery house and the jib reaching out over the water, with its counterweight behind.
    b.Box({0, 14.2f, -1.0f}, {4.0f, 3.0f, 5.0f}, yellow);
    b.Box({0, 15.0f, -1.0f}, {0.2f, 1.0f, 0.2f}, dark);
    // A negative turn about X lifts the +Z end. The jib rises from about y = 15.2, inside the
    // machinery house, to about 19.8 over the water.
    b.Box({0, 17.5f, 9.0f}, {1.0f, 1.0f, 22.0f}, yellow,
          glm::angleAxis(glm::radians(-12.0f), glm::vec3(1, 0, 0)));
    b.Box({0, 14.5f, -5.0f}, {3.0f, 2.0f, 2.0f}, Shade(kConcrete, 0.6f));
    b.Cylinder({0, 21.5f, 19.0f}, {0, 9.0f, 19.0f}, 0.05f, kDarkMetal, 3);
    b.Box({0, 8.8f, 19.0f}, {0.8f, 0.4f, 0.8f}, kDarkMetal);
    return b.Build();
}

tw::Mesh MakeShipMesh(glm::vec4 hull, int seed) {
    MeshBuilder b;
    // The hull, its bow narrowing toward +X.
    b.Box({-4.0f, 1.5f, 0}, {32.0f, 3.0f, 9.0f}, hull);
    // The main hull box ends at x = 12. These two sides close from its full width to a point at x
    // = 18, and the triangle after them covers the bow at deck height.
    FacingQuad(b, {12.0f, 0.0f, -4.5f}, {18.0f, 0.0f, 0.0f}, {18.0f, 3.0f, 0.0f}, {12.0f, 3.0f, -4.5f},
               {1, 0, -1}, hull);
    FacingQuad(b, {12.0f, 0.0f, 4.5f}, {18.0f, 0.0f, 0.0f}, {18.0f, 3.0f, 0.0f}, {12.0f, 3.0f, 4.5f},
               {1, 0, 1}, hull);
    FacingTriangle(b, {12.0f, 3.0f, -4.5f}, {18.0f, 3.0f, 0.0f}, {12.0f, 3.0f, 4.5f}, {0, 1, 0},
                   Shade(kConcrete, 0.7f));
    Flat(b, -20.0f, -4.5f, 12.0f, 4.5f, 3.01f, Shade(kConcrete, 0.7f));
    b.Box({-4.0f, 3.05f, 0}, {32.2f, 0.3f, 9.2f}, kWhite);
    // Containers on deck, and the white superstructure with its bridge windows and funnel at the stern.
    const glm::vec4 boxes[] = {
        {0.72f, 0.2f, 0.15f, 1}, {0.15f, 0.35f, 0.62f, 1}, {0.2f, 0.5f, 0.3f, 1}, {0.85f, 0.6f, 0.15f, 1}};
    // Two rows of five, with 0.2 between neighbours. The conversion to unsigned keeps the colour
    // index in range for a negative seed; with seed 0 the first pairs take colours 0 and 1, then 3
    // and 0.
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 2; ++k)
            b.Box({-6.0f + 3.6f * float(i), 4.3f, -2.2f + 4.4f * float(k)}, {3.4f, 2.4f, 4.2f},
                  boxes[unsigned(seed + i * 3 + k) % 4]);
    b.Box({-16.0f, 6.0f, 0}, {6.0f, 6.0f, 8.0f}, kWhite);
    // The superstructure's front wall is at x = -13, so the glass sits 0.01 ahead of it.
    FacingQuad(b, {-12.99f, 7.6f, -3.5f}, {-12.99f, 8.5f, -3.5f}, {-12.99f, 8.5f, 3.5f},
               {-12.99f, 7.6f, 3.5f}, {1, 0, 0}, kGlass);
    b.Cylinder({-17.0f, 9.0f, 0}, {-17.0f, 12.0f, 0}, 1.0f, hull, 8);
    return b.Build();
}

tw::Mesh MakeBoatMesh() {
    MeshBuilder b;
    const glm::vec4 white{0.93f, 0.93f, 0.9f, 1}, red{0.75f, 0.18f, 0.14f, 1};
    // The boat points toward +Z, unlike the ship, whose bow is toward +X. This box ends at z = 2,
    // where the bow faces take over.
    b.Box({0, 0.5f, -0.5f}, {2.2f, 1.0f, 5.0f}, white);
    FacingTriangle(b, {-1.1f, 1.0f, 2.0f}, {1.1f, 1.0f, 2.0f}, {0.0f, 1.0f, 3.4f}, {0, 1, 0}, white);
    FacingQuad(b, {-1.1f, 0.2f, 2.0f}, {0.0f, 0.2f, 3.4f}, {0.0f, 1.0f, 3.4f}, {-1.1f, 1.0f, 2.0f},
               {-1, 0, 1}, red);
    FacingQuad(b, {1.1f, 0.2f, 2.0f}, {0.0f, 0.2f, 3.4f}, {0.0f, 1.0f, 3.4f}, {1.1f, 1.0f, 2.0f}, {1, 0, 1},
               red);
    b.Box({0, 1.6f, -1.2f}, {1.6f, 1.2f, 2.0f}, white);
    FacingQuad(b, {-0.81f, 1.7f, -0.4f}, {0.81f, 1.7f, -0.4f}, {0.81f, 2.1f, -0.2f}, {-0.81f, 2.1f, -0.2f},
               {0, 0.3f, 1}, kGlass);
    return b.Build();
}

tw::Mesh MakeParkedWagonMesh(glm::vec4 body) {
    MeshBuilder b;
    const float half = kWagonLength * 0.5f;
    // The frame stops 0.1 short of the wagon length at each end, so wagons set one length apart
    // show a gap of 0.2. The body is shorter again and rests on the frame's top at 0.7.
    b.Box({0, 0.55f, 0}, {1.6f, 0.3f, kWagonLength - 0.2f}, kDarkMetal);
    for (float z : {-half + 1.0f, half - 1.0f})
        b.Box({0, 0.3f, z}, {1.3f, 0.55f, 1.4f}, Shade(kDarkMetal, 0.7f));
    b.Box({0, 1.6f, 0}, {2.3f, 1.8f, kWagonLength - 0.4f}, body);
    b.Box({0, 2.55f, 0}, {2.1f, 0.12f, kWagonLength - 0.5f}, Shade(body, 0.7f));
    return b.Build();
}

tw::Mesh MakeTankMesh(float radius, float height) {
    MeshBuilder b;
    const glm::vec4 white{0.86f, 0.86f, 0.84f, 1};
    b.Cylinder({0, 0, 0}, {0, height, 0}, radius, white, 14, false);
    // The roof's rise follows the radius: a tank of radius 4 gets a cone 1 high.
    b.Cone({0, height, 0}, {0, height + radius * 0.25f, 0}, radius, Shade(white, 0.85f), 14, false);
    b.Box({radius + 0.15f, height * 0.5f, 0}, {0.12f, height, 0.6f}, kDarkMetal);
    b.Cylinder({0, height, 0}, {0, height + 0.1f, 0}, radius + 0.4f, kDarkMetal, 14);
    return b.Build();
}

tw::Mesh MakeTerraceMesh(int count, int seed) {
    MeshBuilder b;
    const glm::vec4 walls[] = {{0.72f, 0.42f, 0.32f, 1},
                               {0.86f, 0.8f, 0.66f, 1},
                               {0.6f, 0.62f, 0.58f, 1},
                               {0.78f, 0.55f, 0.42f, 1},
                               {0.9f, 0.88f, 0.82f, 1}};
    const glm::vec4 roof{0.3f, 0.3f, 0.34f, 1};
    const float w = 6.0f, d = 8.0f, h = 7.0f;
    // The row is centred on the origin: three houses start at -9 and have their centres at -6, 0
    // and 6.
    const float x0 = -w * float(count) * 0.5f;
    for (int i = 0; i < count; ++i) {
        const float x = x0 + w * (float(i) + 0.5f);
        // A step of 7 in a list of five moves on by two colours, so from seed 0 the houses take 0,
        // 2, 4, 1, 3 and neighbours differ.
        const glm::vec4 c = walls[unsigned(seed + i * 7) % 5];
        const float hh = h + 0.6f * Jitter(seed, i);
        b.Box({x, hh * 0.5f, 0}, {w - 0.05f, hh, d}, c);
        // Door and two windows on each floor of the front.
        const float fz = -d * 0.5f - 0.02f;
        FacingQuad(b, {x - 2.2f, 0.2f, fz}, {x - 1.2f, 0.2f, fz}, {x - 1.2f, 2.3f, fz}, {x - 2.2f, 2.3f, fz},
                   {0, 0, -1}, Shade(c, 0.45f));
        // The upper windows end at 5.7, below the lowest possible wall top of 6.4. Sideways they
        // cover -0.4 to 0.8 and 1.2 to 2.4 from the house's centre, clear of the door.
        for (float y : {1.3f, 4.3f})
            for (float dx : {0.2f, 1.8f})
                FacingQuad(b, {x + dx - 0.6f, y, fz}, {x + dx + 0.6f, y, fz}, {x + dx + 0.6f, y + 1.4f, fz},
                           {x + dx - 0.6f, y + 1.4f, fz}, {0, 0, -1}, kGlass);
        b.Box({x + 1.8f, hh + 2.4f, 1.5f}, {0.7f, 1.4f, 0.7f}, Shade(c, 0.7f));
    }
    // One roof covers the whole row at the nominal height. It is added even for a count of 0, when
    // only the overhang gives it any width, so pass at least one house.
    RoofAlongX(b, w * float(count) * 0.5f, d * 0.5f, h, 2.6f, roof);
    return b.Build();
}

tw::Mesh MakeChurchMesh() {
    MeshBuilder b;
    const glm::vec4 stone{0.74f, 0.72f, 0.66f, 1}, slate{0.3f, 0.32f, 0.36f, 1};
    b.Box({-3.0f, 3.5f, 0}, {16.0f, 7.0f, 8.0f}, stone);
    RoofAlongX(b, 8.0f, 4.0f, 7.0f, 4.2f, slate);
    // Five windows, at x = -9 to 3. The faces lie 0.02 in front of the wall, and each cone has the
    // window's width as its base, giving it a pointed head.
    for (float x = -9.0f; x <= 3.0f; x += 3.0f) {
        FacingQuad(b, {x - 0.5f, 2.0f, -4.02f}, {x + 0.5f, 2.0f, -4.02f}, {x + 0.5f, 5.0f, -4.02f},
                   {x - 0.5f, 5.0f, -4.02f}, {0, 0, -1}, kGlass);
        b.Cone({x, 5.0f, -4.03f}, {x, 5.6f, -4.03f}, 0.5f, kGlass, 6, false);
    }
    // The tower at the +X end, its spire, a clock toward -Z and a little cross.
    b.Box({7.5f, 8.0f, 0}, {5.0f, 16.0f, 5.0f}, stone);
    b.Box({7.5f, 16.2f, 0}, {5.4f, 0.4f, 5.4f}, Shade(stone, 0.85f));
    b.Cone({7.5f, 16.4f, 0}, {7.5f, 26.0f, 0}, 3.0f, slate, 8, false);
    // The clock is a flat disc that starts on the tower's face at z = -2.5 and stands out by 0.08.
    b.Cylinder({7.5f, 12.5f, -2.5f}, {7.5f, 12.5f, -2.58f}, 1.0f, kWhite, 14);
    b.Box({7.5f, 26.6f, 0}, {0.12f, 1.2f, 0.12f}, kDarkMetal);
    b.Box({7.5f, 26.8f, 0}, {0.7f, 0.12f, 0.12f}, kDarkMetal);
    return b.Build();
}

tw::Mesh MakeLighthouseMesh() {
    MeshBuilder b;
    const glm::vec4 red{0.8f, 0.15f, 0.12f, 1};
    for (int i = 0; i < 6; ++i) {
        // The rocks sit 60 degrees apart on a ring of radius 5, in three repeating shades.
        const float a = 2.0f * kPi * float(i) / 6.0f;
        b.Sphere({5.0f * std::cos(a), 0.6f, 5.0f * std::sin(a)}, {5.0f, 2.6f, 4.4f},
                 Shade(kRock, 0.9f + 0.08f * float(i % 3)), 6, 3);
    }
    // The tower in red and white bands, narrowing as it rises.
    for (int band = 0; band < 5; ++band) {
        // The bands stack without gaps, from y = 1 to 21, while the radius steps from 2.6 down to
        // 1.72. Red comes first and last.
        const float y0 = 1.0f + 4.0f * float(band), r = 2.6f - 0.22f * float(band);
        b.Cylinder({0, y0, 0}, {0, y0 + 4.0f, 0}, r, band % 2 ? kWhite : red, 12, false);
    }
    // The platform is wider than the top band. Between it and the cap, from 21.4 to 24.2, the
    // tower is left open; the lantern is a separate mesh, 2.7 tall, which fits that space.
    b.Cylinder({0, 21.0f, 0}, {0, 21.4f, 0}, 2.2f, kDarkMetal, 12);
    b.Cone({0, 24.2f, 0}, {0, 26.0f, 0}, 1.6f, red, 12, false);
    return b.Build();
}

tw::Mesh MakeLighthouseLanternMesh() {
    MeshBuilder b;
    b.Cylinder({0, -1.1f, 0}, {0, 1.6f, 0}, 1.3f, glm::vec4(1.0f), 12, false);
    return b.Build();
}

tw::Mesh MakeTurbineMastMesh() {
    MeshBuilder b;
    const glm::vec4 white{0.92f, 0.93f, 0.94f, 1};
    b.Cylinder({0, 0, 0}, {0, 1.0f, 0}, 2.2f, Shade(kConcrete, 0.8f), 10);
    b.Cone({0, 0.9f, 0}, {0, kTurbineHub.y + 6.0f, 0}, 1.3f, white, 10, false);
    b.Box({0, kTurbineHub.y, -0.6f}, {1.6f, 1.7f, 4.4f}, white);
    return b.Build();
}

tw::Mesh MakeTurbineRotorMesh() {
    MeshBuilder b;
    const glm::vec4 white{0.95f, 0.95f, 0.96f, 1};
    b.Sphere({0, 0, 0}, {1.3f, 1.3f, 1.3f}, white, 8, 5);
    for (int i = 0; i < 3; ++i) {
        // The blades lie in the plane across X, 120 degrees apart, so the rotor has to spin about
        // its own X axis. The turn is applied both to the blade's offset and to the box itself;
        // with one alone the blades would not point outward.
        const glm::quat turn = glm::angleAxis(2.0f * kPi * float(i) / 3.0f, glm::vec3(1, 0, 0));
        b.Box(turn * glm::vec3(0, 9.5f, 0), {0.25f, 18.0f, 1.2f}, white, turn);
    }
    return b.Build();
}

tw::Mesh MakeBoulderMesh(float size, int seed) {
    MeshBuilder b;
    // The fixed second argument makes the shade depend on the seed alone.
    const glm::vec4 c = Shade(kRock, 0.85f + 0.15f * Jitter(seed, 1));
    b.Sphere({0, size * 0.3f, 0}, {size, size * 0.75f, size * 0.85f}, c, 6, 4);
    b.Sphere({size * 0.35f, size * 0.2f, size * 0.2f}, {size * 0.6f, size * 0.5f, size * 0.55f},
             Shade(c, 0.9f), 5, 3);
    return b.Build();
}

tw::Mesh MakeCuttingWallMesh(const std::vector<PathSample>& path, float foot, float depth, int seed) {
    MeshBuilder b;
    // The sign of `foot` picks the side of the track, with zero counting as positive. Distances
    // below use its absolute value, since the side is already in the right vectors.
    const float side = foot < 0.0f ? -1.0f : 1.0f;
    // The face rises from the foot to a ledge half way up, then on back to the top, in rough slabs.
    for (std::size_t i = 1; i < path.size(); ++i) {
        const PathSample& a = path[i - 1];
        const PathSample& c = path[i];
        const glm::vec3 ra = model_parts::RightOf(a.tangent) * side,
                        rc = model_parts::RightOf(c.tangent) * side;
        // The offset belongs to the sample, not the segment: segment 1 uses keys 1 and 2, segment
        // 2 uses 2 and 3. The shared key makes neighbouring slabs meet without a crack.
        const float ja = 0.6f * Jitter(seed, int(i)), jc = 0.6f * Jitter(seed, int(i) + 1);
        const float y0a = a.position.y, y0c = c.position.y;
        // Only x and z come from the sample. The height is absolute, so `depth` counts from y = 0
        // and not from the rails; the foot alone follows the track's height.
        auto at = [&](const PathSample& s, glm::vec3 r, float out, float y) {
            return glm::vec3(s.position.x, 0, s.position.z) + r * out + glm::vec3(0, y, 0);
        };
        const float f = std::abs(foot);
        // With foot 4, depth 8 and no jitter, the profile goes from 4 out at the track to 5.5 out
        // at height 4, 8 out at 4.4 and 11 out at 8.
        const glm::vec3 pa[4] = {at(a, ra, f, y0a - 0.3f), at(a, ra, f + 1.5f + ja, depth * 0.5f),
                                 at(a, ra, f + 4.0f + ja, depth * 0.55f), at(a, ra, f + 7.0f + ja, depth)};
        const glm::vec3 pc[4] = {at(c, rc, f, y0c - 0.3f), at(c, rc, f + 1.5f + jc, depth * 0.5f),
                                 at(c, rc, f + 4.0f + jc, depth * 0.55f), at(c, rc, f + 7.0f + jc, depth)};
        for (int k = 0; k < 3; ++k)
            FacingQuad(b, pa[k], pc[k], pc[k + 1], pa[k + 1], -ra * 0.5f + glm::vec3(0, 1, 0),
                       Shade(kRock, 0.8f + 0.1f * float(k) + 0.05f * Jitter(seed + k, int(i))));
        // The grassy top running back from the edge.
        const glm::vec3 ta = at(a, ra, f + 18.0f, depth * 0.7f), tc = at(c, rc, f + 18.0f, depth * 0.7f);
        FacingQuad(b, pa[3], pc[3], tc, ta, glm::vec3(0, 1, 0), Shade(kGrass, 0.85f));
        // The bank ends slightly below y = 0, so its outer edge sinks into level ground there.
        const glm::vec3 ga = at(a, ra, f + 30.0f, -0.05f), gc = at(c, rc, f + 30.0f, -0.05f);
        FacingQuad(b, ta, tc, gc, ga, glm::vec3(0, 1, 0) + ra * 0.3f, Shade(kGrass, 0.8f));
    }
    return b.Build();
}

tw::Mesh MakeGirderBridgeMesh(const std::vector<PathSample>& path, float pierPitch) {
    MeshBuilder b;
    const glm::vec4 girder = kSteelBlue, pier = Shade(kConcrete, 0.85f);
    // A threshold of zero puts the first pier at the end of the first segment. Fewer than two
    // samples give an empty mesh.
    float run = 0.0f, nextPier = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const PathSample& a = path[i - 1];
        const PathSample& c = path[i];
        const glm::vec3 ra = model_parts::RightOf(a.tangent), rc = model_parts::RightOf(c.tangent);
        // The deck under the ballast, and a girder each side with a top chord and a diagonal.
        FacingQuad(b, a.position - ra * 2.4f - glm::vec3(0, 0.35f, 0),
                   c.position - rc * 2.4f - glm::vec3(0, 0.35f, 0),
                   c.position + rc * 2.4f - glm::vec3(0, 0.35f, 0),
                   a.position + ra * 2.4f - glm::vec3(0, 0.35f, 0), glm::vec3(0, -1, 0), Shade(girder, 0.6f));
        for (float s : {-1.0f, 1.0f}) {
            const glm::vec3 pa = a.position + ra * (2.5f * s), pc = c.position + rc * (2.5f * s);
            // The same plate is added twice, once facing outward and once, darker, facing the
            // track, so that it has a face for either side.
            FacingQuad(b, pa - glm::vec3(0, 0.9f, 0), pc - glm::vec3(0, 0.9f, 0), pc + glm::vec3(0, 0.3f, 0),
                       pa + glm::vec3(0, 0.3f, 0), ra * s, girder);
            FacingQuad(b, pa - glm::vec3(0, 0.9f, 0), pc - glm::vec3(0, 0.9f, 0), pc + glm::vec3(0, 0.3f, 0),
                       pa + glm::vec3(0, 0.3f, 0), -ra * s, Shade(girder, 0.8f));
            b.Cylinder(pa + glm::vec3(0, 2.6f, 0), pc + glm::vec3(0, 2.6f, 0), 0.12f, girder, 4);
            b.Cylinder(pa + glm::vec3(0, 0.3f, 0), pc + glm::vec3(0, 2.6f, 0), 0.1f, girder, 4);
            b.Cylinder(pa + glm::vec3(0, 0.3f, 0), pa + glm::vec3(0, 2.6f, 0), 0.1f, girder, 4);
        }
        run += glm::length(c.position - a.position);
        if (run >= nextPier) {
            // The threshold advances by the pitch, not from the pier just placed, so lateness does
            // not add up. With samples 4 apart and a pitch of 10, piers stand at 4, 12, 20 and 32.
            // A segment gets one pier at most, however long it is.
            nextPier += pierPitch;
            const glm::vec3 top = c.position - glm::vec3(0, 0.9f, 0);
            // The pier hangs from the girders' underside and reaches down to y = -1. For a track
            // at height 6 the top is 5.1 and the height 6.1. The clamp avoids a negative size
            // where the track runs lower.
            const float h = std::max(0.0f, top.y + 1.0f);
            b.Box(glm::vec3(top.x, top.y - h * 0.5f, top.z), {1.6f, h, 5.6f}, pier,
                  glm::angleAxis(std::atan2(c.tangent.x, c.tangent.z), glm::vec3(0, 1, 0)));
        }
    }
    return b.Build();
}

tw::Mesh MakeRiverMesh(float width, float length, int seed) {
    MeshBuilder b;
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        const float z0 = -length * 0.5f + length * float(i) / float(n), z1 = z0 + length / float(n);
        // The width at each cut is keyed by the cut's index, so a strip ends exactly as wide as
        // the next begins. At width 10 each half varies between 4.4 and 5.6.
        const float w0 = width * 0.5f * (1.0f + 0.12f * Jitter(seed, i)),
                    w1 = width * 0.5f * (1.0f + 0.12f * Jitter(seed, i + 1));
        FacingQuad(b, {-w0, 0.05f, z0}, {w0, 0.05f, z0}, {w1, 0.05f, z1}, {-w1, 0.05f, z1}, {0, 1, 0},
                   kWater);
        // The banks lie a little below the water's 0.05 but above y = 0, so water, bank and level
        // ground do not share a plane.
        for (float s : {-1.0f, 1.0f})
            FacingQuad(b, {s * w0, 0.03f, z0}, {s * (w0 + 2.5f), 0.02f, z0}, {s * (w1 + 2.5f), 0.02f, z1},
                       {s * w1, 0.03f, z1}, {0, 1, 0}, {0.45f, 0.4f, 0.3f, 1});
    }
    return b.Build();
}

tw::Mesh MakeHeatherMesh(float radius, int seed) {
    MeshBuilder b;
    const glm::vec4 heather{0.42f, 0.28f, 0.38f, 1}, brown{0.45f, 0.36f, 0.24f, 1};
    for (int i = 0; i < 4; ++i) {
        // Jitter is mapped to 0 to 1 here, giving any angle and a distance of up to half the
        // radius. Separate seeds keep angle, distance and colour from moving together.
        const float a = 2.0f * kPi * (0.5f + 0.5f * Jitter(seed, i)),
                    r = radius * 0.5f * (0.5f + 0.5f * Jitter(seed + 1, i));
        const glm::vec4 c = glm::mix(heather, brown, 0.5f + 0.5f * Jitter(seed + 2, i));
        b.Sphere({r * std::cos(a), 0.0f, r * std::sin(a)}, {radius, 0.9f, radius * 0.8f}, c, 6, 3);
    }
    return b.Build();
}

tw::Mesh MakeStoneWallMesh(float length, int seed) {
    MeshBuilder b;
    // Slabs are 2.55 long at a pitch of 2.5, so they overlap slightly. The wall is made of whole
    // slabs: a length of 6 takes three and runs on past its far end, while multiples of 2.5 fit.
    for (float z = -length * 0.5f; z < length * 0.5f; z += 2.5f) {
        const float h = 1.1f + 0.15f * Jitter(seed, int(z));
        b.Box({0, h * 0.5f, z + 1.25f}, {0.8f, h, 2.55f},
              Shade(kStone, 0.85f + 0.1f * Jitter(seed + 1, int(z))));
    }
    return b.Build();
}

}  // namespace game
