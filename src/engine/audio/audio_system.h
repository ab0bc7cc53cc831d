// The audio system: owns the mixer, keeps each source's volume and loop in step with its fields once a
// frame, and advances playback on the engine's real-time clock when no audio device drives it.
#pragma once

#include "engine/audio/mixer.h"
#include "engine/core/object.h"
#include "engine/core/system.h"

namespace tw {

class AudioSource;
class World;

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    static AudioSystem* Current();

    Mixer& mixer() { return mixer_; }
    // When a device mixes the output it also moves the playback positions; headless runs advance them
    // once a frame by the frame's real length.
    void SetDeviceDriven(bool driven) { deviceDriven_ = driven; }
    bool deviceDriven() const { return deviceDriven_; }

    void Render() override;
    void OnComponentRemoved(Component& c) override;

    float masterVolume() const { return master_; }
    void SetMasterVolume(float v);
    bool paused() const { return paused_; }
    void SetPaused(bool p);

    void Track(AudioSource& s);

private:
    World& world_;
    Mixer mixer_;
    bool deviceDriven_ = false;
    float master_ = 1.0f;
    bool paused_ = false;
    std::vector<Ref<AudioSource>> sources_;
};

}  // namespace tw
