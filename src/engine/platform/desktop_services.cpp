// DesktopPlatformServices: a Linux desktop carries the requests out.
//
// Programs (xdg-open, notify-send) start through posix_spawnp with an argument vector, so an address
// or a text is never seen by a shell; their output goes to /dev/null and they are reaped at frame ends.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/services.h"

extern char** environ;

namespace tw {
namespace {

bool IsDefaultRouteV4(const std::string& line) {
    std::istringstream in(line);
    std::string iface, destination, gateway;
    unsigned flags = 0;
    if (!(in >> iface >> destination >> gateway >> std::hex >> flags)) return false;
    constexpr unsigned kRouteUp = 0x1;
    return iface != "lo" && destination == "00000000" && (flags & kRouteUp);
}

bool IsDefaultRouteV6(const std::string& line) {
    std::istringstream in(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, iface;
    if (!(in >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >>
          flags >> iface))
        return false;
    return iface != "lo" && prefix == "00" && destination == std::string(32, '0');
}

bool AnyLine(const char* file, bool (*test)(const std::string&)) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (test(line)) return true;
    return false;
}

}  // namespace

DesktopPlatformServices::~DesktopPlatformServices() {
    ReapChildren();
}

bool DesktopPlatformServices::Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Error("Platform: could not start " + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void DesktopPlatformServices::ReapChildren() {
    std::erase_if(children_, [](int pid) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

void DesktopPlatformServices::DoVibrate() {
    if (hooks_.vibrate) hooks_.vibrate();
}

void DesktopPlatformServices::DoOpenURL(const std::string& address) {
    Spawn({"xdg-open", address});
}

bool DesktopPlatformServices::DoInternetReachable() const {
    return AnyLine("/proc/net/route", IsDefaultRouteV4) || AnyLine("/proc/net/ipv6_route", IsDefaultRouteV6);
}

bool DesktopPlatformServices::DoPlayMovie(const std::string& file) {
    if (hooks_.playMovie) {
        hooks_.playMovie(file);
        return true;
    }
    Log::Info("Platform: no movie player; skipping " + file);
    return false;
}

void DesktopPlatformServices::DoShowExitDialog() {
    if (hooks_.exitDialog)
        hooks_.exitDialog();
    else
        Log::Info("Platform: exit dialog requested");
}

void DesktopPlatformServices::DoShowToast(const std::string& text) {
    if (hooks_.toast)
        hooks_.toast(text);
    else
        Log::Info("Platform: toast: " + text);
}

bool DesktopPlatformServices::DoDeliverNotification(const LocalNotification& notification) {
    // "--" ends the options, so a title starting with '-' stays a title. Without a notifier the text is
    // logged instead; either way it counts as delivered so that it is not retried every frame.
    if (!Spawn({"notify-send", "--app-name=Trackwright", "--", notification.title, notification.text}))
        Log::Info("Platform: notification " + notification.title + ": " + notification.text);
    return true;
}

void DesktopPlatformServices::DoEndFrame() {
    ReapChildren();
}

}  // namespace tw
