/*
 * Replaces the pending reminder with a new one each time the component starts. Start cancels by
 * the fixed id and then calls ScheduleCustom, which builds the notification and hands it to the
 * platform; both catch exceptions and log them.
 */
#include "menus/daily_notification.h"

#include <ctime>
#include <exception>

#include "ads/game_settings.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"

namespace game {

using tw::Log;

namespace {
std::string LocalDateTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The formatted text takes 19 characters plus the terminator, so 32 is enough.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}
}  // namespace

void DailyNotification::Start() {
    try {
        // The old reminder goes first because the new one reuses its id. If cancelling throws,
        // ScheduleCustom is not reached and no new reminder is set.
        tw::Platform().CancelNotification(kReminderId);
        Log::Info("Notification: Daily Notification Canceled.");
        ScheduleCustom();
    } catch (const std::exception& e) {
        Log::Info(std::string("Notification: Exception in Scheduling...") + e.what());
    }
}

void DailyNotification::ScheduleCustom() {
    try {
        tw::LocalNotification n;
        n.id = kReminderId;
        // Hours is widened before multiplying, so a large value cannot overflow int; 24 gives
        // 86400 seconds.
        n.delaySeconds = static_cast<double>(Hours) * 3600.0;
        n.title = Settings().productName;
        n.text = MessageText;
        n.extras = {
            {"ticker", MessageText},
            {"sound", "on"},
            {"vibration", "500,500,500,500,500,500"},
            {"light", "red 1000/1000"},
            {"smallIcon", "star"},
            {"smallIconColour", "0,0.5,0"},
            {"largeIcon", "app_icon"},
            {"executeMode", "inexact"},
            {"importance", "max"},
            {"callbackData", "notification created at " + LocalDateTime()},
        };
        tw::Platform().ScheduleNotification(std::move(n));
        Log::Info("Notification: Scheduled Success.");
    } catch (const std::exception& e) {
        Log::Info(std::string("Notification: Exception in Creating...") + e.what());
    }
}

TW_COMPONENT(DailyNotification, tw::Component) {
    r.Field("Hours", &DailyNotification::Hours);
    r.Field("MessageText", &DailyNotification::MessageText);
    r.Method("ScheduleCustom", &DailyNotification::ScheduleCustom);
}

}  // namespace game
