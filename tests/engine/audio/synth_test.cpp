/*
 * Checks the sound synthesis helpers by measuring what they produce instead of comparing it with
 * stored audio. Signals are rendered at 44100 Hz and reduced to a few numbers, such as RMS, peak,
 * mean, zero crossings or gain, which must fall within bounds. Where a result can be worked out by
 * hand, as for envelopes, loops and buffer edits, exact or nearly exact values are expected.
 * Generators take explicit seeds, so runs repeat.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "engine/audio/clip.h"

namespace {

constexpr int kRate = 44100;

// RMS of the samples from index from onwards. from must be below the size, or the division is by
// zero; a later start leaves out a filter's settling time.
double Rms(const tw::Samples& s, std::size_t from = 0) {
    double sum = 0.0;
    for (std::size_t i = from; i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(s.size() - from));
}

tw::Samples SineSeconds(double hz, double seconds) {
    tw::Samples s(tw::SecondsToFrames(seconds, kRate));
    // The phase is computed afresh from i in double, so rounding errors do not build up over the
    // length of the signal.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    return s;
}

TEST(Random, IsFixedBySeedAndStaysInRange) {
    tw::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        // One differing draw is enough: two seeds may agree on a single value by chance, so the
        // differences are gathered over the whole loop.
        differs |= x != c.NextU32();
        const float u = a.Uniform();
        // The result is dropped, but b must make the same calls as a, or the next round's NextU32
        // comparison would be out of step.
        b.Uniform();
        EXPECT_GE(u, 0.0f);
        EXPECT_LT(u, 1.0f);
        const int n = a.Int(-3, 4);
        b.Int(-3, 4);
        EXPECT_GE(n, -3);
        EXPECT_LT(n, 4);
    }
    EXPECT_TRUE(differs);
}

TEST(Oscillators, FastSineMatchesTheLibrarySine) {
    double worst = 0.0;
    // Covers about -14.6 to 14.6 cycles (20000 * 0.000731), so negative phases and phases many
    // whole turns from zero are checked too.
    for (int i = -20000; i <= 20000; ++i) {
        const double cycles = i * 0.000731;
        worst = std::max(worst, std::abs(tw::SinCycles(cycles) - std::sin(2.0 * std::numbers::pi * cycles)));
    }
    EXPECT_LT(worst, 1e-7);
}

struct WaveCase {
    tw::Wave wave;
    float pulseWidth;
};

class OscillatorTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(OscillatorTest, HasItsFrequencyNoDcAndStaysInRange) {
    tw::Oscillator osc(GetParam().wave, GetParam().pulseWidth);
    tw::Samples s(kRate);
    // At 441 Hz a cycle is 100 samples, so this one-second buffer holds 441 cycles.
    for (float& x : s) x = osc.Next(441.0, kRate);
    int rising = 0;
    double sum = 0.0;
    float peak = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) {
        rising += s[i - 1] < 0.0f && s[i] >= 0.0f;
        sum += s[i];
        peak = std::max(peak, std::abs(s[i]));
    }
    // One crossing of slack, because a cycle that starts exactly at the buffer's edge may go
    // uncounted.
    EXPECT_NEAR(rising, 441, 1);
    // The quarter-width square makes this strict: +1 for a quarter of the cycle and -1 for the
    // rest would average -0.5. Shifting that up by 0.5 would peak at 1.5 and break the bound
    // below, so the wave has to be both centred and scaled.
    EXPECT_NEAR(sum / kRate, 0.0, 0.01);
    EXPECT_LE(peak, 1.05f);
    EXPECT_GT(peak, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Waves, OscillatorTest,
                         ::testing::Values(WaveCase{tw::Wave::Sine, 0.5f}, WaveCase{tw::Wave::Triangle, 0.5f},
                                           WaveCase{tw::Wave::Saw, 0.5f}, WaveCase{tw::Wave::Square, 0.5f},
                                           WaveCase{tw::Wave::Square, 0.25f}));

TEST(Noise, ColoursDifferInBrightnessAndRepeatBySeed) {
    // Mean-square of the first difference over mean-square: 2 for white noise, less the darker the noise.
    auto brightness = [](tw::NoiseColour colour) {
        tw::Noise noise(colour, 7);
        double energy = 0.0, diff = 0.0;
        float previous = 0.0f, peak = 0.0f;
        for (int i = 0; i < kRate; ++i) {
            const float x = noise.Next();
            energy += x * x;
            // For independent samples the mean of (x - y)^2 is twice the mean of x^2, which gives
            // white noise its 2. Neighbours that resemble each other, as in darker noise, shrink
            // the difference.
            diff += (x - previous) * (x - previous);
            previous = x;
            peak = std::max(peak, std::abs(x));
        }
        EXPECT_LE(peak, 1.0f);
        // Also catches a silent generator, for which the ratio returned below would be 0 / 0.
        EXPECT_GT(energy / kRate, 1e-3);
        return diff / energy;
    };
    const double white = brightness(tw::NoiseColour::White);
    const double pink = brightness(tw::NoiseColour::Pink);
    const double brown = brightness(tw::NoiseColour::Brown);
    EXPECT_NEAR(white, 2.0, 0.1);
    EXPECT_LT(pink, 0.5 * white);
    EXPECT_LT(brown, 0.2 * pink);

    tw::Noise a(tw::NoiseColour::Pink, 9), b(tw::NoiseColour::Pink, 9);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Next(), b.Next());
}

TEST(Filters, PassTheirBandAndCutTheRest) {
    struct Case {
        const char* name;
        // A factory, not a filter: filters carry state from sample to sample, so each case builds
        // its own and starts from rest.
        std::function<std::function<float(float)>()> make;
        double hz;
        double minGain, maxGain;
    };
    // The filter is copied into the closure, which is mutable because Process is called on that
    // copy and its state must last between calls.
    auto biquad = [](tw::Biquad f) { return [f](float x) mutable { return f.Process(x); }; };
    auto lowPass = [] {
        return [f = tw::OnePoleLowPass(1000.0, kRate)](float x) mutable { return f.Process(x); };
    };
    auto highPass = [] {
        return [f = tw::OnePoleHighPass(1000.0, kRate)](float x) mutable { return f.Process(x); };
    };
    // Bounds bracket the textbook response. A second-order low pass has a gain equal to its Q at
    // the cutoff, hence about 4 for the resonant case; a one-pole filter has about 0.707 there,
    // and a decade above about 0.1.
    const Case cases[] = {
        {"band pass centre", [&] { return biquad(tw::Biquad::BandPass(1000, 2, kRate)); }, 1000, 0.95, 1.05},
        {"band pass below", [&] { return biquad(tw::Biquad::BandPass(1000, 2, kRate)); }, 200, 0.0, 0.15},
        {"band pass above", [&] { return biquad(tw::Biquad::BandPass(1000, 2, kRate)); }, 5000, 0.0, 0.15},
        {"low pass passes", [&] { return biquad(tw::Biquad::LowPass(500, 0.707, kRate)); }, 100, 0.95, 1.05},
        {"low pass cuts", [&] { return biquad(tw::Biquad::LowPass(500, 0.707, kRate)); }, 5000, 0.0, 0.02},
        {"resonant low pass peaks", [&] { return biquad(tw::Biquad::LowPass(500, 4, kRate)); }, 500, 3.5,
         4.5},
        {"high pass passes", [&] { return biquad(tw::Biquad::HighPass(500, 0.707, kRate)); }, 5000, 0.95,
         1.05},
        {"high pass cuts", [&] { return biquad(tw::Biquad::HighPass(500, 0.707, kRate)); }, 50, 0.0, 0.02},
        {"one-pole low pass passes", lowPass, 100, 0.97, 1.01},
        {"one-pole low pass at cutoff", lowPass, 1000, 0.62, 0.78},
        {"one-pole low pass cuts", lowPass, 10000, 0.0, 0.15},
        {"one-pole high pass passes", highPass, 10000, 0.9, 1.1},
        {"one-pole high pass cuts", highPass, 50, 0.0, 0.1},
    };
    for (const Case& c : cases) {
        const tw::Samples in = SineSeconds(c.hz, 0.5);
        auto filter = c.make();
        tw::Samples out(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) out[i] = filter(in[i]);
        // Only the second half of the half second is measured, once the start-up transient has
        // died away. A ratio of RMS values ignores the phase shift that a filter adds.
        const double gain = Rms(out, in.size() / 2) / Rms(in, in.size() / 2);
        EXPECT_GE(gain, c.minGain) << c.name;
        EXPECT_LE(gain, c.maxGain) << c.name;
    }
}

TEST(Envelopes, AdsrFollowsItsStagesAndReleasesFromWhereItIs) {
    // Attack 0.1 s, decay 0.2 s to a level of 0.5, release 0.4 s. With held 1.0, t = 1.2 is
    // halfway through the release and expects 0.125, a quarter of 0.5, where a straight line would
    // give 0.25. With held 0.05 the release starts in mid-attack, also at 0.5, so t = 0.25 gives
    // 0.125 again.
    const tw::Adsr env{0.1, 0.2, 0.5f, 0.4};
    struct Point {
        double t, held;
        float level;
    };
    const Point points[] = {
        {-0.1, 1.0, 0.0f},  {0.0, 1.0, 0.0f},     {0.05, 1.0, 0.5f},  {0.1, 1.0, 1.0f},
        {0.3, 1.0, 0.5f},   {0.9, 1.0, 0.5f},     {1.2, 1.0, 0.125f}, {1.4, 1.0, 0.0f},
        {0.05, 0.05, 0.5f}, {0.25, 0.05, 0.125f}, {0.45, 0.05, 0.0f},
    };
    for (const Point& p : points)
        EXPECT_NEAR(env.At(p.t, p.held), p.level, 1e-6) << p.t << " held " << p.held;
    EXPECT_DOUBLE_EQ(env.Length(1.0), 1.4);

    // The decay reaches a thousandth, -60 dB, at its stated time.
    EXPECT_NEAR(tw::ExpDecay(0.5, 0.5), 0.001, 1e-5);
    // The glide moves by equal ratios: halfway from 100 to 400 is 200, not 250. Past its end it
    // holds the target.
    EXPECT_DOUBLE_EQ(tw::Glide(100, 400, 0.5, 1.0), 200.0);
    EXPECT_DOUBLE_EQ(tw::Glide(100, 400, 2.0, 1.0), 400.0);
    EXPECT_NEAR(tw::MidiToHz(57), 220.0, 1e-9);
}

TEST(Loops, CrossfadeContinuesTheTailIntoTheHead) {
    tw::Noise noise(tw::NoiseColour::White, 3);
    tw::Samples rendered(1100);
    for (float& s : rendered) s = noise.Next();
    for (tw::Crossfade shape : {tw::Crossfade::Linear, tw::Crossfade::EqualPower}) {
        // The 100 frames past the loop length fade out over the first 100 frames of the loop; the
        // rest must stay untouched.
        const tw::Samples loop = tw::CrossfadeLoop(rendered, 1000, shape);
        ASSERT_EQ(loop.size(), 1000u);
        // Played in a loop, the last frame is followed by what followed it when rendered.
        EXPECT_FLOAT_EQ(loop[0], rendered[1000]);
        EXPECT_FLOAT_EQ(loop[999], rendered[999]);
        for (std::size_t i = 100; i < 1000; ++i) ASSERT_EQ(loop[i], rendered[i]);
    }
    // A constant signal exposes the weights halfway through the fade: linear gives 0.5 + 0.5 = 1,
    // equal power gives 0.707 + 0.707, the square root of 2.
    const tw::Samples ones(200, 1.0f);
    EXPECT_NEAR(tw::CrossfadeLoop(ones, 100, tw::Crossfade::Linear)[50], 1.0f, 1e-6);
    EXPECT_NEAR(tw::CrossfadeLoop(ones, 100, tw::Crossfade::EqualPower)[50], std::sqrt(2.0f), 1e-6);
}

TEST(Loops, WrapAddsEverythingPastTheLoopBackOntoItsHead) {
    const tw::Samples rendered{1, 2, 3, 4, 5, 6, 7};
    // Frame i lands on i % 3, so a tail longer than the loop wraps more than once: the 7 at index
    // 6 comes round to index 0 again.
    EXPECT_EQ(tw::WrapLoop(rendered, 3), (tw::Samples{1 + 4 + 7, 2 + 5, 3 + 6}));
    EXPECT_TRUE(tw::WrapLoop(rendered, 0).empty());
}

TEST(Buffers, HelpersMixFadeAndNormalise) {
    tw::Samples a{0.5f, 0.5f};
    // Mixing at offset 1 with gain 0.5 gives 0.5 + 0.5 = 1 at index 1, and the buffer grows by one
    // frame to take the rest.
    tw::MixInto(a, {1.0f, 1.0f}, 1, 0.5f);
    EXPECT_EQ(a, (tw::Samples{0.5f, 1.0f, 0.5f}));
    EXPECT_EQ(tw::Concat({1.0f}, {2.0f, 3.0f}), (tw::Samples{1.0f, 2.0f, 3.0f}));
    tw::Normalize(a, 0.8f);
    EXPECT_FLOAT_EQ(tw::Peak(a), 0.8f);
    tw::Samples silent(4, 0.0f);
    // Silence has no peak to scale by; it must stay at zero instead of turning into NaN.
    tw::Normalize(silent, 1.0f);
    EXPECT_EQ(tw::Peak(silent), 0.0f);
    tw::Samples ones(4, 1.0f);
    tw::FadeIn(ones, 2);
    tw::FadeOut(ones, 2);
    EXPECT_EQ(ones, (tw::Samples{0.0f, 0.5f, 0.5f, 0.0f}));
    tw::Samples loud{-2.0f, -1.0f, 0.0f, 1.0f};
    tw::SoftClip(loud, 2.0f);
    EXPECT_FLOAT_EQ(loud[1], -1.0f);
    EXPECT_FLOAT_EQ(loud[3], 1.0f);
}

TEST(Clip, MakeClipKeepsSamplesInRangeAndWholeFrames) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 2 and -3 are clamped to the range and NaN becomes 0. Five samples in two channels make two
    // whole frames, so the fifth is dropped. The rate given as 0 comes out as 44100.
    const tw::ClipRef clip = tw::MakeClip("c", {2.0f, -3.0f, nan, 0.5f, 0.25f}, 0, 2);
    EXPECT_EQ(clip->name, "c");
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->samples, (std::vector<float>{1.0f, -1.0f, 0.0f, 0.5f}));
    EXPECT_EQ(clip->frameCount(), 2u);
    EXPECT_DOUBLE_EQ(clip->length(), 2.0 / 44100.0);
}

}  // namespace
