/*
 * Connects sound components to the mixer. An AudioSource asks the current AudioSystem for voices
 * and keeps their ids: one main voice and a list of one-shots. Playing also enters the source in
 * the system's list, which Render walks to pass on changed settings, forget finished one-shots and
 * drop dead entries. Without a current system the playback calls do nothing and the queries return
 * neutral values.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace tw {
namespace {

// Muting only turns the level to 0, so the voice keeps its place in the clip.
float Effective(const AudioSource& s) {
    return s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- AudioSystem
AudioSystem::AudioSystem(World& world) : world_(world) {}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
    return World::CurrentSystem<AudioSystem>();
}

// The flag keeps a source that plays many times from being listed more than once.
void AudioSystem::Track(AudioSource& s) {
    if (s.tracked_) return;
    s.tracked_ = true;
    sources_.emplace_back(&s);
}

void AudioSystem::Render() {
    bool stale = false;
    for (const auto& r : sources_) {
        AudioSource* s = r.get();
        if (!s) {
            // Removal waits until after the loop, because erasing here would invalidate its
            // iterators.
            stale = true;
            continue;
        }
        float v = Effective(*s);
        // The mixer is called only when a value differs from the one last sent. Only the main
        // voice is refreshed here.
        if (s->voice_ && (v != s->appliedVolume_ || s->loop != s->appliedLoop_)) {
            mixer_.SetVolume(s->voice_, v);
            mixer_.SetLoop(s->voice_, s->loop);
            s->appliedVolume_ = v;
            s->appliedLoop_ = s->loop;
        }
        // Finished one-shots free their voices.
        s->oneShots_.erase(
            std::remove_if(s->oneShots_.begin(), s->oneShots_.end(),
                           [this](VoiceId id) { return mixer_.State(id) == VoiceState::None; }),
            s->oneShots_.end());
    }
    if (stale)
        sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](const auto& r) { return !r; }),
                       sources_.end());
    // Unscaled time keeps sounds running at normal speed when game time is slowed or frozen. With
    // deviceDriven_ set, the mixer is not advanced from here.
    if (!deviceDriven_) mixer_.Advance(world_.clock().unscaledDeltaTime);
}

// Components of other types are ignored. The ids are cleared after release so that no old voice is
// used again; the list entry is left for Render to drop once its reference is empty.
void AudioSystem::OnComponentRemoved(Component& c) {
    if (auto* s = dynamic_cast<AudioSource*>(&c)) {
        mixer_.Release(s->voice_);
        for (VoiceId id : s->oneShots_) mixer_.Release(id);
        s->voice_ = {};
        s->oneShots_.clear();
    }
}

void AudioSystem::SetMasterVolume(float v) {
    master_ = std::clamp(v, 0.0f, 1.0f);
    mixer_.SetMasterVolume(master_);
}

void AudioSystem::SetPaused(bool p) {
    paused_ = p;
    mixer_.SetHeld(p);
}

// ---------------------------------------------------------------- AudioSource
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), loop(o.loop), playOnAwake(o.playOnAwake), mute(o.mute) {}

void AudioSource::Play() {
    AudioSystem* a = AudioSystem::Current();
    if (!a || !clip) return;
    a->Track(*this);
    // The previous main voice is released first, so calling Play again restarts the clip instead
    // of layering it.
    if (voice_) a->mixer().Release(voice_);
    VoiceDef d;
    d.clip = clip;
    d.volume = Effective(*this);
    d.loop = loop;
    voice_ = a->mixer().Play(d);
    // Recording what the voice started with spares the next Render from sending the same values
    // again.
    appliedVolume_ = d.volume;
    appliedLoop_ = loop;
}

void AudioSource::Stop() {
    if (AudioSystem* a = AudioSystem::Current(); a && voice_) a->mixer().Stop(voice_);
}

void AudioSource::Pause() {
    if (AudioSystem* a = AudioSystem::Current(); a && voice_) a->mixer().Pause(voice_);
}

void AudioSource::UnPause() {
    if (AudioSystem* a = AudioSystem::Current(); a && voice_) a->mixer().Resume(voice_);
}

void AudioSource::PlayOneShot(ClipRef oneShot, float volumeScale) {
    AudioSystem* a = AudioSystem::Current();
    if (!a || !oneShot) return;
    a->Track(*this);
    VoiceDef d;
    d.clip = std::move(oneShot);
    // A negative scale counts as 0, but there is no upper limit: volume 0.5 with scale 3 passes
    // 1.5 to the mixer.
    d.volume = Effective(*this) * std::max(0.0f, volumeScale);
    d.oneShot = true;
    // The id is kept only if a voice was started, so that OnDisable can stop it and removal can
    // release it.
    if (VoiceId id = a->mixer().Play(d)) oneShots_.push_back(id);
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = AudioSystem::Current();
    return a && voice_ && a->mixer().IsPlaying(voice_);
}

float AudioSource::time() const {
    AudioSystem* a = AudioSystem::Current();
    return a && voice_ ? float(a->mixer().Position(voice_)) : 0.0f;
}

// Runs on each enabling, so a source with playOnAwake starts its clip afresh whenever it is
// switched on again.
void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

// Voices are stopped, not released, and the ids stay; Render erases a one-shot's id once the mixer
// reports no state for it.
void AudioSource::OnDisable() {
    if (AudioSystem* a = AudioSystem::Current()) {
        if (voice_) a->mixer().Stop(voice_);
        for (VoiceId id : oneShots_) a->mixer().Stop(id);
    }
}

void AudioSource::OnDestroy() {
    if (AudioSystem* a = AudioSystem::Current()) a->OnComponentRemoved(*this);
}

// The listener holds no level of its own: these static calls act on the current system, and full
// volume is reported when there is none.
float AudioListener::volume() {
    AudioSystem* a = AudioSystem::Current();
    return a ? a->masterVolume() : 1.0f;
}
void AudioListener::SetVolume(float v) {
    if (AudioSystem* a = AudioSystem::Current()) a->SetMasterVolume(v);
}
bool AudioListener::pause() {
    AudioSystem* a = AudioSystem::Current();
    return a && a->paused();
}
void AudioListener::SetPause(bool p) {
    if (AudioSystem* a = AudioSystem::Current()) a->SetPaused(p);
}

TW_COMPONENT(AudioSource, tw::Component) {
    r.Field("clip", &AudioSource::clip);
    r.Field("volume", &AudioSource::volume);
    r.Field("loop", &AudioSource::loop);
    r.Field("playOnAwake", &AudioSource::playOnAwake);
    r.Field("mute", &AudioSource::mute);
    r.Method("Play", &AudioSource::Play);
    r.Method("Stop", &AudioSource::Stop);
    r.Method("Pause", &AudioSource::Pause);
    r.Method("UnPause", &AudioSource::UnPause);
    r.Method("isPlaying", &AudioSource::isPlaying);
}
TW_COMPONENT(AudioListener, tw::Component) {}

}  // namespace tw
