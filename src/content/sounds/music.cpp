// The two looping tunes. Each is eight bars of four beats over a four-chord progression played twice,
// the second time with a varied melody. Notes are events on a whole-frame beat grid and the loop is folded
// with WrapLoop, so the notes still ringing at the end of the eighth bar sound over the first bar, just as
// they do when the voice loops: the seam is inaudible by construction.
#include <array>

#include "content/sounds/game_sounds.h"
#include "content/sounds/instruments.h"

namespace game {

using namespace sounds;
using tw::Samples;

namespace {

constexpr int kBars = 8;
constexpr int kBeatsPerBar = 4;

struct Note {
    double beat;   // from the start of its bar
    double beats;  // length
    int pitch;     // MIDI
};

struct Bar {
    std::array<int, 3> chord;  // pad voicing, MIDI
    int bass;                  // root, MIDI
    std::array<Note, 6> melody;
    int melodyCount;
};

// Enough room after the loop for the longest release to ring out before it is folded back.
constexpr double kTailSeconds = 3.0;

Samples NewLoopBuffer(const Tempo& tempo) {
    return Samples(tempo.Frame(kBars * kBeatsPerBar) + tw::SecondsToFrames(kTailSeconds, kRate), 0.0f);
}

tw::ClipRef FinishLoop(const char* name, Samples rendered, const Tempo& tempo) {
    Samples loop = tw::WrapLoop(rendered, tempo.Frame(kBars * kBeatsPerBar));
    tw::RemoveDc(loop);
    tw::Normalize(loop, 0.85f);
    return tw::MakeClip(name, std::move(loop), kRate);
}

}  // namespace

tw::ClipRef MakeMenuMusic() {
    // C major, I-vi-IV-V: C, Am, F, G, twice.
    static constexpr std::array<Bar, kBars> kSong{{
        {{55, 60, 64}, 48, {{{0, 1, 76}, {1, 1, 79}, {2, 0.5, 76}, {2.5, 0.5, 74}, {3, 1, 72}}}, 5},
        {{57, 60, 64}, 45, {{{0, 1, 72}, {1, 1, 76}, {2, 1.5, 81}, {3.5, 0.5, 79}}}, 4},
        {{57, 60, 65}, 41, {{{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 72}}}, 4},
        {{55, 59, 62}, 43, {{{0, 2, 74}, {2, 1, 71}, {3, 1, 67}}}, 3},
        {{55, 60, 64}, 48, {{{0, 1, 76}, {1, 1, 79}, {2, 1.5, 84}, {3.5, 0.5, 83}}}, 4},
        {{57, 60, 64}, 45, {{{0, 1, 81}, {1, 1, 79}, {2, 1, 76}, {3, 1, 72}}}, 4},
        {{57, 60, 65}, 41, {{{0, 1, 77}, {1, 1, 81}, {2, 1, 79}, {3, 0.5, 77}, {3.5, 0.5, 76}}}, 5},
        {{55, 59, 62}, 43, {{{0, 1.5, 74}, {1.5, 0.5, 76}, {2, 1, 74}}}, 3},
    }};
    static constexpr std::array<int, 8> kArpeggio{0, 1, 2, 1, 0, 1, 2, 1};

    const Tempo tempo = TempoFor(108.0);
    tw::Random random(0x6d656e75u);
    Samples mix = NewLoopBuffer(tempo);
    const double beat = tempo.Seconds(1.0);
    for (int b = 0; b < kBars; ++b) {
        const Bar& bar = kSong[b];
        const double bar0 = b * kBeatsPerBar;
        for (int pitch : bar.chord) AddPad(mix, tempo.Frame(bar0), pitch, tempo.Seconds(3.6), 0.13f);
        AddBass(mix, tempo.Frame(bar0), bar.bass, 1.4 * beat, 0.42f);
        AddBass(mix, tempo.Frame(bar0 + 1.5), bar.bass + 7, 0.4 * beat, 0.3f);
        AddBass(mix, tempo.Frame(bar0 + 2), bar.bass, 1.8 * beat, 0.38f);
        for (int e = 0; e < 8; ++e) {
            AddKeys(mix, tempo.Frame(bar0 + 0.5 * e), bar.chord[kArpeggio[e]] + 12, 0.4 * beat, 0.07f);
        }
        for (int m = 0; m < bar.melodyCount; ++m) {
            const Note& n = bar.melody[m];
            AddKeys(mix, tempo.Frame(bar0 + n.beat), n.pitch, n.beats * beat * 0.92, 0.3f);
        }
        AddKick(mix, tempo.Frame(bar0), 0.45f, random);
        AddKick(mix, tempo.Frame(bar0 + 2.5), 0.25f, random);
        for (int e = 0; e < 4; ++e) AddShaker(mix, tempo.Frame(bar0 + e + 0.5), 0.1f, random);
    }
    return FinishLoop("menuMusic", std::move(mix), tempo);
}

tw::ClipRef MakeGameplayMusic() {
    // G major, I-V-vi-IV: G, D, Em, C, twice; the melody rides the chord tones with a few passing notes.
    static constexpr std::array<Bar, kBars> kSong{{
        {{55, 59, 62},
         43,
         {{{0, .5, 67}, {.5, .5, 71}, {1, 1, 74}, {2, .5, 71}, {2.5, .5, 74}, {3, 1, 79}}},
         6},
        {{54, 57, 62}, 50, {{{0, 1, 78}, {1, .5, 76}, {1.5, .5, 74}, {2, 1, 69}, {3, 1, 74}}}, 5},
        {{55, 59, 64}, 40, {{{0, 1.5, 76}, {1.5, .5, 79}, {2, 1, 71}, {3, 1, 76}}}, 4},
        {{55, 60, 64}, 48, {{{0, .5, 72}, {.5, .5, 76}, {1, 1, 79}, {2, 1, 76}, {3, 1, 74}}}, 5},
        {{55, 59, 62},
         43,
         {{{0, .5, 71}, {.5, .5, 74}, {1, 1, 79}, {2, .5, 81}, {2.5, .5, 79}, {3, 1, 74}}},
         6},
        {{54, 57, 62},
         50,
         {{{0, .5, 78}, {.5, .5, 81}, {1, 1, 78}, {2, .5, 76}, {2.5, .5, 74}, {3, 1, 69}}},
         6},
        {{55, 59, 64}, 40, {{{0, 1, 79}, {1, 1, 76}, {2, 1, 71}, {3, 1, 76}}}, 4},
        {{55, 60, 64}, 48, {{{0, 1, 76}, {1, 1, 74}, {2, .5, 72}, {2.5, .5, 71}, {3, 1, 69}}}, 5},
    }};
    // A driving eighth-note bass line: offsets from the root.
    static constexpr std::array<int, 8> kBassLine{0, 0, 12, 0, 0, 7, 12, 7};

    const Tempo tempo = TempoFor(132.0);
    tw::Random random(0x67616d65u);
    Samples mix = NewLoopBuffer(tempo);
    const double beat = tempo.Seconds(1.0);
    for (int b = 0; b < kBars; ++b) {
        const Bar& bar = kSong[b];
        const double bar0 = b * kBeatsPerBar;
        for (int pitch : bar.chord) AddPad(mix, tempo.Frame(bar0), pitch, tempo.Seconds(3.7), 0.09f);
        for (int e = 0; e < 8; ++e) {
            AddBass(mix, tempo.Frame(bar0 + 0.5 * e), bar.bass + kBassLine[e], 0.38 * beat, 0.3f);
        }
        for (int m = 0; m < bar.melodyCount; ++m) {
            const Note& n = bar.melody[m];
            AddLead(mix, tempo.Frame(bar0 + n.beat), n.pitch, n.beats * beat * 0.85, 0.2f);
        }
        AddKick(mix, tempo.Frame(bar0), 0.55f, random);
        AddKick(mix, tempo.Frame(bar0 + 2), 0.5f, random);
        if (b % 4 == 3) AddKick(mix, tempo.Frame(bar0 + 2.5), 0.35f, random);
        AddSnare(mix, tempo.Frame(bar0 + 1), 0.28f, random);
        AddSnare(mix, tempo.Frame(bar0 + 3), 0.28f, random);
        if (b == kBars - 1) AddSnare(mix, tempo.Frame(bar0 + 3.5), 0.16f, random);
        for (int e = 0; e < 8; ++e) {
            AddHat(mix, tempo.Frame(bar0 + 0.5 * e), e % 2 ? 0.13f : 0.08f, 0.045, random);
        }
    }
    return FinishLoop("gameplayMusic", std::move(mix), tempo);
}

}  // namespace game
