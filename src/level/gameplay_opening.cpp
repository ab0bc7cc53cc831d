/*
 * Sets a level run up in one pass and then opens it to the player over a few seconds. Begin reads
 * the chosen level and train from the stored keys, fills the controller's level and train lists
 * from templates, and only then shows the level, because activating it and placing the train read
 * those lists. The locomotive is looked up and set up after that. A coroutine started on the way
 * takes down the loading screen later, starts the cut scene and opens the objective dialog, whose
 * confirmation leads to the ticket office or to driving. The steps share their results through the
 * controller alone.
 */
#include "level/gameplay_opening.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "level/cameras_mileage.h"
#include "level/gameplay_script_handler.h"
#include "level/hud.h"
#include "level/level_layout.h"
#include "level/level_services.h"
#include "level/level_settings.h"
#include "level/level_util.h"
#include "level/stations.h"
#include "level/time_script.h"
#include "motion/object_helpers.h"
#include "motion/path_nodes.h"
#include "state/pref_keys.h"
#include "state/sound_manager_script.h"

namespace game::gameplay {

using level_layout::Role;
using level_util::SetText;
using level_util::Show;

namespace {

// The posted limit every level starts with.
constexpr float kStartingLimit = 30.0f;

}  // namespace

void Opening::Begin(Gameplay_Script_Handler& g) {
    if (SoundManager_Script::_instance)
        SoundManager_Script::_instance->playMusic_Sound(SoundManager_Script::_instance->gpSound, 0.45f);

    g.selectedLevel_Prefs = keys::kSelectedLevel.Get();
    tw::Log::Info("LevelNumberStoredInPrefs" + std::to_string(g.selectedLevel_Prefs));
    g.selectedTrain = keys::kSelectedTrain.Get();

    // Pausing and finishing a level leave the time scale close to zero. The loading screen waits
    // in game time, so without this reset it would hardly ever go away.
    tw::Time::SetTimeScale(1.0f);
    g.currentScore = 0;
    SetText(g.currentScoreText, "0");

    keys::kChartBoostPart.Set(1);
    tw::Log::Info("Hide Banner and Log Screen Event Call Sent");
    level_services::LogLevelStarted("User started playing Level Number ",
                                    std::to_string(g.selectedLevel_Prefs));
    level_services::HideBanner();

    // These two fill the lists that LoadLevel and PlaceTrain read, so both have to run before
    // ShowLevel.
    CopyLevelTemplate(g);
    ResolveTrainTemplates(g);
    ShowLevel(g);
    // Only the start of the opening sequence: the rest of Begin runs on without waiting for it,
    // and the cut scene and the objective follow once the 4 seconds are over.
    g.StartCoroutine(LoadingScreen(g));

    tw::World& w = *g.world();
    // The lookup by tag comes after the level is shown, since the locomotive is an instance made
    // by PlaceTrain and not there before.
    g.player = w.FindWithTag("Player");
    g.cameras().Build(g);
    g.driving().ApplyLocomotive(g);
    if (g._hud) g.breakingFactor = g._hud->slidingIncreaingDecresingFactor;
    // The list is rebuilt from the objects tagged Train_Amb in the world. Pausing and the end of
    // the level later switch their sounds through it.
    g.temp.clear();
    for (tw::GameObject* amb : w.FindGameObjectsWithTag("Train_Amb")) g.temp.emplace_back(amb);
    g.hide_all_game_play_buttons();
    g.driving().TakeReadoutColours(g);

    // The readout and the stored key start from the same constant, so the limit displayed and the
    // limit read from the key agree.
    SetText(g.currentLimit, level_util::F0(kStartingLimit));
    keys::kSpeedLimit.Set(kStartingLimit);
    if (keys::kSelectedLevel.Get() == 1) g.HandleAccelerateTutorial(true);
    ApplyLevelSettings(g);
}

void Opening::CopyLevelTemplate(Gameplay_Script_Handler& g) {
    // Levels named by template fill the empty entries; only the level played is copied.
    const int n = g.selectedLevel_Prefs;
    // The list only grows, so levels already placed in it keep their entries: with 3 entries and
    // 12 templates it gets 9 empty ones. Levels that are never copied still count in its size,
    // which NextLevel uses to tell whether another level follows.
    if (g.totalLevels.size() < g.levelTemplates.size()) g.totalLevels.resize(g.levelTemplates.size());
    // The negative test comes first, so the casts to an unsigned index never see a negative
    // number. An entry that is already filled is kept and its template ignored.
    if (n < 0 || n >= int(g.totalLevels.size()) || g.totalLevels[std::size_t(n)] ||
        std::size_t(n) >= g.levelTemplates.size())
        return;
    tw::World& w = *g.world();
    const std::string& path = g.levelTemplates[std::size_t(n)];
    tw::GameObject* tmpl = path.empty() ? nullptr : w.templates().Find(path);
    // A template that is unnamed or not found leaves the entry empty, and LoadLevel then returns
    // without placing a train.
    if (!tmpl) return;
    // Copied inactive, under a holder that is inactive while the copy is made, so nothing in the level
    // wakes before LoadLevel activates it.
    tw::GameObject* holder = w.CreateGameObject("Levels");
    holder->SetActive(false);
    tw::GameObject* copy = w.Instantiate(*tmpl, holder->transform());
    copy->name = "Level" + std::to_string(n);
    // The copy's own flag goes down before the holder is switched on. The other way round,
    // activating the holder would wake the whole level here.
    copy->SetActive(false);
    holder->SetActive(true);
    g.totalLevels[std::size_t(n)] = copy;
}

// Unlike the level, a train is not copied here: the entry points at the template itself, and
// PlaceTrain makes the instance. Entries already set win over templates, and a failed search
// leaves a null that PlaceTrain reports.
void Opening::ResolveTrainTemplates(Gameplay_Script_Handler& g) {
    if (g.trains.size() < g.trainTemplates.size()) g.trains.resize(g.trainTemplates.size());
    for (std::size_t i = 0; i < g.trainTemplates.size(); ++i)
        if (!g.trains[i] && !g.trainTemplates[i].empty())
            g.trains[i] = g.world()->templates().Find(g.trainTemplates[i]);
}

void Opening::ShowLevel(Gameplay_Script_Handler& g) {
    tw::GameObject* level = g.levelObject();
    if (tw::GameObject* route = level_layout::Find(level, Role::Route))
        g.pathN = route->GetComponent<Vantor::Trackwright::pathNodes>();
    if (!level) {
        tw::Log::Error("Gameplay_Script_Handler: no level object for level " +
                       std::to_string(g.selectedLevel_Prefs));
        return;
    }
    // The surroundings change after level 10: level 10 still shows TransportEnviornment, level 11
    // shows CargoEnviornment. ClearSurroundingsOffTheLine makes the same choice, so the two
    // conditions must stay alike.
    Show(g.selectedLevel_Prefs > 10 ? g.CargoEnviornment : g.TransportEnviornment, true);
    g.loadNextLevel(g.selectedLevel_Prefs);
    ClearSurroundingsOffTheLine(g, *level);
}

void Opening::ClearSurroundingsOffTheLine(Gameplay_Script_Handler& g, const tw::GameObject& level) {
    // The country around the levels is one ring of far hills for all of them; a long line may run into
    // one, and the train then drives through the inside of a hill. Such a hill is left out for this level.
    tw::GameObject* surroundings =
        (g.selectedLevel_Prefs > 10 ? g.CargoEnviornment : g.TransportEnviornment).get();
    if (!surroundings) return;
    std::vector<glm::vec2> line;
    // Inactive path containers are included, and heights are dropped, so a hill is judged by its
    // distance on the ground plan. Without any nodes the line is empty and every hill stays.
    for (auto* container : level.GetComponentsInChildren<Vantor::Trackwright::pathNodes>(true))
        for (const auto& node : container->nodes)
            if (node) line.push_back({node->transform()->position().x, node->transform()->position().z});
    constexpr float kMargin = 40.0f;
    for (tw::MeshRenderer* r : surroundings->GetComponentsInChildren<tw::MeshRenderer>(true)) {
        if (r->gameObject()->name != "farHill" || !r->mesh) continue;
        const glm::vec3 at = r->gameObject()->transform()->position();
        // Half the longer side of the mesh, scaled, plus the margin: a hill 200 by 120 at scale
        // 1.5 reaches 0.5 * 200 * 1.5 + 40 = 190, so a node 180 away hides it and one 195 away
        // does not.
        const float reach = 0.5f * std::max(r->mesh->bounds.Size().x, r->mesh->bounds.Size().z) *
                                r->gameObject()->transform()->lossyScale().x +
                            kMargin;
        for (glm::vec2 p : line)
            if (glm::distance(p, glm::vec2(at.x, at.z)) < reach) {
                r->gameObject()->SetActive(false);
                break;
            }
    }
}

void Opening::ApplyLevelSettings(Gameplay_Script_Handler& g) {
    const LevelSettings defaults;
    const LevelSettings* settings = g.levelSettings();
    // A level without settings of its own runs on the default values, so the water, its image and
    // the fog are set explicitly either way. The sun is turned only where the settings ask for it.
    if (!settings) settings = &defaults;
    if (g.directionLight && settings->turnsSun)
        g.directionLight->transform()->SetEulerAngles({settings->sunPitch, settings->sunYaw, 0.0f});
    ShowWater(g, settings->water);
}

void Opening::ShowWater(Gameplay_Script_Handler& g, bool on) {
    Show(g.waterEffect, on);
    Show(g.waterEffect_image, on);
    tw::RenderSettings::SetFog(on);
}

// The countdown goes by selectedLevel_Prefs and not by levelNumber, so callers have to pass the
// selected level. An index out of range or an empty entry leaves everything as it was.
void Opening::LoadLevel(Gameplay_Script_Handler& g, int levelNumber) {
    if (levelNumber < 0 || levelNumber >= int(g.totalLevels.size()) ||
        !g.totalLevels[std::size_t(levelNumber)])
        return;
    g.totalLevels[std::size_t(levelNumber)]->SetActive(true);
    g.doorParts().WireStopSlot(g);
    tw::Log::Info("TrainNumberSelected:" + std::to_string(g.selectedTrain) + "/" +
                  std::to_string(keys::kSelectedTrain.Get()));
    PlaceTrain(g);
    ArmCountdown(g);
}

void Opening::PlaceTrain(Gameplay_Script_Handler& g) {
    tw::GameObject* start = level_layout::Find(g.levelObject(), Role::StartPoint);
    const int t = g.selectedTrain;
    // An index outside the list counts as a missing train, just like an empty entry; the level
    // then stays without one and the error is logged.
    tw::GameObject* tmpl = t >= 0 && t < int(g.trains.size()) ? g.trains[std::size_t(t)].get() : nullptr;
    if (!start || !tmpl) {
        tw::Log::Error("Gameplay_Script_Handler: no train " + std::to_string(t) + " or start point");
        return;
    }
    tw::World& w = *g.world();
    tw::GameObject* train =
        w.Instantiate(*tmpl, start->transform()->position(), start->transform()->rotation());
    if (!train->activeSelf()) train->SetActive(true);
    // The locomotive carries the stop detector and the odometer; templates without them get them here.
    for (tw::GameObject* loco : w.FindGameObjectsWithTag("Player")) {
        // The outcome code finds both on the player: one holds the flag that a stop is being
        // handled, the other the distance driven. Looking first keeps a template's own component
        // instead of adding a second.
        if (!loco->GetComponent<LevelCompleteCall_Handler>()) loco->AddComponent<LevelCompleteCall_Handler>();
        if (!loco->GetComponent<CalculateMileage>()) loco->AddComponent<CalculateMileage>();
    }
}

void Opening::ArmCountdown(Gameplay_Script_Handler& g) {
    auto* timer = g.GetComponent<TimeScript>();
    if (!timer) return;
    // Levels count from 1 and the list from 0, so level 3 takes entry 2. For level 0 the cast
    // wraps to a huge number, which the test for at least 1 keeps from being used. A level without
    // an entry leaves TimerVal as it was.
    const std::size_t i = std::size_t(g.selectedLevel_Prefs - 1);
    if (g.selectedLevel_Prefs >= 1 && i < g.totalTime_Aloted.size()) timer->TimerVal = g.totalTime_Aloted[i];
    timer->initalized = true;
    // The time is set but held; resuming from a pause is one place that lowers this flag.
    timer->Stop = true;
}

tw::Coroutine Opening::LoadingScreen(Gameplay_Script_Handler& g) {
    Show(g.loadingScreenObject, true);
    co_await tw::WaitForSeconds(4.0f);
    Show(g.loadingScreenObject, false);
    // The dialog opens right after the animation is started and does not wait for its end.
    StartCutScene(g);
    ShowObjective(g);
}

void Opening::StartCutScene(Gameplay_Script_Handler& g) {
    tw::GameObject* cut = level_layout::Find(g.levelObject(), Role::CutSceneCamera);
    // Without a cut scene camera nothing plays, but the caller still opens the objective dialog.
    if (!cut) return;
    // The cut scene's end shows the door button; a cut scene made without that event gets it here.
    if (!cut->GetComponent<CutScene_CompleteDoor_Enabler>())
        cut->AddComponent<CutScene_CompleteDoor_Enabler>();
    // Both components are in place before the animator starts, so they are there when it ends. The
    // 3 seconds apply only to an event added here; an existing one keeps its own value.
    if (!cut->GetComponent<AnimationEndEvent>())
        cut->AddComponent<AnimationEndEvent>()->fallbackSeconds = 3.0f;
    if (auto* anim = cut->GetComponent<tw::Animator>()) {
        anim->SetEnabled(true);
        // An animator rests at the end of its default state; the cut scene plays it from the start.
        if (!anim->defaultState.empty()) anim->Play(anim->defaultState);
    }
}

void Opening::ShowObjective(Gameplay_Script_Handler& g) {
    const std::size_t i = std::size_t(g.selectedLevel_Prefs - 1);
    const bool listed = g.selectedLevel_Prefs >= 1 && i < g.objectiveText.size();
    // A level without a listed objective gets an empty text, which clears the label. The dialog is
    // shown all the same, because driving starts from its confirmation.
    SetObjective(g, listed ? g.objectiveText[i] : std::string());
}

void Opening::SetObjective(Gameplay_Script_Handler& g, std::string text) {
    if (tw::GameObject* label = FindChild(g.objective_dailoug.get(), "Panel/Text"))
        if (auto* t = label->GetComponent<tw::Text>()) t->SetText(std::move(text));
    Show(g.objective_dailoug, true);
}

void Opening::ObjectiveConfirmed(Gameplay_Script_Handler& g) {
    Show(g.objective_dailoug, false);
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
    // Up to level 10 the driving buttons, hidden since Begin, are not brought back here; the
    // ticket office runs first.
    if (g.selectedLevel_Prefs <= 10)
        g.StartCoroutine(g.doorParts().TicketOffice(g));
    else
        g.show_all_game_play_buttons();
}

}  // namespace game::gameplay
