// TrackStoreLock: one writer at a time in the track store, across every copy of the game on the machine.
//
// A save writes a layout and then its picture; holding the lock over both keeps another instance from
// slipping its own picture in between, and lets the store remove what a killed save left behind without
// taking a temporary that another save is still writing. The lock is an advisory lock (flock) on
// DataDir()/"tracks.lock", so it goes with the process that holds it, however that process ends.
// Nesting in one process is allowed (only the outermost holder locks the file). Main thread only.
#pragma once

#include <string>

namespace Vantor::Trackwright {

class TrackStoreLock {
public:
    // How long a save waits for another instance's save before it gives up.
    static constexpr double kWaitSeconds = 5.0;

    // Takes the lock, waiting up to `waitSeconds` (0: only tries once).
    explicit TrackStoreLock(double waitSeconds = kWaitSeconds);
    ~TrackStoreLock();
    TrackStoreLock(const TrackStoreLock&) = delete;
    TrackStoreLock& operator=(const TrackStoreLock&) = delete;

    // False when the lock could not be had in time; `Why()` then says why in the player's words.
    bool Held() const { return held_; }
    const std::string& Why() const { return why_; }

private:
    bool held_ = false;
    bool outermost_ = false;
    std::string why_;
};

}  // namespace Vantor::Trackwright
