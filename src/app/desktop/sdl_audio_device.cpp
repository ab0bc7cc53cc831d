/*
 * Connects a mixing callback to SDL's default audio output. Open sets everything up and starts
 * playback; from then on SDL calls Trampoline on its audio thread, which passes the buffer to the
 * stored callback until the destructor closes the device.
 */
#include "app/desktop/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace app::desktop {
using namespace tw;

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioCallback callback, int bufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("SDL: no audio: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice());
    dev->callback_ = std::move(callback);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames > 0 ? bufferFrames : 1024);
    want.callback = &SdlAudioDevice::Trampoline;
    // SDL keeps this raw pointer, so the object must stay at one address; moving the unique_ptr
    // does not move it.
    want.userdata = dev.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the card wants, so the mixer always sees 44.1 kHz stereo.
    dev->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev->device_ == 0) {
        Log::Error(std::string("SDL: cannot open the audio device: ") + SDL_GetError());
        // The destructor skips its cleanup while device_ is 0, so the subsystem is given back
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    dev->rate_ = have.freq;
    dev->channels_ = have.channels;
    // SDL opens devices paused, so the rate and channel count are set before the first callback
    // reads them.
    SDL_PauseAudioDevice(dev->device_, 0);
    return dev;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::SetPaused(bool paused) {
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::Trampoline(void* self, unsigned char* stream, int bytes) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    // For example 8192 bytes / 4 per float / 2 channels = 1024 frames.
    int frames = bytes / static_cast<int>(sizeof(float)) / dev->channels_;
    // Zero bytes are silence in float samples, which is what plays if there is no callback.
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    if (dev->callback_) dev->callback_(out, frames, dev->channels_, dev->rate_);
}

}  // namespace app::desktop
