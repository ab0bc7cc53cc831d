// Audio components. An AudioSource plays one clip (looping or not) and any number of one-shots over it;
// `isPlaying` follows the playback position, so it turns false once a clip has played out. The
// AudioListener holds the master volume. Playback runs in real time: headless runs advance it on the
// virtual clock, the desktop front end mixes it on the audio device.
#pragma once

#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace tw {

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);

    ClipRef clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    // Starts the clip from its beginning (restarting it if it plays).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever this source plays, at volume × volumeScale.
    void PlayOneShot(ClipRef oneShot, float volumeScale = 1.0f);
    // True while the main clip plays (not paused, not played out); one-shots do not count.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    VoiceId voice_;
    std::vector<VoiceId> oneShots_;
    float appliedVolume_ = -1.0f;
    bool appliedLoop_ = false;
    bool tracked_ = false;  // listed by the audio system (copies start unlisted)
};

class AudioListener : public Component {
public:
    // Master volume of everything the game plays, 0..1.
    static float volume();
    static void SetVolume(float volume);
    // Pauses every source at once.
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace tw
