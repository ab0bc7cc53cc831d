/*
 * Synthesises single notes and drum hits and mixes them into a caller's buffer. A voice sets up
 * its envelope, oscillators and filters as locals, then passes a lambda that captures them by
 * reference to the shared render loop, which calls it for one sample at a time. That state ends
 * with the note, so overlapping notes do not disturb each other. The exception is the random
 * source of the drum hits: it belongs to the caller, and each hit moves it on for the next.
 */
#include "content/sounds/instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::sounds {

using tw::Samples;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Renders `seconds` of a voice whose sample at time t (seconds) is `voice(t)`, then mixes it in.
template <typename Voice>
void Render(Samples& dst, std::size_t start, double seconds, float gain, Voice voice) {
    Samples note(tw::SecondsToFrames(seconds, kRate));
    // The voice must run once per frame in rising order, since most voices advance a phase or
    // filter on each call and would detune or distort if frames were skipped or repeated.
    for (std::size_t i = 0; i < note.size(); ++i) note[i] = voice(static_cast<double>(i) / kRate);
    tw::MixInto(dst, note, start, gain);
}

// Vibrato that fades in after `delay` seconds, as a pitch factor.
double Vibrato(double t, double delay, double rate, double semitones) {
    if (t <= delay) return 1.0;
    // Depth grows over a quarter second: with a delay of 0.25 it is half at 0.375 s and full from
    // 0.5 s.
    const double depth = semitones * std::min(1.0, (t - delay) / 0.25);
    // The sine is timed from the end of the delay, so it starts at zero and the pitch does not
    // jump. A swing of 0.12 semitones peaks at a factor of about 1.007.
    return std::exp2(depth * tw::SinCycles(rate * (t - delay)) / 12.0);
}

}  // namespace

Tempo TempoFor(double bpm) {
    // At 132 bpm a beat is 20045.45 frames, rounded to 20045; 108 bpm gives exactly 24500. `bpm`
    // must be above zero.
    return Tempo{static_cast<std::size_t>(std::llround(kRate * 60.0 / bpm))};
}

void AddPad(Samples& dst, std::size_t start, double note, double held, float gain) {
    const tw::Adsr env{0.18, 0.5, 0.75f, 0.7};
    const double hz = tw::MidiToHz(note);
    tw::Oscillator a(tw::Wave::Saw), b(tw::Wave::Saw, 0.5f, 0.37);
    auto filter = tw::Biquad::LowPass(1500.0, 0.7, kRate);
    // Seven cents, applied up to one saw and down to the other, so they beat 14 cents apart while
    // staying centred on the note.
    const double detune = std::exp2(7.0 / 1200.0);
    Render(dst, start, env.Length(held), gain, [&](double t) {
        const float raw = 0.5f * a.Next(hz * detune, kRate) + 0.5f * b.Next(hz / detune, kRate);
        return filter.Process(raw) * env.At(t, held);
    });
}

void AddKeys(Samples& dst, std::size_t start, double note, double held, float gain) {
    const tw::Adsr env{0.004, 0.7, 0.3f, 0.4};
    const double hz = tw::MidiToHz(note);
    double carrier = 0.0, modulator = 0.0;
    Render(dst, start, env.Length(held), gain, [&](double t) {
        const double f = hz * Vibrato(t, 0.25, 5.0, 0.08);
        // The modulation index falls quickly, so the attack has a bright "tine" and the tail is nearly pure.
        const double index = 0.25 + 1.6 * tw::ExpDecay(t, 0.5);
        // The index is in radians but SinCycles takes cycles, hence the division by two pi.
        const double value = tw::SinCycles(carrier + index / kTwoPi * tw::SinCycles(modulator));
        // Phases are summed frame by frame because vibrato changes `f`; computing them as `f * t`
        // would make the phase jump. Equal steps keep the two operators at a 1:1 ratio.
        carrier += f / kRate;
        modulator += f / kRate;
        // Dropping whole cycles leaves the sine unchanged and keeps the phase small, so precision
        // holds on long notes.
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
        return static_cast<float>(value) * env.At(t, held);
    });
}

void AddLead(Samples& dst, std::size_t start, double note, double held, float gain) {
    const tw::Adsr env{0.008, 0.15, 0.6f, 0.12};
    const double hz = tw::MidiToHz(note);
    tw::Oscillator square(tw::Wave::Square, 0.35f), saw(tw::Wave::Saw);
    auto filter = tw::Biquad::LowPass(2600.0, 0.9, kRate);
    Render(dst, start, env.Length(held), gain, [&](double t) {
        const double f = hz * Vibrato(t, 0.2, 5.5, 0.12);
        const float raw = 0.7f * square.Next(f, kRate) + 0.3f * saw.Next(f, kRate);
        return filter.Process(raw) * env.At(t, held);
    });
}

void AddBass(Samples& dst, std::size_t start, double note, double held, float gain) {
    const tw::Adsr env{0.006, 0.3, 0.55f, 0.08};
    const double hz = tw::MidiToHz(note);
    tw::Oscillator sine(tw::Wave::Sine), square(tw::Wave::Square);
    auto filter = tw::Biquad::LowPass(700.0, 0.8, kRate);
    Render(dst, start, env.Length(held), gain, [&](double t) {
        // Only the square passes through the filter; the sine carries the fundamental untouched.
        const float raw = 0.8f * sine.Next(hz, kRate) + 0.35f * filter.Process(square.Next(hz, kRate));
        return raw * env.At(t, held);
    });
}

void AddBrass(Samples& dst, std::size_t start, double note, double held, float gain) {
    const tw::Adsr env{0.035, 0.2, 0.75f, 0.25};
    const double hz = tw::MidiToHz(note);
    tw::Oscillator a(tw::Wave::Saw), b(tw::Wave::Saw, 0.5f, 0.21);
    auto filter = tw::Biquad::LowPass(800.0, 1.1, kRate);
    const double detune = std::exp2(5.0 / 1200.0);
    Render(dst, start, env.Length(held), gain, [&](double t) {
        const float level = env.At(t, held);
        // Retuned every frame, so the 800 Hz given above never shapes a sample. At level 0.75 the
        // cutoff is 3125 Hz.
        filter.SetLowPass(500.0 + 3500.0 * level, 1.1, kRate);
        const double f = hz * Vibrato(t, 0.3, 5.0, 0.1);
        const float raw = 0.5f * a.Next(f * detune, kRate) + 0.5f * b.Next(f / detune, kRate);
        return filter.Process(raw) * level;
    });
}

void AddTrombone(Samples& dst, std::size_t start, double note, double held, float gain, double vibrato) {
    const tw::Adsr env{0.04, 0.12, 0.8f, 0.18};
    const double hz = tw::MidiToHz(note);
    tw::Oscillator saw(tw::Wave::Saw), square(tw::Wave::Square, 0.5f);
    auto filter = tw::Biquad::LowPass(600.0, 1.4, kRate);
    Render(dst, start, env.Length(held), gain, [&](double t) {
        const float level = env.At(t, held);
        filter.SetLowPass(350.0 + 1700.0 * level, 1.4, kRate);
        // The bend starts 0.6 semitones sharp, a factor of about 1.035, and multiplies with the
        // vibrato factor below.
        const double bend = tw::Glide(std::exp2(0.6 / 12.0), 1.0, t, 0.07);
        const double f = hz * bend * Vibrato(t, 0.15, 5.5, vibrato);
        const float raw = 0.65f * saw.Next(f, kRate) + 0.35f * square.Next(f, kRate);
        return filter.Process(raw) * level;
    });
}

void AddBell(Samples& dst, std::size_t start, double note, double ring, float gain) {
    const double hz = tw::MidiToHz(note);
    // Partials of a struck bar: a few inharmonic ratios, the higher ones dying sooner.
    static constexpr double kRatios[] = {1.0, 2.76, 5.40, 8.93};
    static constexpr float kLevels[] = {1.0f, 0.45f, 0.22f, 0.1f};
    Render(dst, start, ring, gain, [&](double t) {
        double sum = 0.0;
        for (int k = 0; k < 4; ++k) {
            // Leaving the loop is enough because the ratios ascend. The limit is 19845 Hz: a 3000
            // Hz note keeps 5.40 (16200 Hz) and drops 8.93 (26790 Hz).
            if (hz * kRatios[k] > 0.45 * kRate) break;  // a partial past Nyquist would alias into a whistle
            // With a `ring` of 1.6 the decay times are 1.6, 0.8, 0.53 and 0.4 s. The pitch is
            // fixed, so the phase can come straight from `t`.
            sum += kLevels[k] * tw::ExpDecay(t, ring / (1.0 + k)) * tw::SinCycles(hz * kRatios[k] * t);
        }
        const double attack = std::min(1.0, t / 0.002);
        return static_cast<float>(sum * attack);
    });
}

void AddKick(Samples& dst, std::size_t start, float gain, tw::Random& random) {
    double phase = 0.0;
    auto click = tw::Biquad::BandPass(3000.0, 0.8, kRate);
    Render(dst, start, 0.45, gain, [&](double t) {
        const double f = tw::Glide(160.0, 48.0, t, 0.09);
        const double body = tw::SinCycles(phase) * tw::ExpDecay(t, 0.42);
        // Advanced after the body is sampled, so the sine starts at zero, and accumulated because
        // the frequency is gliding.
        phase += f / kRate;
        // One random draw per frame, so changing the hit's length also changes the noise of later
        // hits sharing `random`.
        const double tick = click.Process(random.Bipolar()) * tw::ExpDecay(t, 0.012);
        return static_cast<float>(std::min(1.0, t / 0.001) * (body + 0.5 * tick));
    });
}

void AddSnare(Samples& dst, std::size_t start, float gain, tw::Random& random) {
    auto band = tw::Biquad::BandPass(2100.0, 0.7, kRate);
    auto air = tw::Biquad::HighPass(5000.0, 0.7, kRate);
    Render(dst, start, 0.28, gain, [&](double t) {
        const float n = random.Bipolar();
        // Both filters take the same draw `n`; a second draw would shift the random sequence for
        // the hits that follow.
        const double noise = (band.Process(n) + 0.4 * air.Process(n)) * tw::ExpDecay(t, 0.22);
        const double tone = 0.5 * tw::SinCycles(185.0 * t) * tw::ExpDecay(t, 0.1);
        return static_cast<float>(std::min(1.0, t / 0.0008) * (noise + tone));
    });
}

void AddHat(Samples& dst, std::size_t start, float gain, double decay, tw::Random& random) {
    auto filter = tw::Biquad::HighPass(7500.0, 0.7, kRate);
    // `decay` sets both the rendered length and the fade, so a shorter hat also uses fewer random
    // draws.
    Render(dst, start, decay, gain, [&](double t) {
        return static_cast<float>(filter.Process(random.Bipolar()) * tw::ExpDecay(t, decay) *
                                  std::min(1.0, t / 0.0005));
    });
}

void AddShaker(Samples& dst, std::size_t start, float gain, tw::Random& random) {
    auto filter = tw::Biquad::BandPass(6000.0, 1.1, kRate);
    Render(dst, start, 0.12, gain, [&](double t) {
        // Rises for 18 ms, then decays; subtracting 0.018 starts the decay at the peak, leaving
        // 0.102 s for the fall.
        const double swell = t < 0.018 ? t / 0.018 : tw::ExpDecay(t - 0.018, 0.1);
        return static_cast<float>(filter.Process(random.Bipolar()) * swell);
    });
}

}  // namespace game::sounds
