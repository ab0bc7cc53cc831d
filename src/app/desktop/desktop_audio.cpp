#include "app/desktop/desktop_audio.h"

#include "app/desktop/sdl_audio_device.h"
#include "engine/audio/audio_system.h"
#include "world/sounds/game_sounds.h"

namespace tw::desktop {
namespace {

// 512 frames at 44.1 kHz is 11.6 ms a buffer: short enough for a horn to feel instant, long enough that
// a busy machine does not starve the card.
constexpr int kBufferFrames = 512;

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

SoundPrewarmer::SoundPrewarmer() {
    worker_ = std::thread([this] {
        for (std::string_view name : game::GameSoundNames()) {
            game::GameSound(name);
            ++rendered_;
        }
        done_ = true;
    });
}

SoundPrewarmer::~SoundPrewarmer() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace tw::desktop
