// A small gameplay rig without level content: a controller with its countdown and stop handler, a driving
// display with its slider and junction lever, a standing locomotive (tag "Player") and the dialogs and
// labels the controller fills. Frames are 0.02 s, one physics step each.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/audio/clip.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "level/cameras_mileage.h"
#include "level/gameplay_script_handler.h"
#include "level/hud.h"
#include "level/stations.h"
#include "level/time_script.h"
#include "motion/spline_walker.h"
#include "state/pref_keys.h"

namespace leveltest {

using game::Gameplay_Script_Handler;
using tw::GameObject;

class LevelRig : public ::testing::Test {
protected:
    LevelRig() : rt(tw::RuntimeOptions{.persistentPrefs = false}) {
        rt.Boot();
        tw::Log::SetEcho(false);
        tw::Log::Clear();
    }

    tw::World& world() { return rt.world(); }

    tw::Text* Label(const std::string& name, glm::vec4 colour = glm::vec4(1.0f)) {
        auto* t = world().CreateGameObject(name)->AddComponent<tw::Text>();
        t->color = colour;
        return t;
    }
    GameObject* Dialog(const std::string& name) {
        GameObject* g = world().CreateGameObject(name);
        g->SetActive(false);
        return g;
    }

    // Builds everything for level `level` with train `train` and wakes the controller.
    void Build(int level, int train) {
        game::keys::kSelectedLevel.Set(level);
        game::keys::kSelectedTrain.Set(train);
        loco = world().CreateGameObject("trainLocomotor");
        loco->SetTag("Player");
        engine = loco->AddComponent<tw::AudioSource>();
        auto* w = loco->AddComponent<Vantor::Trackwright::SplineWalker>();
        w->useKXPath = false;
        w->isLocomotor = true;
        w->speed = 0.0f;
        walker = w;

        GameObject* hudObj = world().CreateGameObject("HUD");
        hud = hudObj->AddComponent<game::HUD>();
        accel = world().CreateGameObject("Accel", hudObj->transform())->AddComponent<tw::Slider>();
        lever = world().CreateGameObject("Lever", hudObj->transform())->AddComponent<tw::Scrollbar>();
        lever->SetValue(0.5f);
        hud->accel_Slider = accel;
        hud->leftRight_scroll = lever;

        GameObject* c = world().CreateGameObject("Controller");
        c->SetActive(false);
        c->AddComponent<tw::AudioSource>();
        timer = c->AddComponent<game::TimeScript>();
        timer->TimerText = Label("Timer");
        pickUp = c->AddComponent<game::PickUp_SecondStage>();
        gsh = c->AddComponent<Gameplay_Script_Handler>();
        gsh->_hud = hud;
        gsh->hornClip = tw::Assets::Get<const tw::AudioClip>("Sounds/horn");
        gp1 = world().CreateGameObject("gp_1");
        accel->transform()->SetParent(gp1->transform(), false);
        gsh->gp_1 = gp1;
        gsh->speedText = Label("Speed", {1, 0.2f, 0.2f, 1});
        gsh->currentScoreText = Label("Score", {0.2f, 1, 0.2f, 1});
        gsh->currentLimit = Label("Limit");
        gsh->mileageText = Label("Mileage");
        gsh->coinText = Label("Coins");
        gsh->milageText = Label("MileageCount");
        gsh->level_complete = Dialog("LevelComplete");
        gsh->level_fail = Dialog("LevelFailed");
        gsh->rate_us_dialoug = Dialog("RateUs");
        gsh->unlockNewTrain = Dialog("Unlock");
        gsh->congratsText = Dialog("Congrats");
        gsh->pause_dailoug = Dialog("Pause");
        gsh->totalLevels.resize(21);
        if (levelObject) gsh->totalLevels[std::size_t(level)] = levelObject;
        gsh->totalTime_Aloted.assign(20, 180.0f);
        if (beforeWake) beforeWake();
        c->SetActive(true);
    }

    // Game seconds until the throttle loop has ticked `n` times in all.
    double UntilTicks(int n, double limit = 60.0) {
        double t = 0;
        while (hud->tickCount() < n && t < limit) {
            world().Advance(0.02, 0.02);
            t += 0.02;
        }
        return t;
    }

    // Frames of 0.02 s of real time (one physics step each at time scale 1).
    void Run(double seconds) { world().Advance(seconds, 0.02); }

    tw::Runtime rt;
    // A level object for Build to hand the controller as the level played (set before Build; inactive).
    GameObject* levelObject = nullptr;
    // Runs after Build has set the controller up and before it wakes.
    std::function<void()> beforeWake;
    GameObject* loco = nullptr;
    Vantor::Trackwright::SplineWalker* walker = nullptr;
    tw::AudioSource* engine = nullptr;
    game::HUD* hud = nullptr;
    tw::Slider* accel = nullptr;
    tw::Scrollbar* lever = nullptr;
    GameObject* gp1 = nullptr;
    game::TimeScript* timer = nullptr;
    game::PickUp_SecondStage* pickUp = nullptr;
    Gameplay_Script_Handler* gsh = nullptr;
};

}  // namespace leveltest
