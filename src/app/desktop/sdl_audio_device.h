// SdlAudioDevice: the sound card, fed by a mixing callback.
//
// SDL calls the callback on its audio thread whenever the device needs more samples; the callback must
// fill frames * channels interleaved floats (-1..1) and must not block.
#pragma once

#include <functional>
#include <memory>

namespace app::desktop {

using AudioCallback = std::function<void(float* out, int frames, int channels, int rate)>;

class SdlAudioDevice {
public:
    // Opens the default output at 44.1 kHz stereo float (SDL converts if the card differs) and starts
    // playback; null (and an error in the log) when there is no audio device.
    static std::unique_ptr<SdlAudioDevice> Open(AudioCallback callback, int bufferFrames = 1024);
    // Stops the device; the callback is not called after this returns.
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Pauses (true) or resumes (false) playback; paused devices output silence without calling back.
    void SetPaused(bool paused);
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }

private:
    SdlAudioDevice() = default;
    static void Trampoline(void* self, unsigned char* stream, int bytes);

    AudioCallback callback_;
    unsigned device_ = 0;
    int rate_ = 44100;
    int channels_ = 2;
};

}  // namespace app::desktop
