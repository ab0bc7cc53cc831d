// Train sounds: horn, running loop, brake-squeal loop and braking to a stop.
//
// The two loops are built from three kinds of material, each folded by what keeps it seamless:
// - tones whose every frequency makes a whole number of cycles per loop, with phases computed from the
//   frame index in integer arithmetic, so frame `loop` would be exactly frame 0;
// - events (wheel impacts) folded with WrapLoop, so hits near the end ring on over the start;
// - noise, folded with an equal-power CrossfadeLoop.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "content/sounds/game_sounds.h"
#include "content/sounds/instruments.h"

namespace game {

using namespace sounds;
using tw::Samples;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double At(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// sin(2π · cycles · i / loopFrames), exactly periodic over the loop: the phase is reduced in integers.
double LoopSine(std::uint64_t cycles, std::size_t i, std::size_t loopFrames, double phase = 0.0) {
    const std::uint64_t n = (cycles * i) % loopFrames;
    return tw::SinCycles(static_cast<double>(n) / static_cast<double>(loopFrames) + phase);
}

// Same for cosine.
double LoopCosine(std::uint64_t cycles, std::size_t i, std::size_t loopFrames, double phase = 0.0) {
    const std::uint64_t n = (cycles * i) % loopFrames;
    return tw::SinCycles(static_cast<double>(n) / static_cast<double>(loopFrames) + phase + 0.25);
}

tw::ClipRef FinishOneShot(const char* name, Samples samples, float peak) {
    tw::Normalize(samples, peak);
    tw::FadeIn(samples, tw::SecondsToFrames(0.001, kRate));
    tw::FadeOut(samples, tw::SecondsToFrames(0.02, kRate));
    return tw::MakeClip(name, std::move(samples), kRate);
}

tw::ClipRef FinishLoop(const char* name, Samples loop, float peak) {
    tw::RemoveDc(loop);
    tw::Normalize(loop, peak);
    return tw::MakeClip(name, std::move(loop), kRate);
}

// One wheel striking a rail joint: a low thump, a knock and a short metallic ring. `speed` (0..1) makes
// faster hits harder and brighter.
void AddWheelHit(Samples& dst, std::size_t start, float gain, double speed, tw::Random& random) {
    const double knockPitch = random.Range(1100.0f, 1600.0f) * (0.8 + 0.2 * speed);
    const double ringPitch = random.Range(2300.0f, 2700.0f);
    const double thumpPitch = random.Range(70.0f, 90.0f);
    auto knock = tw::Biquad::BandPass(knockPitch, 1.2, kRate);
    Samples hit(tw::SecondsToFrames(0.25, kRate));
    for (std::size_t i = 0; i < hit.size(); ++i) {
        const double t = At(i);
        double s = tw::SinCycles(thumpPitch * t) * tw::ExpDecay(t, 0.16);
        s += 0.9 * knock.Process(random.Bipolar()) * tw::ExpDecay(t, 0.045);
        s += 0.07 * speed * (tw::SinCycles(ringPitch * t) + 0.6 * tw::SinCycles(ringPitch * 1.63 * t)) *
             tw::ExpDecay(t, 0.09);
        hit[i] = static_cast<float>(s * std::min(1.0, t / 0.0007));
    }
    tw::MixInto(dst, hit, start, gain);
}

// Axle offsets of one rail joint passing under a coupled pair of bogies ("clickety ... clack"), in units
// of the time between joints at full speed.
constexpr double kAxles[] = {0.0, 0.11, 0.30, 0.41};

}  // namespace

tw::ClipRef MakeHorn() {
    tw::Random random(0x686f726eu);
    Samples out = tw::Silence(1.75, kRate);
    struct Tone {
        double start, length, hz;
    };
    // High then low, a minor third apart, the second held longer.
    const Tone tones[] = {{0.0, 0.5, 440.0}, {0.5, 0.95, 370.0}};
    for (const Tone& tone : tones) {
        tw::Oscillator a(tw::Wave::Saw), b(tw::Wave::Saw, 0.5f, 0.3), c(tw::Wave::Square, 0.42f);
        auto body = tw::Biquad::LowPass(3200.0, 0.8, kRate);
        auto bell = tw::Biquad::BandPass(1150.0, 1.5, kRate);
        auto breath = tw::Biquad::BandPass(tone.hz * 3.0, 2.0, kRate);
        const tw::Adsr env{0.045, 0.1, 0.85f, 0.14};
        Samples note(tw::SecondsToFrames(env.Length(tone.length), kRate));
        for (std::size_t i = 0; i < note.size(); ++i) {
            const double t = At(i);
            // The reed needs a moment of air to reach pitch.
            const double f = tone.hz * tw::Glide(0.93, 1.0, t, 0.08);
            const float raw =
                0.4f * a.Next(f * 1.003, kRate) + 0.4f * b.Next(f / 1.003, kRate) + 0.35f * c.Next(f, kRate);
            const float level = env.At(t, tone.length);
            const float voiced = body.Process(raw) + 0.8f * bell.Process(raw);
            note[i] = (voiced + 0.08f * breath.Process(random.Bipolar())) * level;
        }
        tw::MixInto(out, note, tw::SecondsToFrames(tone.start, kRate));
    }
    tw::Normalize(out, 1.0f);
    tw::SoftClip(out, 1.6f);
    return FinishOneShot("horn", std::move(out), 0.8f);
}

tw::ClipRef MakeTrainRunning() {
    constexpr double kLoopSeconds = 4.0;
    constexpr double kFadeSeconds = 0.5;
    const std::size_t loop = tw::SecondsToFrames(kLoopSeconds, kRate);
    tw::Random random(0x72756e73u);

    // Engine: harmonics of a slow cycle (one per four firings), strongest on the firing harmonics, with
    // fixed random levels and phases that give a diesel its uneven chug. 45 cycles per loop = 11.25 Hz.
    constexpr std::uint64_t kBaseCycles = 45;
    constexpr int kHarmonics = 56;
    std::vector<double> level(kHarmonics + 1), phase(kHarmonics + 1);
    for (int k = 1; k <= kHarmonics; ++k) {
        const double firing = k % 4 == 0 ? 1.0 : (k % 2 == 0 ? 0.45 : 0.25);
        level[k] = firing * random.Range(0.6f, 1.0f) / std::pow(k, 0.75);
        phase[k] = random.Uniform();
    }
    Samples engine(loop);
    for (std::size_t i = 0; i < loop; ++i) {
        double s = 0.0;
        for (int k = 1; k <= kHarmonics; ++k) s += level[k] * LoopSine(kBaseCycles * k, i, loop, phase[k]);
        // Load breathing slowly, and the faint whine of the turbocharger (1350 Hz).
        const double breathing = 1.0 + 0.08 * LoopSine(3, i, loop) + 0.04 * LoopSine(7, i, loop, 0.3);
        const double whine = 0.006 * (1.0 + 0.5 * LoopSine(2, i, loop)) *
                             LoopSine(5400, i, loop, 0.002 * LoopCosine(1, i, loop));
        engine[i] = static_cast<float>(s * breathing * 0.3 + whine);
    }

    // Rolling roar and rumble: noise, crossfaded into its own head.
    tw::Noise brown(tw::NoiseColour::Brown, 0x2001u), pink(tw::NoiseColour::Pink, 0x2002u);
    auto rumble = tw::Biquad::LowPass(220.0, 0.7, kRate);
    auto roar = tw::Biquad::BandPass(650.0, 0.6, kRate);
    Samples noise(loop + tw::SecondsToFrames(kFadeSeconds, kRate));
    for (float& s : noise) s = 0.9f * rumble.Process(brown.Next()) + 0.35f * roar.Process(pink.Next());
    noise = tw::CrossfadeLoop(noise, loop, tw::Crossfade::EqualPower);

    // Clickety-clack: four joints per loop, each struck by four axles.
    Samples clacks(loop + tw::SecondsToFrames(0.5, kRate));
    for (int joint = 0; joint < 4; ++joint) {
        for (double axle : kAxles) {
            const double t = 0.05 + joint * 1.0 + axle;
            AddWheelHit(clacks, tw::SecondsToFrames(t, kRate), random.Range(0.75f, 1.0f), 1.0, random);
        }
    }
    clacks = tw::WrapLoop(clacks, loop);

    Samples mix(loop);
    for (std::size_t i = 0; i < loop; ++i) mix[i] = engine[i] + 0.35f * noise[i] + 0.32f * clacks[i];
    return FinishLoop("trainRunning", std::move(mix), 0.7f);
}

tw::ClipRef MakeBrakeSqueal() {
    constexpr double kLoopSeconds = 3.0;
    constexpr double kFadeSeconds = 0.4;
    const std::size_t loop = tw::SecondsToFrames(kLoopSeconds, kRate);
    const double loopSeconds = static_cast<double>(loop) / kRate;

    // Three squealing partials (2350, 3100 and 4700 Hz), each wandering in pitch and level on cycles
    // that fit the loop. A frequency swing of d·sin(2π m t / L) adds -d·L/(2π m)·cos(2π m t / L) cycles of
    // phase, which is periodic too.
    struct Partial {
        std::uint64_t cycles;
        double swing;
        std::uint64_t swingCycles;
        double level;
        std::uint64_t wobbleCycles;
    };
    const Partial partials[] = {{7050, 22.0, 2, 1.0, 3}, {9300, 30.0, 3, 0.45, 5}, {14100, 40.0, 2, 0.2, 7}};
    Samples tone(loop);
    for (std::size_t i = 0; i < loop; ++i) {
        double s = 0.0;
        for (const Partial& p : partials) {
            const double swingPhase = -p.swing * loopSeconds / (kTwoPi * static_cast<double>(p.swingCycles)) *
                                      LoopCosine(p.swingCycles, i, loop);
            const double carrier = static_cast<double>((p.cycles * i) % loop) / static_cast<double>(loop);
            const double wobble =
                0.7 + 0.2 * LoopSine(p.wobbleCycles, i, loop) + 0.1 * LoopSine(11, i, loop, 0.4);
            s += p.level * wobble * tw::SinCycles(carrier + swingPhase);
        }
        tone[i] = static_cast<float>(s);
    }

    // Scraping of the blocks on the wheels.
    tw::Noise white(tw::NoiseColour::White, 0x3001u), brown(tw::NoiseColour::Brown, 0x3002u);
    auto scrape = tw::Biquad::BandPass(3000.0, 1.5, kRate);
    auto rumble = tw::Biquad::LowPass(200.0, 0.7, kRate);
    Samples noise(loop + tw::SecondsToFrames(kFadeSeconds, kRate));
    for (float& s : noise) s = 0.5f * scrape.Process(white.Next()) + 0.4f * rumble.Process(brown.Next());
    noise = tw::CrossfadeLoop(noise, loop, tw::Crossfade::EqualPower);

    Samples mix(loop);
    for (std::size_t i = 0; i < loop; ++i) mix[i] = 0.5f * tone[i] + noise[i];
    return FinishLoop("brakeSqueal", std::move(mix), 0.55f);
}

tw::ClipRef MakeStopping() {
    constexpr double kStop = 3.6;  // seconds until the train stands
    tw::Random random(0x73746f70u);
    Samples out = tw::Silence(5.0, kRate);
    // Braking at a steady rate: speed falls linearly to zero, distance follows a parabola.
    auto speed = [](double t) { return t < kStop ? 1.0 - t / kStop : 0.0; };

    // Wheel hits, spreading out as the train slows: a joint every 1.0 of full-speed time.
    for (int joint = 0; joint < 3; ++joint) {
        for (double axle : kAxles) {
            const double distance = 0.05 + joint * 1.0 + axle;
            const double reach = 2.0 * distance / kStop;
            if (reach >= 1.0) continue;
            const double t = kStop * (1.0 - std::sqrt(1.0 - reach));
            const double v = speed(t);
            AddWheelHit(out, tw::SecondsToFrames(t, kRate), static_cast<float>(0.3 * (0.35 + 0.65 * v)), v,
                        random);
        }
    }

    tw::Noise brown(tw::NoiseColour::Brown, 0x4001u), pink(tw::NoiseColour::Pink, 0x4002u);
    auto rumble = tw::Biquad::LowPass(220.0, 0.7, kRate);
    auto roar = tw::Biquad::BandPass(650.0, 0.6, kRate);
    auto scrape = tw::Biquad::BandPass(3000.0, 1.5, kRate);
    tw::Biquad knocks[] = {tw::Biquad::LowPass(600.0, 0.7, kRate), tw::Biquad::LowPass(600.0, 0.7, kRate)};
    auto vent = tw::Biquad::HighPass(2000.0, 0.7, kRate);
    auto ventBand = tw::Biquad::BandPass(5000.0, 0.8, kRate);
    double squealPhase = 0.0, squealPhase2 = 0.0, enginePhase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = At(i);
        const double v = speed(t);
        const float white = random.Bipolar();
        double s = 0.0;
        // Rolling noise fades with speed; the engine drops towards idle but keeps running.
        s += (0.5 * rumble.Process(brown.Next()) + 0.2 * roar.Process(pink.Next())) * (0.15 + 0.85 * v);
        const double engineHz = 11.25 * (0.7 + 0.3 * v);
        double engine = 0.0;
        for (int k = 4; k <= 24; k += 4) engine += tw::SinCycles(enginePhase * k) / k;
        enginePhase += engineHz / kRate;
        enginePhase -= std::floor(enginePhase);
        s += 0.35 * engine * (0.5 + 0.5 * v);
        // The squeal: swells as the blocks bite, sinks in pitch as the wheels slow, and stops with them.
        if (t < kStop + 0.15) {
            const double bite = std::min(1.0, t / 0.8) * (0.35 + 0.65 * t / kStop);
            const double end = t < kStop ? 1.0 : 1.0 - (t - kStop) / 0.15;
            const double hz = 1900.0 + 450.0 * v + 25.0 * tw::SinCycles(1.7 * t);
            squealPhase += hz / kRate;
            squealPhase2 += hz * 1.32 / kRate;
            const double squeal = tw::SinCycles(squealPhase) + 0.4 * tw::SinCycles(squealPhase2);
            s += (0.11 * squeal + 0.1 * scrape.Process(white)) * bite * end;
        }
        // Standing: the cars settle against the couplers with two soft clunks.
        constexpr double kClunks[] = {kStop, kStop + 0.28};
        constexpr double kClunkGains[] = {1.0, 0.5};
        for (int c = 0; c < 2; ++c) {
            if (t < kClunks[c]) continue;
            const double u = t - kClunks[c];
            s += kClunkGains[c] * (0.6 * tw::SinCycles(62.0 * u) * tw::ExpDecay(u, 0.3) +
                                   0.5 * knocks[c].Process(white) * tw::ExpDecay(u, 0.07));
        }
        // Then the brake cylinders vent: a long "pssh".
        const double ventStart = kStop + 0.5;
        if (t >= ventStart) {
            const double u = t - ventStart;
            const double level = u < 0.04 ? u / 0.04 : tw::ExpDecay(u - 0.04, 1.0);
            s += 0.25 * (vent.Process(white) + 0.6 * ventBand.Process(white)) * level;
        }
        out[i] += static_cast<float>(s);
    }
    return FinishOneShot("stopping", std::move(out), 0.75f);
}

}  // namespace game
