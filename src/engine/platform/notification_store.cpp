// The file that keeps pending local notifications across runs (PlatformServices::UseNotificationStore).
// Due times are stored as wall-clock seconds, since the steady clock restarts with every run.
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/services.h"

namespace tw {
namespace {

// Carries the pending notifications from one run to the next as a JSON array. SaveNotifications
// turns each steady-clock due time into seconds left and adds the wall clock; UseNotificationStore
// subtracts the wall clock again and rebuilds a steady time point. UseNotificationStore has to run
// first, because saving does nothing while the path is empty. Loaded entries go straight into the
// pending list, without the driver's scheduling hook or the scheduled count.
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void PlatformServices::UseNotificationStore(const std::filesystem::path& file) {
    // Set before the file is opened, so that later saves have a target even when nothing exists
    // there yet.
    notificationStore_ = file;
    std::ifstream in(file);
    if (!in) return;  // nothing kept yet
    // With exceptions off, broken JSON comes back as a discarded value, which is not an array and
    // so takes the same branch as a wrong top-level type.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_array()) {
        Log::Warning("Notifications: " + file.string() + " is not a notification list; starting afresh");
        SaveNotifications();
        return;
    }
    const double wallNow = WallSeconds();
    const auto steadyNow = std::chrono::steady_clock::now();
    for (const nlohmann::json& entry : doc) {
        if (!entry.is_object() || !entry.value("id", nlohmann::json()).is_number_integer()) continue;
        LocalNotification n;
        n.id = entry["id"].get<int>();
        n.title = entry.value("title", std::string());
        n.text = entry.value("text", std::string());
        n.delaySeconds = entry.value("delay", 0.0);
        if (entry.contains("extras") && entry["extras"].is_object())
            for (const auto& [key, value] : entry["extras"].items())
                if (value.is_string()) n.extras[key] = value.get<std::string>();
        // With dueAt 1000 and the wall clock at 940, 60 seconds are left; at 1300 the result is
        // -300 and becomes 0, due at once. A missing dueAt also gives 0.
        double left = entry.value("dueAt", wallNow) - wallNow;
        if (!(left > 0)) left = 0;
        // The file wins over an entry already pending with the same id, and a later duplicate in
        // the file wins over an earlier one.
        std::erase_if(notifications_, [&](const Pending& p) { return p.notification.id == n.id; });
        // The cap of 1e9 seconds, about 31 years, keeps the conversion to integer clock ticks from
        // overflowing.
        auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(std::min(left, 1e9)));
        notifications_.push_back(Pending{std::move(n), steadyNow + wait});
    }
}

void PlatformServices::SaveNotifications() const {
    if (notificationStore_.empty()) return;
    const double wallNow = WallSeconds();
    const auto steadyNow = std::chrono::steady_clock::now();
    nlohmann::json doc = nlohmann::json::array();
    for (const Pending& p : notifications_) {
        // Negative for an overdue entry, which puts dueAt in the past and makes the entry due at
        // once when loaded.
        const double left = std::chrono::duration<double>(p.due - steadyNow).count();
        doc.push_back({{"id", p.notification.id},
                       {"title", p.notification.title},
                       {"text", p.notification.text},
                       {"delay", p.notification.delaySeconds},
                       {"dueAt", wallNow + left},
                       {"extras", p.notification.extras}});
    }
    // Written beside and renamed over, so a crash mid-write keeps the previous list.
    std::error_code ec;
    std::filesystem::create_directories(notificationStore_.parent_path(), ec);
    const std::filesystem::path temp = notificationStore_.string() + ".tmp";
    {
        // The block closes the stream, and so flushes it, before the rename below.
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump(1) << '\n';
        if (!out) {
            Log::Warning("Notifications: cannot write " + temp.string());
            return;
        }
    }
    std::filesystem::rename(temp, notificationStore_, ec);
    if (ec)
        Log::Warning("Notifications: cannot replace " + notificationStore_.string() + ": " + ec.message());
}

}  // namespace tw
