/*
 * Handles a train's halts at platforms, the boarding at stops on the way, and messages sent when
 * an animation ends. A nearly standing train inside a tagged volume starts one of two coroutines:
 * one completes the level, the other shows the door button and passes the stop's slot to
 * PickUp_SecondStage. There trainStopped_PeopleInit first opens the doors and starts boarding,
 * delayedDisabler brings the button back, and the next call closes the doors and returns the
 * controls. The handler's once flag ties the two classes together: it blocks further halts until
 * that closing call clears it.
 */
#include "level/stations.h"

#include "engine/animation/animator.h"
#include "engine/animation/path_mover.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/graphic.h"
#include "level/boarding.h"
#include "level/gameplay_script_handler.h"
#include "level/hud.h"
#include "level/level_layout.h"
#include "level/level_util.h"
#include "level/time_script.h"
#include "motion/object_helpers.h"
#include "motion/spline_walker.h"
#include "state/sound_manager_script.h"

namespace game {

using namespace level_util;
using Vantor::Trackwright::SplineWalker;

namespace {

void StopEffects() {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->otherSfx_Sounds({}, false);
}

void PlayDoors() {
    if (SoundManager_Script::_instance)
        SoundManager_Script::_instance->otherSfx_Sounds(SoundManager_Script::_instance->trainDoors, false);
}

void ReleaseBrakes() {
    if (auto* gsh = Gameplay_Script_Handler::gsh.get(); gsh && gsh->_hud) gsh->_hud->applyBrakes_Up();
}

// A train taken in at a platform stands: with the brakes released the throttle would otherwise ease off
// its last small step over the next few ticks and creep along the platform with the doors open.
void HoldTrain() {
    auto* gsh = Gameplay_Script_Handler::gsh.get();
    if (!gsh || !gsh->_hud) return;
    gsh->_hud->slidingVal2 = 0.0f;
    if (gsh->_hud->accel_Slider) gsh->_hud->accel_Slider->SetValue(0.0f);
}

// How long the people of an intermediate stop may take to board: at least the stop's 4 s, and as long
// as the last of them needs to reach a door, but no longer than this.
constexpr float kBoardingAtLeast = 4.0f;
// Upper limit of the wait in delayedDisabler, so that a passenger who never reaches a door cannot
// hold the train for good.
constexpr float kBoardingAtMost = 12.0f;
constexpr float kStopWalkSpeed = 2.0f;
// Those far from the train's doors hurry, so that everyone is at a door this soon.
constexpr float kStopWalkWithin = 6.0f;

// Switches a stop volume's ground marking and trigger off, so it is taken once.
void SwitchVolumeOff(tw::GameObject& volume) {
    // The two components go off but the object stays active, because the stopped sign shown later
    // is a child of a stop volume.
    if (auto* mr = volume.GetComponent<tw::MeshRenderer>()) mr->SetEnabled(false);
    if (auto* box = volume.GetComponent<tw::BoxCollider>()) box->SetEnabled(false);
}

// The countdown is looked up on the level controller's own object, so it is null when either of
// them is missing, and callers have to test for that.
TimeScript* Countdown() {
    auto* gsh = Gameplay_Script_Handler::gsh.get();
    return gsh ? gsh->GetComponent<TimeScript>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- LevelCompleteCall_Handler

void LevelCompleteCall_Handler::OnTriggerStay(tw::Collider& other) {
    // The speed is tested on each stay and not on entry, because a train can roll in faster than
    // 0.5 and slow down inside the volume. A speed of exactly 0.5 still counts as moving.
    auto* walker = GetComponent<SplineWalker>();
    if (!walker || once) return;
    tw::GameObject* volume = other.gameObject();
    if (walker->speed >= 0.5f) return;
    if (volume->CompareTag("LevelComplete_Call")) {
        // Set before the coroutine starts, so that further stay calls from this halt cannot start
        // a second one. Nothing on the completion path clears it again.
        once = true;
        SwitchVolumeOff(*volume);
        ReleaseBrakes();
        HoldTrain();
        StartCoroutine(delayedLevel_Complete());
    } else if (volume->CompareTag("Train_Stop")) {
        once = true;
        SwitchVolumeOff(*volume);
        ReleaseBrakes();
        HoldTrain();
        StartCoroutine(delayedPickUpStation_Init(volume));
    }
}

tw::Coroutine LevelCompleteCall_Handler::delayedLevel_Complete() {
    if (auto* walker = GetComponent<SplineWalker>()) walker->speed = 0.0f;
    StopEffects();
    PlayDoors();
    if (auto* gsh = Gameplay_Script_Handler::gsh.get()) {
        gsh->hide_all_game_play_buttons();
        gsh->announceStation();
    }
    co_await tw::WaitForSeconds(2.0f);
    // The controller is fetched again after the wait instead of keeping a raw pointer across two
    // seconds in which it may go away.
    if (auto* gsh = Gameplay_Script_Handler::gsh.get()) gsh->level_complete_dailoug();
}

tw::Coroutine LevelCompleteCall_Handler::delayedPickUpStation_Init(tw::GameObject* stop) {
    tw::Ref<tw::GameObject> stopRef(stop);
    auto* gsh = Gameplay_Script_Handler::gsh.get();
    if (gsh) {
        Show(gsh->otherDoor_OpenButton, true);
        gsh->hide_all_game_play_buttons();
    }
    if (auto* walker = GetComponent<SplineWalker>()) walker->speed = 0.0f;
    StopEffects();
    if (gsh) gsh->hide_all_game_play_buttons();
    Show(FindChild(stopRef.get(), level_layout::kStoppedSign), true);
    ReleaseBrakes();
    if (gsh) gsh->announceStation();
    if (gsh)
        if (auto* pick = gsh->GetComponent<PickUp_SecondStage>()) {
            // The slot is the index shared by the lists of PickUp_SecondStage. A negative one
            // leaves the earlier selection as it was.
            const int slot = gsh->stopSlot();
            if (slot >= 0) pick->selectedlevel = slot;
        }
    co_await tw::WaitForSeconds(0.1f);
}

// ---------------------------------------------------------------- PickUp_SecondStage

void PickUp_SecondStage::trainStopped_PeopleInit() {
    // One method serves both presses of the button, told apart by doorOpened. The button is hidden
    // either way, so it cannot be pressed again while people board; delayedDisabler shows it once
    // they are done.
    Show(doorOpen, false);
    auto* gsh = Gameplay_Script_Handler::gsh.get();
    // A negative selectedlevel turns into a huge slot here, which is why the uses below test its
    // sign as well as the list's size.
    const std::size_t slot = std::size_t(selectedlevel);
    if (!doorOpened) {
        doorOpened = true;
        PlayDoors();
        // The countdown stands while the doors are open; the closing call below lets it run again.
        if (TimeScript* t = Countdown()) t->Stop = true;
        if (gsh && gsh->doors.size() > 1) boarding::SetDoorIcon(doorOpen.get(), gsh->doors[1]);
        tw::GameObject* people =
            selectedlevel >= 0 && slot < trainStop_Person.size() ? trainStop_Person[slot].get() : nullptr;
        // The doors open and the people make for them, to step in.
        if (gsh) {
            boarding::OpenDoors(gsh->player.get(), true);
            if (boarding::Send(people, gsh->player.get(), kStopWalkSpeed, kStopWalkWithin) > 0)
                gsh->doorParts().TrackBoarding(people);
        }
        // Only direct children count as people, and each may lack an Animator or a PathMover.
        if (people)
            for (tw::Transform* person : people->transform()->children()) {
                if (auto* anim = person->gameObject()->GetComponent<tw::Animator>())
                    anim->SetBool("isWalking", true);
                if (auto* mover = person->gameObject()->GetComponent<tw::PathMover>())
                    mover->SetEnabled(true);
            }
        StartCoroutine(delayedDisabler());
        return;
    }
    // The lists share one index but are checked separately, as nothing here makes them equally
    // long.
    if (selectedlevel >= 0 && slot < trainSec_Stops.size())
        Show(FindChild(trainSec_Stops[slot].get(), level_layout::kStoppedSign), false);
    if (selectedlevel >= 0 && slot < endStopper.size()) Show(endStopper[slot], false);
    if (gsh) {
        gsh->show_all_game_play_buttons();
        boarding::OpenDoors(gsh->player.get(), false);
        gsh->doorParts().TrackBoarding(nullptr);
    }
    if (TimeScript* t = Countdown()) t->Stop = false;
    PlayDoors();
    // Clearing the flag lets the locomotive react to the next stop. The volume it stands in cannot
    // catch it again, because its collider was switched off on arrival.
    if (gsh && gsh->player)
        if (auto* h = gsh->player->GetComponent<LevelCompleteCall_Handler>()) h->once = false;
}

tw::Coroutine PickUp_SecondStage::delayedDisabler() {
    // After the first 4 s the group is checked every quarter second. If the last person is in at
    // 5.1 s, the wait ends at about 5.25 s; if someone never gets there, it ends after 32 steps,
    // at about 12 s.
    co_await tw::WaitForSeconds(kBoardingAtLeast);
    const std::size_t slot = std::size_t(selectedlevel);
    tw::Ref<tw::GameObject> people = selectedlevel >= 0 && slot < trainStop_Person.size()
                                         ? trainStop_Person[slot]
                                         : tw::Ref<tw::GameObject>();
    for (float waited = kBoardingAtLeast; waited < kBoardingAtMost && !boarding::Count(people.get()).done();
         waited += 0.25f)
        co_await tw::WaitForSeconds(0.25f);
    Show(doorOpen, true);
    // The whole group is switched off, including those who had not reached a door when the time
    // ran out.
    if (selectedlevel >= 0 && slot < trainStop_Person.size() && trainStop_Person[slot])
        for (tw::Transform* person : trainStop_Person[slot]->transform()->children())
            person->gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- StopTrain_Movement

void StopTrain_Movement::Start() {
    // When there is a level controller, its player replaces whatever the registered trainEngine
    // field held.
    if (auto* gsh = Gameplay_Script_Handler::gsh.get()) trainEngine = gsh->player;
}

void StopTrain_Movement::OnTriggerEnter(tw::Collider& other) {
    // The tag is read from the object that entered, but the train brought to a halt is the one in
    // trainEngine.
    if (!other.gameObject()->CompareTag("Player") || !trainEngine) return;
    auto* walker = trainEngine->GetComponent<SplineWalker>();
    if (!walker) return;
    walker->speed = 0.0f;
    // Wagons carry a speed in their own SplineWalker, so stopping the locomotive's alone would
    // leave theirs unchanged. Empty entries and wagons without a walker are passed over.
    for (auto& wagon : walker->allLocomotorVagonsList)
        if (wagon)
            if (auto* w = wagon->GetComponent<SplineWalker>()) w->speed = 0.0f;
}

// ---------------------------------------------------------------- cut scene end

void CutScene_CompleteDoor_Enabler::doorEnabler() {
    if (auto* gsh = Gameplay_Script_Handler::gsh.get()) Show(gsh->openDoor_button, true);
}

void AnimationEndEvent::OnEnable() {
    // Each enabling arms the message afresh, with the full fallback time ahead of it.
    sent_ = false;
    elapsed_ = 0.0f;
}

void AnimationEndEvent::Update() {
    if (sent_) return;
    // Time counts while the animation plays (or from enabling, for an object without one).
    auto* anim = GetComponent<tw::Animator>();
    if (anim && !anim->enabled()) return;
    elapsed_ += tw::Time::deltaTime();
    // Without an Animator this stays false, so only the fallback can send the message, and with
    // fallbackSeconds at 0 none is sent. With a fallback of 3 s and an Animator enabled 2 s late,
    // the message goes about 5 s after enabling at the latest.
    const bool atEnd = anim && (state.empty() || anim->IsInState(state)) && anim->normalizedTime() >= 1.0f;
    if (atEnd || (fallbackSeconds > 0.0f && elapsed_ >= fallbackSeconds)) {
        // Marked before sending, so that if the called method enables this object again, the reset
        // in OnEnable is not overwritten.
        sent_ = true;
        gameObject()->SendMessage(method);
    }
}

// ---------------------------------------------------------------- registration

TW_COMPONENT(LevelCompleteCall_Handler, tw::Component) {
    r.Field("once", &LevelCompleteCall_Handler::once);
}

TW_COMPONENT(PickUp_SecondStage, tw::Component) {
    r.Field("endStopper", &PickUp_SecondStage::endStopper);
    r.Field("trainStop_Person", &PickUp_SecondStage::trainStop_Person);
    r.Field("trainSec_Stops", &PickUp_SecondStage::trainSec_Stops);
    r.Field("doorOpen", &PickUp_SecondStage::doorOpen);
    r.Field("selectedlevel", &PickUp_SecondStage::selectedlevel);
    r.Field("doorOpened", &PickUp_SecondStage::doorOpened);
    r.Method("trainStopped_PeopleInit", &PickUp_SecondStage::trainStopped_PeopleInit);
}

TW_COMPONENT(StopTrain_Movement, tw::Component) {
    r.Field("trainEngine", &StopTrain_Movement::trainEngine);
}

TW_COMPONENT(CutScene_CompleteDoor_Enabler, tw::Component) {
    // This name has to match the default of AnimationEndEvent::method, or the message finds no
    // receiver.
    r.Method("doorEnabler", &CutScene_CompleteDoor_Enabler::doorEnabler);
}

// The running state, sent_ and elapsed_, is not registered, since OnEnable resets it anyway.
TW_COMPONENT(AnimationEndEvent, tw::Component) {
    r.Field("state", &AnimationEndEvent::state);
    r.Field("method", &AnimationEndEvent::method);
    r.Field("fallbackSeconds", &AnimationEndEvent::fallbackSeconds);
}

}  // namespace game

#include "level/level_stop.h"

namespace game {
TW_COMPONENT(LevelStop, tw::Component) {
    r.Field("passengers", &LevelStop::passengers);
    r.Field("endStopper", &LevelStop::endStopper);
}
TW_COMPONENT(StationName, tw::Component) {
    r.Field("name", &StationName::name);
}
}  // namespace game
