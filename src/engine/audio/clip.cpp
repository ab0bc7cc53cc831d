/*
 * Builds immutable clips from raw samples, repairing bad input once so playback code can rely on
 * valid values.
 */
#include "engine/audio/clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tw {

ClipRef MakeClip(std::string name, std::vector<float> samples, int sampleRate, int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate;
    clip->channels = channels > 0 ? channels : 1;
    // Uses the corrected channel count, so the modulo never divides by zero; 7 stereo samples
    // become 6.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(clip->channels));
    for (float& s : samples) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace tw
