/*
 * Writes the bytes to a temporary file beside the target, flushes it and renames it over the
 * target, so a failure before the rename leaves the old file as it was.
 */
#include "trackbuilder/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "trackbuilder/common_static_data.h"

namespace Vantor::Trackwright {

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path temp = path.string() + ".tmp-" + std::to_string(::getpid());
    auto fail = [&](const char* what) {
        // The error text is taken first because removing the temporary file may change errno.
        const std::string reason = std::strerror(errno);
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw TrackFileError(std::string(what) + " " + path.string() + ": " + reason);
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot write");
    std::size_t done = 0;
    // One write may take only part of the bytes, so each pass continues from done.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            fail("cannot write");
        }
        done += std::size_t(n);
    }
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) fail("cannot write");
    if (std::rename(temp.c_str(), path.c_str()) != 0) fail("cannot replace");
}

}  // namespace Vantor::Trackwright
