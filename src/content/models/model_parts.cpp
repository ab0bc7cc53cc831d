/*
 * Builds track and other extruded shapes from a centre line sampled as positions with headings.
 * The straight and arc samplers produce such a path, and the sweep carries a cross-section along
 * it, joining neighbouring samples with quads. The track builder layers swept ballast, evenly
 * spaced sleeper boxes and swept rails on the same path, each layer's height resting on the one
 * below. Geometry goes into the caller's MeshBuilder, and the one lasting state is a box mesh
 * cached on first use.
 */
#include "content/models/model_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "content/models/model_dimensions.h"
#include "engine/core/trig.h"
#include "engine/render/primitives.h"

namespace game::model_parts {

using tw::MeshBuilder;

std::vector<PathSample> StraightPath(glm::vec3 from, glm::vec3 to) {
    // The two points must differ, since a zero-length difference has no direction to normalise.
    glm::vec3 t = glm::normalize(to - from);
    return {{from, t}, {to, t}};
}

// Needs at least one segment, because the angle step divides by that count.
std::vector<PathSample> ArcPath(glm::vec3 centre, float radius, float a0, float a1, int segments) {
    std::vector<PathSample> out;
    float dir = a1 > a0 ? 1.0f : -1.0f;
    for (int i = 0; i <= segments; ++i) {
        float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        glm::vec3 p = centre + radius * glm::vec3(tw::Cos(a), 0.0f, tw::Sin(a));
        // This is the circle's own tangent, not the chord's, flipped when the angle decreases so
        // that it points along the direction of travel.
        glm::vec3 t = dir * glm::vec3(-tw::Sin(a), 0.0f, tw::Cos(a));
        out.push_back({p, t});
    }
    return out;
}

glm::vec3 RightOf(glm::vec3 t) {
    // Dropping the heading's y keeps the result level on a slope; a purely vertical heading would
    // leave nothing to normalise.
    return glm::normalize(glm::vec3(t.z, 0.0f, -t.x));
}

glm::quat YawOf(glm::vec3 t) {
    return tw::AngleAxis(tw::Atan2(t.x, t.z), glm::vec3(0, 1, 0));
}

float PathLength(const std::vector<PathSample>& path) {
    float len = 0;
    for (std::size_t i = 1; i < path.size(); ++i) len += glm::length(path[i].position - path[i - 1].position);
    return len;
}

void FacingTriangle(MeshBuilder& b, glm::vec3 a, glm::vec3 bb, glm::vec3 c, glm::vec3 towards,
                    glm::vec4 colour) {
    // The cross product gives the side the current winding faces; swapping two corners reverses
    // it.
    if (glm::dot(glm::cross(bb - a, c - a), towards) < 0.0f) std::swap(bb, c);
    b.Triangle(a, bb, c, colour);
}

void FacingQuad(MeshBuilder& b, glm::vec3 a, glm::vec3 bb, glm::vec3 c, glm::vec3 d, glm::vec3 towards,
                glm::vec4 colour) {
    // Swapping the opposite corners bb and d reverses the winding yet keeps the outline: a-bb-c-d
    // becomes a-d-c-bb. Swapping neighbours would cross the edges.
    if (glm::dot(glm::cross(bb - a, c - a), towards) < 0.0f) std::swap(bb, d);
    b.Quad(a, bb, c, d, colour);
}

void Sweep(MeshBuilder& b, const std::vector<PathSample>& path, const std::vector<glm::vec2>& profile,
           glm::vec4 colour, bool caps) {
    if (path.size() < 2 || profile.size() < 2) return;
    auto at = [&](std::size_t i, std::size_t k) {
        glm::vec3 r = RightOf(path[i].tangent);
        // Profile heights go straight up in world Y, so cross-sections stay upright even where the
        // path climbs.
        return path[i].position + r * profile[k].x + glm::vec3(0, profile[k].y, 0);
    };
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
            // Going along the path and then across the profile from left over to right faces outwards.
            b.Quad(at(i, k), at(i + 1, k), at(i + 1, k + 1), at(i, k + 1), colour);
        }
    }
    if (!caps) return;
    for (int end = 0; end < 2; ++end) {
        std::size_t i = end == 0 ? 0 : path.size() - 1;
        glm::vec3 out = end == 0 ? -path[i].tangent : path[i].tangent;
        // The cap is a fan from the first profile point, which suits convex profiles; a two-point
        // profile gets no cap.
        for (std::size_t k = 1; k + 1 < profile.size(); ++k) {
            FacingTriangle(b, at(i, 0), at(i, k), at(i, k + 1), out, model_parts::Shade(colour, 0.9f));
        }
    }
}

const tw::Mesh& OpenBox() {
    static const tw::Mesh box = [] {
        tw::Mesh cube = tw::MakeCube();
        tw::Mesh open;
        std::vector<std::int64_t> remap(cube.positions.size(), -1);
        // Keeps every face but the one facing -Y, sharing vertices as the cube does.
        for (std::size_t i = 0; i < cube.indices.size(); i += 3) {
            // One corner's normal decides for the whole triangle, which relies on the cube having
            // separate vertices for each face.
            if (cube.normals[cube.indices[i]].y < -0.5f) continue;
            for (int k = 0; k < 3; ++k) {
                std::uint32_t v = cube.indices[i + k];
                if (remap[v] < 0) {
                    remap[v] = static_cast<std::int64_t>(open.positions.size());
                    open.positions.push_back(cube.positions[v]);
                    open.normals.push_back(cube.normals[v]);
                    open.colours.push_back(cube.colours[v]);
                    open.uvs.push_back(cube.uvs[v]);
                }
                open.indices.push_back(static_cast<std::uint32_t>(remap[v]));
            }
        }
        open.MarkChanged();
        return open;
    }();
    return box;
}

void Track(MeshBuilder& b, const std::vector<PathSample>& path, const TrackParts& parts) {
    using namespace palette;
    const float ballastTop = 0.15f, sleeperHeight = 0.1f;
    if (parts.ballast) {
        Sweep(b, path, {{-1.45f, 0.0f}, {-1.0f, ballastTop}, {1.0f, ballastTop}, {1.45f, 0.0f}}, kBallast,
              false);
    }
    if (parts.sleepers) {
        float length = PathLength(path);
        const float pitch = parts.sleeperPitch;
        // Rounds to the nearest whole number of sleepers, at least one, then stretches the step to
        // fit: a length of 10.2 at pitch 0.5 gives 20 sleepers 0.51 apart.
        int count = std::max(1, static_cast<int>(std::floor(length / pitch + 0.5f)));
        // Sleepers sit half a pitch in from the ends so that neighbouring tiles keep the spacing.
        float step = length / static_cast<float>(count);
        float s = step * 0.5f;
        std::size_t seg = 1;
        float segStart = 0;
        for (int n = 0; n < count; ++n, s += step) {
            // Distance s only grows, so the segment search resumes where it stopped. The size
            // check holds it on the last segment if rounding carries s past the end.
            while (seg + 1 < path.size() &&
                   segStart + glm::length(path[seg].position - path[seg - 1].position) < s) {
                segStart += glm::length(path[seg].position - path[seg - 1].position);
                ++seg;
            }
            const PathSample& p0 = path[seg - 1];
            const PathSample& p1 = path[seg];
            float segLen = glm::length(p1.position - p0.position);
            // Repeated path points make a zero-length segment, where dividing would fail.
            float f = segLen > 0 ? std::clamp((s - segStart) / segLen, 0.0f, 1.0f) : 0.0f;
            glm::vec3 pos = glm::mix(p0.position, p1.position, f);
            // Blending two unit headings on a curve gives a shorter vector, hence the normalising.
            glm::vec3 tan = glm::normalize(glm::mix(p0.tangent, p1.tangent, f));
            // A slight shade alternation keeps rows of sleepers from reading as one plank.
            glm::vec4 wood = Shade(kSleeper, n % 3 == 0 ? 0.9f : (n % 3 == 1 ? 1.0f : 1.07f));
            glm::mat4 m =
                glm::translate(glm::mat4(1.0f), pos + glm::vec3(0, ballastTop + sleeperHeight * 0.5f, 0)) *
                glm::mat4_cast(YawOf(tan));
            b.Append(OpenBox(), glm::scale(m, glm::vec3(1.7f, sleeperHeight, 0.24f)), wood);
        }
    }
    if (parts.rails) {
        // With no lift this is 0.15 + 0.1 = 0.25, and the head adds 0.12 to reach 0.37, which is
        // kRailTopHeight. Change these heights together, or vehicles will float or sink.
        const float base = ballastTop + sleeperHeight + parts.railLift;
        for (float side : {-kTrackGauge * 0.5f, kTrackGauge * 0.5f}) {
            // A dark web under a bright head: the rail's foot hides in the sleepers' shadow anyway, and
            // five faces a step keep long curves cheap.
            Sweep(b, path, {{side - 0.03f, base}, {side - 0.03f, base + 0.08f}}, kRailFoot, false);
            // Listed top to bottom, unlike the left side, so that this face points right.
            Sweep(b, path, {{side + 0.03f, base + 0.08f}, {side + 0.03f, base}}, kRailFoot, false);
            Sweep(b, path,
                  {{side - 0.045f, base + 0.08f},
                   {side - 0.045f, base + 0.12f},
                   {side + 0.045f, base + 0.12f},
                   {side + 0.045f, base + 0.08f}},
                  kRailHead, true);
        }
    }
}

}  // namespace game::model_parts
