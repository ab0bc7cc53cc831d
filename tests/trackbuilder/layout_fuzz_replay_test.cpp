// Runs the layout fuzz target's input function, under the normal compiler, on its seed corpus and on a
// fixed set of byte-level mutations of it, so that the readers it drives are checked on every test run
// (the libFuzzer build needs clang).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "../../fuzz/layout_fuzz.cpp"

TEST(LayoutFuzzReplay, SeedsAndMutationsNeitherCrashNorThrow) {
    const std::filesystem::path corpus =
        std::filesystem::path(TRACKWRIGHT_TEST_DIR) / ".." / "fuzz" / "corpus" / "layout";
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(seeds.empty());
    std::mt19937 random(7);
    const std::string alphabet = "()#_\n\r@ base0123456789railSwich_";
    for (int round = 0; round < 300; ++round) {
        std::string input = seeds[std::size_t(round) % seeds.size()];
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits && !input.empty(); ++e) {
            const std::size_t at = random() % input.size();
            switch (random() % 3) {
                case 0:
                    input[at] = alphabet[random() % alphabet.size()];
                    break;
                case 1:
                    input.erase(at, 1 + random() % 4);
                    break;
                default:
                    input.insert(at, 1, char(random() % 256));
                    break;
            }
        }
        EXPECT_NO_THROW(
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
    }
}
