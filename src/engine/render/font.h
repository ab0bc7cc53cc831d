// Font: TrueType text, rasterised at the size it is drawn and cached per pixel size in atlas textures.
//
// Layout turns a UTF-8 string into glyph quads in UI pixels (origin bottom-left, y up) inside a rect,
// with alignment and optional word wrap. Glyphs are rasterised on first use into the atlas of that size,
// so text stays crisp at any scale; atlases grow as needed (their texture's version moves when they do).
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/render_frame.h"
#include "engine/render/texture.h"

namespace tw {

// One glyph to draw: where on screen, and where in the atlas (pixels from the atlas's top-left corner,
// which stay valid when the atlas grows; turn them into texture coordinates at draw time).
struct GlyphQuad {
    Rect screen;
    Rect atlasPixels;
};

struct TextLayout {
    TextureRef atlas;
    std::vector<GlyphQuad> quads;
    // Extent of the laid-out lines in pixels.
    glm::vec2 size{0.0f};
};

class Font {
public:
    // The UI font (DejaVu Sans from the system fonts), loaded on first use; null if it cannot be read.
    static std::shared_ptr<Font> Default();
    // Loads a TrueType file; null (and an error in the log) when it cannot be read or parsed.
    static std::shared_ptr<Font> Load(const std::filesystem::path& path);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Distance between baselines at `pixelSize` (em size in pixels).
    float LineHeight(float pixelSize) const;
    // Width of the widest line and height of all lines, without wrapping.
    glm::vec2 Measure(std::string_view utf8, float pixelSize);
    // Lays `utf8` out in `rect` at `pixelSize`; text that does not fit overflows the rect (clip it with
    // the command's clip rect). Rasterises missing glyphs.
    TextLayout Layout(std::string_view utf8, float pixelSize, const Rect& rect, TextAlign alignment,
                      bool wrap);
    // The atlas texture of one pixel size (created empty on first use).
    TextureRef AtlasTexture(float pixelSize);

    // Size of the atlas of `pixelSize` kept in memory so far (for tests): number of glyphs rasterised.
    std::size_t GlyphCount(float pixelSize) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Decodes UTF-8 into code points; malformed bytes read as U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace tw
