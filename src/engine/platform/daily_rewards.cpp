#include "engine/platform/daily_rewards.h"

#include <charconv>
#include <chrono>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace tw {

DailyRewards& DailyRewards::Get() {
    static DailyRewards calendar;
    return calendar;
}

void DailyRewards::SetClock(std::function<std::int64_t()> now) {
    clock_ = std::move(now);
}

std::int64_t DailyRewards::Now() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Text that is missing, malformed, out of range or negative reads as -1, which the other methods
// treat as no claim. For "12x" the parse stops before the x, so the whole value is rejected.
std::int64_t DailyRewards::LastClaim() const {
    const std::string text = Prefs().GetString(kLastClaimKey, "");
    std::int64_t value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return -1;
    return value;
}

int DailyRewards::LastDay() const {
    const std::int64_t last = LastClaim();
    const int day = Prefs().GetInt(kLastDayKey, 0);
    if (last < 0 || day < 1 || day > kDays) return 0;
    // A clock set back before the last claim keeps the row; a gap of two cadences breaks it.
    if (Now() - last >= 2 * kCadenceSeconds) return 0;
    return day;
}

bool DailyRewards::IsClaimable() const {
    return SecondsToNextClaim() == 0;
}

std::int64_t DailyRewards::SecondsToNextClaim() const {
    const std::int64_t last = LastClaim();
    if (last < 0) return 0;
    const std::int64_t since = Now() - last;
    if (since < 0) return kCadenceSeconds;  // the clock went back: wait a whole cadence from now
    // With a claim 80000 seconds ago, 86400 - 80000 = 6400 seconds remain.
    return since >= kCadenceSeconds ? 0 : kCadenceSeconds - since;
}

int DailyRewards::NextDay() const {
    // Day 0 gives 1, day 3 gives 4, and day 7 wraps to 7 % 7 + 1 = 1.
    return LastDay() % kDays + 1;
}

int DailyRewards::Claim() {
    if (!IsClaimable()) return 0;
    const int day = NextDay();
    Log::Info("DailyRewards: day " + std::to_string(day) + " claimed");
    // The claim and what its listeners store for it (the coins it pays) are one commit.
    PrefsTransaction claim;
    Prefs().SetString(kLastClaimKey, std::to_string(Now()));
    Prefs().SetInt(kLastDayKey, day);
    // Listeners may unsubscribe while the event runs.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners)
        if (listener) listener(day);
    return day;
}

int DailyRewards::Subscribe(Listener listener) {
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void DailyRewards::Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void DailyRewards::Reset() {
    Prefs().DeleteKey(kLastClaimKey);
    Prefs().DeleteKey(kLastDayKey);
}

}  // namespace tw
