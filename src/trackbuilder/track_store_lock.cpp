/*
 * Combines a process-wide count with a file lock. The first holder opens the file and polls it
 * until it gets the lock or the deadline passes; further holders only raise the count. The file
 * descriptor is shared by all holders, so it closes only when the count is back at zero.
 */
#include "trackbuilder/track_store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/platform/paths.h"

namespace Vantor::Trackwright {
namespace {

int lockFd = -1;
int depth = 0;

}  // namespace

TrackStoreLock::TrackStoreLock(double waitSeconds) {
    if (depth > 0) {
        ++depth;
        held_ = true;
        return;
    }
    const std::string file = (tw::DataDir() / "tracks.lock").string();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why_ = "the track store cannot be locked (" + std::string(std::strerror(errno)) + ")";
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Only a busy lock or an interrupted call is retried; other errors give up at once.
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            why_ = errno == EWOULDBLOCK
                       ? "another copy of the game is saving a track"
                       : "the track store cannot be locked (" + std::string(std::strerror(errno)) + ")";
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    lockFd = fd;
    depth = 1;
    held_ = outermost_ = true;
}

TrackStoreLock::~TrackStoreLock() {
    if (!held_) return;
    // Nested holders must end before the outermost one, which alone releases the file.
    if (--depth == 0 && outermost_) {
        ::flock(lockFd, LOCK_UN);
        ::close(lockFd);
        lockFd = -1;
    }
}

}  // namespace Vantor::Trackwright
