// Image codecs on stb_image, stb_image_write and stb_image_resize.
//
// The stb implementations are compiled here, once, as static functions: nothing else in the program
// links against stb's image symbols, so no other file can clash with them. Files are read and written
// here too (stb's stdio paths are left out) so that errors carry the system's reason.
#include "engine/assets/image.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wtype-limits"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wpedantic"

#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

#pragma GCC diagnostic pop
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace tw {

static_assert(STBI_MAX_DIMENSIONS == kMaxImageSide);

namespace {

constexpr std::size_t kMaxPixels = std::size_t{1} << 26;  // 256 MiB of RGBA

bool IsPng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// stb decodes a cut-off JPEG without complaint (it pads the missing scan data), so a file whose scan
// is not followed by the end marker is rejected here. Scan data never holds FF D9: a data byte FF is
// always stuffed as FF 00.
bool JpegHasEnd(std::span<const std::uint8_t> b) {
    std::size_t scan = 0;
    for (std::size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xDA) {
            scan = i;
            break;
        }
    if (scan == 0) return false;
    for (std::size_t i = b.size() - 1; i > scan + 1; --i)
        if (b[i - 1] == 0xFF && b[i] == 0xD9) return true;
    return false;
}

// This stb does not check that a Huffman table (DHT) lists at most 256 codes and writes past its tables
// when one lists more. Every FF C4 in a JPEG is a DHT marker (scan data stuffs FF as FF 00); each is read
// the way stb reads it, tables one after another while the segment length says more follow, bytes past
// the end reading as 0.
bool JpegHuffmanTablesFit(std::span<const std::uint8_t> b) {
    auto at = [&](std::size_t i) -> unsigned { return i < b.size() ? b[i] : 0u; };
    for (std::size_t i = 0; i + 1 < b.size(); ++i) {
        if (b[i] != 0xFF || b[i + 1] != 0xC4) continue;
        long remaining = long((at(i + 2) << 8) | at(i + 3)) - 2;
        std::size_t pos = i + 4;
        while (remaining > 0) {
            unsigned codes = 0;
            for (std::size_t k = 1; k <= 16; ++k) codes += at(pos + k);
            if (codes > 256) return false;
            remaining -= 17 + long(codes);
            pos += 17 + codes;
        }
    }
    return true;
}

// stb stops reading at the IEND chunk type and never checks its CRC, so a file cut inside that last
// chunk would still decode; the complete 12-byte end chunk is required instead.
bool PngHasEnd(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t iend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    for (std::size_t i = b.size(); i >= 8 + sizeof iend; --i)
        if (std::memcmp(b.data() + i - sizeof iend, iend, sizeof iend) == 0) return true;
    return false;
}

ImageResult Fail(std::string why) {
    return ImageResult{std::nullopt, std::move(why)};
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool Image::Valid() const {
    return width > 0 && height > 0 && width <= INT_MAX / 4 / height &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

Image MakeImage(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Image img;
    if (width <= 0 || height <= 0 ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMaxPixels)
        return img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = r;
        img.pixels[i + 1] = g;
        img.pixels[i + 2] = b;
        img.pixels[i + 3] = a;
    }
    return img;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
    std::vector<std::uint8_t> out;
    if (!image.Valid()) {
        Log::Error("EncodePng: invalid image " + std::to_string(image.width) + "x" +
                   std::to_string(image.height));
        return out;
    }
    if (!stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4)) {
        Log::Error("EncodePng: encoder failed");
        out.clear();
    }
    return out;
}

ImageResult DecodeImage(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return Fail("empty data");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Fail("data too large");
    bool png = IsPng(bytes);
    if (!png && !IsJpeg(bytes)) return Fail("not a PNG or JPEG image");
    if (png && !PngHasEnd(bytes)) return Fail("truncated PNG (no end chunk)");
    if (!png && !JpegHasEnd(bytes)) return Fail("truncated JPEG (no end of image)");
    if (!png && !JpegHuffmanTablesFit(bytes))
        return Fail("corrupt JPEG (a Huffman table lists over 256 codes)");

    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &comp))
        return Fail(std::string("corrupt image header (") + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0 || static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > kMaxPixels)
        return Fail("image too large: " + std::to_string(w) + "x" + std::to_string(h));

    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!pixels) return Fail(std::string("corrupt image (") + stbi_failure_reason() + ")");
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return ImageResult{std::move(img), {}};
}

bool SavePng(const std::filesystem::path& path, const Image& image, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = why;
        return false;
    };
    std::vector<std::uint8_t> png = EncodePng(image);
    if (png.empty()) return fail("cannot encode an invalid image");
    // Through a temporary and a rename: a failed write (a full disk) leaves an older file of the name whole.
    std::string why;
    if (!WriteFileAtomically(path, png, &why)) return fail(why);
    return true;
}

ImageResult LoadImageFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("cannot open " + path.string() + ": " + std::strerror(errno));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail("cannot read " + path.string());
    ImageResult result = DecodeImage(bytes);
    if (!result) result.error = path.string() + ": " + result.error;
    return result;
}

bool LooksLikeImage(std::span<const std::uint8_t> bytes) {
    return IsPng(bytes) || IsJpeg(bytes);
}

std::optional<ImageSize> ReadImageSize(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ImageSize> {
        if (error) *error = path.string() + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(std::string("cannot open: ") + std::strerror(errno));
    // A PNG names its size in its first 24 bytes; a JPEG's frame header comes after its tables, which
    // rarely pass a few kilobytes.
    std::vector<std::uint8_t> head(64 * 1024);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(std::size_t(in.gcount()));
    if (!LooksLikeImage(head)) return fail("not a PNG or JPEG image");
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(head.data(), int(head.size()), &w, &h, &comp) || w <= 0 || h <= 0)
        return fail("corrupt image header");
    return ImageSize{w, h};
}

Image ResizeImage(const Image& image, int width, int height) {
    if (!image.Valid() || width <= 0 || height <= 0 ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMaxPixels)
        return Image{};
    if (width == image.width && height == image.height) return image;
    Image out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (!stbir_resize_uint8_srgb(image.pixels.data(), image.width, image.height, 0, out.pixels.data(), width,
                                 height, 0, 4, 3, 0))
        return Image{};
    return out;
}

}  // namespace tw
