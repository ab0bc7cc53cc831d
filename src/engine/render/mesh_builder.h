// MeshBuilder: assembles a low-poly model from transformed, coloured parts into one mesh.
//
// Models are written as a list of boxes, cylinders, cones and hand-placed faces, each with its own
// vertex colour, so a whole locomotive is one mesh and one draw with a plain white material.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/mesh.h"

namespace tw {

class MeshBuilder {
public:
    // Appends `part` moved by `transform`; each vertex colour is the part's (white if none) x `colour`.
    // A mirroring transform keeps the faces facing outwards.
    MeshBuilder& Append(const Mesh& part, const glm::mat4& transform, glm::vec4 colour = glm::vec4(1.0f));
    // A box of `size` centred on `centre`, turned by `rotation` about its centre.
    MeshBuilder& Box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour,
                     glm::quat rotation = glm::quat(1, 0, 0, 0));
    // A cylinder from `from` to `to` of `radius`, with flat caps unless `closed` is false (ends that are
    // buried in other parts).
    MeshBuilder& Cylinder(glm::vec3 from, glm::vec3 to, float radius, glm::vec4 colour, int segments = 12,
                          bool closed = true);
    // A cone with its base circle at `base` and its tip at `tip`; without the base disc when `closed` is
    // false (a cone standing on the ground).
    MeshBuilder& Cone(glm::vec3 base, glm::vec3 tip, float radius, glm::vec4 colour, int segments = 8,
                      bool closed = true);
    // An ellipsoid centred on `centre` with the full extents `size`.
    MeshBuilder& Sphere(glm::vec3 centre, glm::vec3 size, glm::vec4 colour, int segments = 8, int rings = 6);
    // One flat face a, b, c facing cross(b - a, c - a).
    MeshBuilder& Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colour);
    // One flat four-sided face a, b, c, d (in order around it) facing cross(b - a, c - a).
    MeshBuilder& Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 colour);

    std::size_t VertexCount() const { return mesh_.positions.size(); }
    // Finishes the mesh (bounds computed) and leaves the builder empty.
    Mesh Build();
    // Build() wrapped for sharing.
    MeshRef BuildShared() { return ShareMesh(Build()); }

private:
    Mesh mesh_;
};

}  // namespace tw
