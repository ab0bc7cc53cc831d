/*
 * Keeps a picture's bytes, size and version in step so that a backend can tell when to upload it
 * again. The constructor and Resize set the size, and pixel access relies on pixels_ holding width
 * * height * 4 bytes, so code using MutablePixels must not change the vector's length.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>

namespace tw {

namespace {
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    // Atomic, so textures created on several threads get different ids; relaxed order is enough
    // because only uniqueness matters.
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::uint8_t ToByte(float v) {
    // Adding 0.5 makes the cast round instead of cut off: 0.5 becomes 128, and 1.7 is clamped to
    // 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(std::string name, int width, int height, glm::vec4 fill)
    : name_(std::move(name)), width_(std::max(0, width)), height_(std::max(0, height)), id_(NextTextureId()) {
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    const std::uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + i);
}

void Texture::Resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    // An unchanged size keeps the version too, so it causes no new upload.
    if (width == width_ && height == height_) return;
    std::vector<std::uint8_t> next(static_cast<std::size_t>(width) * height * 4, 0);
    int w = std::min(width, width_), h = std::min(height, height_);
    for (int y = 0; y < h; ++y) {
        // Rows are copied one at a time because their start moves with the width: going from 4 to
        // 6 pixels wide, row 1 moves from byte 16 to byte 24.
        std::copy_n(pixels_.begin() + static_cast<std::size_t>(y) * width_ * 4, w * 4,
                    next.begin() + static_cast<std::size_t>(y) * width * 4);
    }
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
    ++version_;
}

bool Texture::SetPixels(const std::vector<std::uint8_t>& rgba) {
    // On a wrong length both the pixels and the version stay as they were.
    if (rgba.size() != pixels_.size()) return false;
    pixels_ = rgba;
    ++version_;
    return true;
}

void Texture::SetPixel(int x, int y, glm::vec4 colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    pixels_[i] = ToByte(colour.r);
    pixels_[i + 1] = ToByte(colour.g);
    pixels_[i + 2] = ToByte(colour.b);
    pixels_[i + 3] = ToByte(colour.a);
    ++version_;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return glm::vec4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

Rect Sprite::UvRect() const {
    // Also prevents a division by zero below.
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return Rect{0, 0, 1, 1};
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    // In a 64 x 32 texture the rectangle (16, 8, 32, 16) becomes (0.25, 0.25, 0.5, 0.5).
    return Rect{rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

SpriteRef MakeSprite(std::string name, TextureRef texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    if (texture) {
        sprite->rect =
            Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    }
    // Moved only after its size has been read above; a null texture leaves the rectangle at zero
    // size.
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace tw
