/*
 * Makes a picture of the station-panel grid, either by composing tile sprites in memory or by
 * rendering the grid camera offscreen. GridThumbnail takes the camera route when a renderer and an
 * active camera exist, and otherwise hands over to DrawGridPicture. DrawGridPicture reads sprites
 * from live tiles and DrawLayoutPicture from layout text, but both draw through Empty and
 * DrawTile, so their geometry matches. At the default 20 pixels a tile, a composed picture is 280
 * by 200, the size of a rendered one.
 */
#include "trackbuilder/grid_thumbnail.h"

#include <cstring>

#include "engine/assets/assets.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "motion/track_parts.h"
#include "trackbuilder/common_static_data.h"
#include "trackbuilder/sprite_renderer.h"

namespace Vantor::Trackwright {
namespace {

constexpr std::uint8_t kBackground[4] = {28, 44, 60, 255};

void Fill(tw::Image& img, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::uint8_t* p = img.At(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
}

// Draws `texture` scaled into the square at (x0, y0) (top-left, image rows), blending by its alpha.
void Blit(tw::Image& img, const tw::Texture& texture, int x0, int y0, int size) {
    if (texture.Width() <= 0 || texture.Height() <= 0) return;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Nearest-pixel sampling; multiplying before dividing keeps the result below the
            // texture size. With a 64-pixel texture and size 20, x = 19 reads column 19 * 64 / 20
            // = 60.
            const int tx = x * texture.Width() / size, ty = y * texture.Height() / size;
            const std::uint8_t* s = texture.Pixels().data() + (std::size_t(ty) * texture.Width() + tx) * 4;
            if (x0 + x < 0 || y0 + y < 0 || x0 + x >= img.width || y0 + y >= img.height) continue;
            std::uint8_t* d = img.At(x0 + x, y0 + y);
            const int a = s[3];
            // Alpha 255 replaces the pixel and 0 keeps it: s = 200, a = 128 over d = 28 gives 114.
            // The target's own alpha stays at the 255 set by Fill.
            for (int c = 0; c < 3; ++c) d[c] = std::uint8_t((s[c] * a + d[c] * (255 - a)) / 255);
        }
}

tw::Image Empty(int tilePixels) {
    tw::Image img = tw::MakeImage(kGridColumns * tilePixels, kGridRows * tilePixels);
    Fill(img, kBackground[0], kBackground[1], kBackground[2]);
    return img;
}

void DrawTile(tw::Image& img, int index, const tw::Sprite* sprite, int tilePixels) {
    if (!sprite || !sprite->texture || index < 0 || index >= kGridColumns * kGridRows) return;
    const int col = index % kGridColumns, row = index / kGridColumns;
    // Rows count from the bottom while image rows count from the top, hence the flip: index 15 is
    // column 1, row 1, and at 20 pixels starts at (20, 160).
    Blit(img, *sprite->texture, col * tilePixels, (kGridRows - 1 - row) * tilePixels, tilePixels);
}

}  // namespace

tw::Image DrawGridPicture(tw::GameObject* gridRoot, int tilePixels) {
    tw::Image img = Empty(tilePixels);
    if (!gridRoot) return img;
    for (int i = 0; i < kGridColumns * kGridRows; ++i) {
        tw::Transform* tile = gridRoot->transform()->Find("base(" + std::to_string(i) + ")");
        if (!tile) continue;
        if (auto* display = tile->gameObject()->GetComponent<SpriteRenderer>())
            DrawTile(img, i, display->sprite.get(), tilePixels);
    }
    return img;
}

tw::Image DrawLayoutPicture(const std::vector<std::string>& lines, int tilePixels) {
    tw::Image img = Empty(tilePixels);
    auto empty = tw::Assets::Get<const tw::Sprite>(std::string(parts::kSpriteFolder) + "basePlaneBordered");
    // The bordered plate goes under all tiles first, because parts are blended over it and their
    // transparent pixels let it show.
    for (int i = 0; i < kGridColumns * kGridRows; ++i) DrawTile(img, i, empty.get(), tilePixels);
    for (const std::string& line : lines) {
        if (line.find('#') == std::string::npos) continue;
        int index = -1;
        try {
            // std::stoi throws on text without a leading number and on overflow; such a line is
            // skipped and the rest are still drawn. A number outside the grid is dropped by
            // DrawTile.
            index = std::stoi(CommonStaticData::getValueBetweenChar('(', ')', FieldAt(line, '#', 0)));
        } catch (const std::exception&) {
            continue;
        }
        auto sprite =
            tw::Assets::Get<const tw::Sprite>(std::string(parts::kSpriteFolder) + FieldAt(line, '#', 1));
        DrawTile(img, index, sprite.get(), tilePixels);
    }
    return img;
}

tw::Image GridThumbnail(tw::GameObject* gridRoot, tw::GameObject* gridCamera) {
    tw::RenderSystem* render = tw::RenderSystem::Current();
    tw::Renderer* renderer = render ? render->renderer() : nullptr;
    tw::Camera* camera = gridCamera ? gridCamera->GetComponent<tw::Camera>() : nullptr;
    if (!renderer || std::strcmp(renderer->Name(), "null") == 0 || !camera ||
        !gridCamera->activeInHierarchy())
        return DrawGridPicture(gridRoot);
    // One frame of the grid camera alone, no user interface, drawn at thumbnail size.
    tw::RenderFrame frame;
    render->BuildFrame(frame);
    tw::CameraView view = camera->View();
    view.viewport = tw::Rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Frame the whole grid (14 x 10 tiles of one unit) whatever the editor's zoom and pan.
    view.orthographicSize = kGridRows * 0.5f;
    const glm::vec3 centre = gridRoot->transform()->position();
    // Centring on the root relies on its position being the middle of the grid; z stays the
    // camera's own.
    view.position = glm::vec3(centre.x, centre.y, view.position.z);
    frame.cameras = {view};
    frame.ui.clear();
    renderer->Render(frame, kThumbnailWidth, kThumbnailHeight);
    tw::Image img;
    img.width = kThumbnailWidth;
    img.height = kThumbnailHeight;
    img.pixels = renderer->CaptureRGBA(kThumbnailWidth, kThumbnailHeight);
    if (!img.Valid()) return DrawGridPicture(gridRoot);
    return img;
}

}  // namespace Vantor::Trackwright
