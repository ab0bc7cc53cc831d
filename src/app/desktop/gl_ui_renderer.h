// UI pass: filled and textured rects and TrueType text, in drawable pixels over every camera.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/desktop/gl_resources.h"
#include "app/desktop/gl_shaders.h"
#include "engine/render/font.h"
#include "engine/render/render_frame.h"

namespace app::desktop {

// A full-window see-through rect mixed into what is drawn before it instead of being drawn itself: the
// command at `index` is left out and the commands ahead of it are mixed with `tint`.
struct UiTintFold {
    std::size_t index = static_cast<std::size_t>(-1);
    glm::vec4 tint{0.0f};
};

class GlUiRenderer {
public:
    ~GlUiRenderer() { Release(); }
    // Draws `commands` in order into the bound framebuffer of width x height; returns the draw calls made.
    int Draw(const std::vector<tw::UiCommand>& commands, int width, int height, const UiProgram& program,
             GlTextureCache& textures, UiTintFold fold = {});
    void Release();

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t colour[4];
    };
    // One run of quads sharing a texture and a clip rectangle.
    struct Run {
        tw::TextureRef texture;
        bool clip = false;
        tw::Rect clipRect;
        std::size_t first = 0, count = 0;
        bool tinted = false;
    };
    void Quad(const tw::Rect& screen, const tw::Rect& uv, glm::vec4 colour);
    // Fills vertices_ with the quads of `commands`, in runs that one draw call each can draw.
    std::vector<Run> BuildRuns(const std::vector<tw::UiCommand>& commands, const UiTintFold& fold);
    void Upload();
    int Submit(const std::vector<Run>& runs, int width, int height, const UiProgram& program,
               GlTextureCache& textures, const UiTintFold& fold);

    std::shared_ptr<tw::Font> font_;
    bool fontTried_ = false;
    std::vector<Vertex> vertices_;
    GLuint vao_ = 0, vbo_ = 0;
};

}  // namespace app::desktop
