// A whole level simulated headless: level 1 of the gameplay scene "Level1" with train 0, driven from the
// objective dialog to the complete dialog by the operations the driving controls call (OK, the door
// button twice, full throttle, the junction lever held right through the turn tutorial, the brake held
// at the brake tutorial and before the final station, the stop's door button twice), on the virtual
// clock at 60 frames a second.
//
//   build/release/bench/bench_level
//
// Counters: sim_s (game seconds from load to the complete dialog), x_realtime (simulated seconds per
// second of wall time, the scene load included) and x_realtime_driving (the load left out).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/platform/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "level/gameplay_script_handler.h"
#include "level/hud.h"
#include "level/stations.h"
#include "state/pref_keys.h"

namespace {

using Clock = std::chrono::steady_clock;
using game::Gameplay_Script_Handler;

bool Shown(tw::World& w, const char* path) {
    tw::GameObject* g = w.Find(path);
    return g && g->activeInHierarchy();
}

struct Run {
    double simSeconds = 0;
    double loadWall = 0;
    double driveWall = 0;
    bool completed = false;
};

Run DriveLevelOne() {
    Run out;
    tw::Runtime rt(tw::RuntimeOptions{.persistentPrefs = false});
    rt.Boot();
    tw::World& w = rt.world();
    game::keys::kSelectedLevel.Set(1);
    game::keys::kSelectedTrain.Set(0);
    const auto t0 = Clock::now();
    std::string error;
    if (!w.scenes().LoadNow("Level1", &error)) return out;
    const auto t1 = Clock::now();
    Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
    game::HUD* hud = gsh->_hud.get();
    auto* pick = gsh->GetComponent<game::PickUp_SecondStage>();
    const double dt = 1.0 / 60.0;
    double leverHeldUntil = -1, braking = false;
    for (int frame = 0; frame < 60 * 600 && !Shown(w, "/Canvas/Dialogs/LevelComplete"); ++frame) {
        w.Frame(dt);
        out.simSeconds += dt;
        if (Shown(w, "/Canvas/Dialogs/ObjectiveDialog")) gsh->Ok_dailoug_pressed();
        if (Shown(w, "/Canvas/DrivingDisplay/OpenDoorButton")) gsh->openDoor();
        if (Shown(w, "/Canvas/DrivingDisplay/OtherDoorButton")) {
            if (braking) hud->applyBrakes_Up();
            braking = false;
            pick->trainStopped_PeopleInit();
        }
        const bool driving = Shown(w, "/Canvas/DrivingDisplay/gp_1");
        if (tw::Time::timeScale() < 0.5f && driving) {
            if (Shown(w, "/Canvas/DrivingDisplay/TurnRightTutorial")) {
                hud->setJunction(1.0f);
                leverHeldUntil = out.simSeconds + 8.0;
            } else if (!braking) {
                hud->applyBrakes_Down();
                braking = true;
            }
        }
        if (leverHeldUntil > 0 && out.simSeconds > leverHeldUntil) {
            hud->scrollBar_Up();
            leverHeldUntil = -1;
        }
        const bool finalNext = !w.FindWithTag("Train_Stop") ||
                               !w.FindWithTag("Train_Stop")->GetComponent<tw::BoxCollider>()->enabled();
        if (driving && !braking && finalNext && gsh->nextStopDistance >= 0 && gsh->nextStopDistance < 40) {
            hud->applyBrakes_Down();
            braking = true;
        }
        if (driving && !braking && hud->accel_Slider->value < 1.0f) hud->accel_Slider->SetValue(1.0f);
    }
    const auto t2 = Clock::now();
    out.completed = Shown(w, "/Canvas/Dialogs/LevelComplete");
    out.loadWall = std::chrono::duration<double>(t1 - t0).count();
    out.driveWall = std::chrono::duration<double>(t2 - t1).count();
    tw::SetPrefs(nullptr);
    return out;
}

void BM_WholeLevelHeadless(benchmark::State& state) {
    tw::Log::SetEcho(false);
    Run last;
    for (auto _ : state) {
        last = DriveLevelOne();
        state.SetIterationTime(last.loadWall + last.driveWall);
        if (!last.completed) state.SkipWithError("level 1 did not reach the complete dialog");
    }
    state.counters["sim_s"] = last.simSeconds;
    state.counters["x_realtime"] = last.simSeconds / (last.loadWall + last.driveWall);
    state.counters["x_realtime_driving"] = last.simSeconds / last.driveWall;
    state.counters["load_s"] = last.loadWall;
}
BENCHMARK(BM_WholeLevelHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
