/*
 * Covers texture resizing, the mapping from sprite rects to texture coordinates, and the renderer
 * that draws nothing but still keeps frame statistics.
 */
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include "engine/render/renderer.h"

namespace {

TEST(Texture, ResizeKeepsPixelsFromTheTopLeftAndMovesTheVersion) {
    tw::Texture t("t", 2, 2, glm::vec4(0, 0, 0, 1));
    t.SetPixel(1, 0, glm::vec4(1, 0, 0, 1));
    std::uint32_t v = t.Version();
    t.Resize(3, 4);
    EXPECT_GT(t.Version(), v);
    EXPECT_EQ(t.Pixels().size(), 3u * 4u * 4u);
    EXPECT_EQ(t.GetPixel(1, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t.GetPixel(0, 1), glm::vec4(0, 0, 0, 1));
    // The old 2 by 2 block stays opaque, while the area added by the resize starts fully
    // transparent.
    EXPECT_EQ(t.GetPixel(2, 3), glm::vec4(0));
    EXPECT_EQ(t.GetPixel(5, 5), glm::vec4(0)) << "outside reads as clear";
    // A 3 by 4 texture needs 48 bytes, so a buffer of 7 is refused.
    EXPECT_FALSE(t.SetPixels(std::vector<std::uint8_t>(7)));
}

TEST(Sprite, UvRectIsTheRectInTextureCoordinates) {
    auto tex = std::make_shared<tw::Texture>("atlas", 200, 100);
    tw::Sprite s{"part", tex, tw::Rect{50, 25, 100, 50}};
    // 50 / 200 and 25 / 100 give 0.25; the size halves each side. Without a texture there is
    // nothing to divide by, and the full rect is returned.
    EXPECT_EQ(s.UvRect(), (tw::Rect{0.25f, 0.25f, 0.5f, 0.5f}));
    EXPECT_EQ(tw::MakeSprite("whole", tex)->UvRect(), (tw::Rect{0, 0, 1, 1}));
    EXPECT_EQ(tw::Sprite{}.UvRect(), (tw::Rect{0, 0, 1, 1}));
}

TEST(NullRenderer, CountsTheFrameAndCapturesOpaqueBlack) {
    tw::NullRenderer r;
    tw::RenderFrame frame;
    frame.items.resize(3);
    frame.cameras.resize(2);
    r.Render(frame, 64, 32);
    EXPECT_EQ(r.FrameCount(), 1);
    EXPECT_EQ(r.LastStats().itemsSubmitted, 3);
    EXPECT_EQ(r.LastStats().cameras, 2);
    std::vector<std::uint8_t> px = r.CaptureRGBA(4, 2);
    ASSERT_EQ(px.size(), 32u);
    EXPECT_EQ(px[3], 255);
    EXPECT_EQ(px[0], 0);
    EXPECT_TRUE(r.CaptureRGBA(-1, 5).empty());
}

}  // namespace
