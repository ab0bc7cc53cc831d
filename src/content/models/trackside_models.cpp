/*
 * Builds line-side models, each as a fresh mesh. Parts that light up or turn are meshes of their
 * own: the signal lens, the chevron lamp rows and the windmill rotor are made to fit the
 * coordinates of the fixed model they go with. Disc, Ring and Digit draw flat faces toward -Z, and
 * layers stacked on such a face take slightly smaller z values so that the nearer one covers the
 * one behind.
 */
#include "content/models/trackside_models.h"

#include <cmath>
#include <string>

#include "content/models/model_dimensions.h"
#include "content/models/model_parts.h"
#include "engine/core/trig.h"
#include "engine/render/mesh_builder.h"

namespace game {
namespace {

using namespace palette;
using model_parts::Shade;

constexpr float kPi = 3.14159265f;

glm::quat AboutX(float deg) {
    return tw::AngleAxis(glm::radians(deg), glm::vec3(1, 0, 0));
}
glm::quat AboutZ(float deg) {
    return tw::AngleAxis(glm::radians(deg), glm::vec3(0, 0, 1));
}

// A flat disc in the XY plane at `centre`, facing -Z.
void Disc(tw::MeshBuilder& b, glm::vec3 centre, float radius, glm::vec4 colour, int segments = 24) {
    for (int i = 0; i < segments; ++i) {
        // Both angles come from the index and not from a running sum, so one wedge's end is
        // exactly the next one's start and no crack opens.
        float a0 = 2 * kPi * float(i) / float(segments), a1 = 2 * kPi * float(i + 1) / float(segments);
        glm::vec3 p0 = centre + glm::vec3(tw::Cos(a0), tw::Sin(a0), 0) * radius;
        glm::vec3 p1 = centre + glm::vec3(tw::Cos(a1), tw::Sin(a1), 0) * radius;
        model_parts::FacingTriangle(b, centre, p0, p1, centre + glm::vec3(0, 0, -1), colour);
    }
}

// A ring between two radii in the XY plane, facing -Z.
void Ring(tw::MeshBuilder& b, glm::vec3 centre, float inner, float outer, glm::vec4 colour,
          int segments = 32) {
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * float(i) / float(segments), a1 = 2 * kPi * float(i + 1) / float(segments);
        glm::vec3 d0(tw::Cos(a0), tw::Sin(a0), 0), d1(tw::Cos(a1), tw::Sin(a1), 0);
        model_parts::FacingQuad(b, centre + d0 * inner, centre + d0 * outer, centre + d1 * outer,
                                centre + d1 * inner, centre + glm::vec3(0, 0, -1), colour);
    }
}

// Seven-segment digit of height h centred on `centre` in the XY plane, just in front of a face at z.
void Digit(tw::MeshBuilder& b, int d, glm::vec3 centre, float h, glm::vec4 colour) {
    // Segments a..g as bits.
    static const int kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    // The remainder keeps large values inside the table, but d must not be negative, as the index
    // would then be negative too.
    int bits = kSegments[d % 10];
    float w = h * 0.55f, t = h * 0.13f;
    float x0 = centre.x - w / 2, x1 = centre.x + w / 2;
    float y0 = centre.y - h / 2, ym = centre.y, y1 = centre.y + h / 2;
    float z = centre.z;
    // Read from the front: a viewer facing +Z has +X on the right.
    auto hseg = [&](float y) { b.Box({centre.x, y, z}, {w, t, 0.02f}, colour); };
    auto vseg = [&](float x, float ya, float yb) {
        b.Box({x, (ya + yb) / 2, z}, {t, yb - ya, 0.02f}, colour);
    };
    float left = x0 + t / 2, right = x1 - t / 2;
    if (bits & 0x01) hseg(y1 - t / 2);
    if (bits & 0x02) vseg(right, ym, y1);
    if (bits & 0x04) vseg(right, y0, ym);
    if (bits & 0x08) hseg(y0 + t / 2);
    if (bits & 0x10) vseg(left, y0, ym);
    if (bits & 0x20) vseg(left, ym, y1);
    if (bits & 0x40) hseg(ym);
}

}  // namespace

tw::Mesh MakeTwoAspectSignalMesh() {
    tw::MeshBuilder b;
    b.Box({0, 0.2f, 0}, {0.8f, 0.4f, 0.8f}, kConcrete);
    b.Cylinder({0, 0.4f, 0}, {0, 4.9f, 0}, 0.09f, kDarkMetal, 10);
    // Ladder up the back of the mast.
    for (float x : {-0.18f, 0.18f}) b.Box({x, 2.0f, 0.22f}, {0.04f, 3.4f, 0.04f}, Shade(kDarkMetal, 1.3f));
    for (float y = 0.6f; y < 3.6f; y += 0.35f)
        b.Box({0, y, 0.22f}, {0.4f, 0.03f, 0.03f}, Shade(kDarkMetal, 1.3f));
    b.Box({0, 3.35f, 0.05f}, {0.6f, 0.05f, 0.6f}, kDarkMetal);
    // Head: a black back plate with a white rim, two lenses under hoods.
    glm::vec3 head(0, (kSignalUpperLamp + kSignalLowerLamp) / 2, 0);
    b.Box(head + glm::vec3(0, 0, 0.02f), {0.62f, 1.42f, 0.16f}, kWhite);
    // The dark box is 0.08 smaller each way than the white plate and its front is at z -0.1
    // against -0.06, so the white shows as a rim 0.04 wide.
    b.Box(head, {0.54f, 1.34f, 0.2f}, {0.05f, 0.05f, 0.06f, 1});
    for (float y : {kSignalUpperLamp, kSignalLowerLamp}) {
        // These unlit lenses lie at z -0.105, between the head's front at -0.1 and the lens of
        // MakeSignalLensMesh at -0.11, which covers them when placed at the same lamp height.
        Disc(b, {0, y, -0.105f}, 0.19f, {0.10f, 0.10f, 0.11f, 1});
        b.Box({0, y + 0.2f, -0.2f}, {0.44f, 0.04f, 0.22f}, {0.06f, 0.06f, 0.07f, 1});
    }
    b.Cone({0, 4.9f, 0}, {0, 5.1f, 0}, 0.12f, kDarkMetal);
    return b.Build();
}

tw::Mesh MakeSignalLensMesh() {
    tw::MeshBuilder b;
    Disc(b, {0, 0, -0.11f}, 0.17f, glm::vec4(1.0f));
    Ring(b, {0, 0, -0.112f}, 0.17f, 0.21f, glm::vec4(0.55f, 0.55f, 0.55f, 1));
    return b.Build();
}

tw::Mesh MakeSpeedBoardMesh(int number) {
    tw::MeshBuilder b;
    b.Cylinder({0, 0, 0}, {0, 2.6f, 0}, 0.06f, Shade(kRailHead, 0.85f), 10);
    glm::vec3 c(0, 2.6f, 0);
    // Back of the plate, then the face: red ring around a white disc.
    b.Cylinder(c + glm::vec3(0, 0, 0.04f), c + glm::vec3(0, 0, -0.02f), 0.62f, Shade(kRailHead, 0.7f), 28);
    // The face is stacked toward -Z: plate front at -0.02, disc at -0.024, ring at -0.025, digits
    // centred at -0.04. Equal depths would flicker.
    Ring(b, c + glm::vec3(0, 0, -0.025f), 0.47f, 0.6f, kWarningRed);
    Disc(b, c + glm::vec3(0, 0, -0.024f), 0.47f, kWhite, 28);
    // A negative number is shown as 0, which keeps a minus sign out of the text; text[i] - '0'
    // below is valid for digits alone.
    std::string text = std::to_string(number < 0 ? 0 : number);
    // Longer numbers keep their first three digits, so 1200 would read 120.
    if (text.size() > 3) text = text.substr(0, 3);
    float h = text.size() == 3 ? 0.34f : 0.42f;
    float pitch = h * 0.72f;
    // The text has at least one digit, so size() - 1 cannot wrap. Two digits have h 0.42 and pitch
    // 0.3024 and sit at x -0.1512 and 0.1512; a single one sits at 0.
    float span = pitch * float(text.size() - 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        float x = -span / 2 + pitch * float(i);
        Digit(b, text[i] - '0', c + glm::vec3(x, 0, -0.04f), h, {0.05f, 0.05f, 0.05f, 1});
    }
    return b.Build();
}

tw::Mesh MakeWarningBoardMesh() {
    tw::MeshBuilder b;
    for (float x : {-1.1f, 1.1f}) b.Box({x, 1.1f, 0}, {0.1f, 2.2f, 0.1f}, Shade(kRailHead, 0.8f));
    b.Box({0, 2.25f, 0.03f}, {3.0f, 1.2f, 0.06f}, {0.08f, 0.08f, 0.09f, 1});
    // Behind the black board and 0.1 larger each way, it shows as a yellow edge 0.05 wide.
    b.Box({0, 2.25f, 0.07f}, {3.1f, 1.3f, 0.02f}, {0.95f, 0.75f, 0.1f, 1});
    return b.Build();
}

tw::Mesh MakeChevronLampMesh(int row) {
    tw::MeshBuilder b;
    // A ">" of small round lamps, read from the front; rows step across the board from the left.
    float x0 = -0.8f + 0.8f * float(row);
    for (int i = -2; i <= 2; ++i) {
        // The middle lamp is furthest along +X: row 0 has x -1.02, -0.8, -0.58, -0.8, -1.02 from
        // bottom to top. The row is not clamped, and 3 would already run past the board's edge at
        // 1.5. Positions are in the warning board's own coordinates, so both meshes take the same
        // placement.
        float x = x0 + 0.22f * float(2 - std::abs(i)) - 0.22f;
        Disc(b, {x, 2.25f + 0.2f * float(i), -0.01f}, 0.075f, glm::vec4(1.0f), 10);
    }
    return b.Build();
}

tw::Mesh MakeWindmillBodyMesh() {
    tw::MeshBuilder b;
    // A tapering eight-sided tower of white boards on a stone base, with a dark cap.
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * float(i) / n, a1 = 2 * kPi * float(i + 1) / n;
        auto at = [](float a, float r, float y) { return glm::vec3(tw::Cos(a) * r, y, tw::Sin(a) * r); };
        glm::vec4 wall = i % 2 ? Shade(kWhite, 0.92f) : kWhite;
        model_parts::FacingQuad(b, at(a0, 3.0f, 1.5f), at(a1, 3.0f, 1.5f), at(a1, 1.7f, 10.5f),
                                at(a0, 1.7f, 10.5f), at((a0 + a1) / 2, 10.0f, 5.0f), wall);
        model_parts::FacingQuad(b, at(a0, 3.2f, 0), at(a1, 3.2f, 0), at(a1, 3.1f, 1.5f), at(a0, 3.1f, 1.5f),
                                at((a0 + a1) / 2, 10.0f, 0.7f), {0.55f, 0.5f, 0.45f, 1});
    }
    b.Sphere({0, 10.6f, 0}, {3.8f, 2.6f, 3.8f}, {0.25f, 0.2f, 0.18f, 1}, 10, 5);
    b.Box({0, 0.9f, -3.05f}, {1.0f, 1.8f, 0.2f}, {0.35f, 0.22f, 0.12f, 1});
    // The tower narrows upward, so the depth fits this height: at y 5.5 the corner radius is 3.0 -
    // 1.3 * 4 / 9 = 2.42, and the box runs from 2.35 to 2.55.
    b.Box({0, 5.5f, -2.45f}, {0.7f, 0.9f, 0.2f}, kGlass);
    b.Cylinder({0, kWindmillHub.y, 0}, kWindmillHub + glm::vec3(0, 0, -0.3f), 0.3f, kDarkMetal, 10);
    return b.Build();
}

tw::Mesh MakeWindmillRotorMesh() {
    tw::MeshBuilder b;
    b.Cylinder({-0.4f, 0, 0}, {0.4f, 0, 0}, 0.35f, kDarkMetal, 10);
    for (int i = 0; i < 4; ++i) {
        glm::quat q = AboutX(90.0f * float(i) + 15.0f);
        // q turns both the box and its centre about the hub; turning one alone would leave the
        // spar out of line. Being 7.0 long and centred at 3.5, it starts on the axis.
        b.Box(q * glm::vec3(-0.2f, 3.5f, 0), {0.12f, 7.0f, 0.18f}, {0.38f, 0.26f, 0.16f, 1}, q);
        b.Box(q * glm::vec3(-0.25f, 4.1f, 0.55f), {0.05f, 5.4f, 1.0f}, {0.90f, 0.86f, 0.76f, 1}, q);
    }
    return b.Build();
}

tw::Mesh MakeRoadCarMesh(int variant, glm::vec4 body) {
    tw::MeshBuilder b;
    glm::vec4 dark{0.08f, 0.08f, 0.09f, 1};
    float len = variant == 2 ? 4.6f : 4.0f;
    b.Box({0, 0.65f, 0}, {1.7f, 0.7f, len}, body);
    if (variant == 2) {
        b.Box({0, 1.45f, -0.3f}, {1.66f, 0.95f, len - 1.2f}, body);
        b.Box({0, 1.45f, len / 2 - 0.9f}, {1.6f, 0.7f, 0.05f}, kGlass);
    } else {
        // Variants other than 1 and 2 get the longer cabin, set back by 0.3.
        float cabin = variant == 1 ? 2.0f : 2.3f;
        float shift = variant == 1 ? 0.0f : -0.3f;
        b.Box({0, 1.3f, shift}, {1.5f, 0.62f, cabin}, Shade(body, 0.95f));
        b.Box({0, 1.3f, shift + cabin / 2 + 0.01f}, {1.4f, 0.5f, 0.03f}, kGlass);
        b.Box({0, 1.3f, shift - cabin / 2 - 0.01f}, {1.4f, 0.5f, 0.03f}, kGlass);
        for (float x : {-0.76f, 0.76f}) b.Box({x, 1.3f, shift}, {0.02f, 0.45f, cabin - 0.3f}, kGlass);
    }
    for (float x : {-0.85f, 0.85f})
        for (float z : {-len / 2 + 0.8f, len / 2 - 0.8f})
            b.Cylinder({x - 0.12f, 0.33f, z}, {x + 0.12f, 0.33f, z}, 0.33f, dark, 10);
    // Head lamps at the front (+Z), tail lamps behind.
    for (float x : {-0.6f, 0.6f}) {
        b.Box({x, 0.75f, len / 2 + 0.01f}, {0.3f, 0.15f, 0.03f}, kLamp);
        b.Box({x, 0.75f, -len / 2 - 0.01f}, {0.3f, 0.15f, 0.03f}, kWarningRed);
    }
    return b.Build();
}

tw::Mesh MakeTrackBlockerMesh() {
    tw::MeshBuilder b;
    glm::vec4 rock{0.46f, 0.43f, 0.40f, 1};
    const glm::vec3 rocks[] = {{-1.2f, 0.5f, 0.3f},  {0.3f, 0.7f, 0.0f}, {1.4f, 0.45f, 0.5f},
                               {-0.4f, 0.35f, 1.2f}, {0.9f, 1.2f, 0.4f}, {-0.8f, 1.0f, -0.2f},
                               {0.1f, 1.5f, 0.6f}};
    int i = 0;
    for (glm::vec3 p : rocks) {
        // The scale follows from the index, so the pile is the same each time: (i * 7) % 4 runs 0,
        // 3, 2, 1 and repeats, giving 1.0, 1.75, 1.5 and 1.25.
        float s = 1.0f + 0.25f * float((i * 7) % 4);
        b.Sphere(p, glm::vec3(1.4f, 1.1f, 1.3f) * s, Shade(rock, 0.8f + 0.07f * float(i % 4)), 7, 4);
        ++i;
    }
    // A red-and-white barrier plank, knocked askew, in front of the pile.
    glm::quat tilt = AboutZ(8.0f);
    for (int s = 0; s < 6; ++s) {
        float x = -1.5f + 0.6f * float(s);
        // Pieces 0.6 wide at steps of 0.6 meet edge to edge. The tilt turns each centre as well as
        // each box, so the six stay in line as one sloping plank; the shift in z comes after.
        b.Box(tilt * glm::vec3(x, 1.0f, 0) + glm::vec3(0, 0, -1.2f), {0.6f, 0.35f, 0.1f},
              s % 2 ? kWhite : kWarningRed, tilt);
    }
    for (float x : {-1.6f, 1.6f}) b.Box({x, 0.5f, -1.2f}, {0.1f, 1.0f, 0.1f}, kDarkMetal);
    return b.Build();
}

}  // namespace game
