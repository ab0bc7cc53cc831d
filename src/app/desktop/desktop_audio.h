// Sound for the desktop game: the SDL audio device mixing every playing source, and the worker that
// renders the game's generated sounds ahead of their first use.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace tw {
class AudioSystem;
}

namespace app::desktop {

class SdlAudioDevice;

// The engine's mixer on the sound card: the device's callback mixes the next buffer, so playback moves
// with the card's clock, not with the frame rate. While it is open the audio system is device driven.
class AudioOutput {
public:
    // Opens the default output; null (logged) without an audio device, in which case the audio system
    // keeps advancing playback itself and the game runs silent. `audio` must outlive the output.
    static std::unique_ptr<AudioOutput> Open(tw::AudioSystem& audio);
    // Closes the device (no callback runs after this) and hands playback back to the audio system.
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    int Rate() const;

private:
    explicit AudioOutput(tw::AudioSystem& audio);
    tw::AudioSystem& audio_;
    std::unique_ptr<SdlAudioDevice> device_;
};

// Renders every game sound (the registered clip warmers) on worker threads, so the first scene that plays one
// does not wait for it. Rendering is shared with the game's own requests, which wait only for a sound
// a worker is rendering at that moment. A few workers take the names in turn: the two tunes take most
// of the time, and the short sounds a scene needs at load should not queue behind them. Rendered sounds
// are kept in the clip cache, so a later start reads them instead of rendering them.
class SoundPrewarmer {
public:
    // Sets the clip cache to `cacheDir` (empty: none) and starts the workers.
    explicit SoundPrewarmer(const std::filesystem::path& cacheDir);
    // Stops handing out sounds and waits for those being rendered (a worker cannot stop inside one).
    ~SoundPrewarmer();
    SoundPrewarmer(const SoundPrewarmer&) = delete;
    SoundPrewarmer& operator=(const SoundPrewarmer&) = delete;

    // True once every sound is rendered.
    bool done() const { return done_; }
    // Sounds rendered so far.
    int rendered() const { return rendered_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> stop_{false};
    std::atomic<int> rendered_{0};
    std::atomic<std::size_t> next_{0};
    std::vector<std::thread> workers_;
};

}  // namespace app::desktop
