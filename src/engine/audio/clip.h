// AudioClip: a sound held in memory, shared read-only between every voice that plays it.
//
// Samples are floats in [-1, 1], interleaved by frame when a clip has more than one channel. Clips are made
// once (generated in code or decoded) and never change afterwards, so a `ClipRef` can be handed to the
// mixer's audio thread while the game thread keeps its own reference. Read-only properties are named like
// fields (`frameCount()`, `length()`), as the engine's component properties are.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tw {

struct AudioClip {
    static constexpr int kDefaultSampleRate = 44100;

    std::string name;
    // Frames per second of `samples`.
    int sampleRate = kDefaultSampleRate;
    // Samples per frame (1 mono, 2 stereo).
    int channels = 1;
    // Interleaved frames, each sample in [-1, 1].
    std::vector<float> samples;

    // Number of whole frames held.
    std::size_t frameCount() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Duration in seconds (0 for an empty clip).
    double length() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0; }
};

using ClipRef = std::shared_ptr<const AudioClip>;

// A shared clip from `samples`: every sample is clamped to [-1, 1] (NaN becomes 0), a trailing partial
// frame is dropped, a channel count below 1 counts as mono and a rate below 1 as the default rate.
ClipRef MakeClip(std::string name, std::vector<float> samples, int sampleRate = AudioClip::kDefaultSampleRate,
                 int channels = 1);

}  // namespace tw
