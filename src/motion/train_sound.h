// KXTrainSoundController: a locomotive's sounds — the looping running sound on a source of its own and the
// one-shot horn, braking and door sounds on the locomotive's own source.
#pragma once

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Vantor::Trackwright {

class KXTrainSoundController final : public tw::Component {
public:
    // The running sound: the source of a copy of the built-in "trainBackgroundSound", made in Start. The
    // copy is a root object of its own, not a child of the locomotive.
    tw::Ref<tw::AudioSource> _audioBackground;
    // One-shot sounds: the AudioSource on the locomotive itself, taken in Start.
    tw::Ref<tw::AudioSource> _audioExtraSound;
    tw::ClipRef hornClip;
    tw::ClipRef stoppingClip;
    tw::ClipRef doorsClip;

    // Makes the running-sound object and takes both sources.
    void Start() override;
    // The running-sound object goes with its locomotive.
    void OnDestroy() override;

    // true: plays the running sound from its start and lifts any pause; false: stops it. Does nothing
    // before Start has made the running-sound source.
    void setBackgroundSound(bool wantPlay);
    // Each plays its clip once on `_audioExtraSound`, over whatever it plays already.
    void playHorn();
    void playStopping();
    void playDoors();

private:
    // The running-sound object this controller made (and destroys with the locomotive).
    tw::Ref<tw::GameObject> ownBackground_;
};

}  // namespace Vantor::Trackwright
