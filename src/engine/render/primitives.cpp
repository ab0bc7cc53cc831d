/*
 * Generates the unit shapes from which models are put together. Each maker fills positions,
 * normals, uvs and indices, then passes the mesh to Finish, which settles the winding from the
 * normals, paints every vertex white and updates the bounds. Normals therefore have to be right
 * before Finish runs, while the index order written by a maker may be either way round. Vertices
 * are repeated wherever neighbouring faces need different normals or uvs. The Shared functions
 * wrap one such mesh each and keep it for the life of the process.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/trig.h"

namespace tw {

namespace {

// Appends one flat quad (a, b, c, d in order around it) facing `n`.
void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // Read before the insert, so the indices point at this quad's own four corners; sharing none
    // with other quads keeps the edges hard.
    auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uvs.insert(m.uvs.end(), {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Orders every triangle so that it faces the way its vertex normals point; the shapes below set
// normals with care and leave the winding to this one rule.
void FixWinding(Mesh& m) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // For (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0); with upward normals the dot
        // product is -3, so the last two indices swap and the face turns to +Y. Every vertex must
        // already have a normal here.
        if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) < 0.0f) {
            std::swap(m.indices[i + 1], m.indices[i + 2]);
        }
    }
}

void Finish(Mesh& m) {
    FixWinding(m);
    m.colours.assign(m.positions.size(), glm::vec4(1.0f));
    if (m.uvs.size() != m.positions.size()) m.uvs.resize(m.positions.size(), glm::vec2(0.0f));
    m.MarkChanged();
}

}  // namespace

// Six faces of four corners make 24 vertices, because each cube corner needs a different normal
// for each of the three faces meeting there.
Mesh MakeCube() {
    Mesh m;
    const float h = 0.5f;
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {h, h, h}, {h, -h, h}, {0, 0, 1});       // +Z
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, -h}, {0, 0, -1});  // -Z
    AddQuad(m, {h, -h, h}, {h, h, h}, {h, h, -h}, {h, -h, -h}, {1, 0, 0});       // +X
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-h, -h, h}, {-1, 0, 0});  // -X
    AddQuad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});       // +Y
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});  // -Y
    Finish(m);
    return m;
}

Mesh MakePlane(float width, float depth, int divisions) {
    Mesh m;
    // At least one cell, since n divides below. A side of n cells takes n + 1 vertices, so n = 2
    // gives 9 in all.
    int n = std::max(1, divisions);
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
            m.positions.emplace_back((u - 0.5f) * width, 0.0f, (v - 0.5f) * depth);
            m.normals.emplace_back(0.0f, 1.0f, 0.0f);
            m.uvs.emplace_back(u, v);
        }
    }
    // Matches the row by row order in which the vertices were added: with n = 2, at(1, 2) is 2 * 3
    // + 1 = 7.
    auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // (i,j) -> (i,j+1) -> (i+1,j+1): +Z then +X turns the normal to +Y.
            m.indices.insert(m.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j),
                                               at(i + 1, j + 1), at(i + 1, j)});
        }
    }
    Finish(m);
    return m;
}

Mesh MakeQuad() {
    Mesh m;
    // Seen from -Z looking along +Z, +X is to the right, so the uvs run with x.
    AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    Finish(m);
    return m;
}

Mesh MakeSphere(int segments, int rings) {
    Mesh m;
    // Fewer than 3 segments or 2 rings would enclose no volume, so smaller values, zero and
    // negatives included, are raised.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    for (int r = 0; r <= rings; ++r) {
        float phi = glm::pi<float>() * r / rings;  // 0 at the top
        // The last column repeats the first one's position with u = 1, so the texture does not run
        // backwards across the seam. 16 segments thus give 17 vertices a ring.
        for (int s = 0; s <= segments; ++s) {
            float theta = glm::two_pi<float>() * s / segments;
            glm::vec3 n(tw::Sin(phi) * tw::Cos(theta), tw::Cos(phi), tw::Sin(phi) * tw::Sin(theta));
            // On a sphere about the origin the unit direction is the normal, and half of it the
            // point at radius 0.5.
            m.positions.push_back(n * 0.5f);
            m.normals.push_back(n);
            m.uvs.emplace_back(static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings);
        }
    }
    auto at = [segments](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    // The first and last rows give one triangle per segment and the others two: 16 segments and 10
    // rings make 288.
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // Going down a ring then along increasing theta faces outwards. At the poles one of the
            // quad's two triangles has no area: it is left out.
            if (r > 0) m.indices.insert(m.indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1)});
            if (r + 1 < rings) m.indices.insert(m.indices.end(), {at(r, s), at(r + 1, s + 1), at(r + 1, s)});
        }
    }
    Finish(m);
    return m;
}

Mesh MakeCylinder(int segments, bool caps) {
    Mesh m;
    segments = std::max(3, segments);
    // Vertices go in as top and bottom pairs, so even indices lie on the upper rim and odd ones on
    // the lower. The pair at s = segments repeats the first for the texture seam.
    for (int s = 0; s <= segments; ++s) {
        float theta = glm::two_pi<float>() * s / segments;
        glm::vec3 n(tw::Cos(theta), 0.0f, tw::Sin(theta));
        m.positions.push_back(n * 0.5f + glm::vec3(0, 0.5f, 0));
        m.positions.push_back(n * 0.5f - glm::vec3(0, 0.5f, 0));
        m.normals.insert(m.normals.end(), {n, n});
        float u = static_cast<float>(s) / segments;
        m.uvs.insert(m.uvs.end(), {glm::vec2(u, 1), glm::vec2(u, 0)});
    }
    for (int s = 0; s < segments; ++s) {
        // For s = 1 this gives top 2 and 4, bottom 3 and 5; the extra pair at the seam lets the
        // last segment do without wrapping round.
        auto top0 = static_cast<std::uint32_t>(2 * s), bot0 = top0 + 1, top1 = top0 + 2, bot1 = top0 + 3;
        m.indices.insert(m.indices.end(), {top0, top1, bot1, top0, bot1, bot0});
    }
    // Caps get rim vertices of their own, since the side's normals point outwards and a cap's
    // along Y. An open cylinder skips the loop entirely.
    for (int cap = 0; caps && cap < 2; ++cap) {
        float y = cap == 0 ? 0.5f : -0.5f;
        glm::vec3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
        auto centre = static_cast<std::uint32_t>(m.positions.size());
        m.positions.emplace_back(0, y, 0);
        m.normals.push_back(n);
        m.uvs.emplace_back(0.5f, 0.5f);
        for (int s = 0; s <= segments; ++s) {
            float theta = glm::two_pi<float>() * s / segments;
            m.positions.emplace_back(0.5f * tw::Cos(theta), y, 0.5f * tw::Sin(theta));
            m.normals.push_back(n);
            m.uvs.emplace_back(0.5f + 0.5f * tw::Cos(theta), 0.5f + 0.5f * tw::Sin(theta));
        }
        for (int s = 0; s < segments; ++s) {
            // The rim starts right after the centre vertex, and its repeated last point keeps b in
            // range for the last segment.
            auto a = centre + 1 + s, b = a + 1;
            // Theta runs from +X towards +Z, so centre, b, a faces up; the bottom cap takes the
            // opposite order.
            if (cap == 0) {
                m.indices.insert(m.indices.end(), {centre, b, a});
            } else {
                m.indices.insert(m.indices.end(), {centre, a, b});
            }
        }
    }
    Finish(m);
    return m;
}

Mesh MakeCone(int segments, bool base) {
    Mesh m;
    segments = std::max(3, segments);
    const glm::vec3 tip(0, 0.5f, 0);
    // Each side has its own tip and base corners, which keeps its normal flat. With the base that
    // is 6 vertices a segment, without it 3.
    for (int s = 0; s < segments; ++s) {
        float t0 = glm::two_pi<float>() * s / segments, t1 = glm::two_pi<float>() * (s + 1) / segments;
        glm::vec3 a(0.5f * tw::Cos(t0), -0.5f, 0.5f * tw::Sin(t0));
        glm::vec3 b(0.5f * tw::Cos(t1), -0.5f, 0.5f * tw::Sin(t1));
        glm::vec3 n = glm::normalize(glm::cross(b - tip, a - tip));
        // The origin lies inside the cone and a + b points from it towards the middle of the base
        // edge, so a negative dot product means the normal points inwards.
        if (glm::dot(n, a + b) < 0.0f) n = -n;
        auto side = static_cast<std::uint32_t>(m.positions.size());
        m.positions.insert(m.positions.end(), {tip, b, a});
        m.normals.insert(m.normals.end(), {n, n, n});
        m.uvs.insert(m.uvs.end(), {glm::vec2(0.5f, 1), glm::vec2(1, 0), glm::vec2(0, 0)});
        m.indices.insert(m.indices.end(), {side, side + 1, side + 2});
        // The base is built slice by slice in this same loop, so leaving it out only means
        // skipping the rest of each turn.
        if (!base) continue;
        // Base triangle facing down.
        auto cb = static_cast<std::uint32_t>(m.positions.size());
        m.positions.insert(m.positions.end(), {glm::vec3(0, -0.5f, 0), a, b});
        m.normals.insert(m.normals.end(), 3, glm::vec3(0, -1, 0));
        m.uvs.insert(m.uvs.end(), {glm::vec2(0.5f, 0.5f), glm::vec2(0, 0), glm::vec2(1, 0)});
        m.indices.insert(m.indices.end(), {cb, cb + 1, cb + 2});
    }
    Finish(m);
    return m;
}

// The static is initialised once, even if several threads make the first call. Callers all get the
// same const mesh and so the same id, which lets a backend reuse one set of buffers.
MeshRef SharedCube() {
    static const MeshRef mesh = ShareMesh(MakeCube());
    return mesh;
}
MeshRef SharedQuad() {
    static const MeshRef mesh = ShareMesh(MakeQuad());
    return mesh;
}
// Always the default 16 segments and 10 rings; another fineness needs a mesh from MakeSphere.
MeshRef SharedSphere() {
    static const MeshRef mesh = ShareMesh(MakeSphere());
    return mesh;
}
// Built with the default 16 segments and both caps.
MeshRef SharedCylinder() {
    static const MeshRef mesh = ShareMesh(MakeCylinder());
    return mesh;
}

}  // namespace tw
