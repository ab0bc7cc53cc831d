// Synth: small building blocks for making sounds in code, deterministically.
//
// Sections: 1. random source  2. oscillators and noise  3. envelopes and glides  4. filters
// 5. buffer helpers (mixing, gain, fades)  6. loop rendering.
//
// Everything works on mono `Samples` at a sample rate the caller passes (normally 44100). Nothing here
// touches global state: noise and random choices come from a seeded `Random`, so the same calls produce
// the same bytes on every run of the same build. Stateful pieces (oscillators, noise, filters) are
// cheap value types that process one sample per call; buffer helpers work on whole vectors.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tw {

using Samples = std::vector<float>;

// ---- 1. Random source --------------------------------------------------------------------------------

// A PCG32 generator: small, fast and identical on every platform for the same seed.
class Random {
public:
    // A generator whose whole sequence is fixed by `seed`.
    explicit Random(std::uint64_t seed = 1);
    // The next 32 random bits.
    std::uint32_t NextU32();
    // Uniform in [0, 1).
    float Uniform() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    // Uniform integer in [lo, hi); `hi` must be greater than `lo`.
    int Int(int lo, int hi) { return lo + static_cast<int>(NextU32() % static_cast<std::uint32_t>(hi - lo)); }

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

// ---- 2. Oscillators and noise ------------------------------------------------------------------------

enum class Wave { Sine, Square, Saw, Triangle };

// The value of `wave` at `phase` cycles (only the fractional part counts), without band limiting.
// Every wave starts at 0 going up except the square, which starts high; `pulseWidth` (0..1) is the high
// part of a square's cycle. Squares are made zero-mean, so a narrow pulse peaks at 1 and dips less.
float WaveAt(Wave wave, double phase, float pulseWidth = 0.5f);

// A phase-accumulating oscillator. Square and saw are band-limited (PolyBLEP), so high notes do not
// alias into audible whistles; sine and triangle need no correction.
class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, float pulseWidth = 0.5f, double phase = 0.0)
        : wave(wave), pulseWidth(pulseWidth), phase(phase) {}
    // The sample at the current phase, then advances one sample at `frequency` Hz (may change per call).
    float Next(double frequency, int sampleRate);

    Wave wave;
    float pulseWidth;
    // Position in the cycle, in [0, 1).
    double phase;
};

enum class NoiseColour { White, Pink, Brown };

// Noise of a colour, roughly within [-1, 1]: white (flat), pink (-3 dB per octave: rain, air), brown
// (-6 dB per octave: rumble).
class Noise {
public:
    explicit Noise(NoiseColour colour = NoiseColour::White, std::uint64_t seed = 1);
    // The next sample.
    float Next();

private:
    NoiseColour colour_;
    Random random_;
    float pink_[7] = {};
    float brown_ = 0.0f;
};

// sin(2π · cycles): a phase in cycles, as oscillators keep it. A polynomial on the reduced phase, within
// 1e-7 of std::sin, several times faster, and the same on every platform (it does not depend on libm).
inline double SinCycles(double cycles) {
    // Folded without branches (oscillator phases would defeat a branch predictor) down to [0, 1/4] cycle,
    // where an odd Taylor polynomial to t^11 is within 6e-8.
    const double x = cycles - static_cast<double>(static_cast<std::int64_t>(cycles));  // (-1, 1)
    const double c = std::abs(x) - 0.5;                    // sin(2πx) = -sign(x)·sin(2πc)
    const double e = 0.25 - std::abs(std::abs(c) - 0.25);  // sin(2π|c|) = sin(2πe)
    const double sign = std::copysign(1.0, x) * -std::copysign(1.0, c);
    const double t = 2.0 * std::numbers::pi * e;
    const double t2 = t * t;
    const double poly =
        t * (1.0 + t2 * (-1.0 / 6.0 +
                         t2 * (1.0 / 120.0 +
                               t2 * (-1.0 / 5040.0 + t2 * (1.0 / 362880.0 + t2 * (-1.0 / 39916800.0))))));
    return sign * poly;
}

// The frequency in Hz of MIDI note `note` (69 = A4 = 440 Hz; fractions are allowed).
inline double MidiToHz(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

// ---- 3. Envelopes and glides -------------------------------------------------------------------------

// Attack-decay-sustain-release, times in seconds. The attack rises linearly; decay and release fall on
// a quadratic curve (fast, then settling), which sounds closer to real instruments than straight lines.
struct Adsr {
    double attack = 0.01;
    double decay = 0.1;
    float sustain = 0.7f;
    double release = 0.2;

    // Level (0..1) at `t` seconds after the note starts, for a note held `held` seconds; the release
    // begins at `held` from whatever level the note had reached then.
    float At(double t, double held) const;
    // Seconds from note start until the release has ended.
    double Length(double held) const { return held + release; }
};

// Level of an exponential decay that starts at 1 and has fallen by 60 dB after `time60` seconds.
inline float ExpDecay(double t, double time60) {
    return t <= 0.0 ? 1.0f : static_cast<float>(std::exp(-6.907755 * t / time60));
}

// A value moving exponentially (evenly in ratio, as pitch and loudness are heard) from `from` to `to`
// over `duration` seconds, holding `to` afterwards; both ends must be positive.
inline double Glide(double from, double to, double t, double duration) {
    if (t <= 0.0) return from;
    if (t >= duration || duration <= 0.0) return to;
    return from * std::pow(to / from, t / duration);
}

// ---- 4. Filters --------------------------------------------------------------------------------------

// One-pole low pass (6 dB per octave): a gentle dulling. Changing the cutoff keeps the state, so it
// may move per sample.
class OnePoleLowPass {
public:
    explicit OnePoleLowPass(double cutoff = 1000.0, int sampleRate = 44100) { SetCutoff(cutoff, sampleRate); }
    // Sets the -3 dB frequency in Hz.
    void SetCutoff(double cutoff, int sampleRate);
    // Filters one sample.
    float Process(float x) {
        state_ += coefficient_ * (x - state_);
        return state_;
    }

private:
    float coefficient_ = 1.0f;
    float state_ = 0.0f;
};

// One-pole high pass (6 dB per octave): removes rumble and DC.
class OnePoleHighPass {
public:
    explicit OnePoleHighPass(double cutoff = 100.0, int sampleRate = 44100) : lowPass_(cutoff, sampleRate) {}
    // Sets the -3 dB frequency in Hz.
    void SetCutoff(double cutoff, int sampleRate) { lowPass_.SetCutoff(cutoff, sampleRate); }
    // Filters one sample.
    float Process(float x) { return x - lowPass_.Process(x); }

private:
    OnePoleLowPass lowPass_;
};

// Second-order filter (RBJ cookbook forms). `q` near 0.707 is flat; higher values resonate. The band pass
// has 0 dB gain at its centre. Setting new coefficients keeps the state, so sweeps are click-free.
class Biquad {
public:
    // Resonant low pass at `frequency` Hz.
    static Biquad LowPass(double frequency, double q, int sampleRate);
    // Resonant high pass at `frequency` Hz.
    static Biquad HighPass(double frequency, double q, int sampleRate);
    // Band pass centred on `frequency` Hz, bandwidth frequency / q.
    static Biquad BandPass(double frequency, double q, int sampleRate);

    // Re-tunes to a new frequency of the same kind.
    void SetLowPass(double frequency, double q, int sampleRate);
    void SetHighPass(double frequency, double q, int sampleRate);
    void SetBandPass(double frequency, double q, int sampleRate);

    // Filters one sample (transposed direct form II).
    float Process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    // Clears the filter's memory.
    void Reset() { z1_ = z2_ = 0.0f; }

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    float z1_ = 0.0f, z2_ = 0.0f;
};

// ---- 5. Buffer helpers -------------------------------------------------------------------------------

// Whole frames in `seconds` at `sampleRate` (rounded to nearest, never negative).
std::size_t SecondsToFrames(double seconds, int sampleRate);
// `seconds` of silence.
Samples Silence(double seconds, int sampleRate);
// Adds `src` × `gain` into `dst` starting at frame `offset`, growing `dst` when `src` runs past its end.
void MixInto(Samples& dst, const Samples& src, std::size_t offset = 0, float gain = 1.0f);
// `a` followed by `b`.
Samples Concat(const Samples& a, const Samples& b);
// Multiplies every sample by `gain`.
void ApplyGain(Samples& samples, float gain);
// The largest absolute sample (0 for an empty buffer).
float Peak(const Samples& samples);
// Scales so that the peak is `peak`; silence stays silent.
void Normalize(Samples& samples, float peak);
// Linear fade from silence over the first `frames` frames (all of them when shorter).
void FadeIn(Samples& samples, std::size_t frames);
// Linear fade to silence over the last `frames` frames.
void FadeOut(Samples& samples, std::size_t frames);
// Saturates smoothly with tanh(drive·x) / tanh(drive): `drive` 1 barely colours, 3 or more growls; input
// in [-1, 1] stays in [-1, 1] with full scale kept full scale.
void SoftClip(Samples& samples, float drive);
// Subtracts the mean, so a clip does not start or end on a DC step.
void RemoveDc(Samples& samples);

// ---- 6. Loop rendering -------------------------------------------------------------------------------
//
// A clip meant to loop must end where it starts. Render more than one loop, then fold what lies past
// the loop back onto its head, choosing the fold by how the material was made:
// - `WrapLoop` for sounds built from events (notes, impacts) and strictly periodic tones: the tail past
//   the loop is added onto the head, exactly as the next pass of the loop would hear the ringing-out of
//   the previous one, so the result is periodic and the seam is seamless by construction;
// - `CrossfadeLoop` for continuous, non-repeating material (noise, drifting textures): the tail past the
//   loop is crossfaded into the head, so the last sample of the loop flows into what the first one
//   became.

// The loop of `loopFrames` frames with every later sample added back at its position modulo the loop.
Samples WrapLoop(const Samples& rendered, std::size_t loopFrames);

enum class Crossfade {
    Linear,      // for material that is correlated across the fade (keeps amplitude of equal signals)
    EqualPower,  // for uncorrelated material such as noise (keeps loudness)
};

// The loop of `loopFrames` frames whose first frames blend from `rendered[loopFrames...]` into the
// original head; the crossfade is as long as the extra frames rendered (`rendered.size() - loopFrames`,
// at most `loopFrames`). With no extra frames the loop is returned unchanged.
Samples CrossfadeLoop(const Samples& rendered, std::size_t loopFrames, Crossfade shape);

}  // namespace tw
