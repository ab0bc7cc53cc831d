// Mixer: plays clips on voices and sums them into an output buffer, independent of any audio device.
//
// A voice is one playback of one clip: position, volume, loop, paused, and whether it is a one-shot.
// Voices are addressed by generational ids (zero is null; the id of a freed voice reads as stale, never as
// a later voice in the same slot). The mixer never jumps a level: starting, stopping, pausing, resuming,
// seeking and volume changes all move the voice's gain along a short linear ramp (5 ms by default), and
// the master volume ramps the same way, so nothing clicks. Clips at another rate than the output are
// resampled linearly. The sum passes a soft clipper that leaves normal levels untouched and bends peaks
// over 0.75 smoothly under 1.
//
// Two kinds of voice:
// - a one-shot voice is fire-and-forget: it never loops and frees itself once it has ended or stopped;
// - any other voice stays after it ends (state Ended, position back at the start) so its owner can read
//   that it ended, `Restart` it, or `Release` it; the owner must release it when done with it.
//
// Time: `Mix` advances voices by the frames it writes; headless runs, which write no sound, call
// `Advance(seconds)` on their virtual clock instead, which moves positions and settles every ramp at
// once, so a clip ends exactly when its length has passed.
//
// Lazy clips: a voice may start on a clip that is not rendered yet. It keeps time silently until the
// samples are there and then sounds from where it would have been. `Mix` never waits for a render;
// `Advance` waits only for a clip that does not loop (its length decides when the voice ends, so a
// headless run stays the same every time), and `Position` and `Seek` wait for the voice's clip.
//
// Threads: every public method takes one internal mutex. `Mix` holds it for one buffer's work (no
// allocation, no I/O, no logging inside, and no clip is ever freed there: a finished voice keeps its clip
// reference until the game thread reuses the slot), so the game thread waits at most one short mix. It is
// therefore safe for the desktop front end to call `Mix` from the SDL audio callback thread while the game
// thread plays, stops and queries voices.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/clip.h"

namespace tw {

// Identifies a voice of one mixer. Zero is null; a stale id addresses nothing.
struct VoiceId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const VoiceId&) const = default;
};
static_assert(sizeof(VoiceId) == 8, "a voice id is a slot index and a generation in one word");

// How to start a voice.
struct VoiceDef {
    ClipRef clip;
    // Gain of this voice, ≥ 0 (1 plays the clip as recorded).
    float volume = 1.0f;
    // Repeat from the start at the end; ignored by one-shot voices.
    bool loop = false;
    // Start paused at `startSeconds`, silent until `Resume`.
    bool paused = false;
    // Free the voice by itself when it ends or stops.
    bool oneShot = false;
    // Start position in the clip, in seconds (wrapped for a loop, clamped otherwise).
    double startSeconds = 0.0;
};

enum class VoiceState {
    None,     // null or stale id: nothing plays
    Playing,  // audible (or fading in)
    Paused,   // holds its position (it may still be fading out)
    Ended,    // reached its end or was stopped (it may still be fading out); not one-shot voices only
};

// Settings of a mixer.
struct MixerDef {
    // Voices that can exist at once; `Play` fails when all are taken.
    int maxVoices = 64;
    // Length of every gain ramp, in seconds.
    double rampSeconds = 0.005;
    float masterVolume = 1.0f;
};

class Mixer {
public:
    explicit Mixer(const MixerDef& def = {});
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts a voice; returns null (and logs a warning) when `def.clip` is empty or no voice is free.
    VoiceId Play(const VoiceDef& def);
    // Fades the voice out and ends it (a one-shot is then freed). Stale ids are ignored, as by every call.
    void Stop(VoiceId id);
    // Fades the voice out and holds its position.
    void Pause(VoiceId id);
    // Continues a paused voice from where it was held, fading in.
    void Resume(VoiceId id);
    // Plays the voice again from the start, whatever its state; a voice still audible fades out first.
    void Restart(VoiceId id);
    // Moves the voice to `seconds` into its clip; an audible voice fades out and in around the jump.
    void Seek(VoiceId id, double seconds);
    // Fades the voice out and frees it; its id becomes stale at once.
    void Release(VoiceId id);
    // Sets the voice's gain (≥ 0), ramped.
    void SetVolume(VoiceId id, float volume);
    // Sets whether the voice repeats; ignored for one-shot voices.
    void SetLoop(VoiceId id, bool loop);
    // Stops every voice (one-shots are freed, the others end).
    void StopAll();

    VoiceState State(VoiceId id) const;
    // True while the voice is in state Playing.
    bool IsPlaying(VoiceId id) const { return State(id) == VoiceState::Playing; }
    // Seconds into the clip (0 for a stale id); a pending seek reads as its target.
    double Position(VoiceId id) const;
    // The voice's set volume (0 for a stale id).
    float Volume(VoiceId id) const;
    // Voices currently allocated (one-shots that are fading out included).
    int ActiveVoices() const;

    // Sets the gain applied after summing (≥ 0), ramped.
    void SetMasterVolume(float volume);
    float MasterVolume() const;

    // Writes (not adds) `frames` interleaved frames of `channels` channels at `sampleRate` into `out` and
    // advances every voice by that much. Mono clips feed every channel; a stereo clip feeds the first two
    // channels, or both averaged into a mono output. Invalid sizes write nothing.
    // Holds everything: the output ramps to silence and no voice moves until released (a global
    // pause, such as the listener's). Voices keep their own paused/playing states.
    void SetHeld(bool held);
    bool Held() const;
    void Mix(float* out, int frames, int channels, int sampleRate);
    // Advances every voice by `seconds` without output, settling all ramps at once.
    void Advance(double seconds);

private:
    struct Voice {
        ClipRef clip;
        // The clip with the samples (`clip` itself, or its rendering once a lazy clip is done); null
        // while a lazy clip renders. Kept alive by `clip`.
        const AudioClip* data = nullptr;
        std::uint32_t generation = 1;
        bool used = false;
        bool oneShot = false;
        bool loop = false;
        bool paused = false;
        bool stopping = false;
        bool ended = false;
        bool releasing = false;
        double position = 0.0;      // frames of the clip
        double pendingSeek = -1.0;  // frames; applied once the voice is silent
        float volume = 1.0f;
        float gain = 0.0f;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    static float TargetGain(const Voice& v);
    static double ClampPosition(const Voice& v, double frames);
    // Binds the voice to its clip's samples once they are rendered; false while they are not. Never waits.
    static bool Settle(Voice& v);
    // A voice whose clip still renders moves on by `clipFrames` in silence.
    static void AdvanceWaiting(Voice& v, double clipFrames);
    // Advance's work on one voice in use.
    void AdvanceVoice(Voice& v, double seconds);
    // Renders (or waits for) the clip of voice `id`, outside the lock, so that the audio thread mixes on.
    void ResolveClipOf(VoiceId id) const;
    // Called once the voice has fallen silent after a stop or release.
    static void Finish(Voice& v);
    void MixVoice(Voice& v, float* out, int frames, int channels, int sampleRate, float rampStep);

    // Stores voice `v`'s state where State reads it without the lock; called, with the lock held, after
    // every change of the state (`used`, `releasing`, `ended`, `paused`, `generation`).
    void Publish(const Voice& v);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    // Per voice: generation << 8 | VoiceState. Game code asks every step whether a sound plays; this
    // answers from one small table without taking the lock the audio thread mixes under.
    std::unique_ptr<std::atomic<std::uint64_t>[]> states_;
    double rampSeconds_;
    bool held_ = false;
    // A refused Play has been logged since the last one that found a voice.
    bool fullWarned_ = false;
    float masterVolume_;
    float masterGain_;
};

}  // namespace tw
