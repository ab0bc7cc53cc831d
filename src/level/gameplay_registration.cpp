// The level controller's names as scenes, scenarios and the console use them: its fields in the order of
// the controller's table, then its operations.
#include "level/gameplay_script_handler.h"
#include "level/hud.h"

namespace game {
namespace {

using G = Gameplay_Script_Handler;
using Describe = tw::TypeBuilder<G, tw::Component>;

// Ties each name to a member by pointer, and the two are independent: renaming the C++ member
// alone leaves data working, while changing the string cuts off every scene or scenario that uses
// it. Each instance field of the controller appears here; the static gsh does not, as it belongs
// to no single object. A new field needs a line here before data can reach it.
void DescribeFields(Describe& r) {
    r.Field("objective_dailoug", &G::objective_dailoug);
    r.Field("objectiveText", &G::objectiveText);
    r.Field("gp_1", &G::gp_1);
    r.Field("gp_2", &G::gp_2);
    r.Field("gp_3", &G::gp_3);
    r.Field("loadingScreenObject", &G::loadingScreenObject);
    r.Field("pause_dailoug", &G::pause_dailoug);
    r.Field("level_fail", &G::level_fail);
    r.Field("level_complete", &G::level_complete);
    // levelObject() indexes this list by the level number itself, with no offset: level 3 reads
    // totalLevels[3], so the list needs at least four entries for it.
    r.Field("totalLevels", &G::totalLevels);
    r.Field("trains", &G::trains);
    // These three are the prompt objects; the operations that show or hide them carry the prefix
    // "Handle", which keeps the two sets of names apart.
    r.Field("AccelerateTutorial", &G::AccelerateTutorial);
    r.Field("TurnRightTutorial", &G::TurnRightTutorial);
    r.Field("BrakeTutorial", &G::BrakeTutorial);
    r.Field("level_complete_or_fail_event", &G::level_complete_or_fail_event);
    r.Field("displayAdsOnce", &G::displayAdsOnce);
    // The test switches are polled at the end of the controller's Update, so setting one from the
    // console acts when that Update next runs, not at once.
    r.Field("level_complete_test", &G::level_complete_test);
    r.Field("level_fail_test", &G::level_fail_test);
    r.Field("rate_us_dialoug", &G::rate_us_dialoug);
    r.Field("openDoor_button", &G::openDoor_button);
    r.Field("player", &G::player);
    r.Field("selectedLevel_Prefs", &G::selectedLevel_Prefs);
    r.Field("selectedTrain", &G::selectedTrain);
    r.Field("currentCameras", &G::currentCameras);
    // The controller's header only forward-declares HUD; its full type comes from level/hud.h,
    // included above.
    r.Field("_hud", &G::_hud);
    r.Field("pathN", &G::pathN);
    r.Field("speedText", &G::speedText);
    r.Field("failReasonText", &G::failReasonText);
    r.Field("bufferClip", &G::bufferClip);
    r.Field("currentScoreText", &G::currentScoreText);
    r.Field("currentLimit", &G::currentLimit);
    r.Field("currentScore", &G::currentScore);
    r.Field("totalTime_Aloted", &G::totalTime_Aloted);
    r.Field("totalPlayer_Cameras", &G::totalPlayer_Cameras);
    // Must stay above zero, because the HUD divides by it for the engine volume. It also scales
    // the throttle: at 10, a throttle of 0.5 gives a speed of 5.
    r.Field("train_MaxSpeed", &G::train_MaxSpeed);
    r.Field("doors", &G::doors);
    r.Field("door_Open_button", &G::door_Open_button);
    r.Field("otherDoor_OpenButton", &G::otherDoor_OpenButton);
    r.Field("directionLight", &G::directionLight);
    // HUD::FixedUpdate raises this once and then skips its first-throttle step. Presetting it to
    // true therefore suppresses the automatic horn and the closing of the accelerator prompt.
    r.Field("trainStarted", &G::trainStarted);
    r.Field("CargoEnviornment", &G::CargoEnviornment);
    r.Field("TransportEnviornment", &G::TransportEnviornment);
    r.Field("waterEffect", &G::waterEffect);
    r.Field("waterEffect_image", &G::waterEffect_image);
    r.Field("TicketCounterCutScene", &G::TicketCounterCutScene);
    r.Field("totalMillage", &G::totalMillage);
    // The HUD copies this when the brake is released, so a new value takes effect from the next
    // release, not during a press.
    r.Field("breakingFactor", &G::breakingFactor);
    // One letter apart from milageText below, but a separate field: this one belongs to the
    // driving display, the other to the reward count-up.
    r.Field("mileageText", &G::mileageText);
    r.Field("Skip", &G::Skip);
    r.Field("boardingPanel", &G::boardingPanel);
    r.Field("boardingText", &G::boardingText);
    r.Field("boardingFill", &G::boardingFill);
    r.Field("temp", &G::temp);
    r.Field("coinsEarned", &G::coinsEarned);
    r.Field("HornButton", &G::HornButton);
    r.Field("congratsText", &G::congratsText);
    r.Field("milageText", &G::milageText);
    r.Field("coinText", &G::coinText);
    r.Field("coinsEarnedText", &G::coinsEarnedText);
    r.Field("unlockNewTrain", &G::unlockNewTrain);
    r.Field("hornClip", &G::hornClip);
    r.Field("announcementClip", &G::announcementClip);
    r.Field("storePageAddress", &G::storePageAddress);
    r.Field("levelTemplates", &G::levelTemplates);
    r.Field("trainTemplates", &G::trainTemplates);
    r.Field("nextStopText", &G::nextStopText);
    // Here -1 marks "none ahead" and is not a distance. A test such as nextStopDistance < 50 is
    // also true at -1, so check for a negative value first; the same holds for
    // nextJunctionDistance.
    r.Field("nextStopDistance", &G::nextStopDistance);
    r.Field("stopWindowPanel", &G::stopWindowPanel);
    r.Field("stopWindowText", &G::stopWindowText);
    r.Field("stopWindowFill", &G::stopWindowFill);
    r.Field("stopWindowShare", &G::stopWindowShare);
    r.Field("junctionPanel", &G::junctionPanel);
    r.Field("junctionText", &G::junctionText);
    r.Field("junctionChoices", &G::junctionChoices);
    r.Field("nextJunctionDistance", &G::nextJunctionDistance);
}

// The same binding for operations. The last six entries are const reads that change nothing; the
// others act on the level. Lifecycle methods, controlsCovered() and the accessors for the parts
// are left out, so they can be reached from C++ only.
void DescribeOperations(Describe& r) {
    r.Method("loadNextLevel", &G::loadNextLevel);
    r.Method("initializeObjective_Text", &G::initializeObjective_Text);
    r.Method("objective_text", &G::objective_text);
    r.Method("Ok_dailoug_pressed", &G::Ok_dailoug_pressed);
    r.Method("changeCamera_Angles", &G::changeCamera_Angles);
    r.Method("hide_all_game_play_buttons", &G::hide_all_game_play_buttons);
    r.Method("show_all_game_play_buttons", &G::show_all_game_play_buttons);
    r.Method("pause_game_play", &G::pause_game_play);
    r.Method("resume_game_play", &G::resume_game_play);
    r.Method("restart_game_play", &G::restart_game_play);
    r.Method("home", &G::home);
    r.Method("HandleAccelerateTutorial", &G::HandleAccelerateTutorial);
    r.Method("HandleTurnRightTutorial", &G::HandleTurnRightTutorial);
    r.Method("HandleBreakTutorial", &G::HandleBreakTutorial);
    r.Method("WaterLevel", &G::WaterLevel);
    r.Method("Not_WaterLevel", &G::Not_WaterLevel);
    r.Method("setRespawnPoint", &G::setRespawnPoint);
    r.Method("getBackToRespawnPoint", &G::getBackToRespawnPoint);
    r.Method("displaySpeed", &G::displaySpeed);
    r.Method("StarHornAnimation", &G::StarHornAnimation);
    r.Method("StopHornAnimation", &G::StopHornAnimation);
    r.Method("playHorn_Sound", &G::playHorn_Sound);
    r.Method("announceStation", &G::announceStation);
    r.Method("addScore", &G::addScore);
    r.Method("level_complete_dailoug", &G::level_complete_dailoug);
    r.Method("level_fail_dailoug", &G::level_fail_dailoug);
    // Call this before level_fail_dailoug: once the level has an outcome, a reason is ignored.
    r.Method("setFailReason", &G::setFailReason);
    r.Method("next_button_pressed", &G::next_button_pressed);
    r.Method("rateUSButton", &G::rateUSButton);
    r.Method("not_now_rate", &G::not_now_rate);
    r.Method("newTrainUnlock", &G::newTrainUnlock);
    r.Method("unlockNow", &G::unlockNow);
    r.Method("notNowUnlock_Train", &G::notNowUnlock_Train);
    r.Method("addMilliage", &G::addMilliage);
    // Forwards to the doors part's Toggle, so this one name serves for both opening and closing.
    r.Method("openDoor", &G::openDoor);
    r.Method("skipanimations", &G::skipanimations);
    r.Method("displayedSpeed", &G::displayedSpeed);
    r.Method("isHornAnimating", &G::isHornAnimating);
    r.Method("doorsOpen", &G::doorsOpen);
    r.Method("scoreUnlocked", &G::scoreUnlocked);
    r.Method("pauseSerial", &G::pauseSerial);
    // Reads a different value from displayedSpeed: this one returns the driving part's
    // lastReported(), the other its displayedSpeed(). A test should not swap them.
    r.Method("lastDisplayedSpeed", &G::lastDisplayedSpeed);
}

}  // namespace

// The macro supplies r, whose type must match the Describe alias above; changing the base class
// here means changing it there too.
TW_COMPONENT(Gameplay_Script_Handler, tw::Component) {
    DescribeFields(r);
    DescribeOperations(r);
}

}  // namespace game
