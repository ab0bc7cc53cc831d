#include "content/sounds/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/clip_warmers.h"
#include "engine/core/log.h"

namespace {

struct Expected {
    const char* name;
    tw::ClipRef (*make)();
    double minSeconds, maxSeconds;
    bool loops;
    bool steady;  // a texture of even loudness (a tune's downbeat is louder than its last beat)
};

const Expected kSounds[] = {
    {"menuMusic", game::MakeMenuMusic, 8.0, 20.0, true, false},
    {"gameplayMusic", game::MakeGameplayMusic, 8.0, 20.0, true, false},
    {"click", game::MakeClick, 0.01, 0.2, false, false},
    {"levelFail", game::MakeLevelFail, 1.0, 5.0, false, false},
    {"levelComplete", game::MakeLevelComplete, 1.0, 5.0, false, false},
    {"doors", game::MakeDoors, 0.5, 3.0, false, false},
    {"explosion", game::MakeExplosion, 1.0, 5.0, false, false},
    {"bufferHit", game::MakeBufferHit, 0.5, 3.0, false, false},
    {"brakeSqueal", game::MakeBrakeSqueal, 1.0, 6.0, true, true},
    {"horn", game::MakeHorn, 0.8, 3.0, false, false},
    {"trainRunning", game::MakeTrainRunning, 2.0, 10.0, true, true},
    {"stopping", game::MakeStopping, 2.0, 8.0, false, false},
    {"stationChime", game::MakeStationChime, 1.5, 4.0, false, false},
};

std::uint64_t Hash(const tw::AudioClip& clip) {
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a over the sample bytes
    for (float s : clip.samples) {
        std::uint32_t bits;
        std::memcpy(&bits, &s, sizeof bits);
        for (int b = 0; b < 4; ++b) h = (h ^ ((bits >> (8 * b)) & 0xffu)) * 1099511628211ULL;
    }
    return h;
}

TEST(GameSounds, EveryNameGivesOneCachedAudibleClipInRange) {
    ASSERT_EQ(game::GameSoundNames().size(), std::size(kSounds));
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        EXPECT_NE(std::find(game::GameSoundNames().begin(), game::GameSoundNames().end(), e.name),
                  game::GameSoundNames().end());
        const tw::ClipRef lazy = game::GameSound(e.name);
        ASSERT_TRUE(lazy);
        EXPECT_EQ(lazy, game::GameSound(e.name)) << "one clip, shared";
        EXPECT_EQ(lazy->name, e.name);
        const tw::AudioClip* clip = &lazy->Resolved();
        EXPECT_EQ(clip, &game::GameSound(e.name)->Resolved()) << "rendered once";
        EXPECT_EQ(Hash(*clip), Hash(*e.make())) << "the generator's samples";
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);

        double energy = 0.0;
        float peak = 0.0f;
        for (float s : clip->samples) {
            ASSERT_TRUE(std::isfinite(s));
            energy += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples.size())), 0.02) << "clearly audible";
        if (!e.loops) {
            EXPECT_LT(std::abs(clip->samples.front()), 1e-3f) << "a one-shot starts on silence";
            EXPECT_LT(std::abs(clip->samples.back()), 1e-3f) << "and ends on silence";
        }
    }
}

// A front end starts its prewarmer before it boots anything: the warmers must be there already.
TEST(GameSounds, AWarmerForEverySoundIsThereBeforeAnythingBoots) {
    EXPECT_EQ(tw::ClipWarmers::All().size(), game::GameSoundNames().size());
}

TEST(GameSounds, UnknownNameGivesNothing) {
    tw::Log::SetEcho(false);
    EXPECT_EQ(game::GameSound("whistle"), nullptr);
    EXPECT_EQ(tw::Log::CountContaining("GameSound: no sound named \"whistle\""), 1u);
}

TEST(GameSounds, RenderingIsDeterministic) {
    for (const Expected& e : kSounds) {
        EXPECT_EQ(Hash(*e.make()), Hash(*e.make())) << e.name;
    }
}

// A click at a loop seam is a jump from the last sample to the first that is out of keeping with the
// signal's own movement. The seam's step is compared with the steps next to it and with the clip's largest
// ones, and its bend (second difference: how far the first sample lands from where the last two were
// heading) with the bends elsewhere, which catches cuts that a step test alone lets through.
TEST(GameSounds, LoopsHaveNoStepAtTheSeam) {
    for (const Expected& e : kSounds) {
        if (!e.loops) continue;
        SCOPED_TRACE(e.name);
        const std::vector<float>& s = game::GameSound(e.name)->Resolved().samples;
        const std::size_t n = s.size();
        std::vector<float> jumps(n - 1);
        for (std::size_t i = 1; i < n; ++i) jumps[i - 1] = std::abs(s[i] - s[i - 1]);
        const float seam = std::abs(s.front() - s.back());

        float nearby = 0.0f;
        for (std::size_t k = 0; k < 64; ++k) nearby = std::max({nearby, jumps[k], jumps[n - 2 - k]});
        std::vector<float> sorted = jumps;
        std::sort(sorted.begin(), sorted.end());
        const float p999 = sorted[sorted.size() * 999 / 1000];

        EXPECT_LE(seam, 1.5f * nearby);
        EXPECT_LE(seam, p999);

        auto bend = [&](std::size_t before, std::size_t at, std::size_t after) {
            return std::abs(s[after] - 2.0f * s[at] + s[before]);
        };
        std::vector<float> bends(n - 2);
        for (std::size_t i = 1; i + 1 < n; ++i) bends[i - 1] = bend(i - 1, i, i + 1);
        std::nth_element(bends.begin(), bends.begin() + bends.size() * 99 / 100, bends.end());
        const float p99 = bends[bends.size() * 99 / 100];
        EXPECT_LE(std::max(bend(n - 2, n - 1, 0), bend(n - 1, 0, 1)), p99);
        if (!e.steady) continue;
        // A steady texture keeps its level across the seam too: the last and first 20 ms are alike.
        auto rms = [&](std::size_t from, std::size_t count) {
            double sum = 0.0;
            for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
            return std::sqrt(sum / static_cast<double>(count));
        };
        const std::size_t window = 882;
        const double head = rms(0, window), tail = rms(n - window, window);
        EXPECT_LT(std::max(head, tail) / std::min(head, tail), 4.0);
    }
}

}  // namespace
