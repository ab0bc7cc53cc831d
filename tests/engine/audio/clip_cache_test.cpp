// Rendered clips on disk: read back only when whole and rendered for the same key; a lazy clip renders once.
#include "engine/audio/clip_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "support/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The samples climb evenly from 0 to just below 1, so no two are alike and a lost, moved or
// altered sample shows in a comparison: 300 frames of 2 channels give i / 600 for i from 0 to 599.
tw::ClipRef Ramp(int frames, int channels = 1) {
    std::vector<float> s;
    for (int i = 0; i < frames * channels; ++i) s.push_back(float(i) / float(frames * channels));
    return tw::MakeClip("ramp", std::move(s), 22050, channels);
}

TEST(ClipCache, AFileReadsBackOnlyWholeAndForItsOwnKey) {
    tw::Log::SetEcho(false);
    twtest::ScopedTempDir dir;
    const fs::path file = dir / "ramp.clip";
    const tw::ClipRef clip = Ramp(300, 2);
    ASSERT_TRUE(tw::WriteClipFile(file, 42, *clip));

    const tw::ClipRef back = tw::ReadClipFile(file, 42, "ramp");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->samples, clip->samples);
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(tw::ReadClipFile(file, 43, "ramp"), nullptr) << "rendered from other inputs";
    EXPECT_EQ(tw::ReadClipFile(dir / "absent.clip", 42, "ramp"), nullptr);

    // One changed sample, a cut-off end and a byte too many all read as damage.
    const auto size = fs::file_size(file);
    // Each round writes the file whole again first, so a null result comes from that round's
    // damage alone and not from what an earlier round left.
    for (int damage = 0; damage < 3; ++damage) {
        ASSERT_TRUE(tw::WriteClipFile(file, 42, *clip));
        if (damage == 0) {
            // Opening for both reading and writing keeps the bytes already there, as writing alone
            // would empty the file. The stream closes at the end of this block, so the byte is on
            // file before the read below.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(std::streamoff(size - 5));
            f.put('\x7f');
        } else if (damage == 1) {
            fs::resize_file(file, size - 4);
        } else {
            std::ofstream(file, std::ios::app | std::ios::binary).put('\0');
        }
        EXPECT_EQ(tw::ReadClipFile(file, 42, "ramp"), nullptr) << "damage " << damage;
    }
}

TEST(ClipCache, RendersOnceThenReadsTheFileAndRendersAgainForANewKey) {
    twtest::ScopedTempDir dir;
    tw::SetClipCacheDir(dir / "sounds");
    int renders = 0;
    // The counter is the only sign of whether a clip was rendered or read from disk, as both ways
    // return equal samples.
    auto render = [&renders] {
        ++renders;
        return Ramp(500);
    };
    const tw::ClipRef first = tw::CachedClip("ramp/1", 7, render);
    const tw::ClipRef second = tw::CachedClip("ramp/1", 7, render);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(second->samples, first->samples);
    EXPECT_EQ(second->name, "ramp/1");
    EXPECT_TRUE(fs::exists(dir / "sounds" / "ramp_1.clip")) << "a name is made safe for a file name";
    // The file for this name now holds key 7, so asking with key 8 has to render again.
    tw::CachedClip("ramp/1", 8, render);
    EXPECT_EQ(renders, 2);

    // This also ends the use of the temporary directory, since the setting is not tied to this
    // test. Key 8 was rendered just before, so a third render shows that its file was not
    // consulted.
    tw::SetClipCacheDir({});
    tw::CachedClip("ramp/1", 8, render);
    EXPECT_EQ(renders, 3) << "no cache, no file read";
}

TEST(LazyClip, RendersOnFirstNeedOnceWhateverTheThreads) {
    std::atomic<int> renders{0};
    const tw::ClipRef lazy = tw::MakeLazyClip("later", [&renders] {
        ++renders;
        return Ramp(100);
    });
    EXPECT_FALSE(lazy->Ready());
    // Reading the field directly does not start a render, whereas frameCount() below does.
    EXPECT_TRUE(lazy->samples.empty());
    EXPECT_EQ(renders, 0);
    std::vector<std::thread> threads;
    // Four threads ask at once, and each has to see the full 100 frames, so those that do not
    // render must wait for the one that does.
    for (int i = 0; i < 4; ++i) threads.emplace_back([&lazy] { EXPECT_EQ(lazy->frameCount(), 100u); });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(lazy->Ready());

    const tw::ClipRef nothing = tw::MakeLazyClip("nothing", [] { return tw::ClipRef(); });
    EXPECT_EQ(nothing->frameCount(), 0u) << "a render that gives nothing is an empty clip";
}

}  // namespace
