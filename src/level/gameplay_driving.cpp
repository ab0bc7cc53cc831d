/*
 * Turns each speed report into a readout, a text colour and a score, and also handles the horn,
 * the button groups and the respawn calls. ShowSpeed keeps the rounded readout in shown_ and
 * starts CheckScore, which compares it with the stored speed limit and changes the score through
 * AddScore. PlayHorn adds its bonus the same way while hornAnimating_ is set. TakeReadoutColours
 * must run before anything recolours the labels, since CheckScore paints with the colours it
 * saved.
 */
#include "level/gameplay_driving.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "level/gameplay_script_handler.h"
#include "level/hud.h"
#include "level/level_util.h"
#include "level/locomotives.h"
#include "motion/spline_walker.h"
#include "state/pref_keys.h"

namespace game::gameplay {

using level_util::F0;
using level_util::SetText;
using level_util::Show;
using Vantor::Trackwright::SplineWalker;

namespace {

// Readout units (speed x 10): the lowest posted limit the score counts, and the speed below which the
// score is not checked at all.
constexpr float kLowestLimit = 30.0f;
constexpr float kScoredSpeed = 25.0f;
// Points per check: over the limit, at the limit, below it; and for a prompted horn.
constexpr int kOverLimitPoints = -3;
constexpr int kAtLimitPoints = 20;
constexpr int kBelowLimitPoints = 5;
constexpr int kHornPoints = 20;
constexpr float kHornPromptSeconds = 2.0f;

SplineWalker* Walker(const Gameplay_Script_Handler& g) {
    return g.player ? g.player->GetComponent<SplineWalker>() : nullptr;
}

}  // namespace

void Driving::TakeReadoutColours(Gameplay_Script_Handler& g) {
    if (g.speedText) overLimit_ = g.speedText->color;
    if (g.currentScoreText) withinLimit_ = g.currentScoreText->color;
    // The label's own colour has to be saved before this line replaces it. A second call would
    // read the within-limit colour back as the over-limit one.
    if (g.speedText) g.speedText->color = withinLimit_;
}

void Driving::ApplyLocomotive(Gameplay_Script_Handler& g) {
    const Locomotive* row = FindLocomotive(g.selectedTrain);
    if (!row) return;
    g.train_MaxSpeed = row->topSpeed;
    // A negative throttleStep in the table means the HUD keeps the step it already has.
    if (row->throttleStep >= 0.0f && g._hud) g._hud->slidingIncreaingDecresingFactor = row->throttleStep;
}

void Driving::ShowSpeed(Gameplay_Script_Handler& g, float speed) {
    lastReported_ = speed;
    // A locomotive at the end of the line keeps its speed setting but stands.
    const SplineWalker* walker = Walker(g);
    const bool standing = walker && walker->atEndOfTrack();
    const Locomotive* row = FindLocomotive(g.selectedTrain);
    const float cap = row ? row->readoutCap : kDefaultReadoutCap;
    // World speed times ten, held between 0 and the locomotive's cap: 4.04 becomes 40.4, and
    // shown_ rounds that to 40. lastReported_ keeps the raw speed, even for a train standing at
    // the end of the track.
    const float shown = standing ? 0.0f : std::clamp(speed * 10.0f, 0.0f, cap);
    SetText(g.speedText, F0(shown));
    if (shown > 0.0f) Show(g.AccelerateTutorial, false);
    // The score and the readout's colour judge the speed as the readout shows it: a "40" under a 40
    // sign is at the limit, never a hair over it.
    shown_ = std::round(shown);
    g.StartCoroutine(CheckScore(g));
}

tw::Coroutine Driving::CheckScore(Gameplay_Script_Handler& g) {
    float limit = keys::kSpeedLimit.Get(kLowestLimit);
    // A limit under 30 is raised and written back, so later reads of the key get 30 as well.
    if (limit < kLowestLimit) {
        keys::kSpeedLimit.Set(kLowestLimit);
        limit = kLowestLimit;
    }
    // The colour is set before the lock is tested, so it follows every report while points wait
    // for the lock.
    if (g.speedText) g.speedText->color = shown_ > limit ? overLimit_ : withinLimit_;
    // scoreLock_ reads the other way round from its name: true lets a check through, false means
    // one is still waiting.
    if (!(shown_ > kScoredSpeed && !g.level_complete_or_fail_event && scoreLock_)) co_return;
    scoreLock_ = false;
    // At zero there is nothing to deduct, so speeding costs nothing, but the branches below can
    // still add points. Under a limit of 60, a readout of 60 earns 20, 40 earns 5, and 61 costs 3
    // if the score is above zero.
    if (g.currentScore <= 0) {
        g.currentScore = 0;
        SetText(g.currentScoreText, F0(float(g.currentScore)));
    } else if (shown_ > limit) {
        AddScore(g, kOverLimitPoints);
    }
    if (shown_ == limit)
        AddScore(g, kAtLimitPoints);
    else if (shown_ < limit)
        AddScore(g, kBelowLimitPoints);
    co_await tw::WaitForSeconds(5.0f);
    scoreLock_ = true;
}

void Driving::AddScore(Gameplay_Script_Handler& g, int points) {
    // The score never drops below zero: 2 with -3 points gives 0, not -1.
    g.currentScore = g.currentScore + points < 0 ? 0 : g.currentScore + points;
    SetText(g.currentScoreText, F0(float(g.currentScore)));
}

void Driving::StartHornPrompt(Gameplay_Script_Handler& g) {
    if (g.HornButton)
        if (auto* anim = g.HornButton->GetComponent<tw::Animator>()) anim->SetEnabled(true);
    hornAnimating_ = true;
    // The prompt's end is requested by method name on the handler, so renaming StopHornAnimation
    // there means changing this string too.
    g.Invoke("StopHornAnimation", kHornPromptSeconds);
}

void Driving::StopHornPrompt(Gameplay_Script_Handler& g) {
    if (g.HornButton) {
        if (auto* anim = g.HornButton->GetComponent<tw::Animator>()) anim->SetEnabled(false);
        // A disabled animator can leave the button at whatever size the animation had reached, so
        // the scale is put back to 1.
        g.HornButton->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    hornAnimating_ = false;
}

void Driving::PlayHorn(Gameplay_Script_Handler& g) {
    if (tw::AudioSource* src = g.hornSource()) {
        if (!src->clip && g.hornClip) src->clip = g.hornClip;
        if (!src->isPlaying()) src->Play();
    }
    // The bonus is paid before StopHornPrompt clears the flag. That clearing also limits each
    // prompt to one bonus, however often the horn is pressed.
    if (hornAnimating_) AddScore(g, kHornPoints);
    StopHornPrompt(g);
}

void Driving::ShowButtons(Gameplay_Script_Handler& g, bool on) {
    Show(g.gp_1, on);
    Show(g.gp_2, on);
    Show(g.gp_3, on);
    if (!on && g._hud) g._hud->applyBrakes_Up();
}

void Driving::SetRespawnPoint(Gameplay_Script_Handler& g) {
    if (SplineWalker* w = Walker(g)) w->setRespawnPoint();
}

void Driving::BackToRespawnPoint(Gameplay_Script_Handler& g) {
    if (SplineWalker* w = Walker(g)) w->getBackToRespawnPoint();
}

}  // namespace game::gameplay
