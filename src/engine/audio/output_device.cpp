/*
 * Keeps one process-wide output state in an atomic, Unknown until set; relaxed order passes on the
 * value alone, not other writes.
 */
#include "engine/audio/output_device.h"

#include <atomic>

namespace tw {
namespace {

std::atomic<AudioOutputState> g_state{AudioOutputState::Unknown};

}  // namespace

AudioOutputState AudioOutputDevice() {
    return g_state.load(std::memory_order_relaxed);
}

void SetAudioOutputDevice(AudioOutputState state) {
    g_state.store(state, std::memory_order_relaxed);
}

}  // namespace tw
