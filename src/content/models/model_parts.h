// Building blocks shared by the model generators: sampled centre lines and profiles swept along them.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/mesh_builder.h"

namespace game::parts {

// A point on a centre line with its unit heading (in the ground plane).
struct PathSample {
    glm::vec3 position;
    glm::vec3 tangent;
};

// Two samples from `from` to `to`.
std::vector<PathSample> StraightPath(glm::vec3 from, glm::vec3 to);
// `segments` + 1 samples on a circle about `centre` (ground plane) from angle a0 to a1 (radians,
// angle 0 along +X... measured as position = centre + radius * (cos a, 0, sin a)).
std::vector<PathSample> ArcPath(glm::vec3 centre, float radius, float a0, float a1, int segments);
// The horizontal unit vector to the right of a heading (+X for +Z).
glm::vec3 RightOf(glm::vec3 tangent);
// The turn about Y that points +Z along `tangent`.
glm::quat YawOf(glm::vec3 tangent);

// Sweeps a profile along a path. Profile points are (offset to the right, height), listed from the
// bottom-left over the top to the bottom-right; the open bottom is left out. Ends get caps when asked.
void Sweep(tw::MeshBuilder& b, const std::vector<PathSample>& path, const std::vector<glm::vec2>& profile,
           glm::vec4 colour, bool caps);

struct TrackParts {
    bool ballast = true;
    bool sleepers = true;
    bool rails = true;
    // Lifts the rails a hair, so crossing rails of two tracks do not fight over the same depth.
    float railLift = 0.0f;
    // Centre-to-centre distance of the sleepers.
    float sleeperPitch = 0.5f;
};
// Ballast bed, sleepers and rails along `path` (ground at y = 0).
void Track(tw::MeshBuilder& b, const std::vector<PathSample>& path, const TrackParts& parts = {});
// A unit cube without its bottom face, for parts that always sit on something.
const tw::Mesh& OpenBox();
// Total length of a sampled path.
float PathLength(const std::vector<PathSample>& path);

// A flat face a-b-c turned to face `towards` whatever order the corners come in.
void FacingTriangle(tw::MeshBuilder& b, glm::vec3 a, glm::vec3 bb, glm::vec3 c, glm::vec3 towards,
                    glm::vec4 colour);
// A flat four-cornered face (corners in order around it) turned to face `towards`.
void FacingQuad(tw::MeshBuilder& b, glm::vec3 a, glm::vec3 bb, glm::vec3 c, glm::vec3 d, glm::vec3 towards,
                glm::vec4 colour);

// Multiplies rgb, keeps alpha.
inline glm::vec4 Shade(glm::vec4 c, float k) {
    return glm::vec4(glm::vec3(c) * k, c.a);
}

}  // namespace game::parts
