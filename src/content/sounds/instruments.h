// Instruments shared by the game's generated tunes and jingles (private to src/world/sounds).
//
// Each Add* function renders one note or hit and adds it into a buffer at a frame offset, growing the
// buffer when the note rings past its end. Pitches are MIDI note numbers; gains are linear. Noise-based
// hits take the tune's `Random`, so a tune is deterministic as long as it calls them in a fixed order.
#pragma once

#include <cstddef>

#include "engine/audio/clip.h"
#include "engine/audio/synth.h"

namespace game::sounds {

inline constexpr int kRate = tw::AudioClip::kDefaultSampleRate;

// Beat timing with a whole number of frames per beat, so a loop of whole bars is a whole number of frames
// and every note lands on the same frame in every pass.
struct Tempo {
    std::size_t framesPerBeat;

    // Frame at which `beat` (from 0, fractions allowed) starts.
    std::size_t Frame(double beat) const {
        return static_cast<std::size_t>(beat * static_cast<double>(framesPerBeat) + 0.5);
    }
    // Seconds taken by `beats` beats.
    double Seconds(double beats) const { return beats * static_cast<double>(framesPerBeat) / kRate; }
};

// The tempo nearest `bpm` beats per minute with whole frames per beat.
Tempo TempoFor(double bpm);

// Warm sustained chord voice: two detuned saws under a low pass, slow attack and long release.
void AddPad(tw::Samples& dst, std::size_t start, double note, double held, float gain);
// Electric-piano voice (two-operator FM): bright attack that mellows, for melodies and arpeggios.
void AddKeys(tw::Samples& dst, std::size_t start, double note, double held, float gain);
// Square-wave lead with a touch of vibrato on long notes.
void AddLead(tw::Samples& dst, std::size_t start, double note, double held, float gain);
// Round bass: sine with a filtered square for presence on small speakers.
void AddBass(tw::Samples& dst, std::size_t start, double note, double held, float gain);
// Brass-like voice whose brightness follows its loudness (for fanfares).
void AddBrass(tw::Samples& dst, std::size_t start, double note, double held, float gain);
// Trombone-like voice that bends into each note from above; `vibrato` is the depth in semitones.
void AddTrombone(tw::Samples& dst, std::size_t start, double note, double held, float gain, double vibrato);
// A bell with inharmonic partials that rings out over `ring` seconds.
void AddBell(tw::Samples& dst, std::size_t start, double note, double ring, float gain);

// Soft bass drum: a sine sweeping down with a short click.
void AddKick(tw::Samples& dst, std::size_t start, float gain, tw::Random& random);
// Snare: band-passed noise over a short tone.
void AddSnare(tw::Samples& dst, std::size_t start, float gain, tw::Random& random);
// Closed hi-hat: high-passed noise lasting `decay` seconds.
void AddHat(tw::Samples& dst, std::size_t start, float gain, double decay, tw::Random& random);
// Shaker: a soft swell of band-passed noise.
void AddShaker(tw::Samples& dst, std::size_t start, float gain, tw::Random& random);

}  // namespace game::sounds
