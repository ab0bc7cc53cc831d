/*
 * Turns calls from the game into analytics events, sent only while the consent value is 2. The
 * level operations all pass through LevelEvent, which settles the event's name and parameters; the
 * others call the sink directly. Both paths check Allowed first and send inside Guarded, so a
 * refused call costs one log line and a standard exception from the sink becomes another.
 */
#include "ads/custom_analytics.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

#include "ads/analytics_sink.h"
#include "engine/core/log.h"
#include "state/pref_keys.h"

namespace game {
namespace {

void Write(const std::string& line) {
    tw::Log::Info("Analytics: " + line);
}

bool Allowed() {
    if (CustomAnalytics::getConsentValue() == 2) return true;
    Write("Cant LogEvent: Consent is Not Given...");
    return false;
}

// A decimal integer with optional blanks around it and an optional sign, as the whole text.
std::optional<int> ParseInt(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars accepts a leading minus but no plus, so the plus is taken off here: " +7 " gives
    // 7.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over, as in "12a", and a value too large for int both count as not a number.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class Fn>
void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Write(std::string("Error in Analytics: ") + e.what());
    }
}

// One level event. `kind` is "started", "failed" or "completed"; `op` the operation's own name for the
// closing diagnostic line.
void LevelEvent(std::string_view kind, std::string_view op, std::string_view level,
                std::string_view levelNo) {
    if (!Allowed()) return;
    Guarded([&] {
        const std::string base = "level_" + std::string(kind);
        std::string number(level);
        // With level "12" and levelNo "3" this gives "12_3", and the event below becomes
        // "level_started_12_3".
        std::string joined = std::string(level) + "_" + std::string(levelNo);
        std::optional<int> n = ParseInt(level);
        if (!n) {
            // The level callers put a description in `level` and the number in `levelNo`.
            n = ParseInt(levelNo);
            // Leaves the lambda before anything is sent; Guarded catches it and writes the text.
            if (!n) throw std::invalid_argument("level \"" + std::string(level) + "\" is not a number");
            number = std::string(levelNo);
            // A descriptive level stays out of the name: with levelNo "7" the event is
            // "level_started_7".
            joined = number;
        }
        // Level 50 still gets an event name of its own. From 51 on the name stays "level_started"
        // and the level travels as the "Level" parameter, so higher levels add no further names.
        if (*n > 50) {
            analytics::LogEvent(base, "Level", joined);
        } else {
            const std::string name = base + "_" + joined;
            analytics::LogEvent(name);
            Write(name);
        }
        Write(std::string(op) + ":" + std::string(level) + ":" + std::string(levelNo));
    });
}

}  // namespace

int CustomAnalytics::getConsentValue() {
    // 0 and 1 are not kept as final, so an acceptance stored later in the run takes effect at the
    // next event. Once 2 is cached the store is not read here again.
    if (ConsentValue <= 1) ConsentValue = keys::kConsentValue.Get(0);
    return ConsentValue;
}

void CustomAnalytics::logDesignEvent(std::string_view eventName) {
    if (!Allowed()) return;
    Guarded([&] {
        analytics::LogEvent(eventName);
        Write(std::string(eventName));
    });
}

void CustomAnalytics::logLevelStarted(std::string_view level, std::string_view levelNo) {
    LevelEvent("started", "logLevelStarted", level, levelNo);
}

void CustomAnalytics::logLevelFailed(std::string_view level, std::string_view levelNo) {
    LevelEvent("failed", "logLevelFailed", level, levelNo);
}

void CustomAnalytics::logLevelCompleted(std::string_view level, std::string_view levelNo) {
    LevelEvent("completed", "logLevelCompleted", level, levelNo);
}

// The world variants number the level as the plain ones do and name the world in the closing line.
void CustomAnalytics::logLevelStarted(std::string_view world, std::string_view level,
                                      std::string_view levelNo) {
    // The world goes into the log line only: world "A", level "12" and levelNo "3" close with
    // "logLevelStarted:A:12:3".
    LevelEvent("started", "logLevelStarted:" + std::string(world), level, levelNo);
}

void CustomAnalytics::logLevelFailed(std::string_view world, std::string_view level,
                                     std::string_view levelNo) {
    LevelEvent("failed", "logLevelFailed:" + std::string(world), level, levelNo);
}

void CustomAnalytics::logLevelCompleted(std::string_view world, std::string_view level,
                                        std::string_view levelNo) {
    LevelEvent("completed", "logLevelCompleted:" + std::string(world), level, levelNo);
}

void CustomAnalytics::spent_virtual_currency(std::string_view currency, int amount) {
    if (!Allowed()) return;
    Guarded([&] { analytics::LogEvent("spend_virtual_currency", currency, amount); });
}

void CustomAnalytics::earn_virtual_currency(std::string_view currency, int amount) {
    if (!Allowed()) return;
    Guarded([&] { analytics::LogEvent("earn_virtual_currency", currency, amount); });
}

void CustomAnalytics::upgrade_item(std::string_view name, std::string_view details) {
    if (!Allowed()) return;
    Guarded([&] { analytics::LogEvent("item_updrade", name, details); });
}

}  // namespace game
