// Creation, opening, cameras, pause and leaving, tutorials and water of the level controller.
#include "level/gameplay_script_handler.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/platform/services.h"
#include "engine/render/render_settings.h"
#include "level/cameras_mileage.h"
#include "level/hud.h"
#include "level/level_services.h"
#include "level/level_stop.h"
#include "level/level_util.h"
#include "level/stations.h"
#include "level/time_script.h"
#include "motion/level_link.h"
#include "motion/spline_walker.h"
#include "motion/train_sound.h"
#include "state/pref_keys.h"
#include "state/sound_manager_script.h"

namespace game {

using namespace level_util;
using Vantor::Trackwright::SplineWalker;

tw::Ref<Gameplay_Script_Handler> Gameplay_Script_Handler::gsh;

namespace {

// Levels whose bit is set show the water effect (1, 4, 6, 8, 11, 14, 17).
constexpr unsigned kWaterMask = 0x24952u;

}  // namespace

// ---------------------------------------------------------------- static tables

int Gameplay_Script_Handler::StopSlotForLevel(int level) {
    static constexpr int kSlots[] = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9};
    if (level < 1 || level > 10) return -1;
    return kSlots[level - 1];
}

float Gameplay_Script_Handler::ReadoutCap(int index) {
    switch (index) {
        case 1:
            return 150.0f;
        case 2:
            return 200.0f;
        case 3:
            return 250.0f;
        case 4:
            return 180.0f;
        default:
            return 100.0f;
    }
}

bool Gameplay_Script_Handler::IsWaterLevel(int level) {
    return level >= 0 && level <= 17 && ((kWaterMask >> unsigned(level)) & 1u) != 0;
}

tw::GameObject* Gameplay_Script_Handler::levelObject() const {
    if (selectedLevel_Prefs < 0 || selectedLevel_Prefs >= int(totalLevels.size())) return nullptr;
    return totalLevels[std::size_t(selectedLevel_Prefs)].get();
}

tw::AudioSource* Gameplay_Script_Handler::hornSource() const {
    return gameObject() ? gameObject()->GetComponent<tw::AudioSource>() : nullptr;
}

// ---------------------------------------------------------------- creation

void Gameplay_Script_Handler::Awake() {
    gsh = this;
    Vantor::Trackwright::LevelLink& link = Vantor::Trackwright::CurrentLevel();
    link.controller = tw::Ref<tw::Component>(this);
    link.route = [this] { return pathN; };
    link.displaySpeed = [this](float speed) { displaySpeed(speed); };

    if (SoundManager_Script::_instance)
        SoundManager_Script::_instance->playMusic_Sound(SoundManager_Script::_instance->gpSound, 0.45f);

    selectedLevel_Prefs = keys::kSelectedLevel.Get();
    tw::Log::Info("LevelNumberStoredInPrefs" + std::to_string(selectedLevel_Prefs));
    selectedTrain = keys::kSelectedTrain.Get();

    tw::Time::SetTimeScale(1.0f);
    currentScore = 0;
    SetText(currentScoreText, "0");

    keys::kChartBoostPart.Set(1);
    tw::Log::Info("Hide Banner and Log Screen Event Call Sent");
    level_services::LogLevelStarted("User started playing Level Number ",
                                    std::to_string(selectedLevel_Prefs));
    level_services::HideBanner();

    BeginOpening();
    // The run's volume sliders belong in the pause dialog here, not over the driving display.
    if (SoundManager_Script* sm = SoundManager_Script::_instance.get())
        if (tw::Transform* t = sm->transform()->Find("SoundSettings")) {
            soundSettings_ = t->gameObject();
            soundSettingsWasShown_ = soundSettings_->activeSelf();
            Show(soundSettings_, false);
        }
}

void Gameplay_Script_Handler::BeginOpening() {
    tw::World& w = *world();
    // Levels and trains named by template fill the empty entries; only the level played is copied.
    if (totalLevels.size() < levelTemplates.size()) totalLevels.resize(levelTemplates.size());
    if (selectedLevel_Prefs >= 0 && selectedLevel_Prefs < int(totalLevels.size()) &&
        !totalLevels[std::size_t(selectedLevel_Prefs)] &&
        std::size_t(selectedLevel_Prefs) < levelTemplates.size()) {
        const std::string& path = levelTemplates[std::size_t(selectedLevel_Prefs)];
        if (tw::GameObject* tmpl = path.empty() ? nullptr : w.templates().Find(path)) {
            // Copied inactive, under a holder that is inactive while the copy is made, so nothing in
            // the level wakes before loadNextLevel activates it.
            tw::GameObject* holder = w.CreateGameObject("Levels");
            holder->SetActive(false);
            tw::GameObject* copy = w.Instantiate(*tmpl, holder->transform());
            copy->name = "Level" + std::to_string(selectedLevel_Prefs);
            copy->SetActive(false);
            holder->SetActive(true);
            totalLevels[std::size_t(selectedLevel_Prefs)] = copy;
        }
    }
    if (trains.size() < trainTemplates.size()) trains.resize(trainTemplates.size());
    for (std::size_t i = 0; i < trainTemplates.size(); ++i)
        if (!trains[i] && !trainTemplates[i].empty()) trains[i] = w.templates().Find(trainTemplates[i]);

    tw::GameObject* level = levelObject();
    if (tw::GameObject* route = Child(level, 3))
        pathN = route->GetComponent<Vantor::Trackwright::pathNodes>();

    if (level) {
        if (selectedLevel_Prefs > 10)
            Show(CargoEnviornment, true);
        else
            Show(TransportEnviornment, true);
        loadNextLevel(selectedLevel_Prefs);
    } else {
        tw::Log::Error("Gameplay_Script_Handler: no level object for level " +
                       std::to_string(selectedLevel_Prefs));
    }

    StartCoroutine(loadScreenDisplay());

    player = w.FindWithTag("Player");
    BuildCameraCycle();
    ApplyTrainPerformance();

    if (directionLight) {
        if (selectedLevel_Prefs == 8) directionLight->transform()->SetEulerAngles({-10.0f, 30.0f, 0.0f});
        if (selectedLevel_Prefs == 7) directionLight->transform()->SetEulerAngles({-5.0f, 30.0f, 0.0f});
    }

    if (_hud) breakingFactor = _hud->slidingIncreaingDecresingFactor;
    temp.clear();
    for (tw::GameObject* amb : w.FindGameObjectsWithTag("Train_Amb")) temp.emplace_back(amb);

    hide_all_game_play_buttons();

    if (speedText) redColor = speedText->color;
    if (currentScoreText) greenColor = currentScoreText->color;
    if (speedText) speedText->color = greenColor;

    SetText(currentLimit, "30");
    keys::kSpeedLimit.Set(30.0f);

    if (keys::kSelectedLevel.Get() == 1) HandleAccelerateTutorial(true);

    if (IsWaterLevel(selectedLevel_Prefs))
        WaterLevel();
    else
        Not_WaterLevel();
}

void Gameplay_Script_Handler::BuildCameraCycle() {
    totalPlayer_Cameras.assign(5, {});
    totalPlayer_Cameras[0] = world()->FindWithTag("MainCamera");
    SplineWalker* walker = player ? player->GetComponent<SplineWalker>() : nullptr;
    if (!walker) return;
    for (std::size_t i = 0; i < walker->additionalCameras.size() && i + 1 < 5; ++i)
        totalPlayer_Cameras[i + 1] = walker->additionalCameras[i];
}

void Gameplay_Script_Handler::ApplyTrainPerformance() {
    struct Performance {
        float maxSpeed;
        float step;  // < 0: the scene's step stays
    };
    static constexpr Performance kTrains[] = {{10, -1}, {15, 0.035f}, {20, 0.045f}, {25, 0.05f}, {25, 0.05f}};
    if (selectedTrain < 0 || selectedTrain > 4) return;
    const Performance& p = kTrains[selectedTrain];
    train_MaxSpeed = p.maxSpeed;
    if (p.step >= 0 && _hud) _hud->slidingIncreaingDecresingFactor = p.step;
}

void Gameplay_Script_Handler::WireStopSlot() {
    // The level's first intermediate stop fills its slot of PickUp_SecondStage, unless the scene did.
    auto* pick = GetComponent<PickUp_SecondStage>();
    const int slot = StopSlotForLevel(selectedLevel_Prefs);
    tw::GameObject* level = levelObject();
    if (!pick || slot < 0 || !level) return;
    const auto stops = level->GetComponentsInChildren<LevelStop>(true);
    if (stops.empty()) return;
    const std::size_t i = std::size_t(slot);
    if (pick->trainSec_Stops.size() <= i) pick->trainSec_Stops.resize(i + 1);
    if (pick->trainStop_Person.size() <= i) pick->trainStop_Person.resize(i + 1);
    if (pick->endStopper.size() <= i) pick->endStopper.resize(i + 1);
    if (!pick->trainSec_Stops[i]) pick->trainSec_Stops[i] = stops.front()->gameObject();
    if (!pick->trainStop_Person[i]) pick->trainStop_Person[i] = stops.front()->passengers;
    if (!pick->endStopper[i]) pick->endStopper[i] = stops.front()->endStopper;
    if (!pick->doorOpen) pick->doorOpen = otherDoor_OpenButton;
}

void Gameplay_Script_Handler::loadNextLevel(int levelNumber) {
    if (levelNumber < 0 || levelNumber >= int(totalLevels.size()) || !totalLevels[std::size_t(levelNumber)])
        return;
    totalLevels[std::size_t(levelNumber)]->SetActive(true);
    WireStopSlot();
    tw::Log::Info("TrainNumberSelected:" + std::to_string(selectedTrain) + "/" +
                  std::to_string(keys::kSelectedTrain.Get()));

    tw::GameObject* start = Child(levelObject(), 2);
    tw::GameObject* tmpl = selectedTrain >= 0 && selectedTrain < int(trains.size())
                               ? trains[std::size_t(selectedTrain)].get()
                               : nullptr;
    if (start && tmpl) {
        tw::GameObject* train =
            world()->Instantiate(*tmpl, start->transform()->position(), start->transform()->rotation());
        if (!train->activeSelf()) train->SetActive(true);
        // The locomotive carries the stop detector and the odometer; templates without them get them here.
        for (tw::GameObject* loco : world()->FindGameObjectsWithTag("Player")) {
            if (!loco->GetComponent<LevelCompleteCall_Handler>())
                loco->AddComponent<LevelCompleteCall_Handler>();
            if (!loco->GetComponent<CalculateMileage>()) loco->AddComponent<CalculateMileage>();
        }
    } else {
        tw::Log::Error("Gameplay_Script_Handler: no train " + std::to_string(selectedTrain) +
                       " or start point");
    }

    if (auto* timer = GetComponent<TimeScript>()) {
        const std::size_t i = std::size_t(selectedLevel_Prefs - 1);
        if (selectedLevel_Prefs >= 1 && i < totalTime_Aloted.size()) timer->TimerVal = totalTime_Aloted[i];
        timer->initalized = true;
        timer->Stop = true;
    }
}

tw::Coroutine Gameplay_Script_Handler::loadScreenDisplay() {
    Show(loadingScreenObject, true);
    co_await tw::WaitForSeconds(4.0f);
    Show(loadingScreenObject, false);
    if (tw::GameObject* cut = Child(Child(levelObject(), 1), 0)) {
        // The cut scene's end shows the door button; a cut scene made without that event gets it here.
        if (!cut->GetComponent<CutScene_CompleteDoor_Enabler>())
            cut->AddComponent<CutScene_CompleteDoor_Enabler>();
        if (!cut->GetComponent<AnimationEndEvent>())
            cut->AddComponent<AnimationEndEvent>()->fallbackSeconds = 3.0f;
        if (auto* anim = cut->GetComponent<tw::Animator>()) {
            anim->SetEnabled(true);
            // An animator rests at the end of its default state; the cut scene plays it from the start.
            if (!anim->defaultState.empty()) anim->Play(anim->defaultState);
        }
    }
    initializeObjective_Text();
}

void Gameplay_Script_Handler::initializeObjective_Text() {
    const std::size_t i = std::size_t(selectedLevel_Prefs - 1);
    objective_text(selectedLevel_Prefs >= 1 && i < objectiveText.size() ? objectiveText[i] : std::string());
}

void Gameplay_Script_Handler::objective_text(std::string text) {
    if (tw::GameObject* label = Child(Child(objective_dailoug.get(), 0), 1))
        if (auto* t = label->GetComponent<tw::Text>()) t->SetText(std::move(text));
    Show(objective_dailoug, true);
}

void Gameplay_Script_Handler::Start() {
    if (selectedLevel_Prefs > 10) {
        StartCoroutine(delayed_Door_Close_Event());
        Show(Skip, false);
        Show(openDoor_button, false);
    }
}

void Gameplay_Script_Handler::Ok_dailoug_pressed() {
    Show(objective_dailoug, false);
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
    if (selectedLevel_Prefs <= 10)
        StartCoroutine(showTicketCounterCutScene(selectedLevel_Prefs));
    else
        show_all_game_play_buttons();
}

bool Gameplay_Script_Handler::LeftBehind(tw::GameObject& stop) const {
    // A stop the train ran past without stopping: behind the locomotive and clear of its volume, so the
    // label moves on rather than counting the way back to it.
    if (!player) return false;
    const tw::Transform* loco = player->transform();
    const glm::vec3 toStop = stop.transform()->position() - loco->position();
    float reach = 0.0f;
    if (auto* box = stop.GetComponent<tw::BoxCollider>()) {
        const glm::vec3 extent = box->size * stop.transform()->lossyScale();
        reach = 0.5f * std::max({extent.x, extent.y, extent.z});
    }
    return glm::dot(loco->forward(), toStop) < 0.0f && glm::length(toStop) > reach + 20.0f;
}

void Gameplay_Script_Handler::UpdateNextStop() {
    tw::GameObject* target = nullptr;
    bool final = false;
    for (tw::GameObject* stop : world()->FindGameObjectsWithTag("Train_Stop"))
        if (auto* box = stop->GetComponent<tw::BoxCollider>(); box && box->enabled() && !LeftBehind(*stop)) {
            target = stop;
            break;
        }
    if (!target) {
        target = world()->FindWithTag("LevelComplete_Call");
        final = true;
    }
    if (!target || !player) {
        nextStopDistance = -1.0f;
        SetText(nextStopText, "");
        return;
    }
    nextStopDistance = glm::distance(player->transform()->position(), target->transform()->position());
    SetText(nextStopText, std::string(final ? "STATION " : "NEXT STOP ") + F0(nextStopDistance) + " m");
}

void Gameplay_Script_Handler::Update() {
    UpdateNextStop();
    CheckEndOfLine();
    // The back key pauses a level in play; behind an outcome or an open pause dialog it does nothing
    // (a pause there would let "resume" bring the driving buttons back over the result).
    if (tw::Platform().BackKeyDown() && !level_complete_or_fail_event && !paused_) pause_game_play();
    if (level_complete_test) {
        level_complete_test = false;
        level_complete_dailoug();
    }
    if (level_fail_test) {
        level_fail_test = false;
        level_fail_dailoug();
    }
}

void Gameplay_Script_Handler::OnDisable() {
    level_services::HideBigBanner();
}

void Gameplay_Script_Handler::OnDestroy() {
    Show(soundSettings_, soundSettingsWasShown_);
    if (gsh.get() == this) gsh = nullptr;
    Vantor::Trackwright::LevelLink& link = Vantor::Trackwright::CurrentLevel();
    if (link.controller.get() == this) link = {};
}

// ---------------------------------------------------------------- cameras and buttons

void Gameplay_Script_Handler::changeCamera_Angles() {
    if (totalPlayer_Cameras.size() < 5) totalPlayer_Cameras.resize(5);
    // Positions without a camera are passed over, so every press shows a view.
    for (int tries = 0; tries < 5; ++tries) {
        currentCameras += 1;
        if (currentCameras >= 5) currentCameras = 0;
        if (currentCameras == 0 || totalPlayer_Cameras[std::size_t(currentCameras)]) break;
    }
    for (auto& cam : totalPlayer_Cameras) Show(cam, false);
    Show(totalPlayer_Cameras[std::size_t(currentCameras)], true);
}

void Gameplay_Script_Handler::hide_all_game_play_buttons() {
    Show(gp_1, false);
    Show(gp_2, false);
    Show(gp_3, false);
    if (_hud) _hud->applyBrakes_Up();
}

void Gameplay_Script_Handler::show_all_game_play_buttons() {
    Show(gp_1, true);
    Show(gp_2, true);
    Show(gp_3, true);
}

// ---------------------------------------------------------------- pause and leaving

void Gameplay_Script_Handler::SetTrainSound(bool on) {
    tw::GameObject* loco = player.get();
    if (loco) {
        if (tw::AudioSource* engine = EngineSource(loco)) engine->SetEnabled(on);
        if (on)
            if (auto* sound = loco->GetComponent<Vantor::Trackwright::KXTrainSoundController>())
                sound->setBackgroundSound(true);
    }
    for (auto& amb : temp)
        if (amb)
            if (auto* src = amb->GetComponent<tw::AudioSource>()) src->SetEnabled(on);
}

void Gameplay_Script_Handler::pause_game_play() {
    if (SoundManager_Script::_instance) {
        SoundManager_Script::_instance->buttonClickSound();
        SoundManager_Script::_instance->gp_Sound_Stop();
    }
    SetTrainSound(false);
    hide_all_game_play_buttons();
    if (auto* timer = GetComponent<TimeScript>()) timer->Stop = true;
    Show(pause_dailoug, true);
    Show(soundSettings_, true);
    paused_ = true;
    StartCoroutine(showAd(++pauseSerial_));
}

void Gameplay_Script_Handler::resume_game_play() {
    level_services::HideBigBanner();
    if (SoundManager_Script::_instance) {
        SoundManager_Script::_instance->buttonClickSound();
        SoundManager_Script::_instance->gp_Sound_Resume();
    }
    SetTrainSound(true);
    if (auto* timer = GetComponent<TimeScript>()) timer->Stop = false;
    show_all_game_play_buttons();
    Show(pause_dailoug, false);
    Show(soundSettings_, false);
    paused_ = false;
    tw::Time::SetTimeScale(1.0f);
}

void Gameplay_Script_Handler::restart_game_play() {
    level_services::HideBigBanner();
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
    tw::Time::SetTimeScale(1.0f);
    world()->scenes().LoadScene(world()->scenes().activeIndex());
}

void Gameplay_Script_Handler::home() {
    level_services::HideBigBanner();
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
    tw::Time::SetTimeScale(1.0f);
    world()->scenes().LoadScene(1);
}

// ---------------------------------------------------------------- tutorials, water, respawn

void Gameplay_Script_Handler::HandleAccelerateTutorial(bool check) {
    Show(AccelerateTutorial, check);
}

void Gameplay_Script_Handler::HandleTurnRightTutorial(bool check) {
    Show(TurnRightTutorial, check);
}

void Gameplay_Script_Handler::HandleBreakTutorial(bool check) {
    if (!BrakeTutorial) return;
    // The prompt is shown only while it pulses, so it never sits over the display unasked.
    Show(BrakeTutorial, check);
    if (auto* anim = BrakeTutorial->GetComponent<tw::Animator>()) anim->SetEnabled(check);
    if (!check) BrakeTutorial->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void Gameplay_Script_Handler::WaterLevel() {
    Show(waterEffect, true);
    Show(waterEffect_image, true);
    tw::RenderSettings::SetFog(true);
}

void Gameplay_Script_Handler::Not_WaterLevel() {
    Show(waterEffect, false);
    Show(waterEffect_image, false);
    tw::RenderSettings::SetFog(false);
}

void Gameplay_Script_Handler::setRespawnPoint() {
    if (SplineWalker* w = player ? player->GetComponent<SplineWalker>() : nullptr) w->setRespawnPoint();
}

void Gameplay_Script_Handler::getBackToRespawnPoint() {
    if (SplineWalker* w = player ? player->GetComponent<SplineWalker>() : nullptr) w->getBackToRespawnPoint();
}

// ---------------------------------------------------------------- registration

TW_COMPONENT(Gameplay_Script_Handler, tw::Component) {
    using G = Gameplay_Script_Handler;
    r.Field("objective_dailoug", &G::objective_dailoug);
    r.Field("objectiveText", &G::objectiveText);
    r.Field("gp_1", &G::gp_1);
    r.Field("gp_2", &G::gp_2);
    r.Field("gp_3", &G::gp_3);
    r.Field("loadingScreenObject", &G::loadingScreenObject);
    r.Field("pause_dailoug", &G::pause_dailoug);
    r.Field("level_fail", &G::level_fail);
    r.Field("level_complete", &G::level_complete);
    r.Field("totalLevels", &G::totalLevels);
    r.Field("trains", &G::trains);
    r.Field("AccelerateTutorial", &G::AccelerateTutorial);
    r.Field("TurnRightTutorial", &G::TurnRightTutorial);
    r.Field("BrakeTutorial", &G::BrakeTutorial);
    r.Field("level_complete_or_fail_event", &G::level_complete_or_fail_event);
    r.Field("displayAdsOnce", &G::displayAdsOnce);
    r.Field("level_complete_test", &G::level_complete_test);
    r.Field("level_fail_test", &G::level_fail_test);
    r.Field("rate_us_dialoug", &G::rate_us_dialoug);
    r.Field("openDoor_button", &G::openDoor_button);
    r.Field("player", &G::player);
    r.Field("selectedLevel_Prefs", &G::selectedLevel_Prefs);
    r.Field("selectedTrain", &G::selectedTrain);
    r.Field("currentCameras", &G::currentCameras);
    r.Field("_hud", &G::_hud);
    r.Field("pathN", &G::pathN);
    r.Field("speedText", &G::speedText);
    r.Field("failReasonText", &G::failReasonText);
    r.Field("currentScoreText", &G::currentScoreText);
    r.Field("currentLimit", &G::currentLimit);
    r.Field("currentScore", &G::currentScore);
    r.Field("totalTime_Aloted", &G::totalTime_Aloted);
    r.Field("totalPlayer_Cameras", &G::totalPlayer_Cameras);
    r.Field("train_MaxSpeed", &G::train_MaxSpeed);
    r.Field("doors", &G::doors);
    r.Field("door_Open_button", &G::door_Open_button);
    r.Field("otherDoor_OpenButton", &G::otherDoor_OpenButton);
    r.Field("directionLight", &G::directionLight);
    r.Field("trainStarted", &G::trainStarted);
    r.Field("CargoEnviornment", &G::CargoEnviornment);
    r.Field("TransportEnviornment", &G::TransportEnviornment);
    r.Field("waterEffect", &G::waterEffect);
    r.Field("waterEffect_image", &G::waterEffect_image);
    r.Field("TicketCounterCutScene", &G::TicketCounterCutScene);
    r.Field("totalMillage", &G::totalMillage);
    r.Field("breakingFactor", &G::breakingFactor);
    r.Field("mileageText", &G::mileageText);
    r.Field("Skip", &G::Skip);
    r.Field("temp", &G::temp);
    r.Field("coinsEarned", &G::coinsEarned);
    r.Field("HornButton", &G::HornButton);
    r.Field("congratsText", &G::congratsText);
    r.Field("milageText", &G::milageText);
    r.Field("coinText", &G::coinText);
    r.Field("unlockNewTrain", &G::unlockNewTrain);
    r.Field("hornClip", &G::hornClip);
    r.Field("announcementClip", &G::announcementClip);
    r.Field("storePageAddress", &G::storePageAddress);
    r.Field("levelTemplates", &G::levelTemplates);
    r.Field("trainTemplates", &G::trainTemplates);
    r.Field("nextStopText", &G::nextStopText);
    r.Field("nextStopDistance", &G::nextStopDistance);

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
    r.Method("setFailReason", &G::setFailReason);
    r.Method("next_button_pressed", &G::next_button_pressed);
    r.Method("rateUSButton", &G::rateUSButton);
    r.Method("not_now_rate", &G::not_now_rate);
    r.Method("newTrainUnlock", &G::newTrainUnlock);
    r.Method("unlockNow", &G::unlockNow);
    r.Method("notNowUnlock_Train", &G::notNowUnlock_Train);
    r.Method("addMilliage", &G::addMilliage);
    r.Method("openDoor", &G::openDoor);
    r.Method("skipanimations", &G::skipanimations);
    r.Method("displayedSpeed", &G::displayedSpeed);
    r.Method("isHornAnimating", &G::isHornAnimating);
    r.Method("doorsOpen", &G::doorsOpen);
    r.Method("scoreUnlocked", &G::scoreUnlocked);
    r.Method("pauseSerial", &G::pauseSerial);
    r.Method("lastDisplayedSpeed", &G::lastDisplayedSpeed);
}

}  // namespace game
