// GPU copies of meshes and textures, cached by the engine-side id and refreshed when the version moves.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/desktop/gl_api.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace app::desktop {

// Interleaved vertex as the mesh shader reads it.
struct GlVertex {
    float position[3];
    float normal[3];
    std::uint8_t colour[4];
    float uv[2];
};

// Appends `mesh` (moved by `transform` when given) to a vertex and index list; a mirroring transform
// keeps the faces' winding.
void AppendMeshVertices(const tw::Mesh& mesh, const glm::mat4* transform, std::vector<GlVertex>& vertices,
                        std::vector<std::uint32_t>& indices);

// Simplified versions of static batches and of meshes for the distance (gl_simplify.h): each with grid
// cells of kFarCells[i] metres (mesh units for a mesh), drawn where such a cell covers at most about
// kFarCellPixels pixels. A version is kept only where it drops a good share of the triangles.
constexpr int kFarLevels = 3;
constexpr float kFarCells[kFarLevels] = {1.2f, 2.5f, 5.0f};
constexpr float kFarCellPixels = 2.0f;

// One vertex array with its buffers.
struct GlGeometry {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;

    // Replaces the contents (creates the objects on first use).
    void Upload(const std::vector<GlVertex>& vertices, const std::vector<std::uint32_t>& indices);
    void Draw() const;
    void Release();
};

class GlMeshCache {
public:
    ~GlMeshCache() { Clear(); }
    // The GPU copy of `mesh`, uploaded on first use and again after the mesh changed.
    const GlGeometry& Get(const tw::MeshRef& mesh);
    // The far version `level` of `mesh` (made on first request) with its triangle count, or null when
    // that level would save too little or the mesh has changed since its first upload (a mesh rebuilt
    // as it moves or animates would make its far versions again and again).
    const GlGeometry* Far(const tw::MeshRef& mesh, int level, int& triangles);
    // What to draw `mesh` with at `distance` (in mesh units): the coarsest far version whose level starts
    // nearer (`farFrom`, one distance per level), else the whole mesh; `triangles` is set to its count.
    const GlGeometry& ForDistance(const tw::MeshRef& mesh, float distance, const float (&farFrom)[kFarLevels],
                                  int& triangles);
    // Frees the copies of meshes that no longer exist.
    void Sweep();
    void Clear();
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const tw::Mesh> mesh;
        std::uint32_t version = 0;
        int uploads = 0;
        GlGeometry geometry;
        bool farMade = false;
        GlGeometry far[kFarLevels];
        int farTriangles[kFarLevels] = {};
        void Release();
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
};

class GlTextureCache {
public:
    ~GlTextureCache() { Clear(); }
    // The GL texture of `texture` (a 1x1 white one for null), uploaded again after it changed.
    GLuint Get(const tw::TextureRef& texture);
    GLuint White();
    void Sweep();
    void Clear();

private:
    struct Entry {
        std::weak_ptr<tw::Texture> texture;
        std::uint32_t version = 0;
        GLuint id = 0;
        int width = 0, height = 0;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace app::desktop
