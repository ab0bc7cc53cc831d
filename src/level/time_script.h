// TimeScript: the level's countdown. Counts TimerVal down by one each second of game time while not
// stopped, shows it on TimerText (plain seconds, or "mm:ss" with mm_ss), turns it red with its warning
// animation below 30 s, and fails the level when an armed count is exactly 0. While the level
// controller on the same object reports its controls covered (a dialog or an ad over them), the count
// stands still.
#pragma once

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/ui/graphic.h"

namespace game {

class TimeScript : public tw::Component {
public:
    tw::Ref<tw::Text> TimerText;
    float TimerVal = 0.0f;
    bool mm_ss = true;
    bool Stop = false;
    bool initalized = false;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // One tick; every tick schedules the next.
    tw::Coroutine TimeCounter();
    tw::Coroutine TimerStart();

    // "{0:00}:{1:00}" of `seconds` (02:59 for 179).
    static std::string FormatMinutes(float seconds);

private:
    // The level controller on this object says the driving controls are covered.
    bool Covered() const;

    float minutes = 0.0f;
    float seconds = 0.0f;
};

}  // namespace game
