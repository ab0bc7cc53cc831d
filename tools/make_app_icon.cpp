// make_app_icon FILE.png: draws the program's icon — the front of a red locomotive on rails under a
// blue sky disc — and writes it as a 256x256 PNG for the desktop entry.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

constexpr int kSize = 256;

// Channels run from 0 to 1 and become bytes only when the file is written.
struct Rgba {
    float r, g, b, a;
};

struct Canvas {
    std::vector<Rgba> px = std::vector<Rgba>(kSize * kSize, Rgba{0, 0, 0, 0});
    void Paint(float x, float y, Rgba c, float coverage) {
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        // Pixels off the canvas and coverage of zero or less are dropped, so shapes may reach past
        // the edge.
        if (ix < 0 || iy < 0 || ix >= kSize || iy >= kSize || coverage <= 0) return;
        Rgba& p = px[iy * kSize + ix];
        float a = c.a * std::min(coverage, 1.0f);
        p.r = p.r * (1 - a) + c.r * a, p.g = p.g * (1 - a) + c.g * a, p.b = p.b * (1 - a) + c.b * a;
        // Opacity builds up without passing 1: a half-opaque layer over another gives 0.5 + 0.5 *
        // 0.5 = 0.75.
        p.a = p.a + a * (1 - p.a);
    }
    // A rounded box from (x0, y0) to (x1, y1) (pixels, y down), anti-aliased at its edge.
    void Box(float x0, float y0, float x1, float y1, float radius, Rgba c) {
        // One extra pixel on each side leaves room for the soft edge.
        for (int y = static_cast<int>(y0) - 1; y <= static_cast<int>(y1) + 1; ++y)
            for (int x = static_cast<int>(x0) - 1; x <= static_cast<int>(x1) + 1; ++x) {
                // The nearest point of the box shrunk by the radius. The distance to it minus the
                // radius is negative inside a rounded shape, and 0.5 - d turns it into coverage.
                // With radius 18, a pixel in the core has d = -18 and is capped to full, one
                // centred on the edge gets 0.5, and one half a pixel outside gets nothing.
                float cx = std::clamp(x + 0.5f, x0 + radius, x1 - radius);
                float cy = std::clamp(y + 0.5f, y0 + radius, y1 - radius);
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
                Paint(static_cast<float>(x), static_cast<float>(y), c, 0.5f - d);
            }
    }
    // With the radius at half the side, the shrunk box is a single point and the shape is a
    // circle.
    void Disc(float cx, float cy, float r, Rgba c) { Box(cx - r, cy - r, cx + r, cy + r, r, c); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_app_icon FILE.png\n");
        return 2;
    }
    // Shapes are painted back to front, so the order of the calls decides what covers what.
    Canvas c;
    c.Disc(128, 128, 124, {0.20f, 0.50f, 0.86f, 1});  // sky
    for (int y = 172; y < 252; ++y)                   // grass inside the disc
        for (int x = 0; x < kSize; ++x)
            if (std::hypot(x + 0.5f - 128, y + 0.5f - 128) < 123.5f)
                c.Paint(x, y, {0.30f, 0.62f, 0.26f, 1}, 1);
    // Rails running toward the viewer.
    for (int y = 176; y < 250; ++y) {
        // The rails stand 40 pixels either side of the centre at the top and about 106 at the
        // bottom row, which gives the perspective.
        float spread = 40 + (y - 176) * 0.9f;
        for (int side : {-1, 1})
            for (int w = 0; w < 5; ++w) {
                // Offsets of -2 to 2 make each rail five pixels wide. Like the grass, it stops at
                // 123.5, where the sky disc of radius 124 is still fully covered.
                const float x = 128 + side * spread + w - 2;
                if (std::hypot(x + 0.5f - 128, y + 0.5f - 128) < 123.5f)
                    c.Paint(x, y, {0.85f, 0.86f, 0.90f, 1}, 1);
            }
    }
    // The locomotive's face: body, cab windows, stripe, lamp and buffers.
    c.Box(64, 58, 192, 196, 18, {0.78f, 0.14f, 0.11f, 1});
    c.Box(80, 76, 122, 116, 6, {0.75f, 0.90f, 1.0f, 1});
    c.Box(134, 76, 176, 116, 6, {0.75f, 0.90f, 1.0f, 1});
    c.Box(64, 132, 192, 146, 0, {1.0f, 0.82f, 0.20f, 1});
    c.Disc(128, 166, 13, {1.0f, 0.96f, 0.70f, 1});
    c.Box(70, 188, 110, 204, 5, {0.20f, 0.20f, 0.24f, 1});
    c.Box(146, 188, 186, 204, 5, {0.20f, 0.20f, 0.24f, 1});
    c.Box(92, 44, 164, 62, 8, {0.55f, 0.10f, 0.08f, 1});  // roof

    std::vector<std::uint8_t> bytes(kSize * kSize * 4);
    for (int i = 0; i < kSize * kSize; ++i) {
        const Rgba& p = c.px[i];
        // The cast truncates, so adding 0.5 rounds to the nearest byte, and the clamp keeps the
        // result within 255.
        bytes[i * 4 + 0] = static_cast<std::uint8_t>(std::clamp(p.r, 0.0f, 1.0f) * 255 + 0.5f);
        bytes[i * 4 + 1] = static_cast<std::uint8_t>(std::clamp(p.g, 0.0f, 1.0f) * 255 + 0.5f);
        bytes[i * 4 + 2] = static_cast<std::uint8_t>(std::clamp(p.b, 0.0f, 1.0f) * 255 + 0.5f);
        bytes[i * 4 + 3] = static_cast<std::uint8_t>(std::clamp(p.a, 0.0f, 1.0f) * 255 + 0.5f);
    }
    // The last argument is the length of a row in bytes, 1024 here. The call returns zero on
    // failure.
    if (!stbi_write_png(argv[1], kSize, kSize, 4, bytes.data(), kSize * 4)) {
        std::fprintf(stderr, "make_app_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
