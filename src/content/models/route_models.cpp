/*
 * Builds the meshes for level surroundings out of boxes, cylinders, spheres, cones and single
 * faces. Each mesh function fills its own local builder and returns the result, so the functions
 * share no mutable state and can be called in any order. Variation comes from a hash of the seed
 * and loop indices, which makes the same arguments give the same shape again. Parts that move or
 * light up separately are meshes of their own, and they fit the fixed ones only through matching
 * numbers: lamp positions, hub height, door centres and hip height.
 */
#include "content/models/route_models.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "content/models/model_parts.h"
#include "engine/core/trig.h"
#include "engine/render/mesh_builder.h"

namespace game {

using namespace palette;
using model_parts::FacingQuad;
using model_parts::Shade;
using tw::MeshBuilder;

namespace {

constexpr float kPi = glm::pi<float>();

// A cheap deterministic jitter in [-1, 1] from two integers.
float Jitter(int a, int b) {
    // The products and shifts are done on unsigned values, where overflow wraps and negative
    // inputs are well defined.
    unsigned h = unsigned(a) * 73856093u ^ unsigned(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits map 0 to -1 and 65535 to exactly +1. Both ends can occur, so a caller that
    // scales the result to an array index has to handle the top value.
    return float(h & 0xffff) / 32767.5f - 1.0f;
}

// A pitched roof over a box of half sizes (hx, hz) standing at height y, ridge along Z.
void Roof(MeshBuilder& b, float hx, float hz, float y, float rise, glm::vec4 colour) {
    // Overhang of the eaves and gable ends beyond the walls. The slopes start at the widened edge,
    // still at height y, so they are a little flatter than the gable triangles below.
    const float o = 0.35f;
    glm::vec3 l0(-hx - o, y, -hz - o), l1(-hx - o, y, hz + o), r0(hx + o, y, -hz - o), r1(hx + o, y, hz + o);
    glm::vec3 t0(0, y + rise, -hz - o), t1(0, y + rise, hz + o);
    FacingQuad(b, l0, l1, t1, t0, {-1, 1, 0}, colour);
    FacingQuad(b, r0, r1, t1, t0, {1, 1, 0}, Shade(colour, 0.85f));
    // The gables keep the wall's width without the overhang and stand 0.01 outside the wall plane,
    // so they do not fight with a face in that plane.
    model_parts::FacingTriangle(b, {-hx, y, -hz - 0.01f}, {hx, y, -hz - 0.01f}, {0, y + rise, -hz - 0.01f},
                                {0, 0, -1}, Shade(colour, 0.7f));
    model_parts::FacingTriangle(b, {-hx, y, hz + 0.01f}, {hx, y, hz + 0.01f}, {0, y + rise, hz + 0.01f},
                                {0, 0, 1}, Shade(colour, 0.7f));
}

}  // namespace

// Boxes are given by centre and full size, hence the halves that make the slab run from z = 0 to
// length. The end pieces are flat blocks of half height and 3 units long outside that range, so
// the whole mesh spans -3 to length + 3.
tw::Mesh MakeLongPlatformMesh(float length, float width) {
    MeshBuilder b;
    const float h = kPlatformHeight;
    b.Box({width * 0.5f, h * 0.5f, length * 0.5f}, {width, h, length}, kConcrete);
    // The paler edge strip and the yellow safety line along the track side.
    b.Box({0.3f, h + 0.005f, length * 0.5f}, {0.6f, 0.02f, length}, Shade(kConcrete, 1.15f));
    // Its top lies at h + 0.02, and the paler strip's at h + 0.015. The two do not overlap either:
    // the strip ends at x = 0.6 and the line begins at 0.69.
    b.Box({0.75f, h + 0.01f, length * 0.5f}, {0.12f, 0.02f, length}, {0.95f, 0.82f, 0.15f, 1.0f});
    // Ramps at both ends.
    for (float z : {-1.5f, length + 1.5f})
        b.Box({width * 0.5f, h * 0.25f, z}, {width, h * 0.5f, 3.0f}, kConcrete);
    // Lamp posts every 16 units along the back.
    for (const glm::vec3& head : LongPlatformLampPositions(length, width)) {
        // Only z is taken from the lamp position; the post and arm offsets repeat its x and height
        // by hand. The arm spans width - 1.25 to width - 0.55, reaching over the head at width -
        // 1.2, so a moved lamp needs these numbers changed too.
        const float z = head.z;
        b.Cylinder({width - 0.6f, h, z}, {width - 0.6f, h + 3.6f, z}, 0.06f, kDarkMetal, 6);
        b.Box({width - 0.9f, h + 3.6f, z}, {0.7f, 0.08f, 0.12f}, kDarkMetal);
        b.Box(head, {0.3f, 0.14f, 0.3f}, kLamp);
    }
    // Benches between the lamps.
    for (float z = 16.0f; z < length - 8.0f; z += 16.0f) {
        // Benches start at 16 and lamps at 8 with the same spacing, which puts each bench midway
        // between two lamp places. A length of 40 gives lamps at 8 and 24 and one bench at 16.
        b.Box({width - 1.5f, h + 0.45f, z}, {0.5f, 0.08f, 1.8f}, kSleeper);
        b.Box({width - 1.25f, h + 0.75f, z}, {0.08f, 0.5f, 1.8f}, kSleeper);
        for (float dz : {-0.7f, 0.7f})
            b.Box({width - 1.5f, h + 0.2f, z + dz}, {0.4f, 0.4f, 0.08f}, kDarkMetal);
    }
    return b.Build();
}

// The platform mesh takes its lamps from this list, so lights or glow meshes placed by it stay on
// the modelled heads. A platform of 12 units or less gets an empty list.
std::vector<glm::vec3> LongPlatformLampPositions(float length, float width) {
    std::vector<glm::vec3> heads;
    for (float z = 8.0f; z < length - 4.0f; z += 16.0f)
        heads.push_back({width - 1.2f, kPlatformHeight + 3.5f, z});
    return heads;
}

// Centred on the origin, to be moved to a lamp position. It exceeds the 0.3 x 0.14 x 0.3 head by
// 0.01 on every side; without that margin the faces would coincide and flicker.
tw::Mesh MakePlatformLampGlowMesh() {
    MeshBuilder b;
    b.Box({0, 0, 0}, {0.32f, 0.16f, 0.32f}, kLamp);
    return b.Build();
}

// The walls are 7 x 14 units and 4.2 high, centred on the origin. The front's heights are stacked
// to stay apart: windows end at 2.8, the canopy fills 3.14 to 3.26, and the clock covers 3.3 to
// 4.1 below the eaves.
tw::Mesh MakeStationBuildingMesh(glm::vec4 wall, glm::vec4 roof) {
    MeshBuilder b;
    const float hx = 3.5f, hz = 7.0f, hh = 4.2f;
    b.Box({0, hh * 0.5f, 0}, {hx * 2, hh, hz * 2}, wall);
    b.Box({0, 0.2f, 0}, {hx * 2 + 0.2f, 0.4f, hz * 2 + 0.2f}, Shade(kConcrete, 0.8f));
    Roof(b, hx, hz, hh, 2.2f, roof);
    // Front: a double door in the middle, windows either side, a canopy, a clock.
    const float fx = -hx - 0.01f;
    FacingQuad(b, {fx, 0.4f, -0.9f}, {fx, 2.6f, -0.9f}, {fx, 2.6f, 0.9f}, {fx, 0.4f, 0.9f}, {-1, 0, 0},
               {0.35f, 0.22f, 0.14f, 1.0f});
    for (float z : {-5.0f, -2.8f, 2.8f, 5.0f}) {
        FacingQuad(b, {fx, 1.2f, z - 0.6f}, {fx, 2.8f, z - 0.6f}, {fx, 2.8f, z + 0.6f}, {fx, 1.2f, z + 0.6f},
                   {-1, 0, 0}, kGlass);
        b.Box({fx, 1.15f, z}, {0.1f, 0.1f, 1.4f}, kWhite);
    }
    // The canopy runs from the wall at x = -3.5 out to -6.3, with its posts at -6.1, just inside
    // the outer edge.
    b.Box({-hx - 1.4f, 3.2f, 0}, {2.8f, 0.12f, hz * 2 - 1.0f}, Shade(roof, 0.8f));
    for (float z : {-hz + 1.0f, 0.0f, hz - 1.0f})
        b.Cylinder({-hx - 2.6f, 0.0f, z}, {-hx - 2.6f, 3.2f, z}, 0.08f, kDarkMetal, 6);
    b.Cylinder({fx - 0.02f, 3.7f, 0}, {fx - 0.1f, 3.7f, 0}, 0.4f, kWhite, 14);
    // A chimney.
    b.Box({1.4f, hh + 2.0f, 3.5f}, {0.7f, 1.6f, 0.7f}, Shade(roof, 0.7f));
    return b.Build();
}

tw::Mesh MakeShelterMesh() {
    MeshBuilder b;
    b.Box({1.1f, 1.2f, 0}, {0.1f, 2.4f, 5.0f}, kGlass);
    for (float z : {-2.5f, 2.5f}) b.Box({0.5f, 1.2f, z}, {1.2f, 2.4f, 0.08f}, Shade(kGlass, 1.3f));
    b.Box({0.4f, 2.45f, 0}, {1.8f, 0.1f, 5.4f}, kDarkMetal);
    b.Box({0.8f, 0.45f, 0}, {0.45f, 0.08f, 4.0f}, kSleeper);
    return b.Build();
}

// The body has no legs; its lowest part is the belt, from 0.83 to 0.89, which covers the joint
// where the separate legs hang. The hair is a darkened skin colour, so it needs no parameter of
// its own.
tw::Mesh MakePersonBodyMesh(glm::vec4 shirt, glm::vec4 skin) {
    MeshBuilder b;
    b.Box({0, 1.2f, 0}, {0.42f, 0.66f, 0.24f}, shirt);
    b.Sphere({0, 1.68f, 0}, {0.24f, 0.28f, 0.26f}, skin, 8, 6);
    // Hair, arms and hands.
    b.Sphere({0, 1.75f, -0.02f}, {0.25f, 0.16f, 0.26f}, Shade(skin, 0.35f), 8, 4);
    for (float x : {-0.27f, 0.27f}) {
        b.Box({x, 1.16f, 0}, {0.11f, 0.58f, 0.13f}, Shade(shirt, 0.9f));
        b.Sphere({x, 0.84f, 0}, {0.09f, 0.09f, 0.09f}, skin, 6, 4);
    }
    b.Box({0, 0.86f, 0}, {0.4f, 0.06f, 0.22f}, kDarkMetal);
    return b.Build();
}

// The hip is the origin, so a plain turn about X swings the leg. The sole is at -0.855, which
// means the hip belongs about 0.855 above the ground for the feet to touch it.
tw::Mesh MakePersonLegMesh(glm::vec4 trousers) {
    MeshBuilder b;
    b.Box({0, -0.4f, 0}, {0.15f, 0.8f, 0.17f}, trousers);
    // Shifted forward so that the heel stays flush with the back of the leg and the toe reaches
    // 0.1 ahead, toward +Z.
    b.Box({0, -0.82f, 0.05f}, {0.15f, 0.07f, 0.27f}, kDarkMetal);
    return b.Build();
}

tw::Mesh MakeBufferMesh() {
    MeshBuilder b;
    // Two sloping steel legs, a red beam with buffers, a lamp on top.
    for (float x : {-0.75f, 0.75f}) {
        b.Box({x, 0.55f, 0.4f}, {0.16f, 1.1f, 0.16f}, kDarkMetal);
        // The turn lowers the far end: the brace falls from about y = 0.82 near the upright to
        // 0.08 at z = 1.44, propping the stop against a push from -Z.
        b.Box({x, 0.45f, 0.9f}, {0.12f, 0.12f, 1.3f}, kDarkMetal, tw::AngleAxis(0.6f, glm::vec3(1, 0, 0)));
        // The buffer faces end at z = 0, so the origin is the plane a train touches.
        b.Cylinder({x * 0.7f, 0.95f, 0.3f}, {x * 0.7f, 0.95f, 0.0f}, 0.12f, kRailHead, 10);
    }
    b.Box({0, 0.95f, 0.4f}, {2.0f, 0.35f, 0.25f}, kWarningRed);
    b.Box({0, 0.95f, 0.27f}, {0.4f, 0.36f, 0.02f}, kWhite);
    b.Cylinder({0, 1.12f, 0.4f}, {0, 1.5f, 0.4f}, 0.04f, kDarkMetal, 6);
    b.Sphere({0, 1.55f, 0.4f}, {0.16f, 0.16f, 0.16f}, kWarningRed, 8, 4);
    return b.Build();
}

// Rings run from the summit (0) to the rim (7) on a cosine curve, flat at both ends. For height
// 10, ring 3 lies at about 6.1 before the wobble. The wobble scales radius as well as height, so
// the rim can reach 8 percent beyond the given radius.
tw::Mesh MakeHillMesh(float radius, float height, glm::vec4 colour, int seed) {
    MeshBuilder b;
    const int rings = 7, segments = 20;
    auto point = [&](int ring, int seg) {
        float r = radius * float(ring) / float(rings);
        float a = 2.0f * kPi * float(seg % segments) / float(segments);
        // The wrapped segment index gives segment 20 the same jitter as segment 0, which closes
        // the seam. Ring 0 gets no wobble, so all its points fall together on one summit.
        float wobble = ring == 0 ? 0.0f : 0.08f * Jitter(seed * 31 + seg % segments, ring);
        float t = float(ring) / float(rings);
        float y = height * (0.5f + 0.5f * tw::Cos(t * kPi)) * (1.0f + wobble);
        // The rim is sunk below the ground, replacing the wobbled height, so no gap shows under
        // the hill's edge.
        if (ring == rings) y = -0.3f;
        return glm::vec3(r * tw::Cos(a) * (1.0f + wobble), y, r * tw::Sin(a) * (1.0f + wobble));
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int seg = 0; seg < segments; ++seg) {
            glm::vec3 a = point(ring, seg), bb = point(ring, seg + 1), c = point(ring + 1, seg + 1),
                      d = point(ring + 1, seg);
            glm::vec3 mid = (a + bb + c + d) * 0.25f;
            // Random shade from 0.8 to 1.0, multiplied below by a factor falling from 1.0 at the
            // summit ring to about 0.87 at the lowest.
            float shade = 0.9f + 0.1f * Jitter(seed + ring, seg);
            glm::vec4 col = Shade(colour, shade * (0.85f + 0.15f * float(rings - ring) / float(rings)));
            // At the summit a and bb are the same point, so the quad shrinks to a triangle.
            if (ring == 0)
                model_parts::FacingTriangle(b, a, c, d, glm::vec3(mid.x, 40.0f, mid.z), col);
            else
                FacingQuad(b, a, bb, c, d, glm::vec3(mid.x, mid.y + 30.0f, mid.z) - glm::vec3(0, 0, 0), col);
        }
    return b.Build();
}

// The water is a fan of 28 triangles around the centre, and the sand a ring of quads outside it.
// The jittered outline varies each radius by up to 12 percent either way.
tw::Mesh MakeLakeMesh(float rx, float rz, int seed) {
    MeshBuilder b;
    const int segments = 28;
    const glm::vec4 water{0.22f, 0.42f, 0.58f, 1.0f}, sand{0.78f, 0.72f, 0.52f, 1.0f};
    auto edge = [&](int i, float grow) {
        float a = 2.0f * kPi * float(i % segments) / float(segments);
        // The jitter ignores grow, so water and shore get the same outline at different scales and
        // never cross. Where the water's edge is 50 from the centre, the sand ends at 56.
        float w = 1.0f + 0.12f * Jitter(seed, i % segments);
        return glm::vec3(tw::Cos(a) * rx * w * grow, 0.0f, tw::Sin(a) * rz * w * grow);
    };
    for (int i = 0; i < segments; ++i) {
        glm::vec3 a = edge(i, 1.0f) + glm::vec3(0, 0.06f, 0), c = edge(i + 1, 1.0f) + glm::vec3(0, 0.06f, 0);
        model_parts::FacingTriangle(b, {0, 0.06f, 0}, a, c, {0, 1, 0}, Shade(water, i % 2 ? 1.0f : 1.04f));
        glm::vec3 oa = edge(i, 1.12f) + glm::vec3(0, 0.03f, 0),
                  oc = edge(i + 1, 1.12f) + glm::vec3(0, 0.03f, 0);
        // The sand's inner edge is 0.01 lower than the water and its outer edge lower again, so
        // the beach slopes down to 0.03.
        FacingQuad(b, a - glm::vec3(0, 0.01f, 0), oa, oc, c - glm::vec3(0, 0.01f, 0), {0, 1, 0}, sand);
    }
    return b.Build();
}

tw::Mesh MakeLimitBoardMesh() {
    MeshBuilder b;
    b.Cylinder({0, 0, 0}, {0, 2.4f, 0}, 0.05f, kRailHead, 6);
    // The red disc begins at the post's front surface. The white one lies on its face with a
    // radius smaller by 0.09, and that difference is the visible rim.
    b.Cylinder({0, 2.7f, -0.05f}, {0, 2.7f, -0.09f}, 0.45f, kWarningRed, 18);
    b.Cylinder({0, 2.7f, -0.09f}, {0, 2.7f, -0.1f}, 0.36f, kWhite, 18);
    return b.Build();
}

// The lamp centres are at heights 3.7 and 4.3, known here only through the hoods. Separate lens
// meshes must use the same heights to sit beneath them.
tw::Mesh MakeSignalMastMesh() {
    MeshBuilder b;
    b.Box({0, 0.15f, 0}, {0.6f, 0.3f, 0.6f}, kConcrete);
    b.Cylinder({0, 0.3f, 0}, {0, 4.0f, 0}, 0.08f, kDarkMetal, 8);
    b.Box({0, 4.0f, 0}, {0.5f, 1.2f, 0.3f}, kDarkMetal);
    // Hoods over the two lamps.
    for (float y : {3.7f, 4.3f}) b.Box({0, y + 0.17f, -0.22f}, {0.36f, 0.04f, 0.16f}, kDarkMetal);
    b.Box({0, 4.0f, -0.16f}, {0.7f, 1.4f, 0.02f}, Shade(kDarkMetal, 0.6f));
    return b.Build();
}

// The tower's axle is built at this height, so sails placed with it stay on the axle. It has to
// remain between 10 and 13, inside the cap.
float WindmillHubHeight() {
    return 11.0f;
}

// Eight flat sides taper from radius 3.0 at the ground to 1.8 at height 10. Alternate sides are
// slightly darker to make the edges readable, and the cap's radius of 2.3 leaves an overhang.
tw::Mesh MakeWindmillTowerMesh() {
    MeshBuilder b;
    const int sides = 8;
    const glm::vec4 wall{0.86f, 0.82f, 0.74f, 1.0f};
    for (int i = 0; i < sides; ++i) {
        float a0 = 2.0f * kPi * float(i) / float(sides), a1 = 2.0f * kPi * float(i + 1) / float(sides);
        glm::vec3 b0(3.0f * tw::Cos(a0), 0, 3.0f * tw::Sin(a0)),
            b1(3.0f * tw::Cos(a1), 0, 3.0f * tw::Sin(a1));
        glm::vec3 t0(1.8f * tw::Cos(a0), 10.0f, 1.8f * tw::Sin(a0)),
            t1(1.8f * tw::Cos(a1), 10.0f, 1.8f * tw::Sin(a1));
        glm::vec3 mid = (b0 + b1 + t0 + t1) * 0.25f;
        FacingQuad(b, b0, t0, t1, b1, glm::vec3(mid.x * 2, mid.y, mid.z * 2),
                   Shade(wall, i % 2 ? 1.0f : 0.94f));
    }
    b.Cone({0, 10.0f, 0}, {0, 13.0f, 0}, 2.3f, {0.35f, 0.25f, 0.2f, 1.0f}, 10);
    b.Box({0, 0.9f, -2.7f}, {1.0f, 1.8f, 0.4f}, {0.35f, 0.22f, 0.14f, 1.0f});
    b.Cylinder({0, WindmillHubHeight(), -1.6f}, {0, WindmillHubHeight(), -2.4f}, 0.3f, kDarkMetal, 8);
    return b.Build();
}

tw::Mesh MakeWindmillSailsMesh() {
    MeshBuilder b;
    const glm::vec4 frame{0.42f, 0.3f, 0.2f, 1.0f}, cloth{0.92f, 0.9f, 0.84f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        // The same quarter turn is applied to each box's offset and to its orientation, so frame
        // and cloth move as one rigid arm. The frames start at the hub, which is the origin, and
        // reach 8.4 units out.
        glm::quat q = tw::AngleAxis(kPi * 0.5f * float(i), glm::vec3(0, 0, 1));
        b.Box(q * glm::vec3(0, 4.2f, 0), {0.18f, 8.4f, 0.12f}, frame, q);
        b.Box(q * glm::vec3(0.6f, 5.0f, 0.02f), {1.1f, 6.0f, 0.04f}, cloth, q);
    }
    return b.Build();
}

// The panels differ in thickness, but all end at a height of 0.36. The gaps between x = 0.43 and
// 0.6 on both sides are left for the rails.
tw::Mesh MakeCrossingDeckMesh(float width) {
    MeshBuilder b;
    const glm::vec4 deck{0.33f, 0.32f, 0.31f, 1.0f};
    // Between the rails and outside them, level with the rail tops.
    b.Box({0, 0.3f, 0}, {0.86f, 0.12f, width}, deck);
    for (float x : {-1.4f, 1.4f}) b.Box({x, 0.28f, 0}, {1.6f, 0.16f, width}, deck);
    return b.Build();
}

// The heights are layered: verges and asphalt at 0.03, paint up to 0.04. The verges begin where
// the asphalt ends, so these level surfaces do not overlap.
tw::Mesh MakeRoadStripMesh(float halfLength, float width) {
    MeshBuilder b;
    const float y = 0.03f, hw = width * 0.5f;
    FacingQuad(b, {-halfLength, y, -hw}, {halfLength, y, -hw}, {halfLength, y, hw}, {-halfLength, y, hw},
               {0, 1, 0}, kAsphalt);
    // Verges, edge lines and dashes down the middle.
    for (float z : {-hw - 0.8f, hw + 0.8f})
        b.Box({0, 0.015f, z}, {halfLength * 2, 0.03f, 1.6f}, {0.5f, 0.47f, 0.36f, 1.0f});
    for (float z : {-hw + 0.25f, hw - 0.25f})
        b.Box({0, y + 0.005f, z}, {halfLength * 2, 0.01f, 0.12f}, kRoadMarking);
    // Dashes within 4 units of the centre are left out, where the track crosses. With halfLength
    // 20, centres -18, -12, -6, 0, 6 and 12 are tried and 0 is dropped.
    for (float x = -halfLength + 2.0f; x < halfLength - 2.0f; x += 6.0f)
        if (std::abs(x) > 4.0f) b.Box({x, y + 0.005f, 0}, {3.0f, 0.01f, 0.12f}, kRoadMarking);
    return b.Build();
}

// The result is a square of whole 600-unit tiles, at least as large as the radius asks. It lies at
// -0.02, so flat things at y = 0 or above are not hidden by it.
tw::Mesh MakeGroundDiscMesh(float radius, glm::vec4 colour, int seed) {
    MeshBuilder b;
    // A patchwork of fields near the middle, in a few tints of the ground colour; further out big plain
    // squares, so the horizon costs few triangles and does not flicker.
    const glm::vec4 tints[] = {colour,
                               colour,
                               Shade(colour, 0.9f),
                               Shade(colour, 1.08f),
                               glm::mix(colour, glm::vec4(0.78f, 0.72f, 0.42f, 1), 0.45f),
                               glm::mix(colour, glm::vec4(0.3f, 0.42f, 0.2f, 1), 0.4f)};
    const float fields = radius * 0.35f, cell = 120.0f, big = 600.0f;
    auto square = [&](float x0, float z0, float size, glm::vec4 c) {
        FacingQuad(b, {x0, -0.02f, z0}, {x0 + size, -0.02f, z0}, {x0 + size, -0.02f, z0 + size},
                   {x0, -0.02f, z0 + size}, {0, 1, 0}, c);
    };
    // The patchwork spans a whole number of big squares, so the two tile without gaps.
    const int n = int(std::ceil(fields / big) * big / cell);
    for (int i = -n; i < n; ++i)
        for (int j = -n; j < n; ++j) {
            // A pick of exactly 1 would give index 6, hence the limit to 5 below. The plain colour
            // fills two of the six places, so about a third of the fields keep it.
            float pick = 0.5f + 0.5f * Jitter(seed * 131 + i, j);
            glm::vec4 c =
                Shade(tints[std::min(5, int(pick * 6.0f))], 0.97f + 0.03f * Jitter(seed + i * 7, j * 3));
            square(float(i) * cell, float(j) * cell, cell, c);
        }
    const float inner = float(n) * cell;
    const int m = int(std::ceil(radius / big));
    for (int i = -m; i < m; ++i)
        for (int j = -m; j < m; ++j) {
            // With radius 3000 (m = 5, inner = 1200), the test below skips i and j from -2 to 1:
            // the 16 squares that the patchwork already covers.
            float x0 = float(i) * big, z0 = float(j) * big;
            // Big squares only outside the patchwork (which is a whole number of big squares across).
            if (x0 >= -inner && x0 + big <= inner && z0 >= -inner && z0 + big <= inner) continue;
            square(x0, z0, big, Shade(colour, 0.98f + 0.02f * Jitter(seed + i, j)));
        }
    return b.Build();
}

tw::Mesh MakeWarehouseMesh(glm::vec4 wall) {
    MeshBuilder b;
    const float hx = 6.0f, hz = 12.0f, hh = 6.0f;
    b.Box({0, hh * 0.5f, 0}, {hx * 2, hh, hz * 2}, wall);
    Roof(b, hx, hz, hh, 1.6f, Shade(kConcrete, 0.7f));
    for (float z : {-6.0f, 0.0f, 6.0f}) {
        // The three door panels, 4 wide and 4.2 high, lie 0.01 before the wall to stay visible.
        const float fx = -hx - 0.01f;
        FacingQuad(b, {fx, 0.0f, z - 2.0f}, {fx, 4.2f, z - 2.0f}, {fx, 4.2f, z + 2.0f}, {fx, 0.0f, z + 2.0f},
                   {-1, 0, 0}, Shade(wall, 0.6f));
    }
    for (float z = -hz + 1.0f; z < hz; z += 2.0f)
        FacingQuad(b, {hx + 0.01f, 4.6f, z}, {hx + 0.01f, 5.4f, z}, {hx + 0.01f, 5.4f, z + 1.2f},
                   {hx + 0.01f, 4.6f, z + 1.2f}, {1, 0, 0}, kGlass);
    return b.Build();
}

// Offsets are in the locomotive's own frame with the nose toward +Z. Style 0 and unknown numbers
// give a mesh without geometry, so the caller must cope with an empty one. The body colour matters
// only to style 3.
tw::Mesh MakeLocomotiveStyleMesh(int style, glm::vec4 body) {
    MeshBuilder b;
    const float front = kLocomotiveLength * 0.5f - 0.3f;
    switch (style) {
        case 1:
            // Pantograph on the hood roof and a cable along it.
            b.Box({0, 1.93f, -1.0f}, {0.9f, 0.06f, 0.5f}, kDarkMetal);
            b.Box({0, 2.25f, -1.0f}, {0.05f, 0.65f, 0.05f}, kDarkMetal,
                  tw::AngleAxis(0.5f, glm::vec3(1, 0, 0)));
            b.Box({0, 2.55f, -0.85f}, {1.2f, 0.04f, 0.12f}, kRailHead);
            b.Box({0.35f, 1.92f, -0.3f}, {0.05f, 0.05f, 1.4f}, Shade(kDarkMetal, 1.4f));
            break;
        // The two plough blades turn in opposite directions, which brings their inner ends forward
        // into a V pointing ahead.
        case 2:
            // A plough under the nose and yellow warning panels.
            for (float x : {-0.4f, 0.4f})
                b.Box({x, 0.32f, front + 0.35f}, {0.9f, 0.35f, 0.08f}, {0.95f, 0.8f, 0.1f, 1},
                      tw::AngleAxis(x < 0 ? -0.5f : 0.5f, glm::vec3(0, 1, 0)));
            model_parts::FacingQuad(b, {-0.58f, 0.9f, front + 0.01f}, {-0.58f, 1.0f, front + 0.01f},
                                    {0.58f, 1.0f, front + 0.01f}, {0.58f, 0.9f, front + 0.01f}, {0, 0, 1},
                                    {0.95f, 0.8f, 0.1f, 1});
            break;
        // The braces are required: without them, the jump to a later case would pass over the
        // initialised locals, which C++ forbids.
        case 3: {
            // A cowl sloping from the cab roof down over the nose, and a second stripe low on the sides.
            const glm::vec4 c = Shade(body, 1.08f);
            glm::vec3 a0(-0.6f, 2.2f, 1.7f), a1(0.6f, 2.2f, 1.7f), f0(-0.6f, 1.2f, front + 0.05f),
                f1(0.6f, 1.2f, front + 0.05f);
            model_parts::FacingQuad(b, a0, a1, f1, f0, {0, 1, 1}, c);
            // The side triangles close the wedge under the sloping face. Their third corner is
            // straight below the top edge, at the height of the nose edge.
            model_parts::FacingTriangle(b, a0, f0, {-0.6f, 1.2f, 1.7f}, {-1, 0, 0}, c);
            model_parts::FacingTriangle(b, a1, f1, {0.6f, 1.2f, 1.7f}, {1, 0, 0}, c);
            for (float x : {-0.765f, 0.765f})
                b.Box({x, 0.95f, 0}, {0.02f, 0.06f, kLocomotiveLength - 0.6f}, kWhite);
            break;
        }
        // Four slanted bars at each end, alternately yellow and dark, then a bar with two lamps on
        // the roof and a box low in the middle.
        case 4:
            for (float z : {front + 0.02f, -front - 0.1f})
                for (int i = 0; i < 4; ++i)
                    b.Box({-0.45f + 0.3f * float(i), 0.72f, z}, {0.12f, 0.24f, 0.02f},
                          i % 2 ? kDarkMetal : glm::vec4(0.95f, 0.8f, 0.1f, 1),
                          tw::AngleAxis(0.6f, glm::vec3(0, 0, 1)));
            b.Box({0, 2.3f, 1.2f}, {0.9f, 0.1f, 0.2f}, kDarkMetal);
            for (float x : {-0.35f, 0.35f}) b.Box({x, 2.36f, 1.3f}, {0.16f, 0.14f, 0.04f}, kLamp);
            b.Box({0, 0.45f, 0}, {1.3f, 0.36f, 1.8f}, Shade(kDarkMetal, 0.9f));
            break;
        default:
            break;
    }
    return b.Build();
}

namespace {
constexpr float kCoachHalfWidth = 0.72f;
// Used for both panels and doorways, so a closed panel is in line with its opening.
const float kDoorCentres[] = {-1.62f, 1.62f};
}  // namespace

// Panels reach out to 0.755 from the centre line and doorways to 0.733, and a panel is 0.01 larger
// on each edge. A closed door therefore hides the dark opening completely.
tw::Mesh MakeCoachDoorPanelsMesh(glm::vec4 body) {
    MeshBuilder b;
    const glm::vec4 door = Shade(body, 0.82f);
    for (float x : {-kCoachHalfWidth - 0.02f, kCoachHalfWidth + 0.02f})
        for (float z : kDoorCentres) {
            b.Box({x, 1.35f, z}, {0.03f, 1.0f, 0.52f}, door);
            // Pushes the glass outward on either side of the coach, so it stands slightly proud of
            // the panel.
            float sign = x < 0 ? -1.0f : 1.0f;
            b.Box({x + sign * 0.017f, 1.55f, z}, {0.005f, 0.38f, 0.3f}, kGlass);
        }
    return b.Build();
}

tw::Mesh MakeCoachDoorwaysMesh() {
    MeshBuilder b;
    for (float x : {-kCoachHalfWidth - 0.008f, kCoachHalfWidth + 0.008f})
        for (float z : kDoorCentres) b.Box({x, 1.35f, z}, {0.01f, 0.98f, 0.5f}, {0.06f, 0.05f, 0.05f, 1});
    return b.Build();
}

// Eight places in four rows and two columns, with 0.8 units between rows and 2 between columns.
// The ribs are spaced by repeated addition up to 2.6; the limit of 2.61 keeps the last one despite
// rounding.
tw::Mesh MakeContainerYardMesh(int seed) {
    MeshBuilder b;
    const glm::vec4 colours[] = {{0.72f, 0.2f, 0.15f, 1},
                                 {0.15f, 0.35f, 0.62f, 1},
                                 {0.2f, 0.5f, 0.3f, 1},
                                 {0.85f, 0.6f, 0.15f, 1},
                                 {0.55f, 0.55f, 0.58f, 1}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col) {
            // The comparison adds 0 or 1, so slightly more than half of the places carry a second
            // container.
            int h = 1 + int(0.5f + 0.5f * Jitter(seed + row, col) > 0.45f);
            for (int k = 0; k < h; ++k) {
                // The unsigned cast keeps the index within the table for a negative seed, where a
                // signed remainder could be negative.
                glm::vec4 c = colours[unsigned(seed * 7 + row * 3 + col * 5 + k) % 5];
                // Layers are 2.6 apart for boxes 2.5 high, which leaves a thin dark joint between
                // stacked containers.
                glm::vec3 at(-4.0f + float(col) * 8.0f, 1.3f + 2.6f * float(k), -6.0f + float(row) * 3.2f);
                b.Box(at, {6.0f, 2.5f, 2.4f}, c);
                // Ribs on the long sides catch the light.
                for (float x = -2.6f; x <= 2.61f; x += 0.65f)
                    b.Box(at + glm::vec3(x, 0, 0), {0.08f, 2.4f, 2.46f}, Shade(c, 0.8f));
            }
        }
    return b.Build();
}

tw::Mesh MakeFactoryMesh() {
    MeshBuilder b;
    const glm::vec4 wall{0.62f, 0.5f, 0.42f, 1}, brick{0.55f, 0.25f, 0.18f, 1};
    b.Box({0, 4.0f, 0}, {12.0f, 8.0f, 20.0f}, wall);
    // A saw-tooth roof.
    for (int i = 0; i < 4; ++i) {
        // Each of the four teeth takes 5 of the hall's 20 units: steep glass rises 2.5 over the
        // first 1.2, then the roof falls back to the wall top.
        float z0 = -10.0f + 5.0f * float(i);
        FacingQuad(b, {-6, 8, z0}, {6, 8, z0}, {6, 10.5f, z0 + 1.2f}, {-6, 10.5f, z0 + 1.2f}, {0, 0.5f, -1},
                   kGlass);
        FacingQuad(b, {-6, 10.5f, z0 + 1.2f}, {6, 10.5f, z0 + 1.2f}, {6, 8, z0 + 5}, {-6, 8, z0 + 5},
                   {0, 1, 0.5f}, Shade(kConcrete, 0.7f));
    }
    b.Cylinder({3.5f, 0, 8.0f}, {3.5f, 22.0f, 8.0f}, 0.9f, brick, 10);
    // The wider collar starts below the chimney's top and ends 0.2 above it, covering the rim.
    b.Cylinder({3.5f, 21.0f, 8.0f}, {3.5f, 22.2f, 8.0f}, 1.05f, Shade(brick, 0.6f), 10);
    for (float z = -8.0f; z < 9.0f; z += 4.0f)
        FacingQuad(b, {-6.01f, 3, z}, {-6.01f, 6, z}, {-6.01f, 6, z + 2.4f}, {-6.01f, 3, z + 2.4f},
                   {-1, 0, 0}, kGlass);
    return b.Build();
}

tw::Mesh MakeWoodMesh(float radius, int seed) {
    MeshBuilder b;
    // The number grows with the area, so large and small woods look equally dense, and the 8 extra
    // trees keep tiny ones from being empty. Radius 50 gives 70.
    const int count = int(radius * radius * 0.025f) + 8;
    for (int i = 0; i < count; ++i) {
        float a = 6.2831853f * (0.5f + 0.5f * Jitter(seed, i * 3));
        // The square root spreads the trees evenly over the area; a plain random radius would
        // crowd them in the middle. A value of 0.25 lands at half the radius. Crowns near the edge
        // can reach past it.
        float r = radius * std::sqrt(0.5f + 0.5f * Jitter(seed + 1, i * 5));
        glm::vec3 at(r * tw::Cos(a), 0.0f, r * tw::Sin(a));
        float h = 7.0f + 3.0f * Jitter(seed + 2, i);
        float shade = 0.85f + 0.15f * Jitter(seed + 3, i);
        // The jitter exceeds -0.2 for about 60 percent of the trees, which become conifers; the
        // others are broadleaf.
        if (Jitter(seed + 4, i) > -0.2f) {
            glm::vec4 c = Shade(glm::vec4(0.15f, 0.36f, 0.18f, 1), shade);
            // Standing on the ground: the base disc is never seen.
            b.Cone(at, at + glm::vec3(0, h * 1.4f, 0), h * 0.38f, c, 6, false);
        } else {
            glm::vec4 c = Shade(glm::vec4(0.27f, 0.5f, 0.2f, 1), shade);
            b.Sphere(at + glm::vec3(0, h * 0.7f, 0), glm::vec3(h * 0.8f, h * 0.7f, h * 0.8f), c, 6, 4);
        }
    }
    return b.Build();
}

}  // namespace game
