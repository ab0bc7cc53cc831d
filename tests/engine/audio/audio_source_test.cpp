/*
 * Tests audio sources through the world they live in: a source starts voices in the audio system's
 * mixer, and the tests read back its playing state, its time and the number of active voices. In
 * the fixture, advancing the world moves the voices. The last test lets a device drive the mixer
 * instead, so there the voices move by the buffers that the test mixes itself.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace tw {
namespace {

// The length is seconds times 44100 samples, so 0.5 s gives 22050; the level is constant because
// the fixture's tests look at timing.
ClipRef Tone(const char* name, double seconds) {
    return MakeClip(name, std::vector<float>(std::size_t(seconds * 44100), 0.25f));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, so world has to stay above audio, which
    // takes it here.
    AudioSourceTest() : audio(world) { world.AddSystem(&audio); }
    World world;
    AudioSystem audio;
};

TEST_F(AudioSourceTest, ClipPlaysOutOnTheVirtualClockAndLoopsKeepPlaying) {
    auto* src = world.CreateGameObject("S")->AddComponent<AudioSource>();
    src->clip = Tone("half", 0.5);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    world.Advance(0.4);
    EXPECT_TRUE(src->isPlaying());
    world.Advance(0.2);
    EXPECT_FALSE(src->isPlaying()) << "played out after its length";
    src->loop = true;
    src->Play();
    world.Advance(2.0);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheLoopWithoutStoppingIt) {
    auto* src = world.CreateGameObject("S")->AddComponent<AudioSource>();
    src->clip = Tone("running", 1.0);
    src->loop = true;
    src->Play();
    src->PlayOneShot(Tone("horn", 0.3));
    // The source's own clip and the one-shot hold a voice each.
    EXPECT_EQ(audio.mixer().ActiveVoices(), 2);
    world.Advance(0.5);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(audio.mixer().ActiveVoices(), 1) << "the one-shot has ended, the loop goes on";
}

TEST_F(AudioSourceTest, PauseHoldsPositionAndDisableStops) {
    GameObject* g = world.CreateGameObject("S");
    auto* src = g->AddComponent<AudioSource>();
    src->clip = Tone("long", 3.0);
    src->Play();
    world.Advance(1.0);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    float at = src->time();
    world.Advance(1.0);
    EXPECT_FLOAT_EQ(src->time(), at);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    g->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    AudioListener::SetVolume(0.3f);
    EXPECT_FLOAT_EQ(audio.mixer().MasterVolume(), 0.3f);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(AudioPause, ListenerPauseHoldsEveryVoiceAlsoWhenADeviceMixes) {
    World world;
    AudioSystem audio(world);
    world.AddSystem(&audio);
    audio.SetDeviceDriven(true);
    auto* src = world.CreateGameObject("S")->AddComponent<AudioSource>();
    src->clip = MakeClip("tone", std::vector<float>(44100, 0.5f));
    src->Play();
    // Device-sized buffers of 10 ms: the fade-out takes the first buffer after the pause.
    std::vector<float> buffer(2 * 441);
    audio.mixer().Mix(buffer.data(), 441, 2, 44100);
    double before = src->time();
    AudioListener::SetPause(true);
    // 30 buffers are 0.3 s, far more than the position may move.
    for (int i = 0; i < 30; ++i) audio.mixer().Mix(buffer.data(), 441, 2, 44100);
    EXPECT_NEAR(src->time(), before, 0.0101) << "only the buffer with the fade-out moves it";
    // The buffer interleaves two channels, so index 400 is the left sample of frame 200.
    EXPECT_EQ(buffer[400], 0.0f) << "silent while held";
    AudioListener::SetPause(false);
    for (int i = 0; i < 10; ++i) audio.mixer().Mix(buffer.data(), 441, 2, 44100);
    // Ten buffers make 0.1 s, with 0.01 s left as slack.
    EXPECT_GT(src->time(), before + 0.09);
    EXPECT_TRUE(src->isPlaying());
}

}  // namespace
}  // namespace tw
