/*
 * Mixes voices from a fixed array of slots. Control calls mostly set flags and targets under the
 * mutex; the next Mix or Advance carries them out, moving the gain, jumping to a pending seek once
 * the voice is silent, and ending or freeing the voice. A voice whose clip is not rendered has
 * null `data` and only counts time until Settle binds the samples. Code that changes a voice's
 * state must call Publish before unlocking, because State reads the atomic table and not the
 * voice.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace tw {

namespace {

// Position within this many frames of the end counts as the end, so that advancing by a clip's length
// ends it even when seconds × rate rounds just below the frame count.
constexpr double kEndTolerance = 1e-6;

// Below the knee the signal passes unchanged; above it, it bends along tanh towards (but never reaching)
// full scale, with a continuous slope at the knee so the bend itself adds no edge.
float SoftClipSample(float x) {
    constexpr float kKnee = 0.75f;
    const float magnitude = std::abs(x);
    if (magnitude <= kKnee) return x;
    // At 1.0 the excess over the knee is 0.25, giving 0.75 + 0.25 × tanh(1), about 0.94; copysign
    // then restores the sign of negative samples.
    const float bent = kKnee + (1.0f - kKnee) * std::tanh((magnitude - kKnee) / (1.0f - kKnee));
    return std::copysign(bent, x);
}

float SanitiseVolume(float volume) {
    // NaN is caught first because std::max(NaN, 0) returns NaN, which would then spread through
    // the gain into the whole mix.
    return std::isnan(volume) ? 0.0f : std::max(volume, 0.0f);
}

std::uint64_t MakeId(std::size_t index, std::uint32_t generation) {
    // Slot 3 in generation 2 gives 0x0000000200000003. Generations start at 1, so even slot 0
    // never yields the null id.
    return (static_cast<std::uint64_t>(generation) << 32u) | static_cast<std::uint64_t>(index);
}

void FreeSlot(auto& v) {
    // The clip reference stays: this may run on the audio thread, where freeing memory could stall.
    v.used = false;
    v.releasing = false;
    v.gain = 0.0f;
    // The new generation makes ids handed out for this slot stale. After 0xffffffff it goes on to
    // 1, since generation 0 in slot 0 would form the null id.
    v.generation = v.generation + 1 == 0 ? 1 : v.generation + 1;
}

}  // namespace

// At least one voice exists, whatever the definition says. The array is not resized afterwards,
// which Publish and the state table of equal length rely on. The master gain starts at its target,
// so there is no fade-in at start-up.
Mixer::Mixer(const MixerDef& def)
    : voices_(static_cast<std::size_t>(std::max(def.maxVoices, 1))),
      rampSeconds_(std::max(def.rampSeconds, 0.0)),
      masterVolume_(SanitiseVolume(def.masterVolume)),
      masterGain_(masterVolume_) {
    states_ = std::make_unique<std::atomic<std::uint64_t>[]>(voices_.size());
    for (const Voice& v : voices_) Publish(v);
}

void Mixer::Publish(const Voice& v) {
    VoiceState state = VoiceState::Playing;
    // The order decides which flag wins: a voice being released reads as None while it still
    // fades, and an ended one reads as Ended whatever `paused` says.
    if (!v.used || v.releasing) {
        state = VoiceState::None;
    } else if (v.ended) {
        state = VoiceState::Ended;
    } else if (v.paused) {
        state = VoiceState::Paused;
    }
    // The index comes from the address, so `v` must be an element of `voices_`, not a copy.
    const auto index = static_cast<std::size_t>(&v - voices_.data());
    states_[index].store((static_cast<std::uint64_t>(v.generation) << 8u) | static_cast<std::uint64_t>(state),
                         std::memory_order_release);
}

// Call with the lock held, and drop the pointer when it is released, since the slot may then be
// reused. A voice being released is not found, which is what makes its id stale before the fade is
// over.
Mixer::Voice* Mixer::Find(VoiceId id) {
    const std::size_t index = id.value & 0xffffffffu;
    const auto generation = static_cast<std::uint32_t>(id.value >> 32u);
    if (!id || index >= voices_.size()) return nullptr;
    Voice& v = voices_[index];
    if (!v.used || v.releasing || v.generation != generation) return nullptr;
    return &v;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    return const_cast<Mixer*>(this)->Find(id);
}

float Mixer::TargetGain(const Voice& v) {
    // A pending seek also pulls the target to 0, so the voice fades out, jumps in silence and
    // fades back in.
    return (v.ended || v.releasing || v.paused || v.pendingSeek >= 0.0) ? 0.0f : v.volume;
}

// In a clip of 100 frames, 250 becomes 50 for a loop and 100, the end, for anything else. Negative
// and NaN positions become 0.
double Mixer::ClampPosition(const Voice& v, double frames) {
    if (std::isnan(frames)) return 0.0;
    frames = std::max(frames, 0.0);
    if (!v.data) return frames;  // the length is not known yet: Settle clamps it
    const auto count = static_cast<double>(v.data->frameCount());
    if (count <= 0.0) return 0.0;
    if (v.loop && !v.oneShot) return std::fmod(frames, count);
    return std::min(frames, count);
}

bool Mixer::Settle(Voice& v) {
    if (v.data) return true;
    if (!v.clip->Ready()) return false;
    v.data = &v.clip->Resolved();
    // Where the voice got to while it waited: a loop wraps, anything else may already have played out.
    v.position = ClampPosition(v, v.position);
    // The -1 that means "no seek" must not go through ClampPosition, which would turn it into 0, a
    // real seek to the start.
    if (v.pendingSeek >= 0.0) v.pendingSeek = ClampPosition(v, v.pendingSeek);
    return true;
}

// The voice is silent here, so releases and seeks take effect at once, without a ramp. The
// position may run past the clip's end; Settle corrects it when the length is known.
void Mixer::AdvanceWaiting(Voice& v, double clipFrames) {
    if (v.releasing) {
        FreeSlot(v);
        return;
    }
    if (v.pendingSeek >= 0.0) {
        v.position = v.pendingSeek;
        v.pendingSeek = -1.0;
    }
    v.gain = 0.0f;
    if (v.ended) {
        v.position = 0.0;
        return;
    }
    if (!v.paused) v.position += clipFrames;
}

void Mixer::ResolveClipOf(VoiceId id) const {
    ClipRef clip;
    {
        std::lock_guard lock(mutex_);
        const Voice* v = Find(id);
        if (!v || v->data) return;
        // The copied reference keeps the clip alive while it renders, even if the voice is freed
        // meanwhile. Callers must therefore look the voice up again afterwards.
        clip = v->clip;
    }
    clip->Resolved();
}

void Mixer::Finish(Voice& v) {
    if (v.oneShot || v.releasing) {
        FreeSlot(v);
        return;
    }
    // The voice goes back to a silent start, so a later Restart finds gain 0 and needs no fade-out
    // first.
    v.ended = true;
    v.paused = false;
    v.pendingSeek = -1.0;
    v.gain = 0.0f;
    v.position = 0.0;
}

VoiceId Mixer::Play(const VoiceDef& def) {
    if (!def.clip) {
        Log::Warning("Mixer: Play without a clip");
        return {};
    }
    std::unique_lock lock(mutex_);
    Voice* slot = nullptr;
    std::size_t index = 0;
    // The loop does not stop at the first free slot, because the clips left in the other free
    // slots are dropped here too.
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.used) continue;
        v.clip.reset();  // clips kept alive by voices freed on the audio thread are dropped here
        if (!slot) {
            slot = &v;
            index = i;
        }
    }
    if (!slot) {
        // Said once until a voice is free again: sources retry every step (a train's running sound
        // does), and one line per retry would flood the log.
        const bool warn = !fullWarned_;
        fullWarned_ = true;
        // Unlocked before logging, so that the audio thread does not wait on the log; `warn` was
        // copied while the lock was held.
        lock.unlock();
        if (warn) Log::Warning("Mixer: no free voice for clip \"" + def.clip->name + "\"");
        return {};
    }
    fullWarned_ = false;
    Voice& v = *slot;
    v.clip = def.clip;
    // The old pointer belongs to the slot's previous clip. Left in place, it would make Settle
    // return early and the voice play the wrong samples.
    v.data = nullptr;
    v.used = true;
    v.oneShot = def.oneShot;
    v.loop = def.loop && !def.oneShot;
    v.paused = def.paused;
    v.ended = false;
    v.releasing = false;
    v.pendingSeek = -1.0;
    v.volume = SanitiseVolume(def.volume);
    v.gain = 0.0f;
    // With `data` null this only removes NaN and negative values; Settle applies the length. A
    // start at 1.5 s in a 44100 Hz clip is frame 66150.
    v.position = ClampPosition(v, def.startSeconds * v.clip->sampleRate);
    Settle(v);
    Publish(v);
    return VoiceId{MakeId(index, v.generation)};
}

void Mixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    // A one-shot is marked for release, as no owner will do it later; any other voice keeps its
    // slot and id. The gain is left alone, so the next Mix fades it out.
    if (v->oneShot) {
        v->releasing = true;
    } else {
        v->ended = true;
        v->paused = false;
        v->pendingSeek = -1.0;
    }
    Publish(*v);
}

void Mixer::Pause(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    // An ended voice ignores Pause and Resume; Restart is the call that revives it.
    if (v && !v->ended) {
        v->paused = true;
        Publish(*v);
    }
}

void Mixer::Resume(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (v && !v->ended) {
        v->paused = false;
        Publish(*v);
    }
}

void Mixer::Restart(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    v->ended = false;
    v->paused = false;
    // An audible voice has to fade out before it jumps, so the rewind is left pending; a silent
    // one can move now.
    if (v->gain > 0.0f) {
        v->pendingSeek = 0.0;
    } else {
        v->position = 0.0;
        v->pendingSeek = -1.0;
    }
    Publish(*v);
}

void Mixer::Seek(VoiceId id, double seconds) {
    // Rendering happens before the lock is taken, so Mix is not held up. The voice is looked up
    // afterwards because it may have been released in the meantime.
    ResolveClipOf(id);
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v || v->ended) return;
    Settle(*v);
    const double frames = ClampPosition(*v, seconds * v->data->sampleRate);
    if (v->gain > 0.0f) {
        v->pendingSeek = frames;
    } else {
        v->position = frames;
        v->pendingSeek = -1.0;
    }
}

void Mixer::Release(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->releasing = true;
        Publish(*v);
    }
}

void Mixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->volume = SanitiseVolume(volume);
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id); v && !v->oneShot) v->loop = loop;
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (!v.used || v.releasing) continue;
        if (v.oneShot) {
            v.releasing = true;
        } else {
            v.ended = true;
            v.paused = false;
            v.pendingSeek = -1.0;
        }
        Publish(v);
    }
}

VoiceState Mixer::State(VoiceId id) const {
    const std::size_t index = id.value & 0xffffffffu;
    const auto generation = static_cast<std::uint32_t>(id.value >> 32u);
    if (!id || index >= voices_.size()) return VoiceState::None;
    const std::uint64_t published = states_[index].load(std::memory_order_acquire);
    // Generation and state share one atomic word, so a state is not paired with another voice's
    // generation. Once a slot has moved from generation 2 to 3, ids of generation 2 read as None.
    if (static_cast<std::uint32_t>(published >> 8u) != generation) return VoiceState::None;
    return static_cast<VoiceState>(published & 0xffu);
}

double Mixer::Position(VoiceId id) const {
    ResolveClipOf(id);
    std::lock_guard lock(mutex_);
    // The const_cast is there for Settle, which may bind the samples and wrap the position of a
    // voice that was waiting.
    Voice* v = const_cast<Mixer*>(this)->Find(id);
    if (!v || v->ended) return 0.0;
    Settle(*v);
    const double frames = v->pendingSeek >= 0.0 ? v->pendingSeek : v->position;
    return frames / v->data->sampleRate;
}

float Mixer::Volume(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v ? v->volume : 0.0f;
}

int Mixer::ActiveVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; }));
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = SanitiseVolume(volume);
}

float Mixer::MasterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

// Needs the lock held, `data` set and a buffer already cleared, since it adds to `out`. It returns
// early when the voice stops moving, leaving the remaining frames as they are.
void Mixer::MixVoice(Voice& v, float* out, int frames, int channels, int sampleRate, float rampStep) {
    const AudioClip& clip = *v.data;
    const std::size_t count = clip.frameCount();
    const auto countF = static_cast<double>(count);
    const int clipChannels = clip.channels;
    const float* data = clip.samples.data();
    // A 24000 Hz clip in a 48000 Hz output gives 0.5, so every second output frame falls halfway
    // between two clip frames.
    const double step = static_cast<double>(clip.sampleRate) / sampleRate;

    // Linear interpolation between neighbouring frames; past the last frame a loop continues from its first
    // frame and anything else from silence. At equal rates the fraction is 0 and samples pass unchanged.
    auto read = [&](std::size_t i, double fraction, int channel) {
        const float s0 = data[i * clipChannels + channel];
        if (fraction == 0.0) return s0;
        const std::size_t j = i + 1;
        float s1 = 0.0f;
        if (j < count) {
            s1 = data[j * clipChannels + channel];
        } else if (v.loop) {
            s1 = data[channel];
        }
        return static_cast<float>(s0 + (s1 - s0) * fraction);
    };

    for (int f = 0; f < frames; ++f) {
        float target = TargetGain(v);
        // Comparing with exactly 0 works because the ramp below clamps onto its target. A voice
        // whose volume is merely 0 also gets here, passes the checks and keeps moving in silence.
        if (v.gain == 0.0f && target == 0.0f) {
            // Silent on purpose: whatever waited for silence happens now.
            if (v.releasing) {
                FreeSlot(v);
                return;
            }
            if (v.pendingSeek >= 0.0) {
                v.position = v.pendingSeek;
                v.pendingSeek = -1.0;
                // Clearing the seek raises the target from 0 to the volume again, so the fade-in
                // starts in this same frame.
                target = TargetGain(v);
            }
            if (v.ended) {
                v.position = 0.0;
                return;
            }
            if (v.paused) return;
        }
        // Tested before reading, so an empty clip or a start position at the very end finishes
        // here instead of indexing past the samples.
        if (count == 0 || v.position >= countF - kEndTolerance) {
            Finish(v);
            return;
        }
        if (v.gain < target) {
            v.gain = std::min(target, v.gain + rampStep);
        } else if (v.gain > target) {
            v.gain = std::max(target, v.gain - rampStep);
        }
        if (v.gain > 0.0f) {
            const auto i = static_cast<std::size_t>(v.position);
            const double fraction = v.position - static_cast<double>(i);
            float* frame = out + static_cast<std::ptrdiff_t>(f) * channels;
            if (clipChannels == 1) {
                const float s = read(i, fraction, 0) * v.gain;
                for (int c = 0; c < channels; ++c) frame[c] += s;
            } else if (channels == 1) {
                float sum = 0.0f;
                for (int c = 0; c < clipChannels; ++c) sum += read(i, fraction, c);
                // Averaging keeps the level: two channels at 0.8 give 0.8, not 1.6.
                frame[0] += sum / static_cast<float>(clipChannels) * v.gain;
            } else {
                const int shared = std::min(channels, clipChannels);
                for (int c = 0; c < shared; ++c) frame[c] += read(i, fraction, c) * v.gain;
            }
        }
        v.position += step;
        if (v.position >= countF - kEndTolerance) {
            if (!v.loop) {
                Finish(v);
                return;
            }
            // The overshoot is kept so that the loop stays in time: with 100 frames, 100.25
            // becomes 0.25.
            v.position = std::fmod(v.position, countF);
            // A position just below the end, within the tolerance, passes through fmod unchanged.
            // Without this reset the end check at the next frame would finish a looping voice.
            if (v.position >= countF - kEndTolerance) v.position = 0.0;
        }
    }
}

void Mixer::Mix(float* out, int frames, int channels, int sampleRate) {
    if (!out || frames <= 0 || channels <= 0 || sampleRate <= 0) return;
    // Cleared before the held check, so that a held mixer still writes silence.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
    std::lock_guard lock(mutex_);
    // Held: once the master has ramped down, write silence and move no voice.
    if (held_ && masterGain_ <= 0.0f) return;
    const float target = held_ ? 0.0f : masterVolume_;
    const double rampFrames = rampSeconds_ * sampleRate;
    // 0.005 s at 48000 Hz is 240 frames, so the gain moves by 1/240 per frame. A ramp shorter than
    // one frame moves it by 1 per frame.
    const float rampStep = rampFrames >= 1.0 ? static_cast<float>(1.0 / rampFrames) : 1.0f;
    for (Voice& v : voices_) {
        if (!v.used) continue;
        if (Settle(v)) {
            MixVoice(v, out, frames, channels, sampleRate, rampStep);
        } else {
            // 480 output frames at 48000 Hz move a 44100 Hz clip by 441 frames.
            AdvanceWaiting(v, static_cast<double>(frames) * v.clip->sampleRate / sampleRate);
        }
        Publish(v);
    }
    for (int f = 0; f < frames; ++f) {
        if (masterGain_ < target) {
            masterGain_ = std::min(target, masterGain_ + rampStep);
        } else if (masterGain_ > target) {
            masterGain_ = std::max(target, masterGain_ - rampStep);
        }
        float* frame = out + static_cast<std::ptrdiff_t>(f) * channels;
        // The clipper comes after the master gain, so lowering the master volume also takes peaks
        // back below the knee.
        for (int c = 0; c < channels; ++c) frame[c] = SoftClipSample(frame[c] * masterGain_);
    }
}

// Voice calls still work while held, but once the output is silent no fade, seek or release is
// completed until the hold ends, so released voices keep their slots.
void Mixer::SetHeld(bool held) {
    std::lock_guard lock(mutex_);
    held_ = held;
}

bool Mixer::Held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

void Mixer::Advance(double seconds) {
    // A clip that does not loop ends the voice after its length, so it is rendered before time moves.
    std::vector<ClipRef> waiting;
    {
        std::lock_guard lock(mutex_);
        for (const Voice& v : voices_)
            if (v.used && !v.data && !v.loop && !v.clip->Ready()) waiting.push_back(v.clip);
    }
    // Rendered without the lock; the copied references keep the clips alive. Looping voices are
    // left out, as they can wrap once their samples arrive.
    for (const ClipRef& clip : waiting) clip->Resolved();
    std::lock_guard lock(mutex_);
    if (held_) {
        masterGain_ = 0.0f;
        return;
    }
    seconds = std::max(seconds, 0.0);
    // A voice not in use stays as it is; only those in use are moved and published again.
    for (Voice& v : voices_) {
        if (!v.used) continue;
        AdvanceVoice(v, seconds);
        Publish(v);
    }
    // The master skips its ramp too, like the voices.
    masterGain_ = masterVolume_;
}

void Mixer::AdvanceVoice(Voice& v, double seconds) {
    if (v.releasing) {
        FreeSlot(v);
        return;
    }
    if (v.pendingSeek >= 0.0) {
        v.position = v.pendingSeek;
        v.pendingSeek = -1.0;
    }
    if (v.ended) {
        v.gain = 0.0f;
        v.position = 0.0;
        return;
    }
    // Reached by a looping voice whose clip still renders, or by one started after the waiting
    // clips were collected.
    if (!Settle(v)) {
        AdvanceWaiting(v, seconds * v.clip->sampleRate);
        return;
    }
    // Set after the pending seek is cleared, as TargetGain would otherwise return 0.
    v.gain = TargetGain(v);
    if (v.paused) return;
    const auto count = static_cast<double>(v.data->frameCount());
    v.position += seconds * v.data->sampleRate;
    if (v.position >= count - kEndTolerance) {
        // A loop of 33075 frames at 44100 Hz, advanced 2 s from its start, reaches 88200 and wraps
        // to 22050. An empty clip finishes even when looping, since fmod by 0 gives NaN.
        if (v.loop && count > 0.0) {
            v.position = std::fmod(v.position, count);
            if (v.position >= count - kEndTolerance) v.position = 0.0;
        } else {
            Finish(v);
        }
    }
}

}  // namespace tw
