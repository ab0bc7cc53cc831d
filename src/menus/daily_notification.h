// DailyNotification: schedules the reminder notification at every start of its scene, `Hours` hours
// ahead, always under id 1234, so at most one reminder is pending and it fires `Hours` after the last
// start. Notification failures are logged and the game goes on.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class DailyNotification : public tw::Component {
public:
    static constexpr int kReminderId = 1234;

    int Hours = 24;
    std::string MessageText = "Your trains are waiting! Come back and claim today's reward.";

    void Start() override;
    void ScheduleCustom();
};

}  // namespace game
