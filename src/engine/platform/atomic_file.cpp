/*
 * Puts a whole buffer on disk under a temporary name and only then gives it the final one.
 * Replacing and creating both fill and flush the temporary through the same helper and differ in
 * the last step: rename takes over an existing name, link refuses it. The folder is flushed last,
 * because the new name is an entry in it.
 */
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tw {
namespace fs = std::filesystem;

namespace {

// Takes `err` by value because cleanup before the call may change errno. The result is false in
// every case, so a caller can report and return in one statement.
bool Fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

// A write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the
// remaining 6.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero return sets no errno, so one is supplied for the caller's message.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Writes `bytes` to a fresh temporary beside `path`; its name goes to `temp`.
bool WriteTemporary(const fs::path& path, std::span<const std::uint8_t> bytes, mode_t mode, std::string& temp,
                    std::string* error) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // The temporary shares the target's folder because rename and link cannot cross file systems.
    // mkostemp fills in the X's in place, so `temp` then holds the real name.
    temp = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot write in " + folder.string(), errno);
    (void)::fchmod(fd, mode);  // a mode that cannot be set is no reason to lose the data
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // Saved here because close and unlink may overwrite errno; a close error counts only when
    // nothing failed earlier.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + path.string(), err);
    }
    return true;
}

void SyncFolder(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

CreateOutcome CreateFileAtomically(const fs::path& path, std::string_view text, std::string* error) {
    // A path such as "dir/" has no file name. The comma drops Fail's false and returns the
    // outcome.
    if (!path.has_filename())
        return Fail(error, "cannot write " + path.string(), EISDIR), CreateOutcome::Failed;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    std::string temp;
    if (!WriteTemporary(path, bytes, 0644, temp, error)) return CreateOutcome::Failed;
    // link() gives the data its name only if the name is free: the test and the naming are one step.
    const int linked = ::link(temp.c_str(), path.c_str());
    const int err = errno;
    ::unlink(temp.c_str());
    if (linked != 0) {
        // A taken name is an expected outcome, so `error` stays unset.
        if (err == EEXIST) return CreateOutcome::Exists;
        Fail(error, "cannot write " + path.string(), err);
        return CreateOutcome::Failed;
    }
    SyncFolder(path);
    return CreateOutcome::Created;
}

bool WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
    if (!path.has_filename()) return Fail(error, "cannot write " + path.string(), EISDIR);
    struct stat old {};
    const mode_t mode =
        ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : 0644;
    std::string temp;
    if (!WriteTemporary(path, bytes, mode, temp, error)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + path.string(), err);
    }
    // The rename lasts through a power cut only once the folder is on disk too; failing here loses nothing.
    SyncFolder(path);
    return true;
}

bool WriteFileAtomically(const fs::path& path, std::string_view text, std::string* error) {
    return WriteFileAtomically(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        error);
}

}  // namespace tw
