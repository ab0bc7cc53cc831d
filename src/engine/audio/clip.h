// AudioClip: a sound held in memory, shared read-only between every voice that plays it.
//
// Samples are floats in [-1, 1], interleaved by frame when a clip has more than one channel. Clips are made
// once (generated in code or decoded) and never change afterwards, so a `ClipRef` can be handed to the
// mixer's audio thread while the game thread keeps its own reference. Read-only properties are named like
// fields (`frameCount()`, `length()`), as the engine's component properties are.
//
// A lazy clip (`MakeLazyClip`) stands for a clip that is rendered only when first needed: scene data and
// components can hold it, and a voice can start on it, without waiting for the render. Its own `samples`
// stay empty; `Resolved()` is the clip with the samples.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tw {

struct AudioClip;
using ClipRef = std::shared_ptr<const AudioClip>;

namespace detail {
// The render behind a lazy clip: run once, by whichever thread first needs it.
struct LazyRender {
    std::function<ClipRef()> render;
    std::once_flag once;
    std::atomic<bool> done{false};
    ClipRef clip;
};
}  // namespace detail

struct AudioClip {
    static constexpr int kDefaultSampleRate = 44100;

    std::string name;
    // Frames per second of `samples`.
    int sampleRate = kDefaultSampleRate;
    // Samples per frame (1 mono, 2 stereo).
    int channels = 1;
    // Interleaved frames, each sample in [-1, 1]. Empty on a lazy clip: read `Resolved().samples`.
    std::vector<float> samples;
    // Set on a lazy clip only.
    std::shared_ptr<detail::LazyRender> lazy;

    // False while a lazy clip is not rendered yet; true for every other clip. Never waits.
    bool Ready() const { return !lazy || lazy->done.load(std::memory_order_acquire); }
    // The clip that holds the samples: this one, or a lazy clip's rendering, which this call makes on the
    // calling thread when no thread has started it and waits for otherwise. Lives as long as this clip.
    const AudioClip& Resolved() const;

    // Number of whole frames held (a lazy clip is resolved for it).
    std::size_t frameCount() const {
        const AudioClip& c = Resolved();
        return c.channels > 0 ? c.samples.size() / static_cast<std::size_t>(c.channels) : 0;
    }
    // Duration in seconds (0 for an empty clip; a lazy clip is resolved for it).
    double length() const {
        const AudioClip& c = Resolved();
        return c.sampleRate > 0 ? static_cast<double>(c.frameCount()) / c.sampleRate : 0.0;
    }
};

// A shared clip from `samples`: every sample is clamped to [-1, 1] (NaN becomes 0), a trailing partial
// frame is dropped, a channel count below 1 counts as mono and a rate below 1 as the default rate.
ClipRef MakeClip(std::string name, std::vector<float> samples, int sampleRate = AudioClip::kDefaultSampleRate,
                 int channels = 1);

// A lazy clip named `name` whose samples `render` makes on first need, on any thread, exactly once;
// `render` must be safe to run on any thread and should give a clip of `sampleRate` and `channels` (a
// null result resolves to an empty clip). Cheap: nothing is rendered here.
ClipRef MakeLazyClip(std::string name, std::function<ClipRef()> render,
                     int sampleRate = AudioClip::kDefaultSampleRate, int channels = 1);

}  // namespace tw
