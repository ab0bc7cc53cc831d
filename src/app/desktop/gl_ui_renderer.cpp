/*
 * Draws a list of UI commands as textured, coloured triangles in as few draw calls as their order
 * allows. Draw lets BuildRuns turn the commands into vertices and into runs that share texture,
 * clip and tint, then Upload sends the vertices and Submit issues one call per run. The steps
 * depend on that order: runs are ranges in `vertices_`, and Submit draws from the vertex array
 * that Upload leaves bound.
 */
#include "app/desktop/gl_ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace app::desktop {
using namespace tw;

namespace {

// Clamps and then rounds to the nearest step, so 0.5 becomes 128 and values above 1 stay at 255.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Appends six vertices, two triangles along the diagonal from v00 to v11. There is no index
// buffer, so a run can be drawn as a plain vertex range.
void GlUiRenderer::Quad(const Rect& s, const Rect& uv, glm::vec4 colour) {
    std::uint8_t c[4] = {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b), ToByte(colour.a)};
    Vertex v00{s.x, s.y, uv.x, uv.y, {c[0], c[1], c[2], c[3]}};
    Vertex v10{s.x + s.width, s.y, uv.x + uv.width, uv.y, {c[0], c[1], c[2], c[3]}};
    Vertex v11{s.x + s.width, s.y + s.height, uv.x + uv.width, uv.y + uv.height, {c[0], c[1], c[2], c[3]}};
    Vertex v01{s.x, s.y + s.height, uv.x, uv.y + uv.height, {c[0], c[1], c[2], c[3]}};
    vertices_.insert(vertices_.end(), {v00, v10, v11, v00, v11, v01});
}

// Returns the number of draw calls made, 0 when there is nothing to show.
int GlUiRenderer::Draw(const std::vector<UiCommand>& commands, int width, int height,
                       const UiProgram& program, GlTextureCache& textures, UiTintFold fold) {
    if (commands.empty() || width <= 0 || height <= 0) return 0;
    // A flag of its own, so that a default font that could not be had is not asked for again each
    // frame.
    if (!fontTried_) {
        font_ = Font::Default();
        fontTried_ = true;
    }
    std::vector<Run> runs = BuildRuns(commands, fold);
    // Commands may all be skipped, for example when they are fully transparent; then no GL state
    // is touched.
    if (vertices_.empty()) return 0;
    Upload();
    return Submit(runs, width, height, program, textures, fold);
}

std::vector<GlUiRenderer::Run> GlUiRenderer::BuildRuns(const std::vector<UiCommand>& commands,
                                                       const UiTintFold& fold) {
    // Lay out all text first: a later string may grow an atlas, which moves every earlier glyph's
    // texture coordinates, so they are computed only once the atlases are final for this frame.
    std::vector<TextLayout> layouts(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const UiCommand& c = commands[i];
        // Other commands keep an empty layout at their index, so `layouts` and `commands` stay
        // parallel.
        if (c.kind == UiKind::Text && font_ && !c.text.empty()) {
            layouts[i] = font_->Layout(c.text, c.fontSize, c.rect, c.alignment, c.wrap);
        }
    }

    vertices_.clear();
    std::vector<Run> runs;
    // Commands before `fold.index` are tinted, the one at it is not drawn, and those after it are
    // plain. With index 3 of 10, 0 to 2 are tinted and 4 to 9 are not. An index past the end means
    // no tint at all.
    bool tinted = fold.index < commands.size();
    // Only the last run can be extended, because joining an earlier one would change what is
    // painted over what. The clip rectangle matters only when clipping is on. The returned
    // reference holds until the next run is added.
    auto runFor = [&runs, &tinted, this](const TextureRef& tex, const UiCommand& c) -> Run& {
        if (!runs.empty()) {
            Run& last = runs.back();
            if (last.texture == tex && last.clip == c.clip && (!c.clip || last.clipRect == c.clipRect) &&
                last.tinted == tinted)
                return last;
        }
        // The run starts at the current end of `vertices_`, so runFor has to be called before the
        // command's quads are appended.
        runs.push_back(Run{tex, c.clip, c.clipRect, vertices_.size(), 0, tinted});
        return runs.back();
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const UiCommand& c = commands[i];
        // Tested before the transparency check, so a fully transparent command at this index still
        // ends the tint.
        if (i == fold.index) {
            tinted = false;
            continue;
        }
        if (c.colour.a <= 0.0f) continue;
        std::size_t before = vertices_.size();
        if (c.kind == UiKind::Rect) {
            Run& run = runFor(c.texture, c);
            Quad(c.rect, c.texture ? c.uvRect : Rect{0, 0, 1, 1}, c.colour);
            // Adds only what this command appended, since the run may already hold earlier
            // commands' vertices.
            run.count += vertices_.size() - before;
        } else if (layouts[i].atlas && !layouts[i].quads.empty()) {
            const Texture& atlas = *layouts[i].atlas;
            float aw = static_cast<float>(atlas.Width()), ah = static_cast<float>(atlas.Height());
            // Atlas size and coordinates are read here, after all layouts are done. A glyph 32
            // pixels from the top and 16 high in an atlas of 256 gets v = 1 - 48/256 = 0.8125, its
            // lower edge.
            Run& run = runFor(layouts[i].atlas, c);
            for (const GlyphQuad& q : layouts[i].quads) {
                // Atlas pixels count from the top; texture coordinates from the bottom.
                Rect uv{q.atlasPixels.x / aw, 1.0f - (q.atlasPixels.y + q.atlasPixels.height) / ah,
                        q.atlasPixels.width / aw, q.atlasPixels.height / ah};
                Quad(q.screen, uv, c.colour);
            }
            run.count += vertices_.size() - before;
        }
    }
    return runs;
}

void GlUiRenderer::Upload() {
    // The attribute layout is set up once and stays recorded in the vertex array. It refers to the
    // buffer by name, so it survives the new storage allocated below.
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
        glEnableVertexAttribArray(2);
        // Normalised, so the shader sees bytes 0 to 255 as 0 to 1.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, colour)));
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Allocates fresh storage each time, as the vertex count changes from frame to frame; the
    // driver also need not wait for draws still using the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
}

int GlUiRenderer::Submit(const std::vector<Run>& runs, int width, int height, const UiProgram& program,
                         GlTextureCache& textures, const UiTintFold& fold) {
    glUseProgram(program.id);
    glUniform2f(program.screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program.texture, 0);
    const glm::vec4 none(0.0f);
    // Mirrors what the tint uniform holds, so it is set again only when a run differs from the one
    // before.
    bool tintSet = false;
    glUniform4fv(program.tint, 1, &none.x);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by alpha; the target's alpha only grows, so captures of an opaque scene stay opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    int calls = 0;
    for (const Run& run : runs) {
        if (run.count == 0) continue;
        if (run.clip) {
            glEnable(GL_SCISSOR_TEST);
            // Rounds outwards to whole pixels: x = 10.4 with width 5.2 gives 10 to 16, a width of
            // 6. The zero floor matters because glScissor rejects negative sizes. The y value is
            // passed unflipped, so UI rectangles count from the bottom as GL does.
            auto x0 = static_cast<GLint>(std::floor(run.clipRect.x));
            auto y0 = static_cast<GLint>(std::floor(run.clipRect.y));
            auto w =
                static_cast<GLsizei>(std::max(0.0f, std::ceil(run.clipRect.x + run.clipRect.width) - x0));
            auto h =
                static_cast<GLsizei>(std::max(0.0f, std::ceil(run.clipRect.y + run.clipRect.height) - y0));
            glScissor(x0, y0, w, h);
        } else {
            // Needed because the previous run may have left the scissor test on.
            glDisable(GL_SCISSOR_TEST);
        }
        if (run.tinted != tintSet) {
            glUniform4fv(program.tint, 1, run.tinted ? &fold.tint.x : &none.x);
            tintSet = run.tinted;
        }
        glBindTexture(GL_TEXTURE_2D, textures.Get(run.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++calls;
    }
    // Scissor and blending are switched off again, while depth testing, depth writes and culling
    // stay off for the caller to set.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

// Zeroing `vao_` makes the next Upload create both objects anew, and lets a repeated call pass
// without effect.
void GlUiRenderer::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    vao_ = vbo_ = 0;
}

}  // namespace app::desktop
