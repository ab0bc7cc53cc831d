// The level controller's speed readout and horn.
#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "level/gameplay_script_handler.h"
#include "level/level_util.h"
#include "motion/spline_walker.h"

namespace game {

using namespace level_util;
using Vantor::Trackwright::SplineWalker;

void Gameplay_Script_Handler::displaySpeed(float speed) {
    lastReported_ = speed;
    // A locomotive at the end of the line keeps its speed setting but stands.
    const SplineWalker* walker = player ? player->GetComponent<SplineWalker>() : nullptr;
    const bool standing = walker && walker->atEndOfTrack();
    const float cap = ReadoutCap(selectedTrain);
    // The readout is ten times the speed, held to the train's cap: with a cap of 100 a speed of
    // 7.5 shows 75 and 12 shows 100.
    const float shown = standing ? 0.0f : std::clamp(speed * 10.0f, 0.0f, cap);
    SetText(speedText, F0(shown));
    if (shown > 0.0f) Show(AccelerateTutorial, false);
    cSpeed = shown;
    // Started after cSpeed is set, as the check reads it. Each report starts one, and scoreLock
    // keeps those within five seconds of a scoring one from adding points.
    StartCoroutine(checkScore());
}

void Gameplay_Script_Handler::StarHornAnimation() {
    if (HornButton)
        if (auto* anim = HornButton->GetComponent<tw::Animator>()) anim->SetEnabled(true);
    hornAnimating = true;
    Invoke("StopHornAnimation", 2.0f);
}

void Gameplay_Script_Handler::StopHornAnimation() {
    if (HornButton) {
        if (auto* anim = HornButton->GetComponent<tw::Animator>()) anim->SetEnabled(false);
        // The pulse may be stopped at any size, so the scale is put back.
        HornButton->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    hornAnimating = false;
}

void Gameplay_Script_Handler::playHorn_Sound() {
    if (tw::AudioSource* src = hornSource()) {
        if (!src->clip && hornClip) src->clip = hornClip;
        if (!src->isPlaying()) src->Play();
    }
    // The bonus is tested before StopHornAnimation clears the flag; a second press in the same
    // window therefore earns nothing.
    if (hornAnimating) addScore(20);
    StopHornAnimation();
}

void Gameplay_Script_Handler::announceStation() {
    if (tw::AudioSource* src = hornSource(); src && announcementClip)
        src->PlayOneShot(announcementClip, 0.8f);
}

}  // namespace game
