// A JPEG whose Huffman table lists more than 256 codes made stb write past its tables (found by the
// image fuzz target); the decoder now refuses it before stb reads it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/image.h"

namespace {

std::vector<std::uint8_t> JpegWithTable(unsigned codes) {
    std::vector<std::uint8_t> b = {0xFF, 0xD8, 0xFF, 0xC4};
    const unsigned length = 2 + 17 + codes;
    b.push_back(std::uint8_t(length >> 8));
    b.push_back(std::uint8_t(length & 0xFF));
    b.push_back(0x00);  // DC table 0
    // Codes of lengths 15 and 16 only; a count is one byte.
    const unsigned of15 = codes > 255 ? codes - 255 : 0;
    for (int i = 0; i < 14; ++i) b.push_back(0);
    b.push_back(std::uint8_t(of15));
    b.push_back(std::uint8_t(codes - of15));
    for (unsigned i = 0; i < codes; ++i) b.push_back(std::uint8_t(i));
    for (std::uint8_t x : {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x12, 0x34, 0xFF, 0xD9})
        b.push_back(x);
    return b;
}

TEST(JpegTables, OverlongHuffmanTableIsRefused) {
    tw::ImageResult bad = tw::DecodeImage(JpegWithTable(300));
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error.find("Huffman table"), std::string::npos) << bad.error;
    // A table within bounds gets past the check (and fails later for want of a frame header).
    tw::ImageResult fits = tw::DecodeImage(JpegWithTable(200));
    EXPECT_FALSE(fits);
    EXPECT_EQ(fits.error.find("Huffman table"), std::string::npos) << fits.error;
}

}  // namespace
