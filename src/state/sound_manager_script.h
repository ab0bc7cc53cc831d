// SoundManager_Script: the game's music, its non-positional effects and the two volume controls.
//
// One manager lives for the whole run on an object that survives scene loads, so the music and the
// sliders carry over between the menu and the gameplay scene. Its object has (at least) four children,
// each with one AudioSource, addressed by index: 0 music, 1 unused, 2 effects, 3 jingles. Callers reach
// channel 2 themselves (to stop it or to ask whether it plays), so the layout is part of the interface.
//
// Everything reaches the manager through `SoundManager_Script::_instance`. It reads as false while no
// manager lives; `->` then reaches an inert stand-in whose every operation does nothing and whose
// `channel(i)` is null, so a scene started without a manager runs silently instead of failing.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/slider.h"

namespace game {

class SoundManager_Script;

// The static access to the live manager (see the header comment).
class SoundManagerInstance {
public:
    // True while a live manager holds the slot.
    explicit operator bool() const { return live_.get() != nullptr; }
    // The live manager, or nullptr.
    SoundManager_Script* get() const { return live_.get(); }
    // The live manager, or the inert stand-in when there is none; never null.
    SoundManager_Script* operator->() const;
    SoundManagerInstance& operator=(SoundManager_Script* manager) {
        live_ = manager;
        return *this;
    }
    friend bool operator==(const SoundManagerInstance& a, const SoundManager_Script* b) {
        return a.get() == b;
    }

private:
    tw::Ref<SoundManager_Script> live_;
};

class SoundManager_Script : public tw::Component {
public:
    static inline SoundManagerInstance _instance;

    // Channels by child index.
    static constexpr int kMusicChannel = 0;
    static constexpr int kEffectsChannel = 2;
    static constexpr int kJinglesChannel = 3;

    tw::Ref<tw::Slider> volumeSilder;  // master volume control, 0..1
    tw::Ref<tw::Slider> musicSilder;   // music volume control, 0..1
    tw::ClipRef mmSound;               // menu music
    tw::ClipRef gpSound;               // gameplay music
    tw::ClipRef buttonClick;           // button click
    tw::ClipRef levelFail;             // level-failed jingle
    tw::ClipRef levelComplete;         // level-complete jingle
    tw::ClipRef trainDoors;            // train doors opening or closing
    tw::ClipRef explosion;             // explosion (no operation plays it)
    tw::ClipRef trainBrake;            // brake squeal

    // Takes `_instance` if it is free; a later manager destroys its own object (children included) at the
    // end of the frame, before its first frame. Either way the object is kept for the run.
    void Awake() override;
    void OnDestroy() override;

    // The AudioSource of child `index` of this manager's object; nullptr when there is none (always on
    // the stand-in).
    tw::AudioSource* channel(int index) const;

    // Bound to volumeSilder's value changes: master volume := the slider's value.
    void changeVolume();
    // Bound to musicSilder's value changes: music channel volume := the slider's value.
    void changeMusic_Vol();
    // Master volume := `temp` (0..1), and volumeSilder shows it.
    void set_AudioListinerVolume(float temp);
    // Music channel volume := `temp` (0..1), and musicSilder shows it.
    void set_AudioListinerMusic(float temp);
    // Music channel plays `temp` from its start.
    void playMusic_Sound(tw::ClipRef temp);
    // Music channel plays `temp` from its start, then its volume := `temp1`.
    void playMusic_Sound(tw::ClipRef temp, float temp1);
    // Stops the music channel.
    void gp_Sound_Stop();
    // Plays the music channel again, from the start of its clip.
    void gp_Sound_Resume();
    // Effects channel plays `temp`, then its looping := `islooping`. With no clip the channel is left
    // empty and silent.
    void otherSfx_Sounds(tw::ClipRef temp, bool islooping);
    // Effects channel plays `buttonClick` (its looping is left as it was).
    void buttonClickSound();
    // Jingles channel plays `temp`.
    void levelFail_Or_CompleteSound(tw::ClipRef temp);
    // Stops the jingles channel.
    void Stop_levelFail_Or_CompleteSound();

private:
    bool live() const { return gameObject() != nullptr; }
};

}  // namespace game
