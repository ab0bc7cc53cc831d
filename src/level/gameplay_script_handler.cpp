// The level controller's front: its lifecycle and the operations data calls, each handed to its part.
// The registration of the names is in gameplay_registration.cpp.
#include "level/gameplay_script_handler.h"

#include "engine/core/world.h"
#include "level/level_services.h"
#include "level/level_settings.h"
#include "level/level_util.h"
#include "motion/level_link.h"

namespace game {

// One slot for the whole program: a controller takes it in Awake and gives it up in OnDestroy.
tw::Ref<Gameplay_Script_Handler> Gameplay_Script_Handler::gsh;

// ---------------------------------------------------------------- lifecycle

void Gameplay_Script_Handler::Awake() {
    // Set before the opening runs, so that whatever looks up gsh while the level is being built
    // finds this controller.
    gsh = this;
    Vantor::Trackwright::LevelLink& link = Vantor::Trackwright::CurrentLevel();
    // The link's two functions below capture a bare this, so they must not outlive the controller;
    // OnDestroy resets the link for that reason.
    link.controller = tw::Ref<tw::Component>(this);
    // Reads pathN at the time of the call. The hook is installed before the opening begins, so a
    // copy taken here would miss a route set later.
    link.route = [this] { return pathN; };
    link.displaySpeed = [this](float speed) { displaySpeed(speed); };
    opening_.Begin(*this);
    // The volume sliders of a level are the pause dialog's own.
    prompts_.TakeSoundSettings(*this);
}

void Gameplay_Script_Handler::Start() {
    // A cargo level has no boarding: its doors close at once.
    if (selectedLevel_Prefs > 10) {
        // The boundary is exclusive: level 10 keeps its skip and door buttons, level 11 loses
        // both.
        StartCoroutine(doors_.CloseSoon(*this));
        level_util::Show(Skip, false);
        level_util::Show(openDoor_button, false);
    }
}

// Gives the parts their turn in a fixed order each frame; the later steps see what the earlier
// ones changed.
void Gameplay_Script_Handler::Update() {
    guidance_.Update(*this);
    doors_.Update(*this);
    // Comes before the back key, so an outcome set by this check is already in place when BackKey
    // decides whether it may pause.
    outcome_.CheckEndOfLine(*this);
    prompts_.BackKey(*this);
    outcome_.RunTestSwitches(*this);
}

// Done on disable and not in OnDestroy, so the banner also goes when the controller is merely
// switched off.
void Gameplay_Script_Handler::OnDisable() {
    level_services::HideBigBanner();
}

void Gameplay_Script_Handler::OnDestroy() {
    prompts_.GiveBackSoundSettings();
    // Another controller may already have woken and taken the slot; without this test, the old
    // one's end would clear the new one's entry.
    if (gsh.get() == this) gsh = nullptr;
    Vantor::Trackwright::LevelLink& link = Vantor::Trackwright::CurrentLevel();
    // The same ownership test for the link. Assigning an empty link also drops the functions that
    // capture this controller.
    if (link.controller.get() == this) link = {};
}

// ---------------------------------------------------------------- what the parts share

bool Gameplay_Script_Handler::controlsCovered() const {
    // An empty reference counts as not shown, and so does an object that is itself active under an
    // inactive parent.
    auto shown = [](const tw::Ref<tw::GameObject>& g) { return g && g->activeInHierarchy(); };
    // The list is tested before entry 0 is read, because a scene may leave it empty.
    const bool ticketOffice = !TicketCounterCutScene.empty() && shown(TicketCounterCutScene[0]);
    return shown(loadingScreenObject) || shown(objective_dailoug) || ticketOffice || shown(pause_dailoug) ||
           level_services::FullScreenAdShowing();
}

// Gives nullptr for a negative number, a number past the end or an empty entry, so callers must
// test the result. Index 0 passes the range check.
tw::GameObject* Gameplay_Script_Handler::levelObject() const {
    if (selectedLevel_Prefs < 0 || selectedLevel_Prefs >= int(totalLevels.size())) return nullptr;
    return totalLevels[std::size_t(selectedLevel_Prefs)].get();
}

// Looked up afresh on each call, so the result follows a change of selectedLevel_Prefs.
const LevelSettings* Gameplay_Script_Handler::levelSettings() const {
    tw::GameObject* level = levelObject();
    return level ? level->GetComponent<LevelSettings>() : nullptr;
}

tw::AudioSource* Gameplay_Script_Handler::hornSource() const {
    return gameObject() ? gameObject()->GetComponent<tw::AudioSource>() : nullptr;
}

int Gameplay_Script_Handler::stopSlot() const {
    const LevelSettings* settings = levelSettings();
    return settings ? settings->stopSlot : -1;
}

// ---------------------------------------------------------------- operations, by part

void Gameplay_Script_Handler::loadNextLevel(int levelNumber) {
    // Like the forwarders below, this passes *this: the part works on the controller's public
    // fields and keeps its private state to itself.
    opening_.LoadLevel(*this, levelNumber);
}
void Gameplay_Script_Handler::initializeObjective_Text() {
    opening_.ShowObjective(*this);
}
void Gameplay_Script_Handler::objective_text(std::string text) {
    opening_.SetObjective(*this, std::move(text));
}
void Gameplay_Script_Handler::Ok_dailoug_pressed() {
    opening_.ObjectiveConfirmed(*this);
}
void Gameplay_Script_Handler::WaterLevel() {
    opening_.ShowWater(*this, true);
}
void Gameplay_Script_Handler::Not_WaterLevel() {
    opening_.ShowWater(*this, false);
}

// Also reached through the displaySpeed hook that Awake puts in the level link.
void Gameplay_Script_Handler::displaySpeed(float speed) {
    driving_.ShowSpeed(*this, speed);
}
void Gameplay_Script_Handler::addScore(int score) {
    driving_.AddScore(*this, score);
}
void Gameplay_Script_Handler::StarHornAnimation() {
    driving_.StartHornPrompt(*this);
}
void Gameplay_Script_Handler::StopHornAnimation() {
    driving_.StopHornPrompt(*this);
}
// Besides direct calls, the HUD sounds the horn through this one second after the first throttle.
void Gameplay_Script_Handler::playHorn_Sound() {
    driving_.PlayHorn(*this);
}
void Gameplay_Script_Handler::hide_all_game_play_buttons() {
    driving_.ShowButtons(*this, false);
}
void Gameplay_Script_Handler::show_all_game_play_buttons() {
    driving_.ShowButtons(*this, true);
}
void Gameplay_Script_Handler::setRespawnPoint() {
    driving_.SetRespawnPoint(*this);
}
void Gameplay_Script_Handler::getBackToRespawnPoint() {
    driving_.BackToRespawnPoint(*this);
}

void Gameplay_Script_Handler::openDoor() {
    doors_.Toggle(*this);
}
void Gameplay_Script_Handler::skipanimations() {
    doors_.Skip(*this);
}
void Gameplay_Script_Handler::announceStation() {
    doors_.AnnounceStation(*this);
}

void Gameplay_Script_Handler::changeCamera_Angles() {
    cameras_.Next(*this);
}

void Gameplay_Script_Handler::level_complete_dailoug() {
    outcome_.Complete(*this);
}
void Gameplay_Script_Handler::level_fail_dailoug() {
    outcome_.Fail(*this);
}
void Gameplay_Script_Handler::setFailReason(std::string reason) {
    outcome_.SetFailReason(*this, std::move(reason));
}
void Gameplay_Script_Handler::next_button_pressed() {
    outcome_.NextLevel(*this);
}
void Gameplay_Script_Handler::addMilliage() {
    outcome_.AddMileage(*this);
}

void Gameplay_Script_Handler::pause_game_play() {
    prompts_.Pause(*this);
}
// Resuming matters to an ad step still waiting: the step of a pause that no longer stands must not
// freeze the game.
void Gameplay_Script_Handler::resume_game_play() {
    prompts_.Resume(*this);
}
void Gameplay_Script_Handler::restart_game_play() {
    prompts_.Restart(*this);
}
void Gameplay_Script_Handler::home() {
    prompts_.Home(*this);
}
void Gameplay_Script_Handler::rateUSButton() {
    prompts_.Rate(*this);
}
void Gameplay_Script_Handler::not_now_rate() {
    prompts_.NotNowRate(*this);
}
void Gameplay_Script_Handler::newTrainUnlock() {
    prompts_.ShowUnlock(*this);
}
void Gameplay_Script_Handler::unlockNow() {
    prompts_.UnlockNow(*this);
}
void Gameplay_Script_Handler::notNowUnlock_Train() {
    prompts_.NotNowUnlock(*this);
}
// On level 1 the HUD passes false here when the accelerator is first pushed.
void Gameplay_Script_Handler::HandleAccelerateTutorial(bool check) {
    prompts_.AccelerateTutorial(*this, check);
}
void Gameplay_Script_Handler::HandleTurnRightTutorial(bool check) {
    prompts_.TurnRightTutorial(*this, check);
}
// On level 1 the HUD passes false here at each brake press, after setting the time scale back to
// 1.
void Gameplay_Script_Handler::HandleBreakTutorial(bool check) {
    prompts_.BrakeTutorial(*this, check);
}

}  // namespace game
