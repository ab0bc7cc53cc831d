// PlatformServices (the recording shared by every driver), HeadlessPlatformServices and the accessor.
//
// Sections: keys, requests, frame end, query, headless driver, accessor.
#include "engine/platform/services.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/web_fetch.h"

namespace tw {
namespace {

// Records what the game asks of the platform, hands the requests to a driver's Do methods and
// answers queries from the record. Counters and last values are updated before the driver is
// called, so they hold even when it does nothing. Movie ends and permission answers are queued in
// dueCallbacks_ and run from EndFrame, which also clears the key edges and delivers due
// notifications. Query sources, the dialog presenter, the back key taker and the current driver
// are process-wide, not part of one PlatformServices object.
std::string KeyId(std::string_view name) {
    std::string id(name);
    for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (id == "escape") id = "back";
    return id;
}

std::function<bool()>& BackKeyTaker() {
    static std::function<bool()> taker;
    return taker;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

// For log lines: an address that was refused may hold anything.
std::string Printable(std::string_view text) {
    std::string out;
    // Cuts the text at 200 bytes and masks control bytes, which keeps line breaks out of the log.
    // Bytes from 0x80 up pass unchanged.
    for (char c : text.substr(0, 200)) {
        auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    return out;
}

std::string FloatText(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// A separate overload because to_chars writes the shortest text that reads back as the same value
// of its own type: 0.1f gives "0.1" here, but widened to double it would give 0.10000000149011612.
std::string FloatText(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

}  // namespace

PlatformServices::PlatformServices() = default;
PlatformServices::~PlatformServices() = default;

// ---- keys

void PlatformServices::SetKey(std::string_view name, bool down) {
    const std::string id = KeyId(name);
    KeyState& key = keys_[id];
    // Only the change from up to down is a press; a repeated down while held adds none. For "back"
    // the taker is asked first, and when it returns true the press is not recorded, though the key
    // still counts as held.
    if (down && !key.held) key.pressed = !(id == "back" && BackKeyTaker() && BackKeyTaker()());
    // `pressed` is left alone here, so a tap that goes down and up within one frame shows both
    // edges until EndFrame.
    if (!down && key.held) key.released = true;
    key.held = down;
    // The full-screen movie ends on any key, as on a touch.
    if (down && moviePlaying_) EndMovie();
}

const PlatformServices::KeyState* PlatformServices::FindKey(std::string_view name) const {
    // Asked for several keys every frame, mostly of keys never pressed: no allocation for a short name.
    if (keys_.empty()) return nullptr;
    char buffer[32];
    // A name of exactly 32 characters still fits, as no terminator is stored. Longer ones take the
    // allocating path through KeyId.
    if (name.size() > sizeof buffer) {
        auto it = keys_.find(KeyId(name));
        return it == keys_.end() ? nullptr : &it->second;
    }
    // This folding must match KeyId, or entries stored by SetKey would not be found.
    for (std::size_t i = 0; i < name.size(); ++i)
        buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    std::string_view id(buffer, name.size());
    if (id == "escape") id = "back";
    auto it = keys_.find(id);
    return it == keys_.end() ? nullptr : &it->second;
}

bool PlatformServices::GetKey(std::string_view name) const {
    const KeyState* key = FindKey(name);
    return key && key->held;
}

bool PlatformServices::GetKeyDown(std::string_view name) const {
    const KeyState* key = FindKey(name);
    return key && key->pressed;
}

bool PlatformServices::GetKeyUp(std::string_view name) const {
    const KeyState* key = FindKey(name);
    return key && key->released;
}

// ---- requests

void PlatformServices::Vibrate() {
    ++vibrateCount_;
    DoVibrate();
}

bool PlatformServices::IsOpenableAddress(std::string_view address) {
    if (address.size() > 8192) return false;
    for (char c : address) {
        auto u = static_cast<unsigned char>(c);
        // Refuses spaces and control bytes anywhere in the address, not just at its ends.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    for (std::string_view web : {"http://", "https://"}) {
        if (!StartsWithNoCase(address, web)) continue;
        std::string_view rest = address.substr(web.size());
        return !rest.empty() && rest.front() != '/';
    }
    // "mailto:" is 7 characters long, so at least one more must follow.
    return StartsWithNoCase(address, "mailto:") && address.size() > 7;
}

bool PlatformServices::OpenURL(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        ++openUrlRejected_;
        Log::Warning("OpenURL: refused \"" + Printable(address) +
                     "\" (only http, https and mailto addresses open)");
        return false;
    }
    ++openUrlCount_;
    openUrlLast_ = std::string(address);
    DoOpenURL(openUrlLast_);
    return true;
}

// Runs HttpGet on the calling thread, which waits for the result; WebFetchAsync does the same work
// without the wait.
WebResult PlatformServices::WebFetch(std::string_view address) {
    ++webFetchCount_;
    webFetchLast_ = std::string(address);
    return HttpGet(address, webTimeout_);
}

std::shared_future<WebResult> PlatformServices::WebFetchAsync(std::string_view address) {
    ++webFetchCount_;
    webFetchLast_ = std::string(address);
    // A promise rather than std::async: dropping a std::async future blocks until the fetch ends, and
    // a caller that loses interest must not stall its frame.
    std::promise<WebResult> promise;
    std::shared_future<WebResult> result = promise.get_future().share();
    // The thread owns the promise and its own copies of the address and timeout and does not touch
    // `this`, so it may outlive the services object. The lambda is mutable because set_value
    // changes the captured promise.
    std::thread([promise = std::move(promise), url = webFetchLast_, timeout = webTimeout_]() mutable {
        promise.set_value(HttpGet(url, timeout));
    }).detach();
    return result;
}

bool PlatformServices::InternetReachable() {
    ++internetChecks_;
    return DoInternetReachable();
}

void PlatformServices::PlayMovie(std::string_view file, std::function<void()> onEnd) {
    // Ends the running movie first, so that its callback is queued before onMovieEnd_ is
    // overwritten below.
    if (moviePlaying_) EndMovie();
    ++movieCount_;
    movieLast_ = std::string(file);
    moviePlaying_ = true;
    onMovieEnd_ = std::move(onEnd);
    // When the driver answers false, the movie counts as playing until the next EndFrame, which
    // ends it. The caller's onEnd therefore runs with or without a player.
    movieEndsAtFrameEnd_ = !DoPlayMovie(movieLast_);
}

void PlatformServices::EndMovie() {
    // Makes repeated calls harmless: the callback is queued once per movie. It runs in EndFrame,
    // not here.
    if (!moviePlaying_) return;
    moviePlaying_ = false;
    movieEndsAtFrameEnd_ = false;
    if (onMovieEnd_) dueCallbacks_.push_back(std::move(onMovieEnd_));
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    onMovieEnd_ = nullptr;
}

namespace {

// A function-local static is built at first use, so a source can be registered even during static
// initialization.
std::map<std::string, PlatformServices::QuerySource>& QuerySources() {
    static std::map<std::string, PlatformServices::QuerySource> sources;
    return sources;
}

PlatformServices::DialogPresenter& Presenter() {
    static PlatformServices::DialogPresenter presenter;
    return presenter;
}

}  // namespace

// A second source under the same prefix replaces the first; an empty one removes the entry.
void PlatformServices::SetQuerySource(const std::string& prefix, QuerySource source) {
    if (source)
        QuerySources()[prefix] = std::move(source);
    else
        QuerySources().erase(prefix);
}

void PlatformServices::SetDialogPresenter(DialogPresenter presenter) {
    Presenter() = std::move(presenter);
}

void PlatformServices::SetBackKeyTaker(std::function<bool()> taker) {
    BackKeyTaker() = std::move(taker);
}

void PlatformServices::ShowExitDialog() {
    ++exitDialogCount_;
    // A presenter's exit dialog takes the place of the driver's. Toasts differ: ShowToast goes to
    // the driver, and the headless driver passes them on to the presenter.
    if (Presenter().exitDialog)
        Presenter().exitDialog();
    else
        DoShowExitDialog();
}

void PlatformServices::ShowToast(std::string_view text) {
    ++toastCount_;
    toastLast_ = std::string(text);
    DoShowToast(toastLast_);
}

bool PlatformServices::HasPermission(std::string_view name) {
    ++permissionChecks_;
    return DoHasPermission(std::string(name));
}

void PlatformServices::RequestPermissions(std::vector<std::string> names,
                                          std::function<void(bool)> onResult) {
    ++permissionRequests_;
    permissionsLast_.clear();
    // Joins the names with commas: {"A", "B"} is recorded as "A,B".
    for (const std::string& n : names) permissionsLast_ += (permissionsLast_.empty() ? "" : ",") + n;
    bool granted = DoRequestPermissions(names);
    // The driver has answered already, but the result waits for EndFrame, so the callback does not
    // run inside the caller's own request.
    if (onResult) dueCallbacks_.push_back([cb = std::move(onResult), granted] { cb(granted); });
}

void PlatformServices::ScheduleNotification(LocalNotification notification) {
    ++notificationsScheduled_;
    if (!(notification.delaySeconds > 0)) notification.delaySeconds = 0;  // negative or NaN: due now
    // At most one notification is pending per id: scheduling a known id again replaces the old
    // entry and starts its delay anew.
    std::erase_if(notifications_, [&](const Pending& p) { return p.notification.id == notification.id; });
    // The cap of 1e9 seconds, about 31 years, keeps the conversion from overflowing the clock's
    // integer tick count.
    auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::min(notification.delaySeconds, 1e9)));
    notifications_.push_back(Pending{notification, std::chrono::steady_clock::now() + delay});
    notificationLast_ = notification;
    DoScheduleNotification(notification);
    SaveNotifications();
}

// An id that is not pending removes nothing, yet the call is still counted, passed to the driver
// and followed by a save.
void PlatformServices::CancelNotification(int id) {
    ++notificationsCancelled_;
    std::erase_if(notifications_, [&](const Pending& p) { return p.notification.id == id; });
    DoCancelNotification(id);
    SaveNotifications();
}

std::vector<LocalNotification> PlatformServices::PendingNotifications() const {
    std::vector<LocalNotification> out;
    for (const Pending& p : notifications_) out.push_back(p.notification);
    return out;
}

void PlatformServices::NoteScreenshot(const std::filesystem::path& file) {
    ++screenshotCount_;
    screenshotLast_ = file.string();
}

// ---- frame end

void PlatformServices::EndFrame() {
    // Press and release edges last until this point; `held` carries over to the next frame.
    for (auto& [name, key] : keys_) key.pressed = key.released = false;
    // Comes before the callbacks are run below, so a movie without a player gets its onEnd in this
    // same call.
    if (movieEndsAtFrameEnd_) EndMovie();

    auto now = std::chrono::steady_clock::now();
    const int deliveredBefore = notificationsDelivered_;
    for (auto it = notifications_.begin(); it != notifications_.end();) {
        // The driver is asked only about entries that are due. One it answers false for stays in
        // the list and is offered again next frame.
        bool delivered = it->due <= now && DoDeliverNotification(it->notification);
        if (delivered) ++notificationsDelivered_;
        it = delivered ? notifications_.erase(it) : std::next(it);
    }
    // Saves only when an entry has left the list, not on every frame.
    if (notificationsDelivered_ != deliveredBefore) SaveNotifications();

    // Callbacks may ask for more; what they ask for waits for the next frame end.
    std::vector<std::function<void()>> due;
    // Swapping first also keeps the loop valid: a callback that calls EndMovie or
    // RequestPermissions appends to dueCallbacks_, not to the vector being walked.
    due.swap(dueCallbacks_);
    for (auto& callback : due) callback();
    DoEndFrame();
}

// ---- query

std::map<std::string, std::string> PlatformServices::Snapshot() const {
    auto count = [](int n) { return std::to_string(n); };
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    std::string held;
    for (const auto& [name, key] : keys_)
        if (key.held) held += (held.empty() ? "" : " ") + name;
    const LocalNotification none;
    const LocalNotification& last = notificationLast_ ? *notificationLast_ : none;
    // Reachability is asked through DoInternetReachable, so taking a snapshot does not raise
    // internet.checks.
    std::map<std::string, std::string> all = {
        {"vibrate.count", count(vibrateCount_)},
        {"openURL.last", openUrlLast_},
        {"openURL.count", count(openUrlCount_)},
        {"openURL.rejected", count(openUrlRejected_)},
        {"webFetch.last", webFetchLast_},
        {"webFetch.count", count(webFetchCount_)},
        {"internet.checks", count(internetChecks_)},
        {"internet.reachable", flag(DoInternetReachable())},
        {"movie.last", movieLast_},
        {"movie.count", count(movieCount_)},
        {"movie.playing", flag(moviePlaying_)},
        {"exitDialog.count", count(exitDialogCount_)},
        {"toast.last", toastLast_},
        {"toast.count", count(toastCount_)},
        {"permissions.checks", count(permissionChecks_)},
        {"permissions.requests", count(permissionRequests_)},
        {"permissions.last", permissionsLast_},
        {"notifications.pending", count(static_cast<int>(notifications_.size()))},
        {"notifications.scheduled", count(notificationsScheduled_)},
        {"notifications.cancelled", count(notificationsCancelled_)},
        {"notifications.delivered", count(notificationsDelivered_)},
        {"notifications.last.id", notificationLast_ ? count(last.id) : std::string()},
        {"notifications.last.title", last.title},
        {"notifications.last.text", last.text},
        {"notifications.last.delay", notificationLast_ ? FloatText(last.delaySeconds) : std::string()},
        {"screenshots.last", screenshotLast_},
        {"screenshots.count", count(screenshotCount_)},
        {"screen.width", count(screen_.width)},
        {"screen.height", count(screen_.height)},
        {"screen.dpi", FloatText(screen_.dpi)},
        {"keys.held", held},
        {"quit.requested", flag(quitRequests_ > 0)},
    };
    // Sources are merged last, so a source entry with the same full name replaces a built-in one.
    // Prefix "a" with the name "b" becomes "a.b".
    for (const auto& [prefix, source] : QuerySources())
        for (auto& [name, value] : source()) all[prefix + "." + name] = std::move(value);
    return all;
}

std::optional<std::string> PlatformServices::Query(std::string_view what) const {
    // Builds the full snapshot, running every query source and the reachability check, even for
    // one name.
    std::map<std::string, std::string> all = Snapshot();
    auto it = all.find(std::string(what));
    if (it == all.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> PlatformServices::QueryNames() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : Snapshot()) names.push_back(name);
    return names;
}

// ---- headless driver

void HeadlessPlatformServices::DoShowToast(const std::string& text) {
    // Without a presenter the toast exists only in the counters that ShowToast has already
    // updated.
    if (Presenter().toast) Presenter().toast(text);
}

bool HeadlessPlatformServices::DoHasPermission(const std::string& name) const {
    auto it = granted_.find(name);
    // A name with no entry counts as granted.
    return it == granted_.end() || it->second;
}

bool HeadlessPlatformServices::DoRequestPermissions(const std::vector<std::string>& names) {
    // Stores the one answer for each name, so later HasPermission calls agree with what the
    // request reported.
    for (const std::string& n : names) granted_[n] = requestAnswer_;
    return requestAnswer_;
}

// ---- accessor

namespace {

// Starts with the headless driver, so Platform() has an object to return before SetPlatform is
// called.
std::unique_ptr<PlatformServices>& CurrentPlatform() {
    static std::unique_ptr<PlatformServices> services = std::make_unique<HeadlessPlatformServices>();
    return services;
}

}  // namespace

PlatformServices& Platform() {
    return *CurrentPlatform();
}

void SetPlatform(std::unique_ptr<PlatformServices> services) {
    if (!services) services = std::make_unique<HeadlessPlatformServices>();
    // Destroys the old driver together with callbacks still queued in it, and ends references from
    // Platform(). Query sources, the presenter and the back key taker stay in force for the new
    // one.
    CurrentPlatform() = std::move(services);
}

}  // namespace tw
