/*
 * Plays short clips of known level through the mixer and checks the samples, voice states and
 * positions that come out. Time moves in two ways: Mix produces samples and carries the voices on
 * by as many frames, while Advance moves them on without output. Voices, volumes and fades live in
 * the mixer between calls, so each block starts where the one before ended, and the tests rely on
 * that order. The last tests use clips whose render is held back, to show which calls wait for a
 * render and which do not.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace {

// Small rates keep the numbers readable: at 1000 Hz a 5 ms ramp is exactly 5 frames.
constexpr int kRate = 1000;
// Has to equal the fixture's rampSeconds times kRate: 0.005 s at 1000 Hz is 5 frames. Change one
// and the step limits below no longer fit.
constexpr int kRampFrames = 5;

tw::ClipRef Constant(float value, int frames, int rate = kRate) {
    return tw::MakeClip("constant", std::vector<float>(static_cast<std::size_t>(frames), value), rate);
}

// Mixes at the rate most test clips have, so one output frame is one clip frame and an index in
// the result can be read as a clip position.
std::vector<float> MixMono(tw::Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    mixer.Mix(out.data(), frames, 1, kRate);
    return out;
}

// The largest change between neighbouring samples, `previous` standing in before the first one.
float MaxStep(const std::vector<float>& samples, float previous) {
    // Callers pass the level the last block ended on, so a jump between two Mix calls counts as
    // well as one inside a block.
    float step = 0.0f;
    for (float s : samples) {
        step = std::max(step, std::abs(s - previous));
        previous = s;
    }
    return step;
}

// A ramp never moves a voice of amplitude `a` by more than a / rampFrames per frame.
constexpr float kRampStep = 1.0f / kRampFrames + 1e-5f;

// The log is shared by all tests, so it is cleared before each one; otherwise the message counts
// would include earlier refusals. The limit of four voices is what the full-mixer test fills up.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tw::Log::SetEcho(false);
        tw::Log::Clear();
    }
    tw::Mixer mixer{tw::MixerDef{.maxVoices = 4, .rampSeconds = 0.005}};
};

TEST_F(MixerTest, OneShotPlaysOverALoopAndFreesItselfWhileTheLoopContinues) {
    const tw::VoiceId music = mixer.Play({.clip = Constant(0.25f, 40), .loop = true});
    const tw::VoiceId shot = mixer.Play({.clip = Constant(0.25f, 30), .oneShot = true});
    ASSERT_TRUE(music && shot);

    const std::vector<float> start = MixMono(mixer, 20);
    // Each voice may rise by 0.25 / 5 = 0.05 per frame, so the two together by 0.1.
    EXPECT_LE(MaxStep(start, 0.0f), 2 * 0.25f * kRampStep) << "both voices fade in";
    EXPECT_FLOAT_EQ(start[kRampFrames], 0.5f) << "the two voices sum";

    const std::vector<float> later =
        MixMono(mixer, 30);  // the one-shot ends at frame 30, the loop wraps at 40
    // These are frames 25, 35 and 49 counted from the start: both voices, then the loop alone,
    // then the loop after its wrap at 40.
    EXPECT_FLOAT_EQ(later[5], 0.5f);
    EXPECT_FLOAT_EQ(later[15], 0.25f);
    EXPECT_FLOAT_EQ(later[29], 0.25f);
    EXPECT_EQ(mixer.State(shot), tw::VoiceState::None);
    EXPECT_EQ(mixer.State(music), tw::VoiceState::Playing);
    EXPECT_NEAR(mixer.Position(music), 0.010, 1e-9) << "50 frames into a 40-frame loop";
    EXPECT_EQ(mixer.ActiveVoices(), 1);
}

TEST_F(MixerTest, ClipEndsWhenItsLengthHasPassed) {
    const tw::ClipRef clip = Constant(0.5f, 250);  // 0.25 s
    const tw::VoiceId kept = mixer.Play({.clip = clip});
    const tw::VoiceId shot = mixer.Play({.clip = clip, .oneShot = true});

    // Stops a tenth of a frame short of the end; the next Advance brings the total to exactly 0.25
    // s, which already counts as ended.
    mixer.Advance(0.2499);
    EXPECT_TRUE(mixer.IsPlaying(kept));
    EXPECT_TRUE(mixer.IsPlaying(shot));
    mixer.Advance(0.0001);
    EXPECT_EQ(mixer.State(kept), tw::VoiceState::Ended) << "an owned voice stays, ended";
    EXPECT_EQ(mixer.State(shot), tw::VoiceState::None) << "a one-shot frees itself";
    EXPECT_EQ(mixer.ActiveVoices(), 1);

    // Mixed output ends in the same place, and a restarted voice plays again from the start.
    mixer.Restart(kept);
    // The last clip frame, 249, still has its full level and the next is silent: a clip's natural
    // end gets no fade, unlike Pause and Stop.
    const std::vector<float> out = MixMono(mixer, 260);
    EXPECT_FLOAT_EQ(out[249], 0.5f);
    EXPECT_FLOAT_EQ(out[250], 0.0f);
    EXPECT_EQ(mixer.State(kept), tw::VoiceState::Ended);
}

TEST_F(MixerTest, PauseHoldsThePositionAndResumeContinuesWithoutClicks) {
    const tw::VoiceId id = mixer.Play({.clip = Constant(0.5f, 1000)});
    MixMono(mixer, 100);
    // The state changes at once, though the voice still sounds for the few frames of its fade.
    mixer.Pause(id);
    EXPECT_EQ(mixer.State(id), tw::VoiceState::Paused);
    const std::vector<float> fade = MixMono(mixer, 50);
    EXPECT_LE(MaxStep(fade, 0.5f), 0.5f * kRampStep);
    EXPECT_FLOAT_EQ(fade.back(), 0.0f);
    const double held = mixer.Position(id);
    // 100 frames played plus 5 of fade put the hold near 0.105 s, with a frame and a half of
    // leeway for where the fade is taken to end.
    EXPECT_NEAR(held, 0.100 + kRampFrames / 1000.0, 0.0015) << "moves only while fading out";

    // Ten seconds would run far past the end of this one-second clip if a paused voice kept time.
    mixer.Advance(10.0);
    EXPECT_DOUBLE_EQ(mixer.Position(id), held);
    mixer.Resume(id);
    EXPECT_TRUE(mixer.IsPlaying(id));
    const std::vector<float> back = MixMono(mixer, 50);
    EXPECT_LE(MaxStep(back, 0.0f), 0.5f * kRampStep);
    EXPECT_FLOAT_EQ(back.back(), 0.5f);
    EXPECT_NEAR(mixer.Position(id), held + 0.050, 1e-9);
}

TEST_F(MixerTest, StopSeekAndVolumeChangesAreRamped) {
    const std::vector<float> ramp = [] {
        std::vector<float> v(1000);
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = i < 500 ? 0.6f : -0.6f;
        return v;
    }();
    const tw::VoiceId id = mixer.Play({.clip = tw::MakeClip("steps", ramp, kRate)});
    MixMono(mixer, 100);

    // 0.7 s is frame 700, in the negative half. A bare jump would be a step of 1.2, while the
    // limit is about 0.12 per frame, so the old place has to fade out before the new one fades in.
    mixer.Seek(id, 0.7);  // from +0.6 to -0.6: must pass through silence
    std::vector<float> out = MixMono(mixer, 30);
    EXPECT_LE(MaxStep(out, 0.6f), 0.6f * kRampStep);
    EXPECT_FLOAT_EQ(out.back(), -0.6f);

    mixer.SetVolume(id, 0.5f);
    out = MixMono(mixer, 30);
    EXPECT_LE(MaxStep(out, -0.6f), 0.6f * kRampStep);
    EXPECT_FLOAT_EQ(out.back(), -0.3f);

    // As with Pause, the new state is reported before the sound is gone; the block mixed
    // afterwards carries the fade from -0.3 to silence.
    mixer.Stop(id);
    EXPECT_EQ(mixer.State(id), tw::VoiceState::Ended);
    out = MixMono(mixer, 30);
    EXPECT_LE(MaxStep(out, -0.3f), 0.6f * kRampStep);
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
}

TEST_F(MixerTest, MasterVolumeScalesEverythingAndSoftClipsTheSum) {
    mixer.Play({.clip = Constant(0.4f, 1000)});
    mixer.Play({.clip = Constant(0.2f, 1000)});
    MixMono(mixer, 20);
    mixer.SetMasterVolume(0.5f);
    std::vector<float> out = MixMono(mixer, 20);
    EXPECT_LE(MaxStep(out, 0.6f), 0.6f * kRampStep) << "the master volume ramps too";
    // (0.4 + 0.2) * 0.5 comes out as exactly 0.3, so the soft clip leaves sums of this size
    // unbent.
    EXPECT_FLOAT_EQ(out.back(), 0.3f);

    // Loud sums bend under full scale instead of wrapping or clipping hard.
    mixer.SetMasterVolume(4.0f);
    // The sum is now 0.6 * 4 = 2.4, which must come out close to full scale but below it. The
    // volume itself is kept as set, not cut to 1.
    out = MixMono(mixer, 50);
    EXPECT_GT(out.back(), 0.95f);
    EXPECT_LT(out.back(), 1.0f);
    EXPECT_FLOAT_EQ(mixer.MasterVolume(), 4.0f);
}

TEST_F(MixerTest, ResamplesClipsOfAnotherRateAndFeedsEveryChannel) {
    // 500 Hz clip played at 1000 Hz: twice as many output frames, midpoints interpolated.
    const tw::VoiceId id =
        mixer.Play({.clip = tw::MakeClip("slow", {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, kRate / 2)});
    // Two interleaved channels, so output frame f has its samples at 2 * f and 2 * f + 1.
    std::vector<float> out(2 * 14);
    mixer.Mix(out.data(), 14, 2, kRate);
    // Output frame 7 falls on clip position 3.5, halfway between 0.6 and 0.8.
    EXPECT_NEAR(out[2 * 7], 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(out[2 * 7], out[2 * 7 + 1]) << "mono reaches both channels";
    EXPECT_FLOAT_EQ(out[2 * 12], 0.0f);
    EXPECT_EQ(mixer.State(id), tw::VoiceState::Ended) << "6 frames at 500 Hz last 12 output frames";
}

TEST_F(MixerTest, StaleIdsAddressNothingAndAFullMixerRefuses) {
    // This one-shot lasts 10 ms, so the Advance frees it and leaves an id that outlives its voice.
    // Commands through that id must not reach the voice started next.
    const tw::VoiceId first = mixer.Play({.clip = Constant(0.1f, 10), .oneShot = true});
    mixer.Advance(1.0);
    const tw::VoiceId reused = mixer.Play({.clip = Constant(0.1f, 1000)});
    ASSERT_TRUE(reused);
    EXPECT_NE(first, reused);
    mixer.Stop(first);
    mixer.SetVolume(first, 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(reused));
    EXPECT_FLOAT_EQ(mixer.Volume(reused), 1.0f);

    // With the voice already playing, these three take the last of the four places.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(mixer.Play({.clip = Constant(0.1f, 1000)}));
    // Refusals are said once while the mixer stays full, however often a source retries.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(mixer.Play({.clip = Constant(0.1f, 1000)}));
    // A Play without a clip is refused too, and does not add to the count of full-mixer messages.
    EXPECT_FALSE(mixer.Play({}));
    EXPECT_EQ(tw::Log::CountContaining("Mixer: no free voice"), 1u);

    // The id is dead straight after Release. The place is asked for only after an Advance, which
    // moves no time here.
    mixer.Release(reused);
    EXPECT_EQ(mixer.State(reused), tw::VoiceState::None);
    mixer.Advance(0.0);
    EXPECT_TRUE(mixer.Play({.clip = Constant(0.1f, 1000)})) << "a released voice's slot is free again";
    EXPECT_FALSE(mixer.Play({.clip = Constant(0.1f, 1000)}));
    EXPECT_EQ(tw::Log::CountContaining("Mixer: no free voice"), 2u) << "full again after a free voice";
}

TEST(MixerThreads, MixingOnAnotherThreadWhileTheGameThreadCommands) {
    tw::Log::SetEcho(false);
    tw::Mixer mixer;
    const tw::ClipRef clip = Constant(0.1f, 2000, 44100);
    std::atomic<bool> done{false};
    // The thread uses the mixer and the flag by reference, so it has to be joined before either
    // goes out of scope.
    std::thread audio([&] {
        std::vector<float> buffer(2 * 256);
        while (!done) mixer.Mix(buffer.data(), 256, 2, 44100);
    });
    for (int i = 0; i < 2000; ++i) {
        const tw::VoiceId id = mixer.Play({.clip = clip, .oneShot = i % 2 == 0});
        if (i % 3 == 0) mixer.Pause(id);
        if (i % 5 == 0) mixer.Stop(id);
        // Odd rounds start voices that do not free themselves. An ended voice that is still owned
        // counts as active, so the zero at the end depends on each of these being released.
        if (i % 2 == 1) mixer.Release(id);
        (void)mixer.State(id);
    }
    // Must come before the join, as the audio loop runs until it sees the flag.
    done = true;
    audio.join();
    mixer.StopAll();
    mixer.Advance(1.0);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

}  // namespace

// A clip that renders only when the test lets it: the render blocks until `release` is set.
struct GatedClip {
    std::atomic<bool> release{false};
    std::atomic<int> renders{0};
    tw::ClipRef clip;
    // The render keeps a pointer to this object, so the object must stay in place while a render
    // can still happen. A call that renders before `release` is set spins until another thread
    // sets it. The rate is handed over up front, apart from the rendered samples.
    GatedClip(float value, int frames) {
        clip = tw::MakeLazyClip(
            "gated",
            [this, value, frames] {
                while (!release) std::this_thread::yield();
                ++renders;
                return Constant(value, frames);
            },
            kRate);
    }
};

TEST_F(MixerTest, AVoiceOnALazyClipKeepsTimeSilentlyUntilTheClipIsRenderedElsewhere) {
    GatedClip gated(0.5f, 100);
    const tw::VoiceId id = mixer.Play({.clip = gated.clip, .loop = true});
    ASSERT_TRUE(id);
    EXPECT_EQ(mixer.State(id), tw::VoiceState::Playing);
    // The mixer never waits for the render: silence while the clip is not there.
    EXPECT_EQ(MaxStep(MixMono(mixer, 30), 0.0f), 0.0f);
    EXPECT_FALSE(gated.clip->Ready());

    gated.release = true;
    // Joining makes sure the clip is ready before the next Mix, so the fade-in starts within that
    // block.
    std::thread([&] { gated.clip->Resolved(); }).join();
    EXPECT_EQ(gated.renders, 1);
    const std::vector<float> after = MixMono(mixer, 20);
    EXPECT_LE(MaxStep(after, 0.0f), 0.5f * kRampStep) << "it fades in";
    EXPECT_FLOAT_EQ(after.back(), 0.5f);
    // Thirty frames passed while it waited, twenty since.
    EXPECT_NEAR(mixer.Position(id), 0.050, 1e-9);
}

TEST_F(MixerTest, AdvanceRendersAClipThatDoesNotLoopAndEndsItOnTime) {
    GatedClip gated(0.5f, 100);
    // Set before Advance, which renders on this very thread and would otherwise spin forever.
    gated.release = true;
    const tw::VoiceId id = mixer.Play({.clip = gated.clip});
    EXPECT_EQ(gated.renders, 0) << "playing does not render";
    mixer.Advance(0.060);
    EXPECT_EQ(gated.renders, 1);
    EXPECT_EQ(mixer.State(id), tw::VoiceState::Playing);
    EXPECT_NEAR(mixer.Position(id), 0.060, 1e-9);
    mixer.Advance(0.040);
    EXPECT_EQ(mixer.State(id), tw::VoiceState::Ended);

    // A loop is left unrendered: its length changes nothing until someone asks where it is.
    GatedClip loop(0.5f, 100);
    const tw::VoiceId looping = mixer.Play({.clip = loop.clip, .loop = true});
    // The gate is still shut here, so an Advance that tried to render the loop would hang rather
    // than just fail the count.
    mixer.Advance(0.250);
    EXPECT_EQ(loop.renders, 0);
    loop.release = true;
    // Position needs the length and so renders, which is why the gate opens first: 250 frames in a
    // loop of 100 leave 50, or 0.050 s.
    EXPECT_NEAR(mixer.Position(looping), 0.050, 1e-9) << "wrapped as if it had played";
    EXPECT_EQ(loop.renders, 1);
}
