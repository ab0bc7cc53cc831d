/*
 * Builds the meshes for a station platform, trees, houses, and ground and road tiles out of simple
 * boxes, cylinders, cones, spheres and quads. Each mesh function fills its own local MeshBuilder
 * and returns what it builds, so calls share no changing state and can come in any order. Variety
 * comes from hashing the caller's variant or seed, so the same arguments give the same shape and
 * colours again. The platform takes its lamp heads from the same position list that callers get,
 * which keeps lights and geometry together. Thin details sit a few millimetres proud of the
 * surface behind them so that the two do not flicker.
 */
#include "content/models/scenery_models.h"

#include <cstdint>

#include "content/models/model_parts.h"
#include "engine/render/mesh_builder.h"

namespace game {

using namespace palette;
using model_parts::Shade;
using tw::MeshBuilder;

namespace {

constexpr float kHalf = kTilePitch * 0.5f;
// Distance in x from the track's centre line to the platform's track-side face; the lamp positions
// are measured from it too, so they move with it.
constexpr float kPlatformEdge = 1.1f;
constexpr float kPlatformBack = 4.2f;

// Small deterministic hash to vary colours and sizes without a random engine.
float Hash01(std::uint32_t x) {
    // Mixes the bits with shifts and wrapping unsigned multiplications. An input of 0 stays 0
    // through each step and so returns exactly 0.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // The low 24 bits are kept because a float holds such integers exactly; the result runs from 0
    // to 1, both ends included.
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

}  // namespace

std::array<glm::vec3, 2> StationLampPositions() {
    // Centres of the lamp heads in the tile's own frame, so a caller must apply the platform's
    // transform to them. The height is tied to the post length in MakeStationPlatformMesh.
    return {glm::vec3(kPlatformEdge + 0.5f, kPlatformHeight + 2.6f, -3.8f),
            glm::vec3(kPlatformEdge + 0.5f, kPlatformHeight + 2.6f, 3.8f)};
}

tw::Mesh MakeStationPlatformMesh() {
    MeshBuilder b;
    const float h = kPlatformHeight;
    const glm::vec4 brick{0.62f, 0.33f, 0.25f, 1.0f};
    const glm::vec4 paving = kConcrete;
    const glm::vec4 wood{0.55f, 0.38f, 0.22f, 1.0f};
    const glm::vec4 shelterColour{0.20f, 0.42f, 0.30f, 1.0f};
    // Brick body with paving on top and a coping stone along the edge.
    b.Box({(kPlatformEdge + kPlatformBack) * 0.5f, h * 0.5f - 0.05f, 0},
          {kPlatformBack - kPlatformEdge, h - 0.1f, kTilePitch}, brick);
    // The brick stops 0.1 below h and this slab fills the rest, so the walking surface lies
    // exactly at h. It starts 0.2 in from the edge to leave room for the coping.
    b.Box({(kPlatformEdge + kPlatformBack) * 0.5f + 0.1f, h - 0.05f, 0},
          {kPlatformBack - kPlatformEdge - 0.2f, 0.1f, kTilePitch}, paving);
    // The coping overhangs the brick by 0.05 toward the track, overlaps the paving by 0.05 and
    // stands 0.02 above it, so no gap shows at the joint.
    b.Box({kPlatformEdge + 0.1f, h - 0.04f, 0}, {0.3f, 0.12f, kTilePitch}, Shade(kConcrete, 1.15f));
    b.Box({kPlatformEdge + 0.42f, h + 0.005f, 0}, {0.1f, 0.01f, kTilePitch},
          glm::vec4(0.95f, 0.82f, 0.2f, 1.0f));

    // Shelter: posts, back wall, a roof sloping to the track, a bench inside.
    const float sx0 = 2.3f, sx1 = 3.9f, sz = 2.2f;
    for (float x : {sx0, sx1}) {
        for (float z : {-sz, sz}) b.Box({x, h + 1.2f, z}, {0.12f, 2.4f, 0.12f}, shelterColour);
    }
    b.Box({sx1 + 0.04f, h + 1.2f, 0}, {0.06f, 2.3f, sz * 2}, Shade(shelterColour, 0.8f));
    // Glazed panes on the back wall, seen from the track side.
    for (float z = -sz + 0.25f; z < sz - 0.2f; z += 1.1f) {
        // The wall's inner face is at x = 3.91 and the panes at 3.899, just in front. Four panes
        // fit, starting at z = -1.95, -0.85, 0.25 and 1.35; the last ends at 2.25, inside the
        // corner post.
        model_parts::FacingQuad(b, {sx1 - 0.001f, h + 1.0f, z}, {sx1 - 0.001f, h + 2.1f, z},
                                {sx1 - 0.001f, h + 2.1f, z + 0.9f}, {sx1 - 0.001f, h + 1.0f, z + 0.9f},
                                {-1, 0, 0}, Shade(kGlass, 1.5f));
    }
    {
        // These are points on the roof's underside; adding `up` gives the top, so the slab is 0.08
        // thick. The back ends at x = 4.2, flush with kPlatformBack, and the front is 0.2 lower.
        glm::vec3 backLow(sx1 + 0.3f, h + 2.55f, 0), frontLow(sx0 - 0.5f, h + 2.35f, 0);
        glm::vec3 across(0, 0, sz + 0.4f);
        glm::vec3 up(0, 0.08f, 0);
        glm::vec4 roof = Shade(kDarkMetal, 2.0f);
        model_parts::FacingQuad(b, frontLow - across + up, frontLow + across + up, backLow + across + up,
                                backLow - across + up, {0, 1, 0}, roof);
        model_parts::FacingQuad(b, frontLow - across, frontLow + across, backLow + across, backLow - across,
                                {0, -1, 0}, Shade(roof, 0.8f));
        model_parts::FacingQuad(b, frontLow - across, frontLow + across, frontLow + across + up,
                                frontLow - across + up, {-1, 0, 0}, shelterColour);
        model_parts::FacingQuad(b, backLow - across, backLow + across, backLow + across + up,
                                backLow - across + up, {1, 0, 0}, shelterColour);
        for (float s : {-1.0f, 1.0f}) {
            model_parts::FacingQuad(b, frontLow + s * across, backLow + s * across, backLow + s * across + up,
                                    frontLow + s * across + up, {0, 0, s}, shelterColour);
        }
    }
    b.Box({sx1 - 0.35f, h + 0.45f, 0}, {0.45f, 0.08f, 2.4f}, wood);
    b.Box({sx1 - 0.12f, h + 0.75f, 0}, {0.06f, 0.45f, 2.4f}, wood);
    for (float z : {-1.0f, 1.0f}) b.Box({sx1 - 0.35f, h + 0.22f, z}, {0.08f, 0.44f, 0.08f}, kDarkMetal);

    // Station name board on two posts, facing the track.
    const float boardZ = 3.3f;
    for (float z : {boardZ - 0.9f, boardZ + 0.9f})
        b.Box({3.0f, h + 1.0f, z}, {0.08f, 2.0f, 0.08f}, kDarkMetal);
    b.Box({3.0f, h + 1.8f, boardZ}, {0.08f, 0.6f, 2.1f}, glm::vec4(0.15f, 0.25f, 0.55f, 1.0f));
    // The board's front face is at x = 2.96, so the strip at 2.955 lies 0.005 before it; move both
    // together.
    model_parts::FacingQuad(b, {2.955f, h + 1.62f, boardZ - 0.85f}, {2.955f, h + 1.98f, boardZ - 0.85f},
                            {2.955f, h + 1.98f, boardZ + 0.85f}, {2.955f, h + 1.62f, boardZ + 0.85f},
                            {-1, 0, 0}, kWhite);

    // Lamp posts near the edge.
    for (const glm::vec3& lamp : StationLampPositions()) {
        glm::vec3 foot(lamp.x, h, lamp.z);
        // The post is 2.5 tall and the head, centred at 2.6 and 0.2 high, begins right there.
        // Changing the height in StationLampPositions means changing this length as well.
        b.Cylinder(foot, foot + glm::vec3(0, 2.5f, 0), 0.05f, kDarkMetal, 6);
        b.Box(lamp, {0.22f, 0.2f, 0.22f}, kLamp);
        b.Box(lamp + glm::vec3(0, 0.14f, 0), {0.3f, 0.06f, 0.3f}, kDarkMetal);
    }
    // Steps down from the back of the platform near its far end, within the tile.
    for (int i = 0; i < 3; ++i) {
        // Heights are a quarter, a half and three quarters of h, the platform itself being the
        // fourth rise. The highest step touches the back and the lowest reaches x = 4.95, which
        // must not exceed kHalf.
        float y = h * static_cast<float>(i + 1) / 4.0f;
        b.Box({kPlatformBack + 0.125f + 0.25f * static_cast<float>(2 - i), y * 0.5f, kHalf - 1.0f},
              {0.25f, y, 1.4f}, paving);
    }
    return b.Build();
}

tw::Mesh MakeTreeMesh(int variant) {
    MeshBuilder b;
    auto v = static_cast<std::uint32_t>(variant);
    // Scales the whole tree by 0.85 to 1.2. The multiplier and offset give size a different hash
    // input from the shade, so the two vary separately.
    float size = 0.85f + 0.35f * Hash01(v * 7919u + 13u);
    const glm::vec4 bark{0.40f, 0.27f, 0.16f, 1.0f};
    // A negative odd variant leaves a remainder of -1, so it still falls to the broadleaf branch.
    if (variant % 2 == 0) {
        const glm::vec4 needles = Shade(glm::vec4(0.16f, 0.40f, 0.20f, 1.0f), 0.9f + 0.2f * Hash01(v + 1u));
        // Trunks stand in the ground and end inside the crown: their caps are never seen.
        b.Cylinder({0, 0, 0}, {0, 1.2f * size, 0}, 0.16f * size, bark, 6, false);
        float y = 0.8f * size, r = 1.4f * size;
        // Each cone is 2.0 tall but the next starts only 1.1 higher, so the tiers overlap. Before
        // scaling, the bases are at 0.8, 1.9 and 3.0 and the tip is at 5.0.
        for (int i = 0; i < 3; ++i) {
            b.Cone({0, y, 0}, {0, y + 2.0f * size, 0}, r, Shade(needles, 1.0f + 0.08f * i), 8);
            y += 1.1f * size;
            r *= 0.72f;
        }
    } else {
        const glm::vec4 leaves = Shade(glm::vec4(0.30f, 0.55f, 0.22f, 1.0f), 0.9f + 0.2f * Hash01(v + 3u));
        b.Cylinder({0, 0, 0}, {0, 2.0f * size, 0}, 0.2f * size, bark, 6, false);
        b.Cylinder({0, 1.4f * size, 0}, {0.5f * size, 2.4f * size, 0.2f * size}, 0.09f * size, bark, 5,
                   false);
        b.Sphere({0, 3.0f * size, 0}, glm::vec3(2.6f, 2.2f, 2.6f) * size, leaves, 7, 5);
        b.Sphere({0.7f * size, 2.6f * size, 0.4f * size}, glm::vec3(1.7f) * size, Shade(leaves, 0.9f), 6, 4);
        b.Sphere({-0.6f * size, 2.7f * size, -0.5f * size}, glm::vec3(1.6f) * size, Shade(leaves, 1.1f), 6,
                 4);
    }
    return b.Build();
}

tw::Mesh MakeHouseMesh(glm::vec4 wall, glm::vec4 roof) {
    MeshBuilder b;
    const float hx = 2.0f, hz = 2.6f, eaves = 2.6f, ridge = 4.1f, overhang = 0.3f;
    b.Box({0, eaves * 0.5f, 0}, {hx * 2, eaves, hz * 2}, wall);
    // The plinth stands 0.05 outside the walls and is 0.2 high, which is why the door starts at
    // 0.2: anything lower would be hidden behind it.
    b.Box({0, 0.1f, 0}, {hx * 2 + 0.1f, 0.2f, hz * 2 + 0.1f}, Shade(kConcrete, 0.8f));
    // Gable ends.
    for (float z : {-hz, hz}) {
        model_parts::FacingTriangle(b, {-hx, eaves, z}, {hx, eaves, z}, {0, ridge, z}, {0, 0, z}, wall);
    }
    // Two roof planes with their undersides and thickness.
    for (float s : {-1.0f, 1.0f}) {
        // The top surface is raised by the roof's thickness of 0.12, so the underside meets the
        // gable's peak at 4.1. At the wall, x = 2, it passes at about 2.62, just over the eaves at
        // 2.6.
        glm::vec3 ridgeA(0, ridge + 0.12f, -hz - overhang), ridgeB(0, ridge + 0.12f, hz + overhang);
        glm::vec3 eaveA(s * (hx + overhang), eaves - 0.2f + 0.12f, -hz - overhang),
            eaveB(s * (hx + overhang), eaves - 0.2f + 0.12f, hz + overhang);
        // Perpendicular to the gable's slope: a rise of 1.5 over a run of 2 gives (0.6 s, 0.8, 0).
        // The overhanging roof is slightly flatter, so this marks its outer side rather than its
        // exact normal.
        glm::vec3 outward = glm::normalize(glm::vec3(s * (ridge - eaves), hx, 0));
        model_parts::FacingQuad(b, ridgeA, ridgeB, eaveB, eaveA, outward, roof);
        glm::vec3 down(0, -0.12f, 0);
        model_parts::FacingQuad(b, ridgeA + down, ridgeB + down, eaveB + down, eaveA + down, -outward,
                                Shade(roof, 0.6f));
        model_parts::FacingQuad(b, eaveA, eaveB, eaveB + down, eaveA + down, {s, 0, 0}, Shade(roof, 0.8f));
        for (float e : {-1.0f, 1.0f}) {
            glm::vec3 r = e < 0 ? ridgeA : ridgeB, ea = e < 0 ? eaveA : eaveB;
            model_parts::FacingQuad(b, r, ea, ea + down, r + down, {0, 0, e}, Shade(roof, 0.8f));
        }
    }
    b.Box({1.0f, ridge - 0.1f, 0.9f}, {0.45f, 1.2f, 0.45f}, glm::vec4(0.55f, 0.30f, 0.24f, 1.0f));
    // Front door and windows on the -Z face; windows on the sides.
    const glm::vec4 door{0.35f, 0.22f, 0.14f, 1.0f};
    const glm::vec4 frame = kWhite;
    // Lays a rectangle on the front wall, `off` units outside it. Frames use 0.005 and the door or
    // glass 0.01, so the inner panel shows in front and leaves a 0.07 border.
    auto front = [&](float x0, float x1, float y0, float y1, glm::vec4 c, float off) {
        float z = -hz - off;
        model_parts::FacingQuad(b, {x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}, {0, 0, -1}, c);
    };
    front(-0.4f, 0.4f, 0.2f, 1.95f, frame, 0.005f);
    front(-0.33f, 0.33f, 0.2f, 1.88f, door, 0.01f);
    for (float x : {-1.3f, 1.3f}) {
        front(x - 0.45f, x + 0.45f, 1.0f, 1.9f, frame, 0.005f);
        front(x - 0.38f, x + 0.38f, 1.07f, 1.83f, kGlass, 0.01f);
    }
    for (float s : {-1.0f, 1.0f}) {
        float x = s * (hx + 0.005f);
        for (float z : {-1.2f, 1.2f}) {
            model_parts::FacingQuad(b, {x, 1.0f, z - 0.45f}, {x, 1.9f, z - 0.45f}, {x, 1.9f, z + 0.45f},
                                    {x, 1.0f, z + 0.45f}, {s, 0, 0}, frame);
            float xi = s * (hx + 0.01f);
            model_parts::FacingQuad(b, {xi, 1.07f, z - 0.38f}, {xi, 1.83f, z - 0.38f}, {xi, 1.83f, z + 0.38f},
                                    {xi, 1.07f, z + 0.38f}, {s, 0, 0}, kGlass);
        }
    }
    return b.Build();
}

tw::Mesh MakeGroundTileMesh(glm::vec4 colour, int seed) {
    MeshBuilder b;
    const int cells = 2;
    const float step = kTilePitch / cells;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // Seeds are 131 apart while a tile has four cells, so neighbouring seeds never share a
            // key.
            auto key = static_cast<std::uint32_t>(seed * 131 + j * cells + i);
            float k = 0.94f + 0.1f * Hash01(key * 2654435761u);
            float x0 = -kHalf + i * step, z0 = -kHalf + j * step;
            // The corners run counter-clockwise seen from above. Quad takes no facing direction as
            // FacingQuad does, so keep this order.
            b.Quad({x0, 0, z0}, {x0, 0, z0 + step}, {x0 + step, 0, z0 + step}, {x0 + step, 0, z0},
                   Shade(colour, k));
        }
    }
    return b.Build();
}

tw::Mesh MakeRoadTileMesh() {
    MeshBuilder b;
    // Matches the road half-width in MakeLevelCrossingMesh, whose ramps also begin at y = 0.01, so
    // the two surfaces meet when the tile is turned to run along X.
    const float hw = 2.0f;
    b.Quad({-hw, 0.01f, -kHalf}, {-hw, 0.01f, kHalf}, {hw, 0.01f, kHalf}, {hw, 0.01f, -kHalf}, kAsphalt);
    for (float s : {-1.0f, 1.0f}) {
        float x = s * (hw - 0.15f);
        b.Quad({x - 0.05f, 0.015f, -kHalf}, {x - 0.05f, 0.015f, kHalf}, {x + 0.05f, 0.015f, kHalf},
               {x + 0.05f, 0.015f, -kHalf}, kRoadMarking);
    }
    // Dashes are 1 long with gaps of 1. Starting half a unit in leaves half a gap at each end when
    // kTilePitch is a multiple of 2, so the rhythm carries on across adjoining tiles.
    for (float z = -kHalf + 0.5f; z < kHalf; z += 2.0f) {
        b.Quad({-0.06f, 0.015f, z}, {-0.06f, 0.015f, z + 1.0f}, {0.06f, 0.015f, z + 1.0f}, {0.06f, 0.015f, z},
               kRoadMarking);
    }
    return b.Build();
}

}  // namespace game
