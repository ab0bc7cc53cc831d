// Whether this run has a sound card to play on. The desktop front end says so once it has tried to open
// one; a headless run never asks for one and leaves it Unknown. Screens that tell the player the game
// runs silent ask here (the menus' settings, the level).
#pragma once

namespace tw {

enum class AudioOutputState { Unknown, Present, Absent };

AudioOutputState AudioOutputDevice();
void SetAudioOutputDevice(AudioOutputState state);
// True when a front end found no sound card: everything plays, nothing is heard.
inline bool NoAudioOutputDevice() {
    return AudioOutputDevice() == AudioOutputState::Absent;
}

}  // namespace tw
