// A level built as the game builds it (from its route file, or from a route written in the test), active
// in the test's world with its track-side items, and a train on its start point driven by setting its
// walker's speed.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "level/route/route_builder.h"
#include "level/route/route_templates.h"
#include "motion/level_link.h"
#include "state/pref_keys.h"
#include "world/explosion_effect.h"
#include "world_fixture.h"

namespace worldtest {

using Vantor::Trackwright::pathNodes;

class LevelRoute : public WorldTest {
protected:
    // Level n as the game builds it, or the level written in `routeText` (a passenger level).
    explicit LevelRoute(int n = 1, const char* routeText = nullptr) {
        game::keys::kSelectedLevel.Set(2);  // the tutorial's freezes are tested on their own
        controller = Controller();
        if (routeText) {
            game::route::RouteParseResult parsed = game::route::ParseRoute(routeText, "test.route");
            EXPECT_TRUE(parsed.route) << (parsed.errors.empty() ? "" : parsed.errors[0].ToString());
            level = game::route::BuildRoute(world(), *parsed.route, false).level;
        } else {
            GameObject* tmpl = world().templates().Find(game::route::LevelTemplatePath(n));
            EXPECT_NE(tmpl, nullptr);
            level = world().Instantiate(*tmpl);
        }
        level->SetActive(true);
        route = level->transform()->GetChild(3)->gameObject()->GetComponent<pathNodes>();
        controller->pathN = route;
        auto& link = Vantor::Trackwright::CurrentLevel();
        link.controller = controller;
        link.route = [this] { return tw::Ref<pathNodes>(route); };
        link.displaySpeed = [](float) {};
        tw::Transform* start = level->transform()->GetChild(2);
        GameObject* train =
            world().templates().Find(game::route::TrainTemplatePath(n > 10 ? 4 : (n - 1) % 4));
        loco = world().Instantiate(*train, start->position(), start->rotation());
        controller->player = loco;
    }
    ~LevelRoute() override { Vantor::Trackwright::CurrentLevel() = {}; }

    template <class T>
    std::vector<T*> All() {
        return level->GetComponentsInChildren<T>(true);
    }
    SplineWalker* Walker() { return loco->GetComponent<SplineWalker>(); }
    // Drives at `speed` until `done` holds or `seconds` have passed; returns whether it held.
    template <class Done>
    bool Drive(float speed, double seconds, Done done) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (Walker()->speed > 0) Walker()->speed = speed;
            rt.Frame();
            if (std::getenv("L1_DEBUG") && i % 120 == 0)
                printf("t %.1f pos %.1f %.1f speed %.1f wp %d pn %d scale %g\n", tw::Time::time(),
                       loco->transform()->position().x, loco->transform()->position().z, Walker()->speed,
                       Walker()->currentWayPoint, Walker()->currentPathNode, tw::Time::timeScale());
            if (done()) return true;
        }
        return false;
    }
    int Explosions() { return int(world().FindObjectsOfType<game::ExplosionEffect>().size()); }

    game::Gameplay_Script_Handler* controller;
    GameObject* level;
    GameObject* loco;
    pathNodes* route;
};

}  // namespace worldtest
