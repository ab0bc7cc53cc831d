// Device services the game asks the platform for: vibration, keys, screen, browser, web fetch,
// reachability, full-screen movies, native dialogs, permissions, local notifications, screenshots.
//
// PlatformServices records every request (counts and last values, read through Query) and hands the
// effect to its driver: HeadlessPlatformServices only records (tests, the automation console, CI);
// DesktopPlatformServices carries requests out on a desktop (browser through xdg-open, notifications
// through notify-send) and passes what needs a window to hooks that the front end installs. The web
// fetch is real in both. Everything runs on the main thread except WebFetchAsync's worker, and
// callbacks (movie end, permission answers) run inside EndFrame, never inside the call that asked.
//
// Sections: value types, PlatformServices, HeadlessPlatformServices, DesktopPlatformServices, accessor.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct ScreenInfo {
    int width = 1280;  // pixels
    int height = 720;  // pixels
    float dpi = 96.0f;
};

// The outcome of a web fetch: the body, or why there is none.
struct WebResult {
    bool ok = false;
    std::string text;   // the response body (kept for HTTP error statuses too)
    std::string error;  // empty when ok
    long status = 0;    // HTTP status code; 0 when no response arrived
};

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string text;
    double delaySeconds = 0;  // from the moment it was scheduled
    // Further presentation details (ticker, sound, icons...) passed through to the driver by name.
    std::map<std::string, std::string> extras;
};

class PlatformServices {
public:
    PlatformServices();
    virtual ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // Vibrates the device once.
    void Vibrate();

    // Feeds a key edge (front end or console). Names are case-insensitive; "Escape" is the back key "Back".
    // A key going down ends a movie that plays.
    void SetKey(std::string_view name, bool down);
    // True while the key is held.
    bool GetKey(std::string_view name) const;
    // True in the frame in which the key went down (until EndFrame).
    bool GetKeyDown(std::string_view name) const;
    // True in the frame in which the key went up (until EndFrame).
    bool GetKeyUp(std::string_view name) const;
    // True in the frame in which the back key (Android back, Escape on desktop) went down.
    bool BackKeyDown() const { return GetKeyDown("Back"); }
    // Ends a frame: clears key edges, runs due callbacks; the frame loop calls it once after each frame.
    void EndFrame();

    // Size and density of the screen (or window).
    ScreenInfo Screen() const { return screen_; }
    // Set by the front end when the window changes, or by tests.
    void SetScreen(ScreenInfo screen) { screen_ = screen; }

    // True for an address the browser may open: http(s)://host... or mailto:..., no blanks or controls.
    static bool IsOpenableAddress(std::string_view address);
    // Opens the address in the browser; refuses (false, logged, counted apart) anything else.
    bool OpenURL(std::string_view address);

    // HTTP(S) GET of `address`, blocking up to the fetch timeout; errors come back in the result.
    WebResult WebFetch(std::string_view address);
    // The same on a worker thread; poll the future from a timed sequence (dropping it never blocks).
    std::shared_future<WebResult> WebFetchAsync(std::string_view address);
    // Bound on one whole fetch (connect, redirects, body); default 10 s.
    void SetWebTimeout(std::chrono::milliseconds timeout) { webTimeout_ = timeout; }

    // Whether the device reports a network route to the internet (not a probe of any server).
    bool InternetReachable();

    // Starts a full-screen movie (bare file name); `onEnd` runs at the EndFrame after it ends or is
    // cancelled. A movie still playing is cancelled first.
    void PlayMovie(std::string_view file, std::function<void()> onEnd);
    // True while a movie plays.
    bool MoviePlaying() const { return moviePlaying_; }
    // Ends the current movie (it finished, or a touch cancelled it); its callback runs at EndFrame.
    void EndMovie();

    // Shows the native "exit the game?" confirmation.
    void ShowExitDialog();
    // Shows a short on-screen message.
    void ShowToast(std::string_view text);

    // Whether a runtime permission (e.g. "android.permission.WRITE_EXTERNAL_STORAGE") is granted.
    bool HasPermission(std::string_view name);
    // Asks for the permissions; `onResult(allGranted)` runs at a later EndFrame.
    void RequestPermissions(std::vector<std::string> names, std::function<void(bool)> onResult);

    // Schedules a local notification; one with the same id is replaced.
    void ScheduleNotification(LocalNotification notification);
    // Cancels the notification with this id; an unknown id is no error.
    void CancelNotification(int id);
    // Notifications scheduled and not yet delivered or cancelled, in scheduling order.
    std::vector<LocalNotification> PendingNotifications() const;
    // Keeps the pending notifications in `file` (JSON) from now on, so that they outlast the run: loads
    // what an earlier run left there (a notification that fell due meanwhile is delivered at the next
    // EndFrame) and rewrites the file at every change. An unreadable file is logged and replaced.
    void UseNotificationStore(const std::filesystem::path& file);

    // Records a screenshot file written by the screen capture.
    void NoteScreenshot(const std::filesystem::path& file);

    // Asks the program to end (the in-window exit dialog's yes); the front end polls QuitRequested.
    void RequestQuit() { ++quitRequests_; }
    bool QuitRequested() const { return quitRequests_ > 0; }

    // Recorded values of the game's own offline services (ads, analytics), answered by Query under
    // "<prefix>.<name>". Process-wide; setting a prefix again replaces its source, an empty one removes it.
    using QuerySource = std::function<std::map<std::string, std::string>()>;
    static void SetQuerySource(const std::string& prefix, QuerySource source);

    // In-window stand-ins for the exit dialog and the toast (process-wide). While installed, an exit
    // dialog is recorded as usual and then shown by the presenter instead of the driver; a toast goes to
    // the presenter only where the driver draws none itself (headless: the offscreen render shows it).
    struct DialogPresenter {
        std::function<void()> exitDialog;
        std::function<void(const std::string& text)> toast;
    };
    static void SetDialogPresenter(DialogPresenter presenter);
    // A layer drawn over every scene that takes the back key first, as a full-screen ad or a native
    // dialog does on the device: it answers true when the press was its own, and the scenes then never
    // see it (BackKeyDown stays false). Process-wide; an empty function removes it.
    static void SetBackKeyTaker(std::function<bool()> taker);

    // A recorded value by name ("vibrate.count", "openURL.last", ...); nullopt for an unknown name.
    std::optional<std::string> Query(std::string_view what) const;
    // Every name Query answers, sorted.
    std::vector<std::string> QueryNames() const;

protected:
    // Driver hooks, called after the request has been recorded.
    virtual void DoVibrate() {}
    virtual void DoOpenURL(const std::string& address) = 0;
    virtual bool DoInternetReachable() const = 0;
    // Return true when something (a front end) will call EndMovie; false ends it at the next EndFrame.
    virtual bool DoPlayMovie(const std::string& file) = 0;
    virtual void DoShowExitDialog() {}
    virtual void DoShowToast(const std::string& text) = 0;
    virtual bool DoHasPermission(const std::string& name) const = 0;
    // The answer to a permission request.
    virtual bool DoRequestPermissions(const std::vector<std::string>& names) = 0;
    virtual void DoScheduleNotification(const LocalNotification&) {}
    virtual void DoCancelNotification(int /*id*/) {}
    // Called at EndFrame for a pending notification whose delay has passed; true when it was shown
    // (it then leaves the pending list).
    virtual bool DoDeliverNotification(const LocalNotification&) { return false; }
    virtual void DoEndFrame() {}

private:
    struct KeyState {
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    struct Pending {
        LocalNotification notification;
        std::chrono::steady_clock::time_point due;
    };

    // Every Query name with its current value.
    std::map<std::string, std::string> Snapshot() const;
    // The state of the key named `name` (any case), or null when it was never pressed.
    const KeyState* FindKey(std::string_view name) const;

    std::map<std::string, KeyState, std::less<>> keys_;
    ScreenInfo screen_;
    std::chrono::milliseconds webTimeout_{10000};

    bool moviePlaying_ = false;
    bool movieEndsAtFrameEnd_ = false;
    std::function<void()> onMovieEnd_;
    std::vector<std::function<void()>> dueCallbacks_;
    std::vector<Pending> notifications_;
    std::filesystem::path notificationStore_;
    void SaveNotifications() const;

    // What Query reports.
    int vibrateCount_ = 0;
    int openUrlCount_ = 0;
    int openUrlRejected_ = 0;
    std::string openUrlLast_;
    int webFetchCount_ = 0;
    std::string webFetchLast_;
    int internetChecks_ = 0;
    int movieCount_ = 0;
    std::string movieLast_;
    int exitDialogCount_ = 0;
    int toastCount_ = 0;
    std::string toastLast_;
    int permissionChecks_ = 0;
    int permissionRequests_ = 0;
    std::string permissionsLast_;
    int notificationsScheduled_ = 0;
    int notificationsCancelled_ = 0;
    int notificationsDelivered_ = 0;
    std::optional<LocalNotification> notificationLast_;
    int screenshotCount_ = 0;
    std::string screenshotLast_;
    int quitRequests_ = 0;
};

// Records and does nothing else; its answers are settings that tests change.
class HeadlessPlatformServices final : public PlatformServices {
public:
    // The answer of InternetReachable (default true).
    void SetInternetReachable(bool reachable) { reachable_ = reachable; }
    // Whether HasPermission answers true for `name` (every permission is granted by default).
    void SetPermissionGranted(const std::string& name, bool granted) { granted_[name] = granted; }
    // The answer to later permission requests (default: granted); granted names then test as granted.
    void SetPermissionRequestAnswer(bool grant) { requestAnswer_ = grant; }
    // When false, movies play until EndMovie; by default they end at the next EndFrame.
    void SetMovieAutoEnd(bool autoEnd) { movieAutoEnd_ = autoEnd; }

private:
    void DoOpenURL(const std::string&) override {}
    bool DoInternetReachable() const override { return reachable_; }
    bool DoPlayMovie(const std::string&) override { return !movieAutoEnd_; }
    void DoShowToast(const std::string& text) override;
    bool DoHasPermission(const std::string& name) const override;
    bool DoRequestPermissions(const std::vector<std::string>& names) override;

    bool reachable_ = true;
    bool requestAnswer_ = true;
    bool movieAutoEnd_ = true;
    std::map<std::string, bool, std::less<>> granted_;
};

// What the desktop front end shows on the engine's behalf; any hook left empty falls back to a log line
// (and, for movies, to ending the movie at the next EndFrame).
struct DesktopHooks {
    std::function<void()> vibrate;                           // e.g. controller rumble
    std::function<void()> exitDialog;                        // modal exit confirmation
    std::function<void(const std::string& text)> toast;      // short message
    std::function<void(const std::string& file)> playMovie;  // must call EndMovie() when done
};

// Does what it is asked on a Linux desktop. Permissions are always granted there.
class DesktopPlatformServices final : public PlatformServices {
public:
    DesktopPlatformServices() = default;
    ~DesktopPlatformServices() override;

    // Installs the front end's hooks (replacing earlier ones).
    void SetHooks(DesktopHooks hooks) { hooks_ = std::move(hooks); }

private:
    void DoVibrate() override;
    void DoOpenURL(const std::string& address) override;
    bool DoInternetReachable() const override;
    bool DoPlayMovie(const std::string& file) override;
    void DoShowExitDialog() override;
    void DoShowToast(const std::string& text) override;
    bool DoHasPermission(const std::string&) const override { return true; }
    bool DoRequestPermissions(const std::vector<std::string>&) override { return true; }
    bool DoDeliverNotification(const LocalNotification& notification) override;
    void DoEndFrame() override;

    // Starts a program by argument vector (never a shell); false when it could not start.
    bool Spawn(const std::vector<std::string>& argv);
    void ReapChildren();

    DesktopHooks hooks_;
    std::vector<int> children_;
};

// The services in use: a HeadlessPlatformServices until SetPlatform installs another. Main thread only.
PlatformServices& Platform();
// Replaces the process-wide services; null installs a fresh HeadlessPlatformServices.
void SetPlatform(std::unique_ptr<PlatformServices> services);

}  // namespace tw
