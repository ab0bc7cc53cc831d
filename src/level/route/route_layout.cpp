// Laying the pieces one after another: a cursor with a position, a bed height and a heading walks the
// description, appending samples; junctions leave their wrong branches behind as separate lines.
#include "level/route/route_layout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "content/models/station_style_models.h"

namespace game::route {
namespace {

constexpr float kDeg = glm::pi<float>() / 180.0f;
// Curves are sampled every few degrees and never more than this many metres apart.
constexpr float kCurveStepDegrees = 3.0f;
constexpr float kCurveStepMetres = 6.0f;
// The junction's diverging curve: both sides leave the straight by this much.
constexpr float kDivergeDegrees = 12.0f;
constexpr float kDivergeRadius = 220.0f;
// A wrong branch runs on past its curve (the junction's `wrong=`) and ends blocked; the failure volume
// stands this far before that.
constexpr float kFailBeforeEnd = 12.0f;
// A wrong leg keeps this far from a crossing's road, but is never cut shorter than this.
constexpr float kRoadClearance = 12.0f;
constexpr float kShortestWrongLeg = 60.0f;
// The final station's last waypoint stands this far before its buffer stop.
constexpr float kBufferClearance = 3.0f;

// The vector has unit length and no vertical part, so a grade changes the height of samples but
// leaves their tangents level.
glm::vec3 Forward(float heading) {
    return {std::sin(heading), 0.0f, std::cos(heading)};
}

struct Cursor {
    glm::vec3 p{0.0f};
    float heading = 0.0f;  // radians; 0 = +Z, growing to the right
};

// Splits the length into equal steps no longer than `spacing`, each ending in a waypoint, and
// leaves the cursor at the far end with its heading unchanged. With the default spacing, 80 m
// gives four steps of 20 m and 90 m gives five of 18 m.
void LayStraight(Polyline& line, Cursor& c, float length, float rise, float spacing = 20.0f) {
    if (line.samples.empty()) line.Add(c.p, Forward(c.heading), true);
    const glm::vec3 f = Forward(c.heading);
    // The small subtraction stops a rounding error in the quotient from adding a step, and the
    // lower bound of 1 keeps the division by n valid.
    const int n = std::max(1, int(std::ceil(length / spacing - 1e-4f)));
    const glm::vec3 from = c.p;
    for (int i = 1; i <= n; ++i) {
        float k = float(i) / float(n);
        line.Add(from + f * (length * k) + glm::vec3(0, rise * k, 0), f, true);
    }
    c.p = from + f * length + glm::vec3(0, rise, 0);
}

// Walks a level arc about a fixed centre, computing each point from the starting heading so that
// errors do not build up from step to step.
void LayCurve(Polyline& line, Cursor& c, Side side, float degrees, float radius) {
    if (line.samples.empty()) line.Add(c.p, Forward(c.heading), true);
    const float sign = side == Side::Right ? 1.0f : -1.0f;
    const float total = degrees * kDeg;
    // The smaller angle wins. At radius 60 the 3 degree limit rules (about 3.1 m); at radius 220
    // the 6 m limit does (about 1.6 degrees), so a 12 degree turn takes eight steps.
    const float step = std::min(kCurveStepDegrees * kDeg, kCurveStepMetres / radius);
    const int n = std::max(1, int(std::ceil(total / step)));
    const glm::vec3 centre = c.p + RightOf(Forward(c.heading)) * (sign * radius);
    const float h0 = c.heading;
    for (int i = 1; i <= n; ++i) {
        float h = h0 + sign * total * float(i) / float(n);
        // The point on the circle whose tangent is Forward(h): back from the centre by the right vector.
        glm::vec3 p = centre - RightOf(Forward(h)) * (sign * radius);
        p.y = c.p.y;
        line.Add(p, Forward(h), true);
    }
    c.heading = h0 + sign * total;
    // Taking the last sample rather than a fresh calculation makes the next piece start exactly
    // where this one ended.
    c.p = line.samples.back().position;
}

}  // namespace

// Drops the vertical part before normalising. A vertical or zero direction has no right side, so
// +X is returned instead of dividing by zero.
glm::vec3 RightOf(glm::vec3 forward) {
    glm::vec3 r(forward.z, 0.0f, -forward.x);
    float len = glm::length(r);
    return len > 0.0f ? r / len : glm::vec3(1, 0, 0);
}

glm::quat FacingRotation(glm::vec3 forward) {
    return glm::angleAxis(std::atan2(forward.x, forward.z), glm::vec3(0, 1, 0));
}

// Distances are summed from straight chords in three dimensions. A curve therefore measures
// slightly less than its true arc and a grade slightly more than its stated length, which is why
// positions along the line are read from Length() and not added up from the pieces.
void Polyline::Add(glm::vec3 position, glm::vec3 tangent, bool node) {
    float s = samples.empty() ? 0.0f : samples.back().s + glm::length(position - samples.back().position);
    samples.push_back({position, tangent, s, node});
}

LineSample Polyline::At(float s) const {
    if (samples.empty()) return {};
    if (s <= 0.0f) return samples.front();
    if (s >= Length()) return samples.back();
    // The two clamps above leave s greater than the first sample's 0 and below the last, so the
    // search finds a sample that has one before it and `it - 1` is valid.
    auto it = std::lower_bound(samples.begin(), samples.end(), s,
                               [](const LineSample& a, float v) { return a.s < v; });
    const LineSample& b = *it;
    const LineSample& a = *(it - 1);
    float span = b.s - a.s;
    float k = span > 0.0f ? (s - a.s) / span : 0.0f;
    LineSample out;
    out.position = glm::mix(a.position, b.position, k);
    // A blend of two unit vectors is shorter than one, so it is normalised again; opposite
    // tangents can cancel out, and then the later one is used.
    glm::vec3 t = glm::mix(a.tangent, b.tangent, k);
    out.tangent = glm::length(t) > 0.0f ? glm::normalize(t) : b.tangent;
    out.s = s;
    return out;
}

// Distances in the slice start again from 0, because Add measures them afresh.
Polyline Polyline::Slice(float s0, float s1) const {
    Polyline out;
    LineSample a = At(s0);
    out.Add(a.position, a.tangent, true);
    // Samples within 5 cm of either cut are left out, so the exact end samples do not get a near
    // duplicate beside them.
    for (const LineSample& x : samples)
        if (x.s > s0 + 0.05f && x.s < s1 - 0.05f) out.Add(x.position, x.tangent, x.node);
    LineSample b = At(s1);
    out.Add(b.position, b.tangent, true);
    return out;
}

namespace {

void LayoutError(RouteLayout& out, const RouteDescription& route, int line, const std::string& message) {
    out.errors.push_back({route.file, line, message});
}

// A station, stop or final station: straight track along its platform.
void LayPlatform(RouteLayout& out, const RouteDescription& route, Cursor& c, const TrackPiece& piece) {
    Polyline& line = out.main;
    const float s0 = line.Length();
    if (c.p.y > 0.05f)
        LayoutError(out, route, piece.line,
                    "a station must stand at ground level (the line is " + std::to_string(c.p.y) + " m up)");
    if (piece.kind == PieceKind::Station) {
        // Fixed waypoints at the start: the train starts between the second and the third.
        LayStraight(line, c, kNode1S, 0.0f, kNode1S);
        LayStraight(line, c, kNode2S - kNode1S, 0.0f, kNode2S - kNode1S);
        LayStraight(line, c, piece.length - kNode2S, 0.0f);
        out.startS = kStartS;
    } else {
        LayStraight(line, c, piece.length, 0.0f);
    }
    PlatformLayout p;
    p.kind = piece.kind;
    p.name = piece.name;
    p.s0 = s0;
    p.s1 = line.Length();
    p.side = piece.params.Text("side") == "right" ? Side::Right : Side::Left;
    p.style = std::max(0, StationStyleNamed(piece.params.Text("style"), route.cargo));
    out.platforms.push_back(p);
    if (piece.kind == PieceKind::Final) {
        out.endS = line.Length() - kBufferClearance;
        out.finalStopS = s0 + piece.length * 0.5f;
    }
}

// A junction: its straight approach, then the correct choice continues the line and the two others
// each lay a short wrong branch of their own.
void LayJunction(RouteLayout& out, const RouteDescription& route, Cursor& c, const TrackPiece& piece) {
    Polyline& line = out.main;
    if (c.p.y > 0.05f) LayoutError(out, route, piece.line, "a junction must stand at ground level");
    LayStraight(line, c, kJunctionApproach - kBranchLead, 0.0f);
    LayStraight(line, c, kBranchLead, 0.0f);
    JunctionLayout j;
    j.correct = piece.correct;
    j.splitS = line.Length();
    j.line = piece.line;
    j.announce = piece.radius > 0.0f ? piece.radius : kDefaultAnnounce;
    const Cursor split = c;
    const int index = int(out.junctions.size());
    out.junctions.push_back(j);
    for (Choice choice : {Choice::Left, Choice::Straight, Choice::Right}) {
        Cursor b = split;
        Polyline* target = &line;
        WrongBranchLayout wrong;
        if (choice != piece.correct) {
            wrong.junction = index;
            wrong.choice = choice;
            Cursor lead = split;
            lead.p -= Forward(split.heading) * kBranchLead;
            wrong.line.Add(lead.p, Forward(split.heading), true);
            wrong.line.Add(split.p, Forward(split.heading), true);
            target = &wrong.line;
        }
        if (choice == Choice::Straight)
            LayStraight(*target, b, kDivergeRadius * kDivergeDegrees * kDeg, 0.0f);
        else
            LayCurve(*target, b, choice == Choice::Left ? Side::Left : Side::Right, kDivergeDegrees,
                     kDivergeRadius);
        if (choice == piece.correct) {
            c = b;
        } else {
            LayStraight(wrong.line, b, piece.length > 0.0f ? piece.length : kDefaultWrongLeg, 0.0f);
            wrong.failS = wrong.line.Length() - kFailBeforeEnd;
            out.wrong.push_back(std::move(wrong));
        }
    }
}

// A wrong leg that would run into a level crossing's road ends blocked before it instead.
void ClipWrongLegsAtRoads(RouteLayout& out, const RouteDescription& route) {
    for (const RouteItem& item : route.items) {
        if (item.kind != "crossing") continue;
        const float at =
            out.pieceEnd[std::size_t(std::clamp(item.afterPiece, 0, int(out.pieceEnd.size()) - 1))] + item.at;
        const LineSample c = out.main.At(at);
        const glm::vec3 across = RightOf(c.tangent);
        const float half = float(item.params.Number("length", 90.0));
        const float reach = float(item.params.Number("width", 7.0)) * 0.5f + kRoadClearance;
        for (WrongBranchLayout& wrong : out.wrong) {
            for (float s = kBranchLead + 10.0f; s <= wrong.line.Length(); s += 2.0f) {
                const glm::vec3 d = wrong.line.At(s).position - c.position;
                const float x = glm::dot(d, across);
                const float off = glm::length(d - across * x);
                if (std::abs(x) > half + reach || off > reach) continue;
                const float end = std::max(kShortestWrongLeg, s - kRoadClearance);
                if (end < wrong.line.Length()) {
                    wrong.line = wrong.line.Slice(0.0f, end);
                    wrong.failS = wrong.line.Length() - kFailBeforeEnd;
                }
                break;
            }
        }
    }
}

}  // namespace

RouteLayout LayOut(const RouteDescription& route) {
    RouteLayout out;
    Cursor c;
    Polyline& line = out.main;
    line.Add(c.p, Forward(c.heading), true);
    out.pieceEnd.push_back(0.0f);
    for (const TrackPiece& piece : route.pieces) {
        switch (piece.kind) {
            case PieceKind::Station:
            case PieceKind::Stop:
            case PieceKind::Final:
                LayPlatform(out, route, c, piece);
                break;
            case PieceKind::Straight:
                LayStraight(line, c, piece.length, 0.0f);
                break;
            case PieceKind::Grade:
                LayStraight(line, c, piece.length, piece.rise);
                if (c.p.y < -0.01f) LayoutError(out, route, piece.line, "the line runs below the ground");
                break;
            case PieceKind::Curve:
                LayCurve(line, c, piece.side, piece.angle, piece.radius);
                break;
            case PieceKind::Junction:
                LayJunction(out, route, c, piece);
                break;
        }
        out.pieceEnd.push_back(line.Length());
    }
    if (out.endS <= 0.0f) out.endS = line.Length();
    ClipWrongLegsAtRoads(out, route);
    return out;
}

// Neighbouring segments overlap by kBranchLead. Splits at 200 and 500 give 0 to 200, 198 to 500,
// and 498 to endS.
std::vector<Polyline> MainSegments(const RouteLayout& layout) {
    std::vector<Polyline> out;
    float from = 0.0f;
    for (const JunctionLayout& j : layout.junctions) {
        out.push_back(layout.main.Slice(from, j.splitS));
        from = j.splitS - kBranchLead;
    }
    out.push_back(layout.main.Slice(from, layout.endS));
    return out;
}

}  // namespace game::route
