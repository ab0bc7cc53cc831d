#include "content/models/vehicle_models.h"

#include <cmath>

#include "content/models/model_parts.h"
#include "engine/render/mesh_builder.h"

namespace game {

using namespace palette;
using model_parts::Shade;
using tw::MeshBuilder;

namespace {

constexpr float kWheelRadius = 0.26f;
constexpr float kFrameBottom = 0.55f;
constexpr float kDeck = 0.85f;
// Front face of the locomotive's short nose, where the headlights sit.
constexpr float kNoseFront = kLocomotiveLength * 0.5f - 0.3f;

// A two-axle bogie centred at z.
void Bogie(MeshBuilder& b, float z) {
    const float halfGauge = kTrackGauge * 0.5f;
    for (float dz : {-0.42f, 0.42f}) {
        for (float x : {-halfGauge, halfGauge}) {
            b.Cylinder({x - 0.055f, kWheelRadius, z + dz}, {x + 0.055f, kWheelRadius, z + dz}, kWheelRadius,
                       kDarkMetal, 10);
            // The hub catches the light so the wheel reads as round.
            float out = x < 0 ? -1.0f : 1.0f;
            b.Cylinder({x + out * 0.055f, kWheelRadius, z + dz}, {x + out * 0.075f, kWheelRadius, z + dz},
                       0.08f, kRailHead, 6);
        }
        b.Box({0, kWheelRadius, z + dz}, {kTrackGauge, 0.08f, 0.08f}, kDarkMetal);
    }
    for (float x : {-0.68f, 0.68f}) {
        b.Box({x, kWheelRadius + 0.02f, z}, {0.1f, 0.26f, 1.45f}, Shade(kDarkMetal, 1.3f));
        // Axle boxes and the spring between them.
        for (float dz : {-0.42f, 0.42f})
            b.Box({x, kWheelRadius, z + dz}, {0.14f, 0.2f, 0.22f}, Shade(kDarkMetal, 1.6f));
        b.Box({x, kWheelRadius + 0.05f, z}, {0.15f, 0.14f, 0.3f}, Shade(kDarkMetal, 0.8f));
    }
    b.Box({0, 0.48f, z}, {1.3f, 0.14f, 0.4f}, kDarkMetal);
}

// Buffers and a coupler hook on the end beam at z = end (sign gives the direction outwards).
void Buffers(MeshBuilder& b, float end, float sign, glm::vec4 beamColour) {
    b.Box({0, 0.68f, end - sign * 0.06f}, {1.5f, 0.26f, 0.12f}, beamColour);
    for (float x : {-0.5f, 0.5f}) {
        b.Cylinder({x, 0.7f, end}, {x, 0.7f, end + sign * 0.16f}, 0.05f, kDarkMetal, 6);
        b.Cylinder({x, 0.7f, end + sign * 0.16f}, {x, 0.7f, end + sign * 0.2f}, 0.12f, kRailHead, 10);
    }
    b.Box({0, 0.66f, end + sign * 0.1f}, {0.12f, 0.1f, 0.2f}, kDarkMetal);
}

// A window or panel set just proud of the face at x = side (sign +-1), spanning z0..z1 and y0..y1.
void SidePanel(MeshBuilder& b, float x, float z0, float z1, float y0, float y1, glm::vec4 colour) {
    float sign = x < 0 ? -1.0f : 1.0f;
    glm::vec3 a(x + sign * 0.006f, y0, z0), bb(x + sign * 0.006f, y1, z0), c(x + sign * 0.006f, y1, z1),
        d(x + sign * 0.006f, y0, z1);
    model_parts::FacingQuad(b, a, bb, c, d, {sign, 0, 0}, colour);
}

// A panel on an end face at z (sign +-1 the way the face looks), spanning x0..x1 and y0..y1.
void EndPanel(MeshBuilder& b, float z, float x0, float x1, float y0, float y1, glm::vec4 colour) {
    float sign = z < 0 ? -1.0f : 1.0f;
    float zz = z + sign * 0.006f;
    model_parts::FacingQuad(b, {x0, y0, zz}, {x0, y1, zz}, {x1, y1, zz}, {x1, y0, zz}, {0, 0, sign}, colour);
}

// The arched roof of a coach or wagon from z0 to z1, springing from the side walls at height y.
void ArchedRoof(MeshBuilder& b, float halfWidth, float y, float rise, float z0, float z1, glm::vec4 colour) {
    std::vector<glm::vec2> profile{{-halfWidth - 0.02f, y - 0.02f},       {-halfWidth, y + rise * 0.45f},
                                   {-halfWidth * 0.55f, y + rise * 0.9f}, {0.0f, y + rise},
                                   {halfWidth * 0.55f, y + rise * 0.9f},  {halfWidth, y + rise * 0.45f},
                                   {halfWidth + 0.02f, y - 0.02f}};
    model_parts::Sweep(b, model_parts::StraightPath({0, 0, z0}, {0, 0, z1}), profile, colour, true);
}

glm::vec4 StripeFor(glm::vec4 body) {
    // A pale band reads on dark bodies, a dark one on pale bodies.
    float luma = 0.3f * body.r + 0.59f * body.g + 0.11f * body.b;
    return luma > 0.6f ? Shade(body, 0.45f) : glm::vec4(0.95f, 0.86f, 0.35f, 1.0f);
}

}  // namespace

glm::vec3 LocomotiveHeadlightPosition() {
    return {0.0f, 1.2f, kNoseFront + 0.07f};
}

tw::Mesh MakeLocomotiveHeadlightLensMesh() {
    MeshBuilder b;
    glm::vec3 lamp = LocomotiveHeadlightPosition();
    for (float x : {-0.34f, 0.34f}) {
        EndPanel(b, kNoseFront + 0.064f, x - 0.07f, x + 0.07f, lamp.y - 0.055f, lamp.y + 0.055f, kLamp);
    }
    return b.Build();
}

namespace {

// The cab stands between the long hood (behind it) and the short nose (in front).
constexpr float kCabZ0 = 0.45f, kCabZ1 = 1.7f;

// Long hood behind the cab, from `hoodZ0` to the cab, with its fans, stack and handrails.
void LocomotiveHood(MeshBuilder& b, glm::vec4 body, glm::vec4 stripe, glm::vec4 roof, float hoodZ0) {
    const float hoodZ1 = kCabZ0, hoodTop = 1.85f, hoodHalf = 0.58f;
    b.Box({0, (kDeck + hoodTop) * 0.5f, (hoodZ0 + hoodZ1) * 0.5f},
          {hoodHalf * 2, hoodTop - kDeck, hoodZ1 - hoodZ0}, body);
    b.Box({0, hoodTop + 0.04f, (hoodZ0 + hoodZ1) * 0.5f}, {hoodHalf * 1.7f, 0.08f, hoodZ1 - hoodZ0 - 0.1f},
          roof);
    for (float x : {-hoodHalf, hoodHalf}) {
        SidePanel(b, x, hoodZ0 + 0.05f, hoodZ1 - 0.05f, 1.02f, 1.14f, stripe);
        // Engine-room grilles and doors.
        for (float z = hoodZ0 + 0.25f; z + 0.5f < hoodZ1; z += 0.65f) {
            SidePanel(b, x, z, z + 0.45f, 1.25f, 1.72f, Shade(body, 0.62f));
        }
    }
    EndPanel(b, hoodZ0, -hoodHalf, hoodHalf, 1.02f, 1.14f, stripe);
    // Radiator fans and exhaust stack on the hood roof.
    for (float z : {hoodZ0 + 0.5f, hoodZ0 + 1.2f}) {
        b.Cylinder({0, hoodTop + 0.08f, z}, {0, hoodTop + 0.12f, z}, 0.26f, kDarkMetal, 12);
    }
    b.Cylinder({0, hoodTop + 0.05f, hoodZ1 - 0.6f}, {0, hoodTop + 0.32f, hoodZ1 - 0.6f}, 0.08f, kDarkMetal,
               8);
    // Handrails along the walkway.
    for (float x : {-0.76f, 0.76f}) {
        b.Box({x, 1.32f, (hoodZ0 + hoodZ1) * 0.5f}, {0.03f, 0.03f, hoodZ1 - hoodZ0}, kWhite);
        for (float z = hoodZ0 + 0.05f; z <= hoodZ1 + 0.01f; z += (hoodZ1 - hoodZ0) / 4.0f) {
            b.Box({x, 1.08f, z}, {0.03f, 0.47f, 0.03f}, kWhite);
        }
    }
}

void LocomotiveCab(MeshBuilder& b, glm::vec4 body, glm::vec4 stripe, glm::vec4 roof) {
    const float cabZ0 = kCabZ0, cabZ1 = kCabZ1, cabTop = 2.15f, cabHalf = 0.75f;
    b.Box({0, (kDeck + cabTop) * 0.5f, (cabZ0 + cabZ1) * 0.5f}, {cabHalf * 2, cabTop - kDeck, cabZ1 - cabZ0},
          body);
    b.Box({0, cabTop + 0.05f, (cabZ0 + cabZ1) * 0.5f}, {cabHalf * 2 + 0.1f, 0.1f, cabZ1 - cabZ0 + 0.14f},
          roof);
    for (float x : {-cabHalf, cabHalf}) {
        SidePanel(b, x, cabZ0 + 0.05f, cabZ1 - 0.05f, 1.02f, 1.14f, stripe);
        SidePanel(b, x, cabZ0 + 0.12f, cabZ0 + 0.55f, 1.45f, 1.98f, kGlass);
        SidePanel(b, x, cabZ0 + 0.68f, cabZ1 - 0.12f, 1.45f, 1.98f, kGlass);
    }
    // Front and rear cab windows.
    EndPanel(b, cabZ1, -0.68f, -0.06f, 1.5f, 2.02f, kGlass);
    EndPanel(b, cabZ1, 0.06f, 0.68f, 1.5f, 2.02f, kGlass);
    EndPanel(b, cabZ0, -0.68f, -0.08f, 1.95f, 2.05f, kGlass);
    EndPanel(b, cabZ0, 0.08f, 0.68f, 1.95f, 2.05f, kGlass);
    // Horn on the cab roof.
    b.Cylinder({0.3f, cabTop + 0.1f, cabZ0 + 0.3f}, {0.3f, cabTop + 0.14f, cabZ0 + 0.75f}, 0.05f, kDarkMetal,
               6);
}

// Short nose in front of the cab, with the headlights; the rear lamps on the hood's end at `hoodZ0`.
void LocomotiveNose(MeshBuilder& b, glm::vec4 body, glm::vec4 stripe, glm::vec4 roof, float hoodZ0) {
    const float noseZ0 = kCabZ1, noseZ1 = kNoseFront, noseTop = 1.45f, noseHalf = 0.58f;
    b.Box({0, (kDeck + noseTop) * 0.5f, (noseZ0 + noseZ1) * 0.5f},
          {noseHalf * 2, noseTop - kDeck, noseZ1 - noseZ0}, body);
    b.Box({0, noseTop + 0.03f, (noseZ0 + noseZ1) * 0.5f}, {noseHalf * 1.8f, 0.06f, noseZ1 - noseZ0 - 0.06f},
          roof);
    for (float x : {-noseHalf, noseHalf}) SidePanel(b, x, noseZ0, noseZ1 - 0.04f, 1.02f, 1.14f, stripe);
    EndPanel(b, noseZ1, -noseHalf, noseHalf, 1.02f, 1.14f, stripe);
    glm::vec3 lamp = LocomotiveHeadlightPosition();
    for (float x : {-0.34f, 0.34f}) {
        b.Box({x, lamp.y, noseZ1 + 0.03f}, {0.2f, 0.16f, 0.06f}, kDarkMetal);
        EndPanel(b, noseZ1 + 0.06f, x - 0.07f, x + 0.07f, lamp.y - 0.055f, lamp.y + 0.055f, kLamp);
        // Rear lamps on the long hood's end.
        b.Box({x, 1.2f, hoodZ0 - 0.03f}, {0.2f, 0.16f, 0.06f}, kDarkMetal);
        EndPanel(b, hoodZ0 - 0.06f, x - 0.07f, x + 0.07f, 1.145f, 1.255f, kLamp);
    }
    // Number board above the cab's front windows.
    EndPanel(b, kCabZ1, -0.3f, 0.3f, 2.05f, 2.12f, kDarkMetal);
}

}  // namespace

tw::Mesh MakeLocomotiveMesh(glm::vec4 body) {
    MeshBuilder b;
    const glm::vec4 stripe = StripeFor(body);
    const glm::vec4 roof = Shade(body, 0.55f);
    const float frontEnd = kLocomotiveLength * 0.5f - 0.2f, rearEnd = -frontEnd;

    Bogie(b, 1.55f);
    Bogie(b, -1.55f);
    // Frame and walkway, fuel tank slung between the bogies.
    b.Box({0, (kFrameBottom + kDeck) * 0.5f, 0}, {1.56f, kDeck - kFrameBottom, frontEnd * 2.0f},
          Shade(kDarkMetal, 1.2f));
    b.Box({0, kDeck - 0.02f, 0}, {1.6f, 0.04f, frontEnd * 2.0f}, Shade(body, 0.7f));
    b.Box({0, 0.42f, 0}, {1.2f, 0.3f, 1.4f}, kDarkMetal);
    Buffers(b, frontEnd, 1.0f, kWarningRed);
    Buffers(b, rearEnd, -1.0f, kWarningRed);

    const float hoodZ0 = rearEnd + 0.12f;
    LocomotiveHood(b, body, stripe, roof, hoodZ0);
    LocomotiveCab(b, body, stripe, roof);
    LocomotiveNose(b, body, stripe, roof, hoodZ0);
    return b.Build();
}

tw::Mesh MakePassengerWagonMesh(glm::vec4 body) {
    MeshBuilder b;
    const float end = kWagonLength * 0.5f - 0.2f;
    const float bodyZ = end - 0.08f, halfWidth = 0.72f, top = 1.95f, floor = 0.78f;
    Bogie(b, 1.45f);
    Bogie(b, -1.45f);
    b.Box({0, (kFrameBottom + floor) * 0.5f, 0}, {1.4f, floor - kFrameBottom, end * 2.0f},
          Shade(kDarkMetal, 1.2f));
    Buffers(b, end, 1.0f, kDarkMetal);
    Buffers(b, -end, -1.0f, kDarkMetal);
    b.Box({0, (floor + top) * 0.5f, 0}, {halfWidth * 2, top - floor, bodyZ * 2}, body);
    ArchedRoof(b, halfWidth, top, 0.22f, -bodyZ - 0.04f, bodyZ + 0.04f, Shade(kConcrete, 0.8f));
    const glm::vec4 stripe = StripeFor(body);
    const glm::vec4 door = Shade(body, 0.7f);
    for (float x : {-halfWidth, halfWidth}) {
        SidePanel(b, x, -bodyZ, bodyZ, 1.12f, 1.2f, stripe);
        SidePanel(b, x, -bodyZ, bodyZ, 0.8f, 0.86f, Shade(body, 0.6f));
        // Doors near both ends, then windows between them.
        for (float z0 : {-bodyZ + 0.15f, bodyZ - 0.65f}) {
            SidePanel(b, x, z0, z0 + 0.5f, 0.86f, 1.85f, door);
            SidePanel(b, x, z0 + 0.1f, z0 + 0.4f, 1.35f, 1.75f, kGlass);
        }
        const int windows = 5;
        float w0 = -bodyZ + 0.8f, w1 = bodyZ - 0.8f;
        float pitch = (w1 - w0) / windows;
        for (int i = 0; i < windows; ++i) {
            float z0 = w0 + pitch * i + 0.06f;
            SidePanel(b, x, z0, z0 + pitch - 0.12f, 1.3f, 1.78f, kGlass);
        }
    }
    // Gangway bellows and end windows.
    for (float z : {-bodyZ, bodyZ}) {
        float sign = z < 0 ? -1.0f : 1.0f;
        b.Box({0, 1.4f, z + sign * 0.07f}, {0.9f, 1.1f, 0.14f}, kDarkMetal);
        for (float x0 : {-0.64f, 0.36f}) EndPanel(b, z, x0, x0 + 0.28f, 1.4f, 1.75f, kGlass);
    }
    return b.Build();
}

tw::Mesh MakeCargoWagonMesh(glm::vec4 body) {
    MeshBuilder b;
    const float end = kWagonLength * 0.5f - 0.2f;
    const float bodyZ = end - 0.06f, halfWidth = 0.74f, top = 2.0f, floor = 0.78f;
    Bogie(b, 1.45f);
    Bogie(b, -1.45f);
    b.Box({0, (kFrameBottom + floor) * 0.5f, 0}, {1.44f, floor - kFrameBottom, end * 2.0f},
          Shade(kDarkMetal, 1.2f));
    Buffers(b, end, 1.0f, kDarkMetal);
    Buffers(b, -end, -1.0f, kDarkMetal);
    b.Box({0, (floor + top) * 0.5f, 0}, {halfWidth * 2, top - floor, bodyZ * 2}, body);
    ArchedRoof(b, halfWidth, top, 0.14f, -bodyZ - 0.05f, bodyZ + 0.05f, Shade(kConcrete, 0.6f));
    const glm::vec4 rib = Shade(body, 0.72f);
    for (float x : {-halfWidth, halfWidth}) {
        float sign = x < 0 ? -1.0f : 1.0f;
        // Vertical ribs, leaving room for the door in the middle.
        for (float z = -bodyZ + 0.1f; z <= bodyZ - 0.05f; z += 0.55f) {
            if (std::abs(z) < 0.75f) continue;
            b.Box({x + sign * 0.02f, (floor + top) * 0.5f, z}, {0.04f, top - floor, 0.07f}, rib);
        }
        // Sliding door with its top rail.
        b.Box({x + sign * 0.03f, (floor + top) * 0.5f - 0.02f, 0}, {0.05f, top - floor - 0.1f, 1.3f},
              Shade(body, 0.85f));
        b.Box({x + sign * 0.06f, top - 0.05f, 0}, {0.04f, 0.05f, 2.6f}, kDarkMetal);
        SidePanel(b, x + sign * 0.055f, -0.05f, 0.05f, 1.0f, 1.8f, rib);
        // Lettering plate.
        SidePanel(b, x + sign * 0.02f, -bodyZ + 0.25f, -bodyZ + 0.95f, 1.5f, 1.7f, kWhite);
    }
    for (float z : {-bodyZ, bodyZ}) {
        for (float x = -0.6f; x <= 0.61f; x += 0.4f) EndPanel(b, z, x - 0.035f, x + 0.035f, floor, top, rib);
    }
    return b.Build();
}

}  // namespace game
