/*
 * Loads a TrueType font, rasterises glyphs on demand into one atlas texture per whole pixel size,
 * and lays out UTF-8 text as quads pointing into that atlas. Layout decodes the text, breaks it
 * into lines by glyph advances, then places each line in the rectangle. Asking for an advance
 * already rasterises the glyph, so even measuring text fills the caches in Font::Impl. Layout
 * works with y up, while glyph boxes have y down, and the two meet where a quad is built.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tw {

namespace {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kAtlasWidth = 512;
constexpr int kGlyphPadding = 1;

// Metrics and atlas place of one code point at one pixel size. A glyph with an empty box, such as
// a space, takes no atlas room and just moves the pen.
struct Glyph {
    // Bitmap box relative to the pen on the baseline, y down (stb's convention).
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float advance = 0;
    // Top-left in the atlas.
    int atlasX = 0, atlasY = 0;
};

// Packs glyphs in shelves: left to right until the row is full, then a new row below the tallest
// glyph of the last one. The shelf fields mark the next free corner and the height of the current
// row.
struct Atlas {
    TextureRef texture;
    std::unordered_map<std::uint32_t, Glyph> glyphs;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

// Pixel sizes are cached as whole pixels (quarter pixels would multiply atlases for no visible gain).
int SizeKey(float pixelSize) {
    // 12.4 becomes 12, 0 becomes 1 and 900 becomes 512.
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
}

}  // namespace

// stb_truetype's info points into `data` instead of copying it, so the bytes must stay in place,
// unmodified, for as long as the font is used.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    // Map nodes do not move, so an Atlas reference stays valid when another size is added.
    std::map<int, Atlas> atlases;

    // Maps the em square to `px` pixels: at 2048 units per em, 16 px gives a scale of 1/128.
    float Scale(int px) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px)); }

    Atlas& AtlasFor(int px) {
        auto [it, inserted] = atlases.try_emplace(px);
        if (inserted) {
            // Starting height is four times the size, within 64 to 1024: 12 px gives 64, 32 px
            // gives 128.
            int h = std::max(64, std::min(1024, px * 4));
            it->second.texture = std::make_shared<Texture>("font atlas " + std::to_string(px), kAtlasWidth, h,
                                                           glm::vec4(1, 1, 1, 0));
        }
        return it->second;
    }

    // Returns the cached glyph or rasterises it now. References stay valid as more glyphs arrive,
    // because unordered_map does not move its elements on a rehash. A code point the font lacks
    // gets glyph index 0, the font's missing-glyph shape, cached under its own code point.
    const Glyph& GlyphFor(Atlas& atlas, int px, std::uint32_t cp) {
        auto found = atlas.glyphs.find(cp);
        if (found != atlas.glyphs.end()) return found->second;
        float scale = Scale(px);
        Glyph g;
        int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
        g.advance = adv * scale;
        stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &g.x0, &g.y0, &g.x1, &g.y1);
        int w = g.x1 - g.x0, h = g.y1 - g.y0;
        if (w > 0 && h > 0) {
            // The padding counts towards the row: at shelfX 500 a glyph 12 wide needs 513 columns
            // and opens a new shelf.
            if (atlas.shelfX + w + kGlyphPadding > kAtlasWidth) {
                atlas.shelfX = 0;
                atlas.shelfY += atlas.shelfHeight + kGlyphPadding;
                atlas.shelfHeight = 0;
            }
            Texture& tex = *atlas.texture;
            if (atlas.shelfY + h + kGlyphPadding > tex.Height()) {
                int nh = tex.Height();
                while (atlas.shelfY + h + kGlyphPadding > nh) nh *= 2;
                // New rows come in clear; the white colour is what glyph coverage tints.
                int oldH = tex.Height();
                // Just the height grows. Glyph positions are stored in pixels, not as fractions of
                // the texture, so those handed out earlier still hold.
                tex.Resize(kAtlasWidth, nh);
                auto& px4 = tex.MutablePixels();
                // Starts at the first byte of the added rows, four bytes per pixel, and leaves
                // alpha alone.
                for (std::size_t i = static_cast<std::size_t>(oldH) * kAtlasWidth * 4; i < px4.size();
                     i += 4) {
                    px4[i] = px4[i + 1] = px4[i + 2] = 255;
                }
            }
            g.atlasX = atlas.shelfX;
            g.atlasY = atlas.shelfY;
            std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
            stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, index);
            auto& pixels = tex.MutablePixels();
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    std::size_t i = (static_cast<std::size_t>(g.atlasY + y) * kAtlasWidth + g.atlasX + x) * 4;
                    // Coverage goes into alpha only; the colour bytes stay white.
                    pixels[i + 3] = bitmap[static_cast<std::size_t>(y) * w + x];
                }
            }
            tex.MarkChanged();
            atlas.shelfX += w + kGlyphPadding;
            atlas.shelfHeight = std::max(atlas.shelfHeight, h);
        }
        return atlas.glyphs.emplace(cp, g).first->second;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
    // Loaded once, on the first call. A failed load is kept too, so later calls return the same
    // null pointer without trying again.
    static std::shared_ptr<Font> font = Load(kDefaultFontPath);
    return font;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font: cannot read " + path.string());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Index 0 picks the first font when the file is a collection.
    int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        Log::Error("Font: not a TrueType font: " + path.string());
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

float Font::LineHeight(float pixelSize) const {
    int px = SizeKey(pixelSize);
    // The descent is negative in font units, so subtracting it adds: ascent 1900, descent -500 and
    // gap 0 make 2400 units before scaling.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(px);
}

glm::vec2 Font::Measure(std::string_view utf8, float pixelSize) {
    // The size depends on the lines alone, so an empty rectangle will do. With wrapping off, only
    // '\n' breaks a line.
    TextLayout layout = Layout(utf8, pixelSize, Rect{0, 0, 0, 0}, TextAlign::UpperLeft, false);
    return layout.size;
}

TextureRef Font::AtlasTexture(float pixelSize) {
    return impl_->AtlasFor(SizeKey(pixelSize)).texture;
}

std::size_t Font::GlyphCount(float pixelSize) const {
    // Looks the atlas up without creating it, unlike AtlasTexture.
    auto it = impl_->atlases.find(SizeKey(pixelSize));
    return it == impl_->atlases.end() ? 0 : it->second.glyphs.size();
}

namespace {

// A half-open range of code point indices. The '\n' or space that a line breaks at belongs to
// neither neighbour.
struct TextLine {
    std::size_t begin, end;
    float width;
};

// Breaks `cps` into lines: at '\n', and when `maxWidth` > 0 at the last space that keeps a line within it.
template <class Advance>
std::vector<TextLine> BreakLines(const std::vector<std::uint32_t>& cps, float maxWidth, Advance advanceOf) {
    // With advances of 10 and a maxWidth of 35, "ab cd" overflows at 'c' (30 + 10). The line
    // closes at the space as "ab", width 20, and "cd" starts the next.
    std::vector<TextLine> lines;
    std::size_t start = 0;
    float width = 0;
    std::size_t lastSpace = std::string_view::npos;
    float widthAtSpace = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '\n') {
            lines.push_back({start, i, width});
            start = i + 1;
            width = 0;
            lastSpace = std::string_view::npos;
            continue;
        }
        float a = advanceOf(i);
        // Requiring i > start leaves at least one code point on a line, so a glyph wider than
        // maxWidth cannot produce empty lines.
        if (maxWidth > 0 && width + a > maxWidth && i > start) {
            if (cps[i] == ' ') {
                lines.push_back({start, i, width});
                start = i + 1;
                width = 0;
                lastSpace = std::string_view::npos;
                continue;
            }
            if (lastSpace != std::string_view::npos) {
                lines.push_back({start, lastSpace, widthAtSpace});
                start = lastSpace + 1;
                width = 0;
                // Measures again the part of the word that moves down to the new line; code point
                // `i` is added after the branch.
                for (std::size_t k = start; k < i; ++k) width += advanceOf(k);
                lastSpace = std::string_view::npos;
            } else {
                // With no space to fall back on, the word itself is split before `i`.
                lines.push_back({start, i, width});
                start = i;
                width = 0;
            }
        }
        if (cps[i] == ' ') {
            lastSpace = i;
            // Taken before the space is added, so a line broken here does not count its trailing
            // space, which matters for centring and right alignment.
            widthAtSpace = width;
        }
        width += a;
    }
    // Runs even when nothing is left: empty text gives one empty line and "a\n" gives two, so the
    // block is at least one line high.
    lines.push_back({start, cps.size(), width});
    return lines;
}

}  // namespace

TextLayout Font::Layout(std::string_view utf8, float pixelSize, const Rect& rect, TextAlign alignment,
                        bool wrap) {
    int px = SizeKey(pixelSize);
    Impl& f = *impl_;
    Atlas& atlas = f.AtlasFor(px);
    float scale = f.Scale(px);
    float lineHeight = LineHeight(pixelSize);
    std::vector<std::uint32_t> cps = DecodeUtf8(utf8);

    // The advance includes kerning towards the next code point, except across a '\n'. Breaking and
    // placing share this function, so measured widths agree with pen movement.
    auto advanceOf = [&](std::size_t i) {
        float a = f.GlyphFor(atlas, px, cps[i]).advance;
        if (i + 1 < cps.size() && cps[i + 1] != '\n') {
            a += stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(cps[i]),
                                               static_cast<int>(cps[i + 1])) *
                 scale;
        }
        return a;
    };
    std::vector<TextLine> lines = BreakLines(cps, wrap && rect.width > 0 ? rect.width : 0, advanceOf);

    TextLayout out;
    out.atlas = atlas.texture;
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    for (const TextLine& l : lines) out.size.x = std::max(out.size.x, l.width);
    out.size.y = blockHeight;

    // Relies on TextAlign listing its values row by row, left to right: value 5 is column 2, row
    // 1, the middle right.
    int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower
    float top = rect.y + rect.height;
    // With y up, a block 40 high in a rectangle 100 high at y 0 gets its top at 70 and spans 30 to
    // 70.
    if (row == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
    if (row == 2) top = rect.y + blockHeight;
    float ascent = f.ascent * scale;

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const TextLine& l = lines[li];
        float penX = rect.x;
        if (column == 1) penX = rect.x + (rect.width - l.width) * 0.5f;
        if (column == 2) penX = rect.x + rect.width - l.width;
        // Whole pixels keep the rasterised glyphs sharp.
        penX = std::round(penX);
        // The first baseline lies one ascent below the top, and each further line sits one line
        // height lower.
        float baseline = std::round(top - ascent - lineHeight * static_cast<float>(li));
        for (std::size_t i = l.begin; i < l.end; ++i) {
            // Breaking the lines has already rasterised these glyphs, so this finds them in the
            // cache.
            const Glyph& g = f.GlyphFor(atlas, px, cps[i]);
            float adv = advanceOf(i);
            int w = g.x1 - g.x0, h = g.y1 - g.y0;
            if (w > 0 && h > 0) {
                GlyphQuad q;
                // The pen keeps its fraction from glyph to glyph and is rounded only for the quad,
                // so rounding errors do not add up along the line.
                float gx = std::round(penX) + static_cast<float>(g.x0);
                // y1 counts downwards from the baseline, so subtracting it gives the bottom edge:
                // a tail with y1 = 3 reaches 3 pixels below.
                q.screen = Rect{gx, baseline - static_cast<float>(g.y1), static_cast<float>(w),
                                static_cast<float>(h)};
                q.atlasPixels = Rect{static_cast<float>(g.atlasX), static_cast<float>(g.atlasY),
                                     static_cast<float>(w), static_cast<float>(h)};
                out.quads.push_back(q);
            }
            penX += adv;
        }
    }
    return out;
}

// Decodes by lead byte: C3 A9 has one continuation byte, so 3 shifted left by 6 and joined with
// 0x29 gives 0xE9. Malformed input yields U+FFFD instead of stopping the decoding.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 0x6) {
                extra = 1, cp = c & 0x1F;
            } else if ((c >> 4) == 0xE) {
                extra = 2, cp = c & 0x0F;
            } else if ((c >> 3) == 0x1E) {
                extra = 3, cp = c & 0x07;
            } else {
                extra = -1;
            }
        }
        // Also rejects a sequence cut off by the end of the text, before its missing bytes are
        // read.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips just the one bad byte, so a valid character after it survives: E2 41 gives
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace tw
