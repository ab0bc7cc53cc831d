/*
 * Draws square tile pictures by evaluating geometry at sample points instead of loading images. A
 * part name is parsed by Describe into a Picture, a short list of centre lines and flags, and
 * Shade then turns any point of the tile into a colour from that Picture. DrawRailPartSprite
 * averages those colours into pixels, while the two panel marks bypass Picture and are drawn by
 * Marks on a transparent ground. Both routes end in Finish, which converts to bytes and builds the
 * sprite. Tile space runs from -0.5 to 0.5 on each axis with +Y up.
 */
#include "content/sprites/rail_part_sprites.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/trig.h"

namespace game {
namespace {

using glm::vec2;
using glm::vec3;

constexpr vec3 kGrassA{0.42f, 0.62f, 0.30f};
constexpr vec3 kGrassB{0.38f, 0.57f, 0.27f};
constexpr vec3 kBorder{0.24f, 0.38f, 0.20f};
constexpr vec3 kBallast{0.58f, 0.55f, 0.50f};
constexpr vec3 kSleeper{0.42f, 0.28f, 0.16f};
constexpr vec3 kRail{0.88f, 0.89f, 0.92f};
constexpr vec3 kAsphalt{0.25f, 0.25f, 0.27f};
constexpr vec3 kMarking{0.97f, 0.95f, 0.80f};
constexpr vec3 kPlatform{0.80f, 0.76f, 0.68f};
constexpr vec3 kRed{0.86f, 0.14f, 0.12f};
constexpr vec3 kBlue{0.15f, 0.35f, 0.75f};
constexpr vec3 kDark{0.12f, 0.12f, 0.14f};
constexpr vec3 kYellow{0.98f, 0.82f, 0.15f};

vec2 Dir(int heading) {
    switch (heading) {
        case 0:
            return {0, -1};
        case 1:
            return {-1, 0};
        case 2:
            return {0, 1};
        default:
            return {1, 0};
    }
}
// A clockwise quarter turn: facing up (0, 1) gives (1, 0), facing down (0, -1) gives (-1, 0).
vec2 RightOf(vec2 d) {
    return {d.y, -d.x};
}

// A track's centre line: a straight from a to b, or a quarter circle of radius 0.5 around `centre`.
struct Track {
    // Selects which fields count: a and b for a straight, only centre for a curve. The ends of a
    // straight must differ, as Distance divides by its squared length.
    bool curve = false;
    vec2 a{0.0f}, b{0.0f}, centre{0.0f};
    // Returns the unsigned distance to the centre line and sets `along` to the position on it,
    // which spaces sleepers and road dashes. A straight is clamped to its ends, so points beyond
    // them measure to the end point.
    float Distance(vec2 p, float& along) const {
        if (!curve) {
            const vec2 ab = b - a;
            const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            along = t * glm::length(ab);
            return glm::length(p - (a + ab * t));
        }
        const vec2 q = p - centre;
        // Arc length is angle times the radius 0.5. It can be negative, which is why Shade adds 10
        // before fmod.
        along = tw::Atan2(q.y, q.x) * 0.5f;
        return std::abs(glm::length(q) - 0.5f);
    }
};

// From the middle of the edge opposite `heading` to the middle of the edge on its right.
Track CurveFor(int heading) {
    const vec2 d = Dir(heading), r = RightOf(d);
    Track t;
    t.curve = true;
    // The centre is a tile corner, so only a quarter of the circle falls inside the tile. Heading
    // 2 gives (0.5, -0.5), and the arc joins the bottom edge's middle to the right edge's middle.
    t.centre = (-d + r) * 0.5f;
    return t;
}
// `from` and `to` are signed distances from the tile's middle, provided d has unit length.
Track StraightAlong(vec2 d, float from = -0.5f, float to = 0.5f) {
    Track t;
    t.a = d * from;
    t.b = d * to;
    return t;
}

struct Picture {
    std::vector<Track> tracks;
    std::vector<Track> roads;
    bool platform = false;
    vec2 platformSide{0.0f};
    bool buffer = false;
    vec2 bufferAt{0.0f};
    // Heading 0 to 3, or -1 for no train.
    int trainHeading = -1;
    int wagons = 0;
    bool car = false;
    bool empty = false;
};

// Paints in layers, a later match overwriting an earlier one, so the order of the blocks decides
// what lies on top.
vec3 Shade(const Picture& pic, vec2 p) {
    const float edge = std::max(std::abs(p.x), std::abs(p.y));
    vec3 c =
        ((int(std::floor((p.x + 0.5f) * 8)) + int(std::floor((p.y + 0.5f) * 8))) % 2) ? kGrassA : kGrassB;
    if (pic.empty) c = glm::mix(c, vec3(0.55f, 0.62f, 0.55f), 0.35f);
    // Returning here keeps the border above everything else, whatever reaches the tile's edge.
    if (edge > 0.47f) return kBorder;
    float along = 0.0f;
    for (const Track& road : pic.roads) {
        const float d = road.Distance(p, along);
        if (d < 0.30f) c = kAsphalt;
        if (d < 0.3f && d > 0.27f) c = kMarking;
        // Dashes 0.1 long repeat every 0.2. The added 10 is a whole number of periods, here and
        // for the sleepers' 0.125, so it makes the operand positive without shifting the pattern.
        if (d < 0.015f && std::fmod(along + 10.0f, 0.2f) < 0.1f) c = kMarking;
    }
    if (pic.platform) {
        const float side = glm::dot(p, pic.platformSide);
        if (side > 0.22f && side < 0.44f) c = kPlatform;
        if (side > 0.22f && side < 0.24f) c = kYellow;
    }
    // Ballast, sleepers and rails each get their own pass over all tracks. In a single pass, the
    // second track of a switch or crossing would bury the first one's rails under its ballast.
    for (const Track& t : pic.tracks) {
        const float d = t.Distance(p, along);
        if (d < 0.17f) c = glm::mix(c, kBallast, 0.9f);
    }
    for (const Track& t : pic.tracks) {
        const float d = t.Distance(p, along);
        if (d < 0.13f && std::fmod(along + 10.0f, 0.125f) < 0.05f) c = kSleeper;
    }
    for (const Track& t : pic.tracks) {
        const float d = t.Distance(p, along);
        // The distance is unsigned, so one test yields both rails, 0.075 either side of the centre
        // line.
        if (std::abs(d - 0.075f) < 0.018f) c = kRail;
    }
    if (pic.buffer && glm::length(p - pic.bufferAt) < 0.14f) c = kRed;
    if (pic.trainHeading >= 0) {
        const vec2 d = Dir(pic.trainHeading), r = RightOf(d);
        const float u = glm::dot(p, d), v = glm::dot(p, r);
        // The locomotive: a blue body with a pointed nose toward its heading.
        if (std::abs(v) < 0.11f && u > -0.05f && u < 0.30f - std::abs(v)) c = kBlue;
        if (std::abs(v) < 0.05f && u > 0.12f && u < 0.2f) c = kYellow;
        for (int w = 0; w < pic.wagons; ++w) {
            // Wagons start at -0.12, -0.25 and -0.38, each 0.10 long with a gap of 0.03. The third
            // would end at -0.48, so the border trims its tail.
            const float start = -0.12f - 0.13f * float(w);
            if (std::abs(v) < 0.09f && u < start && u > start - 0.10f) c = kRed;
        }
    }
    if (pic.car) {
        if (std::abs(p.x) < 0.10f && std::abs(p.y) < 0.18f) c = kRed;
        if (std::abs(p.x) < 0.07f && std::abs(p.y - 0.06f) < 0.05f) c = kDark;
    }
    return c;
}

// The heading is the last character; anything outside '0' to '3', or an empty name, counts as 0.
int Digit(std::string_view part) {
    const char last = part.empty() ? '0' : part.back();
    return last >= '0' && last <= '3' ? last - '0' : 0;
}

bool Starts(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// Appends to `pic`, so it expects a fresh one, and returns false without touching it when no rule
// matches. "road_car_" must be tested before "road_", which is also its prefix.
bool Describe(std::string_view part, Picture& pic) {
    const int d = Digit(part);
    const vec2 axis = (d == 0 || d == 2) ? vec2(0, 1) : vec2(1, 0);
    if (part == "basePlaneBordered") {
        pic.empty = true;
    } else if (Starts(part, "railStraight_")) {
        pic.tracks.push_back(StraightAlong(d == 0 ? vec2(0, 1) : vec2(1, 0)));
    } else if (Starts(part, "railCurve_")) {
        pic.tracks.push_back(CurveFor(d));
    } else if (Starts(part, "railSwich_")) {
        pic.tracks.push_back(StraightAlong(Dir(d)));
        // Straight and curve both enter at the edge opposite the heading, so they share that end
        // and part from there.
        pic.tracks.push_back(CurveFor(d));
    } else if (Starts(part, "railCross_")) {
        pic.tracks.push_back(StraightAlong({0, 1}));
        pic.tracks.push_back(StraightAlong({1, 0}));
    } else if (Starts(part, "railStation_")) {
        const vec2 a = d == 0 ? vec2(0, 1) : vec2(1, 0);
        pic.tracks.push_back(StraightAlong(a));
        pic.platform = true;
        pic.platformSide = RightOf(a);
    } else if (Starts(part, "railEnd_")) {
        // The track stops short of the far edge, and the buffer's disc at 0.22 covers its end.
        pic.tracks.push_back(StraightAlong(Dir(d), -0.5f, 0.2f));
        pic.buffer = true;
        pic.bufferAt = Dir(d) * 0.22f;
    } else if (Starts(part, "roadCross_")) {
        const vec2 a = d == 0 ? vec2(0, 1) : vec2(1, 0);
        pic.roads.push_back(StraightAlong(RightOf(a)));
        pic.tracks.push_back(StraightAlong(a));
    } else if (Starts(part, "railStart_train@")) {
        pic.tracks.push_back(StraightAlong(Dir(d)));
        pic.trainHeading = d;
        const std::size_t at = part.find('@');
        // The count is the single character after the first '@', clamped to 0 to 3:
        // "railStart_train@2@_3" gives two wagons and heading 3, and a '7' would give three.
        // Nothing after the '@' means none.
        pic.wagons = at + 1 < part.size() ? std::clamp(part[at + 1] - '0', 0, 3) : 0;
    } else if (Starts(part, "road_car_")) {
        pic.roads.push_back(StraightAlong(d == 0 ? vec2(0, 1) : vec2(1, 0)));
        pic.car = true;
    } else if (Starts(part, "road_")) {
        pic.roads.push_back(StraightAlong(d == 0 ? vec2(0, 1) : vec2(1, 0)));
    } else {
        return false;
    }
    (void)axis;
    return true;
}

// Expects size * size pixels, in rows. Channels are clamped to 0..1 and rounded to the nearest
// byte, so 0.5 becomes 128.
tw::SpriteRef Finish(std::string_view part, const std::vector<glm::vec4>& pixels, int size) {
    auto texture = std::make_shared<tw::Texture>(std::string(part), size, size);
    auto& out = texture->MutablePixels();
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (int c = 0; c < 4; ++c)
            out[i * 4 + std::size_t(c)] = std::uint8_t(glm::clamp(pixels[i][c], 0.0f, 1.0f) * 255.0f + 0.5f);
    texture->MarkChanged();
    return tw::MakeSprite(std::string(part), texture);
}

tw::SpriteRef Marks(std::string_view part) {
    const int size = kRailPartSpritePixels;
    std::vector<glm::vec4> px(std::size_t(size * size), glm::vec4(0.0f));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples the pixel's middle and flips y, so row 0 has the highest p.y.
            const vec2 p((x + 0.5f) / size - 0.5f, 0.5f - (y + 0.5f) / size);
            glm::vec4& c = px[std::size_t(y * size + x)];
            if (part == "trainIndicator") {
                const float r = glm::length(p);
                if (r < 0.30f) c = glm::vec4(1.0f);
                if (r < 0.30f && r > 0.24f) c = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
            } else {
                // An arrow pointing up (+Y): shaft and head, white with a dark rim.
                const bool shaft = std::abs(p.x) < 0.06f && p.y > -0.36f && p.y < 0.12f;
                const bool head = p.y >= 0.08f && p.y < 0.40f && std::abs(p.x) < (0.40f - p.y) * 0.75f;
                const bool rim = std::abs(p.x) < 0.09f && p.y > -0.39f && p.y < 0.14f;
                const bool rimHead = p.y >= 0.05f && p.y < 0.44f && std::abs(p.x) < (0.44f - p.y) * 0.8f;
                // The dark, slightly larger outline goes first, so the white arrow leaves it
                // showing only as a rim.
                if (rim || rimHead) c = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
                if (shaft || head) c = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
            }
        }
    return Finish(part, px, size);
}

}  // namespace

tw::SpriteRef DrawRailPartSprite(std::string_view part) {
    if (part == "trainIndicator" || part == "switchArrow") return Marks(part);
    Picture pic;
    if (!Describe(part, pic)) return nullptr;
    const int size = kRailPartSpritePixels;
    std::vector<glm::vec4> px(std::size_t(size * size));
    // 2 x 2 samples per pixel keep the rails' edges smooth.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            vec3 sum(0.0f);
            for (int s = 0; s < 4; ++s) {
                // s % 2 picks the column and s / 2 the row, placing samples at 0.25 and 0.75 of
                // the pixel each way.
                const vec2 p((x + 0.25f + 0.5f * float(s % 2)) / size - 0.5f,
                             0.5f - (y + 0.25f + 0.5f * float(s / 2)) / size);
                sum += Shade(pic, p);
            }
            // Four samples, hence the quarter; tiles are fully opaque, unlike the marks.
            px[std::size_t(y * size + x)] = glm::vec4(sum * 0.25f, 1.0f);
        }
    return Finish(part, px, size);
}

}  // namespace game
