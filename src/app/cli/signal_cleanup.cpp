#include "app/cli/signal_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace app::cli {
namespace {

constexpr int kSlots = 4;
constexpr std::size_t kPathBytes = 4096;

struct Slot {
    std::atomic<bool> used{false};
    char path[kPathBytes] = {};
};
Slot gSlots[kSlots];

// Removes everything inside the folder open as `dir` (closing it), depth first; signal-safe. glibc's
// dirent64 has the kernel's layout for getdents64. Two passes: entries removed while listing may hide
// others from the first.
void EmptyFolder(int dir, int depth) {
    alignas(dirent64) char buf[4096];
    for (int pass = 0; pass < 2; ++pass) {
        lseek(dir, 0, SEEK_SET);
        long n;
        while ((n = syscall(SYS_getdents64, dir, buf, sizeof buf)) > 0) {
            for (long at = 0; at < n;) {
                auto* e = reinterpret_cast<dirent64*>(buf + at);
                at += e->d_reclen;
                const char* name = e->d_name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
                if (unlinkat(dir, name, 0) == 0) continue;
                if (depth < 64) {
                    int sub = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    if (sub >= 0) EmptyFolder(sub, depth + 1);
                }
                unlinkat(dir, name, AT_REMOVEDIR);
            }
        }
    }
    close(dir);
}

void OnSignal(int sig) {
    for (Slot& s : gSlots) {
        if (!s.used.load()) continue;
        int dir = open(s.path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dir >= 0) EmptyFolder(dir, 0);
        rmdir(s.path);
    }
    // The usual end for this signal, so the parent sees what stopped the program.
    signal(sig, SIG_DFL);
    raise(sig);
}

void InstallOnce() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaddset(&sa.sa_mask, SIGINT);
    sigaddset(&sa.sa_mask, SIGTERM);
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        // A signal the caller chose to ignore (a nohup'ed run) stays ignored.
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
    }
}

}  // namespace

int RemoveOnSignal(const char* path) {
    if (!path || std::strlen(path) >= kPathBytes || path[0] != '/') return -1;
    InstallOnce();
    for (int i = 0; i < kSlots; ++i) {
        if (gSlots[i].used.load()) continue;
        std::strcpy(gSlots[i].path, path);
        gSlots[i].used.store(true);
        return i;
    }
    return -1;
}

void ForgetOnSignal(int slot) {
    if (slot >= 0 && slot < kSlots) gSlots[slot].used.store(false);
}

}  // namespace app::cli
