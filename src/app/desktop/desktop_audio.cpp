#include "app/desktop/desktop_audio.h"

#include <malloc.h>

#include <algorithm>

#include "app/desktop/sdl_audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_cache.h"
#include "engine/audio/clip_warmers.h"

namespace app::desktop {
using namespace tw;
namespace {

// 512 frames at 44.1 kHz is 11.6 ms a buffer: short enough for a horn to feel instant, long enough that
// a busy machine does not starve the card.
constexpr int kBufferFrames = 512;
// Workers of the sound prewarmer, at most; fewer on small machines, where they would slow the start.
constexpr std::size_t kMaxPrewarmWorkers = 3;

}  // namespace

AudioOutput::AudioOutput(AudioSystem& audio) : audio_(audio) {}

std::unique_ptr<AudioOutput> AudioOutput::Open(AudioSystem& audio) {
    std::unique_ptr<AudioOutput> out(new AudioOutput(audio));
    Mixer* mixer = &audio.mixer();
    out->device_ = SdlAudioDevice::Open([mixer](float* buffer, int frames, int channels,
                                                int rate) { mixer->Mix(buffer, frames, channels, rate); },
                                        kBufferFrames);
    if (!out->device_) return nullptr;
    audio.SetDeviceDriven(true);
    return out;
}

AudioOutput::~AudioOutput() {
    device_.reset();
    audio_.SetDeviceDriven(false);
}

int AudioOutput::Rate() const {
    return device_->Rate();
}

SoundPrewarmer::SoundPrewarmer(const std::filesystem::path& cacheDir) {
    SetClipCacheDir(cacheDir);
    const std::vector<std::function<void()>>& warmers = ClipWarmers::All();
    if (warmers.empty()) {
        done_ = true;
        return;
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t count =
        std::min<std::size_t>({kMaxPrewarmWorkers, std::max(1u, cores / 4), warmers.size()});
    for (std::size_t w = 0; w < count; ++w)
        workers_.emplace_back([this, &warmers] {
            for (std::size_t i = next_++; i < warmers.size() && !stop_; i = next_++) {
                warmers[i]();
                if (++rendered_ == static_cast<int>(warmers.size())) {
                    // The synthesis's scratch buffers lie free in the workers' heaps: give them back.
                    malloc_trim(0);
                    done_ = true;
                }
            }
        });
}

SoundPrewarmer::~SoundPrewarmer() {
    stop_ = true;
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
}

}  // namespace app::desktop
