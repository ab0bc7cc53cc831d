/*
 * Builds clips with normalised rate, channels and samples, and renders lazy ones on first demand,
 * keeping the result in the shared LazyRender.
 */
#include "engine/audio/clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tw {

const AudioClip& AudioClip::Resolved() const {
    if (!lazy) return *this;
    detail::LazyRender& r = *lazy;
    // Concurrent callers block here until the first render finishes, so r.clip is set before it is
    // read below.
    std::call_once(r.once, [this, &r] {
        ClipRef made = r.render ? r.render() : nullptr;
        r.clip = made ? std::move(made) : MakeClip(name, {}, sampleRate, channels);
        r.render = nullptr;  // what it captured is no longer needed
        // Stored last: the release pairs with the acquire in Ready(), so a thread that sees done
        // also sees clip.
        r.done.store(true, std::memory_order_release);
    });
    return *r.clip;
}

ClipRef MakeClip(std::string name, std::vector<float> samples, int sampleRate, int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate;
    clip->channels = channels > 0 ? channels : 1;
    // Five samples in stereo leave 5 % 2 = 1 over, so four are kept.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(clip->channels));
    for (float& s : samples) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    clip->samples = std::move(samples);
    return clip;
}

ClipRef MakeLazyClip(std::string name, std::function<ClipRef()> render, int sampleRate, int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate;
    clip->channels = channels > 0 ? channels : 1;
    clip->lazy = std::make_shared<detail::LazyRender>();
    clip->lazy->render = std::move(render);
    return clip;
}

}  // namespace tw
