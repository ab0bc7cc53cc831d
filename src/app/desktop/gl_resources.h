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
    // Frees the copies of meshes that no longer exist.
    void Sweep();
    void Clear();
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const tw::Mesh> mesh;
        std::uint32_t version = 0;
        GlGeometry geometry;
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
