// Gameplay_Script_Handler: the controller of the gameplay scene "Level1", which holds every level of both
// modes. Every other component of the scene reaches it through the static `gsh`.
//
// At creation it reads "Selected_level" / "Selected_Train", switches on the level's scenery, copies the
// train template to the level's start point, sets top speed, throttle step, countdown and the posted limit
// 30, and runs the opening: loading screen (4 s), objective dialog, ticket-office cut scene and boarding
// (passenger levels), driving. It owns the driving buttons, the dialogs, the camera cycle, pause and
// resume, the score check, the outcome and its rewards, the speed readout, the horn and the door sequences.
//
// Level object layout (entry n of `totalLevels` is level n; entry 0 is not a level):
//   child 0  station scenery; its child 0 carries the passengers' Person_MovementHandler
//   child 1  the opening cut scene; its child 0 has the Animator enabled when loading ends
//   child 2  the train's start point
//   child 3  the route container (pathNodes, tag "railComponent")
//
// Sections of the sources: gameplay_script_handler.cpp (creation, opening, cameras, pause, tutorials),
// gameplay_outcome.cpp (score, outcome, rewards, ad step), gameplay_driving.cpp (speed readout, horn),
// gameplay_doors.cpp (ticket office, boarding, door sequences).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "motion/path_nodes.h"

namespace game {

class HUD;

class Gameplay_Script_Handler : public tw::Component {
public:
    // ---- scene-set fields, in the order of the level controller's table
    // The objective dialog; the Text on child 1 of its child 0 shows the objective.
    tw::Ref<tw::GameObject> objective_dailoug;
    // Objective of level n at index n - 1.
    std::vector<std::string> objectiveText;
    // The three groups of driving buttons.
    tw::Ref<tw::GameObject> gp_1, gp_2, gp_3;
    tw::Ref<tw::GameObject> loadingScreenObject;
    tw::Ref<tw::GameObject> pause_dailoug, level_fail, level_complete;
    // The level objects, indexed by level number (entry 0 is not a level).
    std::vector<tw::Ref<tw::GameObject>> totalLevels;
    // The five train templates by train index (template paths or scene objects).
    std::vector<tw::Ref<tw::GameObject>> trains;
    tw::Ref<tw::GameObject> AccelerateTutorial, TurnRightTutorial, BrakeTutorial;
    // Set once the level has an outcome; later outcome calls do nothing.
    bool level_complete_or_fail_event = false;
    // The interstitial of this scene has been requested.
    bool displayAdsOnce = false;
    // Test switches: the next frame clears the switch and opens the complete / failed dialog.
    bool level_complete_test = false;
    bool level_fail_test = false;
    tw::Ref<tw::GameObject> rate_us_dialoug;
    // Opens and closes the doors at the opening station.
    tw::Ref<tw::GameObject> openDoor_button;
    // The locomotive, found at creation by the tag "Player".
    tw::Ref<tw::GameObject> player;
    int selectedLevel_Prefs = 1;
    int selectedTrain = 0;
    // Position in the camera cycle (0 = main camera).
    int currentCameras = 0;
    tw::Ref<HUD> _hud;
    // Route container of the level being played (child 3 of its level object).
    tw::Ref<Vantor::Trackwright::pathNodes> pathN;
    tw::Ref<tw::Text> speedText, currentScoreText, currentLimit;
    int currentScore = 0;
    // Countdown of level n in seconds at index n - 1.
    std::vector<float> totalTime_Aloted;
    // The camera cycle: entry 0 the main camera, 1..4 the locomotive's additional cameras (empty where
    // the locomotive has fewer).
    std::vector<tw::Ref<tw::GameObject>> totalPlayer_Cameras;
    // Top speed of the locomotive in world units per second.
    float train_MaxSpeed = 10.0f;
    // Door-button images; entry 1 is shown while boarding runs.
    std::vector<tw::SpriteRef> doors;
    // Door buttons of the opening station and of later stops.
    tw::Ref<tw::GameObject> door_Open_button, otherDoor_OpenButton;
    tw::Ref<tw::GameObject> directionLight;
    // Set when the accelerator is first pushed.
    bool trainStarted = false;
    tw::Ref<tw::GameObject> CargoEnviornment, TransportEnviornment;
    tw::Ref<tw::GameObject> waterEffect, waterEffect_image;
    // Ticket-office cut scene; entry 0 is used.
    std::vector<tw::Ref<tw::GameObject>> TicketCounterCutScene;
    // Mileage of the completed run.
    int totalMillage = 0;
    // Brake step restored when the brakes are released (the HUD's throttle step).
    float breakingFactor = 0.1f;
    tw::Ref<tw::Text> mileageText;
    tw::Ref<tw::GameObject> Skip;
    // The controller of the current scene (the one created last); empty when none lives.
    static tw::Ref<Gameplay_Script_Handler> gsh;
    // The ambient trains, found at creation by the tag "Train_Amb".
    std::vector<tw::Ref<tw::GameObject>> temp;
    // Coins paid for the level.
    int coinsEarned = 0;
    tw::Ref<tw::GameObject> HornButton;
    // Reward display: the mileage-bonus notice, the two count-up texts and the new-locomotive prompt.
    tw::Ref<tw::GameObject> congratsText;
    tw::Ref<tw::Text> milageText, coinText;
    tw::Ref<tw::GameObject> unlockNewTrain;
    // The horn; the controller's own sound source (on its object) plays it.
    tw::ClipRef hornClip;
    // The platform chime played when boarding starts and when the train stands at a stop or the final
    // station (over anything else the controller's source plays).
    tw::ClipRef announcementClip;
    // The store page the rating button opens; empty: the ads layer's setting.
    std::string storePageAddress;
    // Templates behind empty entries: level n is copied from levelTemplates[n] ("Levels/Level<n>") when
    // it is the level being played; train i from trainTemplates[i] ("Trains/Train<i>").
    std::vector<std::string> levelTemplates;
    std::vector<std::string> trainTemplates;
    // Where the train must stop next: the label shows "NEXT STOP 350 m" (or "STATION" for the final one).
    tw::Ref<tw::Text> nextStopText;
    // The failed dialog's line that says why; it keeps its own text (the countdown ran out) unless a
    // crash or the end of the line gives another reason (setFailReason).
    tw::Ref<tw::Text> failReasonText;
    // Straight-line distance from the locomotive to the next stop not yet taken, else to the final
    // station; -1 when there is neither. Refreshed every frame.
    float nextStopDistance = -1.0f;

    // ---- lifecycle (algorithms of creation, first frame and every frame)
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- level setup and opening
    // Activates the level object, copies the selected train to its start point, arms the countdown.
    void loadNextLevel(int levelNumber);
    // Loading screen 4 s (game time), then the cut scene animation and the objective dialog.
    tw::Coroutine loadScreenDisplay();
    void initializeObjective_Text();
    void objective_text(std::string temp);
    void Ok_dailoug_pressed();

    // ---- cameras, buttons, pause and leaving
    void changeCamera_Angles();
    // Hides the three button groups and releases the brakes.
    void hide_all_game_play_buttons();
    void show_all_game_play_buttons();
    void pause_game_play();
    void resume_game_play();
    void restart_game_play();
    void home();

    // ---- tutorial prompts and water
    void HandleAccelerateTutorial(bool check);
    void HandleTurnRightTutorial(bool check);
    void HandleBreakTutorial(bool check);
    void WaterLevel();
    void Not_WaterLevel();
    void setRespawnPoint();
    void getBackToRespawnPoint();

    // ---- speed readout and horn
    // Called every physics step by the walker of the "Player" vehicle with its speed (world units/s).
    void displaySpeed(float temp);
    // The horn prompt of a speed-limit board: 20 points for a horn within 2 s.
    void StarHornAnimation();
    void StopHornAnimation();
    void playHorn_Sound();
    // The station chime (announcementClip) as a one-shot on the controller's source.
    void announceStation();

    // ---- score and outcome
    tw::Coroutine checkScore();
    void addScore(int _Score);
    void level_complete_dailoug();
    void level_fail_dailoug();
    // Why the level is about to fail, shown in the failed dialog; ignored once the level has an outcome.
    void setFailReason(std::string reason);
    void next_button_pressed();
    void rateUSButton();
    void not_now_rate();
    void newTrainUnlock();
    void unlockNow();
    void notNowUnlock_Train();
    void addMilliage();
    tw::Coroutine delayedCoinTextShower();
    tw::Coroutine delayedMilageTextShower();
    // The ad step: 2 s of real time, then the freeze and, once per scene, an interstitial. A step whose
    // pause was resumed before it fired leaves the game running.
    tw::Coroutine showAd(int id);
    tw::Coroutine delayedTimeScale();
    // A train that stands at the end of the line can no longer reach the final station: it is stopped
    // like a crashed one and the level fails 2 s later.
    tw::Coroutine delayedEndOfLineFail();

    // ---- doors and boarding
    tw::Coroutine showTicketCounterCutScene(int levelNo);
    void openDoor();
    tw::Coroutine disable_game_play_buttons_on_start(float disable_time);
    tw::Coroutine delayed_Door_Close_Event();
    void skipanimations();

    // ---- read by tests and the console
    float displayedSpeed() const { return cSpeed; }
    bool isHornAnimating() const { return hornAnimating; }
    bool doorsOpen() const { return toggleDoorEvent; }
    bool scoreUnlocked() const { return scoreLock; }
    // Serial of the latest pause (each pause counts one up).
    int pauseSerial() const { return pauseSerial_; }
    float lastDisplayedSpeed() const { return lastReported_; }

    // Stop slot of the intermediate stop of a passenger level (-1: the level keeps the current slot).
    static int StopSlotForLevel(int level);
    // Readout cap in display units of train `index` (100, 150, 200, 250, 180; 100 otherwise).
    static float ReadoutCap(int index);
    // Whether level `level` shows the water effect (levels 1, 4, 6, 8, 11, 14, 17).
    static bool IsWaterLevel(int level);

    // The level's object (`totalLevels[selectedLevel_Prefs]`), or nullptr.
    tw::GameObject* levelObject() const;
    // The controller's own sound source (the horn).
    tw::AudioSource* hornSource() const;

private:
    void SetTrainSound(bool on);
    void BeginOpening();
    void ApplyTrainPerformance();
    void BuildCameraCycle();
    void WireStopSlot();
    void UpdateNextStop();
    bool LeftBehind(tw::GameObject& stop) const;
    void CheckEndOfLine();

    float cSpeed = 0.0f;
    bool scoreLock = true;
    glm::vec4 redColor{1.0f, 0.25f, 0.2f, 1.0f};
    glm::vec4 greenColor{0.3f, 1.0f, 0.4f, 1.0f};
    bool hornAnimating = false;
    bool toggleDoorEvent = false;
    // Each pause gets a new serial; the ad step of a pause freezes only while that pause still stands.
    int pauseSerial_ = 0;
    bool paused_ = false;
    float lastReported_ = 0.0f;
    bool endOfLine_ = false;
    // The sound manager's volume sliders: shown only behind the pause dialog, restored on leaving.
    tw::Ref<tw::GameObject> soundSettings_;
    bool soundSettingsWasShown_ = true;
};

}  // namespace game
