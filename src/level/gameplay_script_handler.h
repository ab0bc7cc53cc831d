// Gameplay_Script_Handler: the controller of the gameplay scene "Level1", which holds every level of both
// modes. Every other component of the scene reaches it through the static `gsh`.
//
// It is a front: its fields and operations are the names scenes, scenarios and the console use, and each
// job is handed to a part that owns that job's own state, in a file of its own:
//   gameplay_opening   creation: the level and train copied in, the level's settings and the locomotive's
//                      row applied, the loading screen, the objective dialog, water and sun
//   gameplay_driving   the speed readout and the score it earns, the horn, the driving buttons
//   gameplay_guidance  the next stop along the track, its stopping window, the set route at a junction
//   gameplay_doors     the ticket-office cut scene, boarding and the door sequences, the stop's slot
//   gameplay_cameras   the camera cycle
//   gameplay_outcome   completion and failure, their rewards, the end of the line, the next level
//   gameplay_prompts   pause and leaving, the ad step, the rating and new-train prompts, the tutorials
// The level object's parts are found by role (level_layout.h); the level's tuning comes from its
// LevelSettings (level_settings.h) and the locomotive's from level/locomotives.h.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "level/gameplay_cameras.h"
#include "level/gameplay_doors.h"
#include "level/gameplay_driving.h"
#include "level/gameplay_guidance.h"
#include "level/gameplay_opening.h"
#include "level/gameplay_outcome.h"
#include "level/gameplay_prompts.h"
#include "motion/path_nodes.h"

namespace game {

class HUD;
class LevelSettings;

class Gameplay_Script_Handler : public tw::Component {
public:
    // ---- scene-set fields and the state data reads, grouped by the part that uses them

    // opening
    // The objective dialog; the Text on its "Panel/Text" shows the objective.
    tw::Ref<tw::GameObject> objective_dailoug;
    // Objective of level n at index n - 1.
    std::vector<std::string> objectiveText;
    tw::Ref<tw::GameObject> loadingScreenObject;
    // The level objects, indexed by level number (entry 0 is not a level).
    std::vector<tw::Ref<tw::GameObject>> totalLevels;
    // The five train templates by train index (template paths or scene objects).
    std::vector<tw::Ref<tw::GameObject>> trains;
    // Templates behind empty entries: level n is copied from levelTemplates[n] ("Levels/Level<n>") when
    // it is the level being played; train i from trainTemplates[i] ("Trains/Train<i>").
    std::vector<std::string> levelTemplates;
    std::vector<std::string> trainTemplates;
    int selectedLevel_Prefs = 1;
    int selectedTrain = 0;
    // The locomotive, found at creation by the tag "Player".
    tw::Ref<tw::GameObject> player;
    // Route container of the level being played (its Route part).
    tw::Ref<Vantor::Trackwright::pathNodes> pathN;
    // Countdown of level n in seconds at index n - 1.
    std::vector<float> totalTime_Aloted;
    tw::Ref<tw::GameObject> directionLight;
    tw::Ref<tw::GameObject> CargoEnviornment, TransportEnviornment;
    tw::Ref<tw::GameObject> waterEffect, waterEffect_image;
    // The ambient trains, found at creation by the tag "Train_Amb".
    std::vector<tw::Ref<tw::GameObject>> temp;

    // driving
    // The three groups of driving buttons.
    tw::Ref<tw::GameObject> gp_1, gp_2, gp_3;
    tw::Ref<HUD> _hud;
    tw::Ref<tw::Text> speedText, currentScoreText, currentLimit;
    int currentScore = 0;
    // Top speed of the locomotive in world units per second.
    float train_MaxSpeed = 10.0f;
    // Brake step restored when the brakes are released (the HUD's throttle step).
    float breakingFactor = 0.1f;
    // Set when the accelerator is first pushed.
    bool trainStarted = false;
    tw::Ref<tw::Text> mileageText;
    tw::Ref<tw::GameObject> HornButton;
    // The horn; the controller's own sound source (on its object) plays it.
    tw::ClipRef hornClip;

    // guidance
    // Where the train must stop next: "NEXT STOP Millbrook 350 m", "STATION Oakridge 120 m" for the final
    // one, "PASSED Millbrook" for a while after running past a platform.
    tw::Ref<tw::Text> nextStopText;
    // Metres along the track from the locomotive's front to the stopping window of the next stop not yet
    // taken (else of the final station); 0 inside it; -1 when none lies ahead. Refreshed every frame.
    float nextStopDistance = -1.0f;
    // The next stop's stopping window: its panel, caption, and the bar's fill (a Filled image whose amount
    // is the share of the window the train has entered).
    tw::Ref<tw::GameObject> stopWindowPanel;
    tw::Ref<tw::Text> stopWindowText;
    tw::Ref<tw::GameObject> stopWindowFill;
    // Share (0..1) of that window the train has entered. Refreshed every frame.
    float stopWindowShare = 0.0f;
    // The junction ahead: its panel, caption, and one pill per choice (left, straight, right), the one
    // the lever sets lit.
    tw::Ref<tw::GameObject> junctionPanel;
    tw::Ref<tw::Text> junctionText;
    std::vector<tw::Ref<tw::GameObject>> junctionChoices;
    // Metres along the track from the locomotive's front to the next junction; -1 when none lies ahead.
    float nextJunctionDistance = -1.0f;

    // doors
    // Opens and closes the doors at the opening station.
    tw::Ref<tw::GameObject> openDoor_button;
    // Door-button images; entry 1 is shown while boarding runs.
    std::vector<tw::SpriteRef> doors;
    // Door buttons of the opening station and of later stops.
    tw::Ref<tw::GameObject> door_Open_button, otherDoor_OpenButton;
    // Ticket-office cut scene; entry 0 is used.
    std::vector<tw::Ref<tw::GameObject>> TicketCounterCutScene;
    tw::Ref<tw::GameObject> Skip;
    // Shown while people board: "BOARDING 3 / 8" and a bar (a Filled image) of the share aboard.
    tw::Ref<tw::GameObject> boardingPanel;
    tw::Ref<tw::Text> boardingText;
    tw::Ref<tw::GameObject> boardingFill;
    // The platform chime played when boarding starts and when the train stands at a stop or the final
    // station (over anything else the controller's source plays).
    tw::ClipRef announcementClip;

    // cameras
    // Position in the camera cycle (0 = main camera).
    int currentCameras = 0;
    // The camera cycle: entry 0 the main camera, 1..4 the locomotive's additional cameras (empty where
    // the locomotive has fewer).
    std::vector<tw::Ref<tw::GameObject>> totalPlayer_Cameras;

    // outcome
    tw::Ref<tw::GameObject> level_fail, level_complete;
    // Set once the level has an outcome; later outcome calls do nothing.
    bool level_complete_or_fail_event = false;
    // Test switches: the next frame clears the switch and opens the complete / failed dialog.
    bool level_complete_test = false;
    bool level_fail_test = false;
    // The failed dialog's line that says why; it keeps its own text (the countdown ran out) unless a
    // crash or the end of the line gives another reason (setFailReason).
    tw::Ref<tw::Text> failReasonText;
    // The blow of the train running into the buffer stop at the end of the line.
    tw::ClipRef bufferClip;
    // Mileage of the completed run.
    int totalMillage = 0;
    // Coins paid for the level.
    int coinsEarned = 0;
    // Reward display: the mileage-bonus notice, the two count-up texts and the new-locomotive prompt.
    tw::Ref<tw::GameObject> congratsText;
    tw::Ref<tw::Text> milageText, coinText;
    // What this level paid ("+110"), beside the count-up of the total.
    tw::Ref<tw::Text> coinsEarnedText;
    tw::Ref<tw::GameObject> unlockNewTrain;

    // prompts
    tw::Ref<tw::GameObject> pause_dailoug;
    tw::Ref<tw::GameObject> rate_us_dialoug;
    // The store page the rating button opens; empty: the ads layer's setting.
    std::string storePageAddress;
    // The interstitial of this scene has been requested.
    bool displayAdsOnce = false;
    tw::Ref<tw::GameObject> AccelerateTutorial, TurnRightTutorial, BrakeTutorial;

    // The controller of the current scene (the one created last); empty when none lives.
    static tw::Ref<Gameplay_Script_Handler> gsh;

    // ---- lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- opening
    // Activates the level object, copies the selected train to its start point, arms the countdown.
    void loadNextLevel(int levelNumber);
    void initializeObjective_Text();
    void objective_text(std::string text);
    void Ok_dailoug_pressed();
    void WaterLevel();
    void Not_WaterLevel();

    // ---- driving
    // Called every physics step by the walker of the "Player" vehicle with its speed (world units/s).
    void displaySpeed(float speed);
    void addScore(int score);
    // The horn prompt of a speed-limit board: 20 points for a horn within 2 s.
    void StarHornAnimation();
    void StopHornAnimation();
    void playHorn_Sound();
    // Hides the three button groups and releases the brakes.
    void hide_all_game_play_buttons();
    void show_all_game_play_buttons();
    void setRespawnPoint();
    void getBackToRespawnPoint();

    // ---- doors
    void openDoor();
    void skipanimations();
    // The station chime (announcementClip) as a one-shot on the controller's source.
    void announceStation();

    // ---- cameras
    void changeCamera_Angles();

    // ---- outcome
    void level_complete_dailoug();
    void level_fail_dailoug();
    // Why the level is about to fail, shown in the failed dialog; ignored once the level has an outcome.
    void setFailReason(std::string reason);
    void next_button_pressed();
    void addMilliage();

    // ---- prompts
    void pause_game_play();
    void resume_game_play();
    void restart_game_play();
    void home();
    void rateUSButton();
    void not_now_rate();
    void newTrainUnlock();
    void unlockNow();
    void notNowUnlock_Train();
    void HandleAccelerateTutorial(bool check);
    void HandleTurnRightTutorial(bool check);
    void HandleBreakTutorial(bool check);

    // ---- read by tests and the console
    float displayedSpeed() const { return driving_.displayedSpeed(); }
    bool isHornAnimating() const { return driving_.hornAnimating(); }
    bool doorsOpen() const { return doors_.open(); }
    bool scoreUnlocked() const { return driving_.scoreUnlocked(); }
    // Serial of the latest pause (each pause counts one up).
    int pauseSerial() const { return prompts_.pauseSerial(); }
    float lastDisplayedSpeed() const { return driving_.lastReported(); }

    // Something covers the driving controls: the loading screen, the objective dialog, the ticket
    // office, the pause dialog or a full-screen ad. The countdown stands still meanwhile.
    bool controlsCovered() const;

    // The level's object (`totalLevels[selectedLevel_Prefs]`), or nullptr.
    tw::GameObject* levelObject() const;
    // The level's own settings, or nullptr for a level object without them.
    const LevelSettings* levelSettings() const;
    // The controller's own sound source (the horn).
    tw::AudioSource* hornSource() const;
    // The stop handler's slot of the level's intermediate stop (-1: the level keeps the current slot).
    int stopSlot() const;

    // ---- the parts (for one another; data and tests use the names above)
    gameplay::Opening& opening() { return opening_; }
    gameplay::Driving& driving() { return driving_; }
    gameplay::Doors& doorParts() { return doors_; }
    gameplay::Cameras& cameras() { return cameras_; }
    gameplay::Outcome& outcome() { return outcome_; }
    gameplay::Prompts& prompts() { return prompts_; }

private:
    gameplay::Opening opening_;
    gameplay::Driving driving_;
    gameplay::Guidance guidance_;
    gameplay::Doors doors_;
    gameplay::Cameras cameras_;
    gameplay::Outcome outcome_;
    gameplay::Prompts prompts_;
};

}  // namespace game
