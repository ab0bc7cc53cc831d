#include "level/time_script.h"

#include <cmath>
#include <cstdio>

#include "engine/animation/animator.h"
#include "level/gameplay_script_handler.h"
#include "level/level_util.h"

namespace game {

// Splits by floor and remainder: 125 gives 2 and 5, shown as 02:05.
std::string TimeScript::FormatMinutes(float value) {
    const float m = std::floor(value / 60.0f);
    const float s = std::fmod(value, 60.0f);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02.0f:%02.0f", double(m), double(s));
    return buf;
}

void TimeScript::OnEnable() {
    StartCoroutine(TimeCounter());
}

void TimeScript::Start() {
    // In the form every later tick shows it: "05:00" from the start, not "300" and then "04:59".
    level_util::SetText(TimerText, mm_ss ? FormatMinutes(TimerVal) : level_util::F0(TimerVal));
}

void TimeScript::Update() {
    // The equality relies on TimerVal starting as a whole number, since steps of 1.0 then land on
    // 0 exactly.
    if (TimerVal == 0.0f && initalized)
        if (auto* gsh = GetComponent<Gameplay_Script_Handler>()) gsh->level_fail_dailoug();
}

bool TimeScript::Covered() const {
    auto* gsh = GetComponent<Gameplay_Script_Handler>();
    return gsh && gsh->controlsCovered();
}

tw::Coroutine TimeScript::TimeCounter() {
    for (;;) {
        co_await tw::WaitForSeconds(1.0f);
        // A countdown the player cannot act against does not run: behind the loading screen and the
        // objective dialog (a cargo level's doors close before they go) or a full-screen ad.
        if (!Stop && !Covered()) TimerVal -= 1.0f;
        if (mm_ss) {
            minutes = std::floor(TimerVal / 60.0f);
            seconds = std::fmod(TimerVal, 60.0f);
            if (!Stop) level_util::SetText(TimerText, FormatMinutes(TimerVal));
        } else if (!Stop) {
            level_util::SetText(TimerText, level_util::F0(TimerVal));
        }
        if (TimerVal < 30.0f && TimerText) {
            TimerText->color = {1.0f, 0.0f, 0.0f, 1.0f};
            if (auto* anim = TimerText->gameObject()->GetComponent<tw::Animator>(); anim && !anim->enabled())
                anim->SetEnabled(true);
        }
    }
}

tw::Coroutine TimeScript::TimerStart() {
    co_await tw::WaitForSeconds(3.0f);
    StartCoroutine(TimeCounter());
}

TW_COMPONENT(TimeScript, tw::Component) {
    r.Field("TimerText", &TimeScript::TimerText);
    r.Field("TimerVal", &TimeScript::TimerVal);
    r.Field("mm_ss", &TimeScript::mm_ss);
    r.Field("Stop", &TimeScript::Stop);
    r.Field("initalized", &TimeScript::initalized);
}

}  // namespace game
