/*
 * Gathers parts into one growing mesh. The shape calls work out a matrix for a unit primitive and
 * hand both to Append, which bakes the transform and tint into the vertices; Triangle and Quad
 * write their corners in directly. Either way the four vertex arrays grow by the same count, and a
 * part's indices are offset by the number of vertices present before it. Build hands the result
 * over and starts again with a new mesh.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <vector>

#include "engine/render/primitives.h"

namespace tw {

namespace {

// Rotation taking +Y onto `dir` (unit), for parts built along Y.
glm::quat RotationFromY(glm::vec3 dir) {
    glm::vec3 y(0, 1, 0);
    float d = glm::dot(y, dir);
    // Near-parallel directions are answered directly, because the cross product that would give
    // the turning axis vanishes there. For the opposite direction any axis perpendicular to Y will
    // do, so X is used.
    if (d > 0.9999f) return glm::quat(1, 0, 0, 0);
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
    return glm::rotation(y, dir);
}

// Fits a unit shape (height 1, radius 0.5, centred) between two points, its +Y end landing on
// `to`. From (0,0,0) to (0,4,0) with radius 0.5 the scale is (1,4,1) and the centre (0,2,0), so y
// = 0.5 goes to 4.
glm::mat4 AlongSegment(glm::vec3 from, glm::vec3 to, float radius) {
    glm::vec3 d = to - from;
    float len = glm::length(d);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), (from + to) * 0.5f);
    // Coinciding ends have no direction, and dividing by `len` would divide by zero.
    if (len > 1e-6f) m *= glm::mat4_cast(RotationFromY(d / len));
    return glm::scale(m, glm::vec3(radius * 2.0f, len, radius * 2.0f));
}

}  // namespace

namespace {

// Room for `extra` more elements, growing geometrically: a reserve of exactly what one part needs would
// move the whole mesh at every part appended.
template <class T>
void Grow(std::vector<T>& v, std::size_t extra) {
    const std::size_t needed = v.size() + extra;
    // With size 90, capacity 100 and 20 extra, 110 are needed and 200 reserved; 300 extra reserves
    // the needed 390.
    if (needed > v.capacity()) v.reserve(std::max(needed, v.capacity() * 2));
}

// The unit primitives the builder places, made once per shape and thread: a level's scenery places
// thousands of the same few cylinders, cones and spheres.
template <class Make>
const Mesh& UnitShape(int kind, int a, int b, Make make) {
    struct Entry {
        int kind, a, b;
        Mesh mesh;
    };
    // Being per thread, the list needs no lock. Each caller's lambda is a type of its own, so each
    // shape method gets its own instantiation and list.
    thread_local std::vector<Entry> shapes;
    for (const Entry& e : shapes)
        if (e.kind == kind && e.a == a && e.b == b) return e.mesh;
    // The oldest entry goes first, however often it is used. Erasing or adding moves entries, so a
    // returned reference is good only until the next call; Append finishes with it before then.
    if (shapes.size() >= 64) shapes.erase(shapes.begin());
    shapes.push_back({kind, a, b, make()});
    return shapes.back().mesh;
}

}  // namespace

MeshBuilder& MeshBuilder::Append(const Mesh& part, const glm::mat4& transform, glm::vec4 colour) {
    auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling: with scale (2,1,1),
    // normal (1,1,0) becomes (0.5,1,0), still at right angles to the stretched edge (2,-1,0).
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const std::size_t n = part.positions.size();
    Grow(mesh_.positions, n);
    Grow(mesh_.normals, n);
    Grow(mesh_.colours, n);
    Grow(mesh_.uvs, n);
    Grow(mesh_.indices, part.indices.size());
    for (std::size_t i = 0; i < n; ++i) {
        mesh_.positions.emplace_back(transform * glm::vec4(part.positions[i], 1.0f));
        glm::vec3 nm = i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0, 1, 0);
        float len = glm::length(nm);
        // Scaling changes the length, so normals are made unit again; one too short to divide by
        // becomes straight up.
        mesh_.normals.push_back(len > 1e-12f ? nm / len : glm::vec3(0, 1, 0));
        glm::vec4 c = i < part.colours.size() ? part.colours[i] : glm::vec4(1.0f);
        mesh_.colours.push_back(c * colour);
        mesh_.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : glm::vec2(0.0f));
    }
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        std::uint32_t a = part.indices[i] + base, b = part.indices[i + 1] + base,
                      c = part.indices[i + 2] + base;
        // Mirroring reverses the winding, so swapping two corners keeps the face from being
        // culled.
        if (mirrored) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    return *this;
}

MeshBuilder& MeshBuilder::Box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour, glm::quat rotation) {
    static const Mesh cube = MakeCube();
    glm::mat4 m = glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(rotation);
    // Scale acts first, so `size` is measured along the box's own axes before it is turned and
    // moved.
    return Append(cube, glm::scale(m, size), colour);
}

MeshBuilder& MeshBuilder::Cylinder(glm::vec3 from, glm::vec3 to, float radius, glm::vec4 colour, int segments,
                                   bool closed) {
    return Append(UnitShape(0, segments, closed, [&] { return MakeCylinder(segments, closed); }),
                  AlongSegment(from, to, radius), colour);
}

MeshBuilder& MeshBuilder::Cone(glm::vec3 base, glm::vec3 tip, float radius, glm::vec4 colour, int segments,
                               bool closed) {
    return Append(UnitShape(1, segments, closed, [&] { return MakeCone(segments, closed); }),
                  AlongSegment(base, tip, radius), colour);
}

MeshBuilder& MeshBuilder::Sphere(glm::vec3 centre, glm::vec3 size, glm::vec4 colour, int segments,
                                 int rings) {
    // The unit sphere has diameter 1, so `size` scales straight to full extents along the world
    // axes.
    glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), centre), size);
    return Append(UnitShape(2, segments, rings, [&] { return MakeSphere(segments, rings); }), m, colour);
}

MeshBuilder& MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colour) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A triangle without area has no direction to face and gets an upward normal instead of a
    // division by zero.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    mesh_.positions.insert(mesh_.positions.end(), {a, b, c});
    mesh_.normals.insert(mesh_.normals.end(), {n, n, n});
    mesh_.colours.insert(mesh_.colours.end(), {colour, colour, colour});
    mesh_.uvs.insert(mesh_.uvs.end(), {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1)});
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
    return *this;
}

MeshBuilder& MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 colour) {
    // Only a, b and c set the normal, so d should lie in their plane; the face is split along the
    // diagonal a to c.
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    mesh_.positions.insert(mesh_.positions.end(), {a, b, c, d});
    mesh_.normals.insert(mesh_.normals.end(), {n, n, n, n});
    mesh_.colours.insert(mesh_.colours.end(), {colour, colour, colour, colour});
    mesh_.uvs.insert(mesh_.uvs.end(), {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)});
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    return *this;
}

Mesh MeshBuilder::Build() {
    Mesh out = std::move(mesh_);
    // A move copies the id, so a fresh Mesh is needed to keep the next model from sharing the id
    // of this one.
    mesh_ = Mesh();
    // Appending leaves the bounds untouched; they are computed here, once for the whole model.
    out.MarkChanged();
    return out;
}

}  // namespace tw
