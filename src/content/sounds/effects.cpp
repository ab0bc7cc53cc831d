// Interface sounds, jingles, doors and the explosion: one-shot clips that start and end on silence.
#include <cmath>
#include <numbers>

#include "content/sounds/game_sounds.h"
#include "content/sounds/instruments.h"

namespace game {

using namespace sounds;
using tw::Samples;

namespace {

// Seconds of frame `i`.
double At(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// A one-shot clip: peak set to `peak`, and a few milliseconds of fade at each end so the clip starts and
// ends exactly on silence whatever the last note did.
tw::ClipRef FinishOneShot(const char* name, Samples samples, float peak) {
    tw::Normalize(samples, peak);
    tw::FadeIn(samples, tw::SecondsToFrames(0.001, kRate));
    tw::FadeOut(samples, tw::SecondsToFrames(0.01, kRate));
    return tw::MakeClip(name, std::move(samples), kRate);
}

}  // namespace

tw::ClipRef MakeClick() {
    tw::Random random(0x636c6963u);
    Samples out = tw::Silence(0.06, kRate);
    auto air = tw::Biquad::HighPass(4000.0, 0.7, kRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = At(i);
        // A bright tick over a short, lower knock: reads as a small plastic button.
        const double tick = tw::SinCycles(2300.0 * t) * tw::ExpDecay(t, 0.018);
        const double knock = 0.6 * tw::SinCycles(1150.0 * t) * tw::ExpDecay(t, 0.035);
        const double noise = 0.5 * air.Process(random.Bipolar()) * tw::ExpDecay(t, 0.004);
        out[i] = static_cast<float>(tick + knock + noise);
    }
    return FinishOneShot("click", std::move(out), 0.6f);
}

tw::ClipRef MakeLevelComplete() {
    tw::Random random(0x77696e21u);
    Samples out = tw::Silence(2.8, kRate);
    auto at = [](double seconds) { return tw::SecondsToFrames(seconds, kRate); };
    // Rising C major arpeggio, a pick-up, then the held top note over the full chord.
    AddBrass(out, at(0.00), 72, 0.10, 0.5f);
    AddBrass(out, at(0.13), 76, 0.10, 0.5f);
    AddBrass(out, at(0.26), 79, 0.10, 0.5f);
    AddBrass(out, at(0.39), 84, 0.30, 0.55f);
    AddBrass(out, at(0.78), 79, 0.11, 0.5f);
    AddBrass(out, at(0.93), 84, 1.15, 0.55f);
    AddBrass(out, at(0.93), 76, 1.15, 0.3f);
    AddBrass(out, at(0.93), 79, 1.15, 0.3f);
    for (int pitch : {60, 64, 67}) AddPad(out, at(0.93), pitch, 1.0, 0.15f);
    AddBass(out, at(0.93), 48, 1.1, 0.45f);
    AddKick(out, at(0.93), 0.5f, random);
    // Sparkle of bells climbing above the chord.
    const int sparkle[] = {88, 91, 96, 100};
    for (int k = 0; k < 4; ++k) AddBell(out, at(1.0 + 0.12 * k), sparkle[k], 1.2, 0.12f);
    out.resize(at(2.8));
    return FinishOneShot("levelComplete", std::move(out), 0.85f);
}

tw::ClipRef MakeLevelFail() {
    Samples out = tw::Silence(2.7, kRate);
    auto at = [](double seconds) { return tw::SecondsToFrames(seconds, kRate); };
    // Three sinking semitones and a long last note that wobbles: the classic sad trombone.
    AddTrombone(out, at(0.00), 58, 0.32, 0.6f, 0.05);
    AddTrombone(out, at(0.42), 57, 0.32, 0.6f, 0.05);
    AddTrombone(out, at(0.84), 56, 0.32, 0.6f, 0.05);
    AddTrombone(out, at(1.26), 55, 1.1, 0.65f, 0.35);
    AddBass(out, at(1.26), 43, 1.0, 0.25f);
    out.resize(at(2.7));
    return FinishOneShot("levelFail", std::move(out), 0.8f);
}

tw::ClipRef MakeDoors() {
    tw::Random random(0x646f6f72u);
    Samples out = tw::Silence(1.45, kRate);
    auto hiss = tw::Biquad::BandPass(4200.0, 0.9, kRate);
    auto slide = tw::Biquad::LowPass(350.0, 0.7, kRate);
    auto valve = tw::Biquad::BandPass(1800.0, 2.0, kRate);
    auto thud = tw::Biquad::LowPass(900.0, 0.7, kRate);
    auto exhaust = tw::Biquad::HighPass(2500.0, 0.7, kRate);
    constexpr double kThunk = 0.74;
    double thunkPhase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = At(i);
        const float n = random.Bipolar();
        double s = 0.0;
        // The valve opening: a short tonal snap.
        s += 0.5 * valve.Process(n) * tw::ExpDecay(t, 0.05);
        // Air driving the door: hiss swells in and dies away as the door arrives.
        const double hissLevel =
            t < 0.05 ? t / 0.05
                     : (t < 0.62 ? 1.0 - 0.4 * (t - 0.05) / 0.57 : 0.6 * tw::ExpDecay(t - 0.62, 0.2));
        s += 0.8 * hiss.Process(n) * hissLevel;
        // The door leaves rumbling along their runners.
        const double slideLevel =
            (t > 0.06 && t < kThunk) ? std::sin(std::numbers::pi * (t - 0.06) / (kThunk - 0.06)) : 0.0;
        s += 1.2 * slide.Process(n) * slideLevel;
        // The leaves meet: a low thunk with a dull knock.
        if (t >= kThunk) {
            const double u = t - kThunk;
            s += 0.9 * tw::SinCycles(thunkPhase) * tw::ExpDecay(u, 0.22);
            thunkPhase += tw::Glide(120.0, 55.0, u, 0.06) / kRate;
            s += 0.8 * thud.Process(n) * tw::ExpDecay(u, 0.06);
            // The rubber seals settle: a softer second knock.
            if (u > 0.07) s += 0.35 * tw::SinCycles(90.0 * (u - 0.07)) * tw::ExpDecay(u - 0.07, 0.1);
            // The cylinder vents what is left.
            const double vent = u < 0.08 ? 0.0 : (u < 0.12 ? (u - 0.08) / 0.04 : tw::ExpDecay(u - 0.12, 0.5));
            s += 0.25 * exhaust.Process(n) * vent;
        } else {
            thud.Process(n);
            exhaust.Process(n);
        }
        out[i] = static_cast<float>(s);
    }
    return FinishOneShot("doors", std::move(out), 0.75f);
}

tw::ClipRef MakeBufferHit() {
    tw::Random random(0x62756666u);
    Samples out = tw::Silence(1.6, kRate);
    auto thud = tw::Biquad::LowPass(700.0, 0.7, kRate);
    auto ring = tw::Biquad::BandPass(1300.0, 6.0, kRate);
    auto rattle = tw::Biquad::BandPass(2600.0, 1.5, kRate);
    double bodyPhase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = At(i);
        const float n = random.Bipolar();
        double s = 0.0;
        // The buffers meet: a heavy low thump that sinks as the springs take the blow.
        s += 1.2 * tw::SinCycles(bodyPhase) * tw::ExpDecay(t, 0.25);
        bodyPhase += tw::Glide(95.0, 42.0, t, 0.15) / kRate;
        s += 0.9 * thud.Process(n) * tw::ExpDecay(t, 0.08);
        // Steel on steel: a clang that rings on.
        s += 0.55 * (tw::SinCycles(410.0 * t) + 0.6 * tw::SinCycles(1030.0 * t)) * tw::ExpDecay(t, 0.35);
        s += 0.4 * ring.Process(n) * tw::ExpDecay(t, 0.3);
        // The couplings behind bang up one after another.
        for (double k : {0.16, 0.31, 0.44}) {
            if (t < k) continue;
            const double u = t - k;
            s += 0.45 * (1.0 - k) * tw::SinCycles(120.0 * u) * tw::ExpDecay(u, 0.07);
            s += 0.3 * rattle.Process(n) * tw::ExpDecay(u, 0.04);
        }
        out[i] = static_cast<float>(s);
    }
    return FinishOneShot("bufferHit", std::move(out), 0.85f);
}

tw::ClipRef MakeExplosion() {
    tw::Random random(0x626f6f6du);
    Samples out = tw::Silence(3.2, kRate);
    tw::Noise brown(tw::NoiseColour::Brown, 0x1001u);
    auto body = tw::Biquad::LowPass(4000.0, 0.8, kRate);
    auto darker = tw::OnePoleLowPass(3000.0, kRate);
    double boomPhase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = At(i);
        const float white = random.Bipolar();
        // The blast darkens as it spreads: the noise cutoff sinks from bright to a dull roar.
        const double cutoff = tw::Glide(5000.0, 160.0, t, 2.4);
        body.SetLowPass(cutoff, 0.8, kRate);
        darker.SetCutoff(cutoff * 1.5, kRate);
        const double attack = std::min(1.0, t / 0.004);
        double s = 0.0;
        s += 1.0 * white * tw::ExpDecay(t, 0.05);  // the crack
        s += 1.3 * body.Process(0.6f * white + 0.8f * brown.Next()) * tw::ExpDecay(t, 2.9);
        s += 0.5 * darker.Process(white) * tw::ExpDecay(t, 1.2);
        // The pressure wave: a sub-bass sweep that thumps the chest.
        s += 1.2 * tw::SinCycles(boomPhase) * tw::ExpDecay(t, 1.9);
        boomPhase += tw::Glide(85.0, 28.0, t, 0.9) / kRate;
        out[i] = static_cast<float>(attack * s);
    }
    // Debris and embers: sparse crackles, thinning out over the tail.
    for (int k = 0; k < 45; ++k) {
        const double u = random.Uniform();
        const double start = 0.08 + 2.3 * u * u;
        const double pitch = random.Range(900.0f, 4200.0f);
        const float gain = static_cast<float>(random.Range(0.15f, 0.45f) * (1.0 - 0.35 * u));
        auto filter = tw::Biquad::BandPass(pitch, 3.0, kRate);
        Samples crackle(tw::SecondsToFrames(0.03, kRate));
        for (std::size_t i = 0; i < crackle.size(); ++i) {
            crackle[i] = filter.Process(random.Bipolar()) * tw::ExpDecay(At(i), 0.02);
        }
        tw::MixInto(out, crackle, tw::SecondsToFrames(start, kRate), gain);
    }
    tw::Normalize(out, 1.0f);
    tw::SoftClip(out, 1.8f);
    return FinishOneShot("explosion", std::move(out), 0.95f);
}

}  // namespace game
