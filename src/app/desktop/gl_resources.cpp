/*
 * Packs meshes into interleaved vertices and pictures into RGBA8 textures, and hands out GL
 * objects that two caches own. A mesh passes through AppendMeshVertices into plain vertex and
 * index lists, which Upload copies into buffers; the same lists feed SimplifyByClustering when
 * coarser versions are wanted. A lookup uploads only for a new entry or a changed version. Entries
 * hold weak pointers, so Sweep can tell that the engine object is gone without the cache having
 * kept it alive.
 */
#include "app/desktop/gl_resources.h"

#include <algorithm>
#include <cstddef>

#include "app/desktop/gl_simplify.h"

namespace app::desktop {
using namespace tw;

namespace {
// Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The clamp
// keeps colours outside 0 to 1 from wrapping.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

// The lists may already hold other meshes, so new indices are shifted by the vertex count found on
// entry: with 100 vertices present, triangle 0, 1, 2 is stored as 100, 101, 102. Attribute arrays
// may be shorter than the positions; missing normals point up, missing colours are white and
// missing uvs zero.
void AppendMeshVertices(const Mesh& mesh, const glm::mat4* transform, std::vector<GlVertex>& vertices,
                        std::vector<std::uint32_t>& indices) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    glm::mat3 normalMatrix(1.0f);
    bool mirrored = false;
    if (transform) {
        // The inverse transpose keeps normals perpendicular to their faces under uneven scaling,
        // where the plain matrix would tilt them.
        normalMatrix = glm::transpose(glm::inverse(glm::mat3(*transform)));
        mirrored = glm::determinant(glm::mat3(*transform)) < 0.0f;
    }
    std::size_t n = mesh.positions.size();
    vertices.reserve(vertices.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec3 p = mesh.positions[i];
        glm::vec3 nm = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        if (transform) {
            p = glm::vec3(*transform * glm::vec4(p, 1.0f));
            nm = normalMatrix * nm;
            float len = glm::length(nm);
            nm = len > 1e-12f ? nm / len : glm::vec3(0, 1, 0);
        }
        glm::vec4 c = i < mesh.colours.size() ? mesh.colours[i] : glm::vec4(1.0f);
        glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        vertices.push_back(GlVertex{{p.x, p.y, p.z},
                                    {nm.x, nm.y, nm.z},
                                    {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)},
                                    {uv.x, uv.y}});
    }
    indices.reserve(indices.size() + mesh.indices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // A triangle with an index past this mesh's own vertices is dropped whole; shifted by the
        // base, it could reach into another mesh's vertices.
        if (a >= n || b >= n || c >= n) continue;
        // A negative determinant reverses the order of the corners as seen from the front, and
        // swapping two of them restores it.
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

// The vertex array remembers the attribute layout and the index buffer, so a later upload need not
// set them up again. GL_ARRAY_BUFFER is not part of that state and is bound by hand in both
// branches. Unbinding at the end keeps later index buffer binds from changing this array.
void GlGeometry::Upload(const std::vector<GlVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        auto stride = static_cast<GLsizei>(sizeof(GlVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GlVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GlVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GlVertex, colour)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GlVertex, uv)));
    } else {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    indexCount = static_cast<GLsizei>(indices.size());
    glBindVertexArray(0);
}

void GlGeometry::Draw() const {
    if (!vao || indexCount == 0) return;
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlGeometry::Release() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
    indexCount = 0;
}

void GlMeshCache::Entry::Release() {
    geometry.Release();
    for (GlGeometry& g : far) g.Release();
}

const GlGeometry& GlMeshCache::Get(const MeshRef& mesh) {
    Entry& e = entries_[mesh->Id()];
    // The vao test forces the first upload even for a mesh whose version equals the entry's
    // initial 0.
    if (e.version != mesh->Version() || e.geometry.vao == 0) {
        std::vector<GlVertex> vertices;
        std::vector<std::uint32_t> indices;
        AppendMeshVertices(*mesh, nullptr, vertices, indices);
        e.geometry.Upload(vertices, indices);
        e.version = mesh->Version();
        e.mesh = mesh;
        ++e.uploads;
        // Far versions came from the old shape, so they are freed and their counts zeroed. The
        // upload count, now above 1, makes Far refuse this mesh for as long as the entry lives.
        if (e.farMade) {
            for (GlGeometry& g : e.far) g.Release();
            for (int& t : e.farTriangles) t = 0;
        }
    }
    return e.geometry;
}

// Get runs first so that the entry exists and its upload count is current. The first request makes
// the levels together; one that saved too little keeps a count of 0, which becomes null here.
const GlGeometry* GlMeshCache::Far(const MeshRef& mesh, int level, int& triangles) {
    Get(mesh);
    Entry& e = entries_[mesh->Id()];
    if (level < 0 || level >= kFarLevels || e.uploads != 1) return nullptr;
    if (!e.farMade) {
        e.farMade = true;
        std::vector<GlVertex> vertices, farVertices;
        std::vector<std::uint32_t> indices, farIndices;
        AppendMeshVertices(*mesh, nullptr, vertices, indices);
        const auto full = static_cast<int>(indices.size() / 3);
        for (int l = 0; l < kFarLevels; ++l) {
            SimplifyByClustering(vertices, indices, kFarCells[l], farVertices, farIndices);
            const auto kept = static_cast<int>(farIndices.size() / 3);
            // A version must drop at least a quarter of the triangles: with 100 in the full mesh,
            // 75 is kept (300 against 300) and 76 is not (304 against 300).
            if (kept == 0 || kept * 4 > full * 3) continue;
            e.far[l].Upload(farVertices, farIndices);
            e.farTriangles[l] = kept;
        }
    }
    triangles = e.farTriangles[level];
    return triangles > 0 ? &e.far[level] : nullptr;
}

const GlGeometry& GlMeshCache::ForDistance(const MeshRef& mesh, float distance,
                                           const float (&farFrom)[kFarLevels], int& triangles) {
    // Tries the coarsest first and expects farFrom in ascending order. With starts of 40, 80 and
    // 160, a distance of 100 passes over level 2, tries level 1, and falls to level 0 if level 1
    // was not kept.
    for (int level = kFarLevels - 1; level >= 0 && distance > farFrom[0]; --level) {
        if (distance <= farFrom[level]) continue;
        if (const GlGeometry* far = Far(mesh, level, triangles)) return *far;
    }
    triangles = static_cast<int>(mesh->TriangleCount());
    return Get(mesh);
}

void GlMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            it->second.Release();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Clear() {
    for (auto& [id, e] : entries_) e.Release();
    entries_.clear();
}

GLuint GlTextureCache::White() {
    if (!white_) {
        const std::uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture
        // would count as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

GLuint GlTextureCache::Get(const TextureRef& texture) {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return White();
    Entry& e = entries_[texture->Id()];
    if (e.id && e.version == texture->Version()) return e.id;
    // A changed texture keeps its GL name, so a name handed out earlier shows the new pixels.
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    int w = texture->Width(), h = texture->Height();
    // Stored top row first; GL's first row is the bottom one, which is where v = 0 lies.
    const auto& src = texture->Pixels();
    std::vector<std::uint8_t> flipped(src.size());
    std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        std::copy_n(src.begin() + static_cast<std::size_t>(h - 1 - y) * row, row,
                    flipped.begin() + static_cast<std::size_t>(y) * row);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    GLint filter = texture->filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.version = texture->Version();
    e.texture = texture;
    e.width = w;
    e.height = h;
    return e.id;
}

void GlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlTextureCache::Clear() {
    for (auto& [id, e] : entries_) glDeleteTextures(1, &e.id);
    entries_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

}  // namespace app::desktop
