/*
 * Runs boarding and departure as coroutines on the script handler, with open_ deciding which of
 * the two a press of the door button starts. Board sends the passengers walking, waits, opens the
 * doors and waits again; CloseSoon shuts them and lets the drive go on. Update draws the panel
 * from the group held in boarding_, which Board sets and CloseSoon clears.
 */
#include "level/gameplay_doors.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "level/boarding.h"
#include "level/gameplay_script_handler.h"
#include "level/level_layout.h"
#include "level/level_settings.h"
#include "level/level_stop.h"
#include "level/level_util.h"
#include "level/stations.h"
#include "level/time_script.h"
#include "motion/spline_walker.h"
#include "state/sound_manager_script.h"

namespace game::gameplay {

using level_layout::Role;
using level_util::Show;

namespace {

void PlayDoors() {
    if (SoundManager_Script::_instance)
        SoundManager_Script::_instance->otherSfx_Sounds(SoundManager_Script::_instance->trainDoors, false);
}

// Walking pace of the people to the doors.
constexpr float kWalkSpeed = 1.7f;

// The message is a plain string, so a misspelt name still compiles; keep the spelling the
// receivers use.
void TellPassengers(Gameplay_Script_Handler& g, const char* message) {
    if (tw::GameObject* people = level_layout::Find(g.levelObject(), Role::Passengers))
        people->SendMessage(message);
}

}  // namespace

// The 2 s wait runs even when the scene lists no cut-scene object, so the length of this coroutine
// does not depend on it.
tw::Coroutine Doors::TicketOffice(Gameplay_Script_Handler& g) {
    tw::GameObject* cut = g.TicketCounterCutScene.empty() ? nullptr : g.TicketCounterCutScene[0].get();
    Show(cut, true);
    co_await tw::WaitForSeconds(2.0f);
    Show(cut, false);
}

// open_ flips at the press, not when the doors move, so it runs ahead of what the player sees by
// the coroutine's wait. The button is hidden first to keep a second press out of the running
// sequence; Board shows it again at its end.
void Doors::Toggle(Gameplay_Script_Handler& g) {
    Show(g.openDoor_button, false);
    Show(g.Skip, false);
    if (open_) {
        open_ = false;
        g.StartCoroutine(CloseSoon(g));
        return;
    }
    open_ = true;
    const LevelSettings* settings = g.levelSettings();
    // Without level settings the wait comes from a default-constructed LevelSettings, so the
    // default stays in one place.
    g.StartCoroutine(Board(g, settings ? settings->boardingSeconds : LevelSettings().boardingSeconds));
}

// The wait is used twice: with seconds = 4 the doors open 4 s after the start and the button
// returns at 8 s.
tw::Coroutine Doors::Board(Gameplay_Script_Handler& g, float seconds) {
    if (g.doors.size() > 1) boarding::SetDoorIcon(g.door_Open_button.get(), g.doors[1]);
    tw::Log::Info("Level number" + std::to_string(g.selectedLevel_Prefs));
    AnnounceStation(g);
    // The people make for the train's doors and step in once they open.
    tw::GameObject* people = level_layout::Find(g.levelObject(), Role::Passengers);
    // A group is tracked only if somebody was sent walking; otherwise the panel has nobody to
    // count.
    if (boarding::Send(people, g.player.get(), kWalkSpeed) > 0) TrackBoarding(people);
    TellPassengers(g, "initalize_Movement");
    co_await tw::WaitForSeconds(seconds);
    boarding::OpenDoors(g.player.get(), true);
    PlayDoors();
    co_await tw::WaitForSeconds(seconds);
    Show(g.openDoor_button, true);
}

tw::Coroutine Doors::CloseSoon(Gameplay_Script_Handler& g) {
    co_await tw::WaitForSeconds(1.0f);
    Show(level_layout::Find(g.levelObject(), Role::CutScene), false);
    boarding::OpenDoors(g.player.get(), false);
    TellPassengers(g, "disableAll");
    // Tracking ends together with the panel, because Update would show it again on the next frame
    // while a group is still incomplete.
    TrackBoarding(nullptr);
    Show(g.boardingPanel, false);
    PlayDoors();
    if (g.selectedLevel_Prefs <= 10) g.show_all_game_play_buttons();
    Show(g.openDoor_button, false);
    Show(g.Skip, false);
    if (auto* timer = g.GetComponent<TimeScript>()) timer->Stop = false;
}

void Doors::Skip(Gameplay_Script_Handler& g) {
    g.StartCoroutine(CloseSoon(g));
    Show(g.Skip, false);
}

void Doors::WireStopSlot(Gameplay_Script_Handler& g) {
    auto* pick = g.GetComponent<PickUp_SecondStage>();
    const int slot = g.stopSlot();
    tw::GameObject* level = g.levelObject();
    if (!pick || slot < 0 || !level) return;
    const auto stops = level->GetComponentsInChildren<LevelStop>(true);
    if (stops.empty()) return;
    const std::size_t i = std::size_t(slot);
    // Resizing keeps the entries already there and adds empty ones. Slot 2 of an empty list gives
    // three entries, of which only the last is filled below.
    if (pick->trainSec_Stops.size() <= i) pick->trainSec_Stops.resize(i + 1);
    if (pick->trainStop_Person.size() <= i) pick->trainStop_Person.resize(i + 1);
    if (pick->endStopper.size() <= i) pick->endStopper.resize(i + 1);
    if (!pick->trainSec_Stops[i]) pick->trainSec_Stops[i] = stops.front()->gameObject();
    if (!pick->trainStop_Person[i]) pick->trainStop_Person[i] = stops.front()->passengers;
    if (!pick->endStopper[i]) pick->endStopper[i] = stops.front()->endStopper;
    if (!pick->doorOpen) pick->doorOpen = g.otherDoor_OpenButton;
}

void Doors::TrackBoarding(tw::GameObject* group) {
    boarding_ = group;
}

void Doors::Update(Gameplay_Script_Handler& g) {
    const boarding::Progress p = boarding::Count(boarding_.get());
    // Requiring a total above zero also protects the division below. With 3 of 8 aboard the bar
    // fills to 0.375, and the panel goes once all are in.
    const bool shown = p.total > 0 && !p.done();
    Show(g.boardingPanel, shown);
    if (!shown) return;
    level_util::SetText(g.boardingText,
                        "BOARDING " + std::to_string(p.aboard) + " / " + std::to_string(p.total));
    if (g.boardingFill)
        if (auto* image = g.boardingFill->GetComponent<tw::UiImage>())
            image->fillAmount = float(p.aboard) / float(p.total);
}

void Doors::AnnounceStation(Gameplay_Script_Handler& g) {
    if (tw::AudioSource* src = g.hornSource(); src && g.announcementClip)
        src->PlayOneShot(g.announcementClip, 0.8f);
}

}  // namespace game::gameplay
