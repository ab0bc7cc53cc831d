/*
 * Gives a locomotive its sounds: a running sound on an object copied from a template, and one-shot
 * clips on the locomotive's own speaker. Start must run first, since it looks up both speakers;
 * until they are set, the sound calls do nothing. The copy lives until OnDestroy removes it.
 */
#include "motion/train_sound.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "motion/track_parts.h"

namespace Vantor::Trackwright {

void KXTrainSoundController::Start() {
    if (tw::GameObject* tmpl = world()->templates().Find(parts::kBackgroundSoundTemplate)) {
        tw::GameObject* copy = world()->Instantiate(*tmpl);
        // Kept apart from `_audioBackground`, a registered field that may be pointed elsewhere, so
        // OnDestroy still finds the copy made here.
        ownBackground_ = copy;
        _audioBackground = copy->GetComponent<tw::AudioSource>();
    } else {
        tw::Log::Warning("KXTrainSoundController: no template \"" +
                         std::string(parts::kBackgroundSoundTemplate) + "\"; " + name() + " runs silent");
    }
    // Replaces any value the field held before Start.
    _audioExtraSound = GetComponent<tw::AudioSource>();
}

void KXTrainSoundController::OnDestroy() {
    // The copy is an object of its own, so it is destroyed explicitly; without a template there is
    // none.
    if (tw::GameObject* bg = ownBackground_.get()) world()->Destroy(bg);
}

void KXTrainSoundController::setBackgroundSound(bool wantPlay) {
    tw::AudioSource* bg = _audioBackground.get();
    if (!bg) return;
    if (wantPlay) {
        bg->Play();
        bg->UnPause();
    } else {
        bg->Stop();
    }
}

// A locomotive without a speaker of its own plays nothing rather than failing the walker's step.
void KXTrainSoundController::playHorn() {
    if (tw::AudioSource* s = _audioExtraSound.get()) s->PlayOneShot(hornClip);
}
void KXTrainSoundController::playStopping() {
    if (tw::AudioSource* s = _audioExtraSound.get()) s->PlayOneShot(stoppingClip);
}
void KXTrainSoundController::playDoors() {
    if (tw::AudioSource* s = _audioExtraSound.get()) s->PlayOneShot(doorsClip);
}

// The strings are independent of the C++ identifiers, so renaming a member leaves its registered
// name unchanged.
TW_COMPONENT(KXTrainSoundController, tw::Component) {
    r.Field("_audioBackground", &KXTrainSoundController::_audioBackground);
    r.Field("_audioExtraSound", &KXTrainSoundController::_audioExtraSound);
    r.Field("hornClip", &KXTrainSoundController::hornClip);
    r.Field("stoppingClip", &KXTrainSoundController::stoppingClip);
    r.Field("doorsClip", &KXTrainSoundController::doorsClip);
    r.Method("setBackgroundSound", &KXTrainSoundController::setBackgroundSound);
    r.Method("playHorn", &KXTrainSoundController::playHorn);
    r.Method("playStopping", &KXTrainSoundController::playStopping);
    r.Method("playDoors", &KXTrainSoundController::playDoors);
}

}  // namespace Vantor::Trackwright
