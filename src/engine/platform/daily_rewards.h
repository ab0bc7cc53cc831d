// DailyRewards: an offline calendar of daily rewards. Seven days in a row; one claim per day, the next
// becoming claimable 24 hours after the last; a day missed (48 hours without a claim) starts the row
// again at day 1, and the day after day 7 is day 1 again. Its state lives in the preference store under
// its own keys. A claim raises the claim event with the day number (1-7) to every listener.
//
// The clock is wall time in seconds (system clock) unless a test sets its own. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace tw {

class DailyRewards {
public:
    static constexpr int kDays = 7;
    static constexpr std::int64_t kCadenceSeconds = 24 * 3600;
    // Keys of the calendar's state.
    static constexpr std::string_view kLastClaimKey = "DailyRewards.lastClaim";  // string, unix seconds
    static constexpr std::string_view kLastDayKey = "DailyRewards.lastDay";      // int 1-7, 0 = none

    using Listener = std::function<void(int day)>;

    // The run's calendar.
    static DailyRewards& Get();

    // Whether today's reward waits to be claimed.
    bool IsClaimable() const;
    // The day (1-7) the next claim pays.
    int NextDay() const;
    // The last day claimed (1-7), 0 before the first claim or once the row has broken.
    int LastDay() const;
    // Seconds until the next claim becomes possible (0 when claimable).
    std::int64_t SecondsToNextClaim() const;
    // Claims today's reward: records it and raises the claim event; returns the day, or 0 when nothing
    // was claimable (no event then). The record and every preference the listeners change for it are
    // committed together, after the last listener returned.
    int Claim();

    // Listeners of the claim event; Subscribe returns an id for Unsubscribe (an unknown id is ignored).
    int Subscribe(Listener listener);
    void Unsubscribe(int id);

    // Whether the window stays open after its reward panel closes.
    bool keepOpen = false;

    // Replaces the clock (seconds); null restores wall time.
    void SetClock(std::function<std::int64_t()> now);
    std::int64_t Now() const;
    // Forgets the claims (the keys are deleted).
    void Reset();

private:
    std::int64_t LastClaim() const;  // -1 when none
    std::function<std::int64_t()> clock_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace tw
