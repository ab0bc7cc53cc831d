// libFuzzer target for PNG and JPEG decoding: any bytes go through DecodeImage; a decoded picture must
// be well formed, encode again as PNG and decode back to the same pixels.
//
//   scripts/fuzz.sh image 600        (the seed corpus: the project's own pictures)
#include <cstdint>
#include <span>

#include "engine/assets/image.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tw::Log::SetEcho(false);
    tw::ImageResult r = tw::DecodeImage(std::span<const std::uint8_t>(data, size));
    if (!r) return 0;
    const tw::Image& img = *r.image;
    if (!img.Valid()) __builtin_trap();
    // Small pictures only: encoding a large one costs more than it finds.
    if (std::size_t(img.width) * std::size_t(img.height) <= 256 * 256) {
        std::vector<std::uint8_t> png = tw::EncodePng(img);
        tw::ImageResult back = tw::DecodeImage(png);
        if (!back || back.image->pixels != img.pixels) __builtin_trap();
    }
    tw::Log::Clear();
    return 0;
}
