// A booted headless runtime and small stand-ins for the train: a locomotive and wagons with walkers and
// colliders, handed straight to the trigger handlers under test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/platform/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "level/gameplay_script_handler.h"
#include "level/hud.h"
#include "motion/spline_walker.h"

namespace worldtest {

using tw::GameObject;
using Vantor::Trackwright::SplineWalker;

class WorldTest : public ::testing::Test {
protected:
    WorldTest() : rt(tw::RuntimeOptions{.persistentPrefs = false}) {
        rt.Boot();
        tw::Log::SetEcho(false);
        tw::Log::Clear();
        tw::Prefs().DeleteAll();
    }

    tw::World& world() { return rt.world(); }

    // An object with a box collider, tagged, with a walker (useKXPath off: it stands still) when asked.
    GameObject* Body(const std::string& name, const std::string& tag, bool walker = true,
                     bool locomotive = false, bool last = false) {
        GameObject* g = world().CreateGameObject(name);
        g->SetTag(tag);
        g->AddComponent<tw::BoxCollider>();
        if (walker) {
            auto* w = g->AddComponent<SplineWalker>();
            w->useKXPath = false;
            w->isLocomotor = locomotive;
            w->isLastVagon = last;
        }
        return g;
    }
    // The scene's level controller on an inactive object (so none of its scene set-up runs), made `gsh`,
    // with a HUD whose junction control rests at 0.5, the driving buttons, the failed dialog and the
    // limit label.
    game::Gameplay_Script_Handler* Controller() {
        GameObject* holder = world().CreateGameObject("GameController");
        holder->SetActive(false);
        auto* c = holder->AddComponent<game::Gameplay_Script_Handler>();
        game::Gameplay_Script_Handler::gsh = c;
        GameObject* hudObject = world().CreateGameObject("HUD");
        hudObject->SetActive(false);
        hud = hudObject->AddComponent<game::HUD>();
        hud->accel_Slider = world().CreateGameObject("accel")->AddComponent<tw::Slider>();
        hud->leftRight_scroll = world().CreateGameObject("leftRight")->AddComponent<tw::Scrollbar>();
        hud->leftRight_scroll->SetValue(0.5f);
        c->_hud = hud;
        c->gp_1 = world().CreateGameObject("gp_1");
        c->gp_2 = world().CreateGameObject("gp_2");
        c->gp_3 = world().CreateGameObject("gp_3");
        c->level_fail = world().CreateGameObject("level_fail");
        c->level_fail->SetActive(false);
        c->currentLimit = world().CreateGameObject("limit")->AddComponent<tw::Text>();
        c->TurnRightTutorial = world().CreateGameObject("TurnRightTutorial");
        c->TurnRightTutorial->SetActive(false);
        c->HornButton = world().CreateGameObject("HornButton");
        c->HornButton->AddComponent<tw::Animator>()->SetEnabled(false);
        c->BrakeTutorial = world().CreateGameObject("BrakeTutorial");
        c->BrakeTutorial->AddComponent<tw::Animator>()->SetEnabled(false);
        return c;
    }
    ~WorldTest() override { game::Gameplay_Script_Handler::gsh = nullptr; }

    tw::Collider& Col(GameObject* g) { return *g->GetComponent<tw::Collider>(); }

    void Run(double seconds) {
        int frames = int(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) rt.Frame();
    }

    tw::Runtime rt;
    game::HUD* hud = nullptr;
};

}  // namespace worldtest
