// Images in memory (RGBA8) and their files: PNG encode, PNG and JPEG decode, resizing.
//
// Decoding never trusts its input: a corrupt, truncated or oversized file gives an error text, never a
// crash. The functions keep no state and may be called from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw {

// A picture of width × height pixels, four bytes each (r, g, b, a), rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // True when the size is positive and the pixel buffer holds exactly width × height × 4 bytes.
    bool Valid() const;
    // The four bytes of pixel (x, y); the caller keeps 0 ≤ x < width and 0 ≤ y < height.
    std::uint8_t* At(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* At(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// Makes a width × height image filled with one colour (bytes r, g, b, a); empty for a size ≤ 0.
Image MakeImage(int width, int height, std::uint8_t r = 0, std::uint8_t g = 0, std::uint8_t b = 0,
                std::uint8_t a = 255);

// The outcome of a decode or load: an image, or the reason there is none.
struct ImageResult {
    std::optional<Image> image;
    std::string error;  // empty on success

    explicit operator bool() const { return image.has_value(); }
    const Image& operator*() const { return *image; }
    const Image* operator->() const { return &*image; }
};

// Largest width or height accepted by decoding (larger headers are treated as corrupt).
inline constexpr int kMaxImageSide = 16384;

// The image as PNG bytes; empty (and logged) when the image is not Valid().
std::vector<std::uint8_t> EncodePng(const Image& image);
// Decodes PNG or JPEG bytes into RGBA8 (grey and RGB sources gain opaque alpha).
ImageResult DecodeImage(std::span<const std::uint8_t> bytes);
// Writes the image as a PNG file, replacing it; false with a reason in `error` (if given) on failure.
bool SavePng(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);
// Reads and decodes a PNG or JPEG file.
ImageResult LoadImageFile(const std::filesystem::path& path);

// The size a PNG or JPEG file declares, read from its first bytes without decoding the picture (to refuse
// a huge one before it takes memory). Nothing, with `error` (when given), when the file is no such picture.
struct ImageSize {
    int width = 0;
    int height = 0;
};
std::optional<ImageSize> ReadImageSize(const std::filesystem::path& path, std::string* error = nullptr);
// True when `bytes` begin like a PNG or a JPEG file.
bool LooksLikeImage(std::span<const std::uint8_t> bytes);
// The image scaled to width × height (sRGB-aware, alpha-weighted filtering); empty for a size ≤ 0 or
// an invalid source.
Image ResizeImage(const Image& image, int width, int height);

}  // namespace tw
