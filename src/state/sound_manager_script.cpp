#include "state/sound_manager_script.h"

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "state/run_long.h"

namespace game {
namespace {

// A channel's clip is replaced and played from its start; with no clip it falls silent rather than go on
// with the clip it had.
void PlayOn(tw::AudioSource* source, tw::ClipRef clip) {
    if (!source) return;
    source->clip = std::move(clip);
    if (source->clip)
        source->Play();
    else
        source->Stop();
}

}  // namespace

SoundManager_Script* SoundManagerInstance::operator->() const {
    if (SoundManager_Script* m = live_.get()) return m;
    // Belongs to no object, so it has no channels; it is never freed, as the engine's object table may
    // be gone by the time static destructors run.
    static SoundManager_Script* const inert = new SoundManager_Script();
    return inert;
}

void SoundManager_Script::Awake() {
    if (!_instance)
        _instance = this;
    else if (_instance.get() != this)
        tw::Destroy(gameObject());
    KeepForTheRun(gameObject());
}

void SoundManager_Script::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}

tw::AudioSource* SoundManager_Script::channel(int index) const {
    tw::Transform* t = transform();
    tw::Transform* child = t ? t->GetChild(index) : nullptr;
    return child ? child->gameObject()->GetComponent<tw::AudioSource>() : nullptr;
}

void SoundManager_Script::changeVolume() {
    if (tw::Slider* slider = volumeSilder.get()) tw::AudioListener::SetVolume(slider->value);
}

void SoundManager_Script::changeMusic_Vol() {
    tw::AudioSource* music = channel(kMusicChannel);
    if (tw::Slider* slider = musicSilder.get(); slider && music) music->volume = slider->value;
}

void SoundManager_Script::set_AudioListinerVolume(float temp) {
    if (!live()) return;
    tw::AudioListener::SetVolume(temp);
    // The slider announces its new value, which sets the same volume again.
    if (tw::Slider* slider = volumeSilder.get()) slider->SetValue(temp);
}

void SoundManager_Script::set_AudioListinerMusic(float temp) {
    if (tw::AudioSource* music = channel(kMusicChannel)) music->volume = temp;
    if (tw::Slider* slider = musicSilder.get()) slider->SetValue(temp);
}

void SoundManager_Script::playMusic_Sound(tw::ClipRef temp) {
    PlayOn(channel(kMusicChannel), std::move(temp));
}

void SoundManager_Script::playMusic_Sound(tw::ClipRef temp, float temp1) {
    // The channel is looked up once and tested again below, since PlayOn accepts null but the
    // volume write does not.
    tw::AudioSource* music = channel(kMusicChannel);
    PlayOn(music, std::move(temp));
    if (music) music->volume = temp1;
}

void SoundManager_Script::gp_Sound_Stop() {
    // The clip stays on the source, which is what gp_Sound_Resume later plays.
    if (tw::AudioSource* music = channel(kMusicChannel)) music->Stop();
}

void SoundManager_Script::gp_Sound_Resume() {
    if (tw::AudioSource* music = channel(kMusicChannel)) music->Play();
}

void SoundManager_Script::otherSfx_Sounds(tw::ClipRef temp, bool islooping) {
    tw::AudioSource* effects = channel(kEffectsChannel);
    PlayOn(effects, std::move(temp));
    // Looping is set on the source, not the clip, so it stays in force for later sounds on this
    // channel until the next call here.
    if (effects) effects->loop = islooping;
}

void SoundManager_Script::buttonClickSound() {
    // The clip goes in as a copy, not moved as in the other play calls, so the field still holds
    // it for the next click.
    PlayOn(channel(kEffectsChannel), buttonClick);
}

void SoundManager_Script::levelFail_Or_CompleteSound(tw::ClipRef temp) {
    PlayOn(channel(kJinglesChannel), std::move(temp));
}

void SoundManager_Script::Stop_levelFail_Or_CompleteSound() {
    if (tw::AudioSource* jingles = channel(kJinglesChannel)) jingles->Stop();
}

TW_COMPONENT(SoundManager_Script, tw::Component) {
    r.Field("volumeSilder", &SoundManager_Script::volumeSilder);
    r.Field("musicSilder", &SoundManager_Script::musicSilder);
    r.Field("mmSound", &SoundManager_Script::mmSound);
    r.Field("gpSound", &SoundManager_Script::gpSound);
    r.Field("buttonClick", &SoundManager_Script::buttonClick);
    r.Field("levelFail", &SoundManager_Script::levelFail);
    r.Field("levelComplete", &SoundManager_Script::levelComplete);
    r.Field("trainDoors", &SoundManager_Script::trainDoors);
    r.Field("explosion", &SoundManager_Script::explosion);
    r.Field("trainBrake", &SoundManager_Script::trainBrake);
    r.Method("changeVolume", &SoundManager_Script::changeVolume);
    r.Method("changeMusic_Vol", &SoundManager_Script::changeMusic_Vol);
    r.Method("set_AudioListinerVolume", &SoundManager_Script::set_AudioListinerVolume);
    r.Method("set_AudioListinerMusic", &SoundManager_Script::set_AudioListinerMusic);
    // Both overloads are registered under one name, and the cast picks which of the two each line
    // means.
    r.Method("playMusic_Sound",
             static_cast<void (SoundManager_Script::*)(tw::ClipRef)>(&SoundManager_Script::playMusic_Sound));
    r.Method("playMusic_Sound", static_cast<void (SoundManager_Script::*)(tw::ClipRef, float)>(
                                    &SoundManager_Script::playMusic_Sound));
    r.Method("gp_Sound_Stop", &SoundManager_Script::gp_Sound_Stop);
    r.Method("gp_Sound_Resume", &SoundManager_Script::gp_Sound_Resume);
    r.Method("otherSfx_Sounds", &SoundManager_Script::otherSfx_Sounds);
    r.Method("buttonClickSound", &SoundManager_Script::buttonClickSound);
    r.Method("levelFail_Or_CompleteSound", &SoundManager_Script::levelFail_Or_CompleteSound);
    r.Method("Stop_levelFail_Or_CompleteSound", &SoundManager_Script::Stop_levelFail_Or_CompleteSound);
}

}  // namespace game
