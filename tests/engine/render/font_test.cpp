/*
 * Tests text layout, the glyph atlas and UTF-8 decoding. Layout turns a string into positioned
 * quads and rasterises the glyphs it needs into an atlas kept per size; the tests compare quad
 * extents, line heights and atlas pixels. Font tests are skipped when the default font cannot be
 * loaded, while the decoding test needs no font.
 */
#include "engine/render/font.h"

#include <gtest/gtest.h>

namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = tw::Font::Default();
        if (!font_) GTEST_SKIP() << "DejaVu Sans is not installed (package fonts-dejavu-core)";
    }
    std::shared_ptr<tw::Font> font_;
};

tw::Rect Extent(const tw::TextLayout& l) {
    // The corners start inside out, so the first quad replaces them all. A layout without quads
    // would give a negative width and height.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const tw::GlyphQuad& q : l.quads) {
        x0 = std::min(x0, q.screen.x);
        y0 = std::min(y0, q.screen.y);
        x1 = std::max(x1, q.screen.x + q.screen.width);
        y1 = std::max(y1, q.screen.y + q.screen.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(FontTest, AlignmentPlacesTheTextInsideItsRect) {
    const tw::Rect rect{100, 100, 400, 200};
    struct Case {
        tw::TextAlign align;
        int column, row;  // 0 left/lower ... 2 right/upper
    };
    const Case cases[] = {{tw::TextAlign::UpperLeft, 0, 2},  {tw::TextAlign::MiddleCentre, 1, 1},
                          {tw::TextAlign::LowerRight, 2, 0}, {tw::TextAlign::UpperRight, 2, 2},
                          {tw::TextAlign::LowerLeft, 0, 0},  {tw::TextAlign::MiddleLeft, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        tw::TextLayout l = font_->Layout("Station", 32, rect, c.align, false);
        ASSERT_EQ(l.quads.size(), 7u);
        tw::Rect e = Extent(l);
        EXPECT_GE(e.x, rect.x - 2);
        EXPECT_LE(e.x + e.width, rect.x + rect.width + 2);
        float cx = e.x + e.width / 2, cy = e.y + e.height / 2;
        // The ink should touch the left edge, sit at the middle or touch the right edge. For the
        // middle column that means x = 300, whatever the text width.
        float expectX = c.column == 0   ? rect.x + e.width / 2
                        : c.column == 1 ? rect.x + rect.width / 2
                                        : rect.x + rect.width - e.width / 2;
        EXPECT_NEAR(cx, expectX, 6.0f);
        // Y grows upwards: the lower row is expected near 120, the middle at 200 and the upper
        // near 280. The tolerance is wide because glyph boxes need not be centred within their
        // line.
        float expectY = c.row == 0   ? rect.y + 20.0f
                        : c.row == 1 ? rect.y + rect.height / 2
                                     : rect.y + rect.height - 20.0f;
        EXPECT_NEAR(cy, expectY, 16.0f);
    }
}

TEST_F(FontTest, WrapBreaksAtSpacesAndNewlinesBreakAlways) {
    tw::TextLayout one =
        font_->Layout("the train now standing", 20, {0, 0, 1000, 100}, tw::TextAlign::UpperLeft, true);
    tw::TextLayout wrapped =
        font_->Layout("the train now standing", 20, {0, 0, 90, 100}, tw::TextAlign::UpperLeft, true);
    // Wrapping is off and the rect is far wider than the text, so the newline alone must cause the
    // second line.
    tw::TextLayout broken =
        font_->Layout("the train\nnow standing", 20, {0, 0, 1000, 100}, tw::TextAlign::UpperLeft, false);
    float line = font_->LineHeight(20);
    EXPECT_NEAR(one.size.y, line, 0.01f);
    EXPECT_GE(wrapped.size.y, 2 * line - 0.01f);
    EXPECT_LE(wrapped.size.x, 90.0f);
    EXPECT_NEAR(broken.size.y, 2 * line, 0.01f);
    EXPECT_EQ(one.quads.size(), wrapped.quads.size()) << "wrapping moves glyphs, it never drops them";
}

TEST_F(FontTest, GlyphsAreRasterisedOncePerSizeAndSurviveAtlasGrowth) {
    tw::TextureRef atlas = font_->AtlasTexture(96);
    tw::TextLayout first = font_->Layout("A", 96, {0, 0, 100, 100}, tw::TextAlign::UpperLeft, false);
    std::size_t glyphs = font_->GlyphCount(96);
    font_->Layout("AAAA", 96, {0, 0, 100, 100}, tw::TextAlign::UpperLeft, false);
    EXPECT_EQ(font_->GlyphCount(96), glyphs);
    EXPECT_EQ(font_->GlyphCount(12), 0u) << "another size has an atlas of its own";

    // Enough big glyphs to overflow the first atlas height.
    int height = atlas->Height();
    std::uint32_t version = atlas->Version();
    // These are 61 characters not yet in the atlas, so it has to grow. The handle taken earlier
    // must show the new height and version, which means the same texture is resized and not
    // replaced.
    font_->Layout("BCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 96, {0, 0, 100, 100},
                  tw::TextAlign::UpperLeft, false);
    EXPECT_GT(atlas->Height(), height);
    EXPECT_GT(atlas->Version(), version);
    // The 'A' rasterised first is still where its quad says: its pixels carry coverage.
    const tw::Rect& px = first.quads[0].atlasPixels;
    float alpha = 0;
    for (int y = 0; y < static_cast<int>(px.height); ++y) {
        for (int x = 0; x < static_cast<int>(px.width); ++x)
            alpha += atlas->GetPixel(static_cast<int>(px.x) + x, static_cast<int>(px.y) + y).a;
    }
    EXPECT_GT(alpha / (px.width * px.height), 0.2f);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(tw::DecodeUtf8("Ab"), (std::vector<std::uint32_t>{'A', 'b'}));
    EXPECT_EQ(tw::DecodeUtf8("\xC3\xA9\xE2\x82\xAC"), (std::vector<std::uint32_t>{0xE9, 0x20AC}));
    EXPECT_EQ(tw::DecodeUtf8("\xF0\x9F\x9A\x82"), (std::vector<std::uint32_t>{0x1F682}));
    // A bad byte yields one replacement character and decoding resumes at the next, so z survives.
    // In the cut-off sequence below, both bytes are replaced separately.
    EXPECT_EQ(tw::DecodeUtf8("a\xFFz"), (std::vector<std::uint32_t>{'a', 0xFFFD, 'z'}));
    EXPECT_EQ(tw::DecodeUtf8("\xE2\x82"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD})) << "cut short";
}

}  // namespace
