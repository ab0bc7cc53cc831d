// Texture: an RGBA8 picture in memory that a backend uploads; Sprite: a named rectangle of a texture.
//
// Pixels are stored top row first, 4 bytes per pixel. Texture coordinates and sprite rectangles use the
// bottom-left corner of the picture as origin (u to the right, v upwards), so (0, 0) is the first pixel
// of the last stored row. Like meshes, every texture has a process-unique id and a version that grows
// on each change, so the backend uploads again only what changed.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace tw {

enum class TextureFilter { Linear, Nearest };

class Texture {
public:
    // A texture of `width` x `height` pixels filled with `fill` (rgba 0..1); negative sizes read as 0.
    Texture(std::string name, int width, int height, glm::vec4 fill = glm::vec4(0.0f));
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint64_t Id() const { return id_; }
    std::uint32_t Version() const { return version_; }
    // Width * height * 4 bytes, top row first.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    std::vector<std::uint8_t>& MutablePixels() { return pixels_; }

    // Changes the size; the old pixels keep their place from the top-left corner, new ones are clear.
    void Resize(int width, int height);
    // Replaces all pixels; `rgba` must hold width * height * 4 bytes (top row first), else ignored.
    bool SetPixels(const std::vector<std::uint8_t>& rgba);
    // Sets one pixel; (x, y) counts from the top-left corner; outside the picture it is ignored.
    void SetPixel(int x, int y, glm::vec4 colour);
    // Reads one pixel as rgba 0..1 ((x, y) from the top-left corner); outside reads as (0, 0, 0, 0).
    glm::vec4 GetPixel(int x, int y) const;
    // Call after editing MutablePixels(): bumps the version so the backend uploads again.
    void MarkChanged() { ++version_; }

    TextureFilter filter = TextureFilter::Linear;
    // Repeat (true) or clamp to edge (false) outside 0..1.
    bool repeat = false;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
};

using TextureRef = std::shared_ptr<Texture>;

// Rectangle x, y (lower-left corner), width, height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

struct Sprite {
    std::string name;
    TextureRef texture;
    // Pixels of `texture`, origin at the bottom-left corner of the picture.
    Rect rect;

    // The rectangle in texture coordinates 0..1 (a missing or empty texture gives the unit rectangle).
    Rect UvRect() const;
};

using SpriteRef = std::shared_ptr<const Sprite>;

// A sprite covering the whole texture.
SpriteRef MakeSprite(std::string name, TextureRef texture);

}  // namespace tw
