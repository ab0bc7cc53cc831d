/*
 * Computes waveforms and noise one sample at a time, shapes them with envelopes and filters, and
 * finishes whole buffers with gain, fades and loop folding. Oscillators, noise and filters carry
 * state between calls, so samples must be drawn in order and separate voices need separate
 * instances; envelopes and buffer helpers keep no state. Biquad tuning runs from a frequency and q
 * through AnglesFor into Set, which replaces coefficients but leaves the filter memory alone.
 */
#include "engine/audio/synth.h"

#include <algorithm>

namespace tw {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The PolyBLEP residual that rounds off a unit step at phase 0 for a phase step of `dt` cycles.
double PolyBlep(double t, double dt) {
    // Just after the step the residual climbs from -1 to 0, and just before it from 0 to 1. Added
    // to a rise from -1 to 1, it makes both sides meet at 0. The two ranges stay apart only while
    // `dt` is at most 0.5.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Fraction(double x) {
    // Rounding down rather than towards zero wraps negative phases too: -0.25 becomes 0.75.
    return x - std::floor(x);
}

}  // namespace

// ---- Random ----

Random::Random(std::uint64_t seed) : increment_((seed << 1u) | 1u) {
    // The increment is forced odd, which the generator needs for its full period. Stepping before
    // and after the seed is added spreads it through the state; changing this order changes every
    // sequence.
    NextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a left shift by 32, undefined when `rotation` is 0, into a shift by 0; both
    // halves are then equal and the OR changes nothing.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

// ---- Oscillators ----

float WaveAt(Wave wave, double phase, float pulseWidth) {
    const double t = Fraction(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(SinCycles(t));
        case Wave::Square: {
            const double pw = std::clamp(static_cast<double>(pulseWidth), 0.01, 0.99);
            const double mean = 2.0 * pw - 1.0;
            // For a width of 0.25 the mean is -0.5, so the high part becomes 1.5 / 1.5 = 1 and the
            // low part -0.5 / 1.5 = -0.33, which average to zero over the cycle.
            return static_cast<float>(((t < pw ? 1.0 : -1.0) - mean) / (1.0 + std::abs(mean)));
        }
        case Wave::Saw:
            // The half-cycle shift makes the saw start at 0 and puts its drop from 1 to -1 at
            // phase 0.5, where Oscillator::Next corrects it.
            return static_cast<float>(2.0 * Fraction(t + 0.5) - 1.0);
        case Wave::Triangle:
            return static_cast<float>(1.0 - 4.0 * std::abs(Fraction(t + 0.25) - 0.5));
    }
    return 0.0f;
}

float Oscillator::Next(double frequency, int sampleRate) {
    // Half a cycle per sample is the highest step, and a negative frequency holds the phase still.
    const double dt = std::clamp(frequency / sampleRate, 0.0, 0.5);
    const double t = phase;
    double value = WaveAt(wave, t, pulseWidth);
    if (dt > 0.0) {
        if (wave == Wave::Saw) {
            value -= PolyBlep(Fraction(t + 0.5), dt);
        } else if (wave == Wave::Square) {
            const double pw = std::clamp(static_cast<double>(pulseWidth), 0.01, 0.99);
            const double scale = 1.0 / (1.0 + std::abs(2.0 * pw - 1.0));
            // The rise at phase 0 is added and the fall at `pw` subtracted, after shifting it to
            // phase 0. `pw` and `scale` must match WaveAt, or the correction misses the edge or
            // has the wrong size.
            value += scale * (PolyBlep(t, dt) - PolyBlep(Fraction(t + 1.0 - pw), dt));
        }
    }
    phase = Fraction(t + dt);
    return static_cast<float>(value);
}

// ---- Noise ----

Noise::Noise(NoiseColour colour, std::uint64_t seed) : colour_(colour), random_(seed) {}

float Noise::Next() {
    const float white = random_.Bipolar();
    switch (colour_) {
        case NoiseColour::White:
            return white;
        case NoiseColour::Pink: {
            // Paul Kellet's filter bank: a sum of leaky integrators spaced to approximate -3 dB/octave.
            float* b = pink_;
            b[0] = 0.99886f * b[0] + white * 0.0555179f;
            b[1] = 0.99332f * b[1] + white * 0.0750759f;
            b[2] = 0.96900f * b[2] + white * 0.1538520f;
            b[3] = 0.86650f * b[3] + white * 0.3104856f;
            b[4] = 0.55000f * b[4] + white * 0.5329522f;
            b[5] = -0.7616f * b[5] - white * 0.0168980f;
            const float pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362f;
            // Stored after the sum, so `b[6]` contributes the previous sample's white noise.
            b[6] = white * 0.115926f;
            return std::clamp(pink * 0.2f, -1.0f, 1.0f);
        }
        case NoiseColour::Brown:
            // A leaky integrator: the leak keeps it from wandering off, the gain brings it back to ~±1.
            brown_ = (brown_ + 0.02f * white) / 1.02f;
            // The state never exceeds the range of its white input, but 3.5 times it can, hence
            // the clamp.
            return std::clamp(brown_ * 3.5f, -1.0f, 1.0f);
    }
    return white;
}

// ---- Envelopes ----

float Adsr::At(double t, double held) const {
    // The level while the note is still held. A zero attack or decay fails its comparison and so
    // never reaches the division.
    auto gated = [this](double time) -> double {
        if (time < 0.0) return 0.0;
        if (time < attack) return time / attack;
        const double d = time - attack;
        if (d < decay) {
            const double x = 1.0 - d / decay;
            return sustain + (1.0 - sustain) * x * x;
        }
        return sustain;
    };
    if (t < 0.0) return 0.0f;
    if (t < held) return static_cast<float>(gated(t));
    const double r = t - held;
    if (r >= release) return 0.0f;
    const double x = 1.0 - r / release;
    // With the default times, a note held 0.005 s has reached only 0.5, so its release starts
    // there and is at 0.125 halfway through. A zero release has already returned above.
    return static_cast<float>(gated(held) * x * x);
}

// ---- Filters ----

void OnePoleLowPass::SetCutoff(double cutoff, int sampleRate) {
    const double c = std::clamp(cutoff, 1.0, 0.49 * sampleRate);
    // The result lies between 0 and 1, so each step moves the state towards the input without
    // overshooting; 1000 Hz at 44100 gives about 0.133.
    coefficient_ = static_cast<float>(1.0 - std::exp(-kTwoPi * c / sampleRate));
}

// Dividing by `a0` here spares Process that division on each sample.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(a1 / a0);
    a2_ = static_cast<float>(a2 / a0);
}

namespace {

struct Angles {
    double cosW;
    double alpha;
};

Angles AnglesFor(double frequency, double q, int sampleRate) {
    // The limits keep the angle strictly between 0 and π, so `alpha` is positive and the `a0` of 1
    // + alpha can't be zero.
    const double w = kTwoPi * std::clamp(frequency, 1.0, 0.49 * sampleRate) / sampleRate;
    return {std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.05))};
}

}  // namespace

void Biquad::SetLowPass(double frequency, double q, int sampleRate) {
    const auto [c, alpha] = AnglesFor(frequency, q, sampleRate);
    Set((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::SetHighPass(double frequency, double q, int sampleRate) {
    const auto [c, alpha] = AnglesFor(frequency, q, sampleRate);
    Set((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::SetBandPass(double frequency, double q, int sampleRate) {
    const auto [c, alpha] = AnglesFor(frequency, q, sampleRate);
    Set(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

Biquad Biquad::LowPass(double frequency, double q, int sampleRate) {
    Biquad f;
    f.SetLowPass(frequency, q, sampleRate);
    return f;
}

Biquad Biquad::HighPass(double frequency, double q, int sampleRate) {
    Biquad f;
    f.SetHighPass(frequency, q, sampleRate);
    return f;
}

Biquad Biquad::BandPass(double frequency, double q, int sampleRate) {
    Biquad f;
    f.SetBandPass(frequency, q, sampleRate);
    return f;
}

// ---- Buffer helpers ----

std::size_t SecondsToFrames(double seconds, int sampleRate) {
    return seconds > 0.0 ? static_cast<std::size_t>(std::llround(seconds * sampleRate)) : 0;
}

Samples Silence(double seconds, int sampleRate) {
    return Samples(SecondsToFrames(seconds, sampleRate), 0.0f);
}

void MixInto(Samples& dst, const Samples& src, std::size_t offset, float gain) {
    // With 100 frames in `dst`, 50 in `src` and offset 80, `dst` grows to 130. An empty `src`
    // still pads `dst` up to `offset`. The two must be different buffers, since growing `dst`
    // would also change the loop's bound.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

Samples Concat(const Samples& a, const Samples& b) {
    Samples out;
    out.reserve(a.size() + b.size());
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

void ApplyGain(Samples& samples, float gain) {
    for (float& s : samples) s *= gain;
}

float Peak(const Samples& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

void Normalize(Samples& samples, float peak) {
    const float current = Peak(samples);
    if (current > 0.0f) ApplyGain(samples, peak / current);
}

void FadeIn(Samples& samples, std::size_t frames) {
    frames = std::min(frames, samples.size());
    // The factors stop one step short of 1, so the first untouched sample completes the ramp.
    for (std::size_t i = 0; i < frames; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(frames);
}

void FadeOut(Samples& samples, std::size_t frames) {
    frames = std::min(frames, samples.size());
    const std::size_t start = samples.size() - frames;
    for (std::size_t i = 0; i < frames; ++i) {
        // Four frames get 0.75, 0.5, 0.25 and 0, so the last sample is exactly silent.
        samples[start + i] *= static_cast<float>(frames - 1 - i) / static_cast<float>(frames);
    }
}

void SoftClip(Samples& samples, float drive) {
    // A zero drive would divide by tanh(0), so the buffer is left as it is.
    if (drive <= 0.0f) return;
    const float scale = 1.0f / std::tanh(drive);
    for (float& s : samples) s = std::tanh(drive * s) * scale;
}

void RemoveDc(Samples& samples) {
    if (samples.empty()) return;
    // Summing in double keeps small samples from being rounded away in long buffers.
    double sum = 0.0;
    for (float s : samples) sum += s;
    const auto mean = static_cast<float>(sum / static_cast<double>(samples.size()));
    for (float& s : samples) s -= mean;
}

// ---- Loops ----

Samples WrapLoop(const Samples& rendered, std::size_t loopFrames) {
    if (loopFrames == 0) return {};
    Samples loop(loopFrames, 0.0f);
    // With a loop of 100, frame 250 lands on 50, so a long tail may wrap several times; a short
    // rendering leaves the rest silent.
    for (std::size_t i = 0; i < rendered.size(); ++i) loop[i % loopFrames] += rendered[i];
    return loop;
}

Samples CrossfadeLoop(const Samples& rendered, std::size_t loopFrames, Crossfade shape) {
    // A rendering shorter than the loop shortens the loop, which also keeps the unsigned
    // subtraction below from wrapping.
    loopFrames = std::min(loopFrames, rendered.size());
    Samples loop(rendered.begin(), rendered.begin() + static_cast<std::ptrdiff_t>(loopFrames));
    const std::size_t fade = std::min(rendered.size() - loopFrames, loopFrames);
    for (std::size_t i = 0; i < fade; ++i) {
        // `x` starts at 0, so the first loop frame is exactly `rendered[loopFrames]`, the natural
        // successor of the loop's last frame.
        const double x = static_cast<double>(i) / static_cast<double>(fade);
        double head = x;
        double tail = 1.0 - x;
        if (shape == Crossfade::EqualPower) {
            // The squares of the two gains sum to 1: halfway, both are 0.707 instead of the linear
            // 0.5.
            head = std::sin(0.5 * std::numbers::pi * x);
            tail = std::cos(0.5 * std::numbers::pi * x);
        }
        loop[i] = static_cast<float>(head * loop[i] + tail * rendered[loopFrames + i]);
    }
    return loop;
}

}  // namespace tw
