// A whole level simulated headless: level 1 of the gameplay scene "Level1" with train 0, driven from the
// objective dialog to the complete dialog by the operations the driving controls call (OK, the door
// button twice, full throttle, the junction lever held right through the turn tutorial, the brake held
// at the brake tutorial and before the final station, the stop's door button twice), on the virtual
// clock at 60 frames a second.
//
//   build/release/bench/bench_level
//
//   BM_ColdLevelLoad        a fresh process each time (this program run again with --cold-child): from
//                           its spawn to the end of the first frame of "Level1", loading the program and
//                           its libraries, booting and the scene load included. Budget 100 ms.
//   BM_WholeLevelHeadless   the level driven to its end in a process that has driven it once already
//                           (warm: what a process makes once, such as the generated meshes, is made).
//                           Counters: sim_s (game seconds from load to the complete dialog), x_realtime
//                           (simulated seconds per second of wall time, the scene load included; budget
//                           10,000) and x_realtime_driving (the load left out), from the mean of the runs.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using game::Gameplay_Script_Handler;

// An object of the level's canvas the driver watches, found once (inactive ones too) and then held, so
// that the driver's own look-ups, a dozen a frame, stay out of the game's time.
class Watched {
public:
    explicit Watched(const char* pathUnderCanvas) : path_(pathUnderCanvas) {}
    bool Shown(tw::World& w) {
        tw::GameObject* g = object_.get();
        if (!g) {
            tw::GameObject* canvas = w.Find("/Canvas");
            tw::Transform* t = canvas ? canvas->transform()->Find(path_) : nullptr;
            object_ = g = t ? t->gameObject() : nullptr;
        }
        return g && g->activeInHierarchy();
    }

private:
    const char* path_;
    tw::Ref<tw::GameObject> object_;
};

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
    Watched complete("Dialogs/LevelComplete"), objective("Dialogs/ObjectiveDialog"),
        openDoor("DrivingDisplay/OpenDoorButton"), otherDoor("DrivingDisplay/OtherDoorButton"),
        drivingDisplay("DrivingDisplay/gp_1"), turnTutorial("DrivingDisplay/TurnRightTutorial");
    tw::Ref<tw::GameObject> stop;
    for (int frame = 0; frame < 60 * 600 && !complete.Shown(w); ++frame) {
        w.Frame(dt);
        out.simSeconds += dt;
        if (objective.Shown(w)) gsh->Ok_dailoug_pressed();
        if (openDoor.Shown(w)) gsh->openDoor();
        if (otherDoor.Shown(w)) {
            if (braking) hud->applyBrakes_Up();
            braking = false;
            pick->trainStopped_PeopleInit();
        }
        const bool driving = drivingDisplay.Shown(w);
        if (tw::Time::timeScale() < 0.5f && driving) {
            if (turnTutorial.Shown(w)) {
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
        // The next stop's marker; once the last one is passed (gone or off) the final station is next.
        if (!stop.get() || !stop.get()->activeInHierarchy()) stop = w.FindWithTag("Train_Stop");
        const bool finalNext = !stop.get() || !stop.get()->GetComponent<tw::BoxCollider>()->enabled();
        if (driving && !braking && finalNext && gsh->nextStopDistance >= 0 && gsh->nextStopDistance < 40) {
            hud->applyBrakes_Down();
            braking = true;
        }
        if (driving && !braking && hud->accel_Slider->value < 1.0f) hud->accel_Slider->SetValue(1.0f);
    }
    const auto t2 = Clock::now();
    out.completed = complete.Shown(w);
    out.loadWall = std::chrono::duration<double>(t1 - t0).count();
    out.driveWall = std::chrono::duration<double>(t2 - t1).count();
    tw::SetPrefs(nullptr);
    return out;
}

void BM_WholeLevelHeadless(benchmark::State& state) {
    tw::Log::SetEcho(false);
    if (!DriveLevelOne().completed) {  // the warm-up, not measured
        state.SkipWithError("level 1 did not reach the complete dialog");
        return;
    }
    Run sum;
    for (auto _ : state) {
        const Run run = DriveLevelOne();
        state.SetIterationTime(run.loadWall + run.driveWall);
        if (!run.completed) state.SkipWithError("level 1 did not reach the complete dialog");
        sum.simSeconds += run.simSeconds;
        sum.loadWall += run.loadWall;
        sum.driveWall += run.driveWall;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["sim_s"] = sum.simSeconds / runs;
    state.counters["x_realtime"] = sum.simSeconds / (sum.loadWall + sum.driveWall);
    state.counters["x_realtime_driving"] = sum.simSeconds / sum.driveWall;
    state.counters["load_ms"] = sum.loadWall / runs * 1e3;
}
BENCHMARK(BM_WholeLevelHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The child of BM_ColdLevelLoad: boot, load the level, draw its first frame (headless), say so on `fd`.
int ColdChild(int fd) {
    tw::Log::SetEcho(false);
    tw::Runtime rt(tw::RuntimeOptions{.persistentPrefs = false});
    rt.Boot();
    game::keys::kSelectedLevel.Set(1);
    game::keys::kSelectedTrain.Set(0);
    std::string error;
    char done = 'n';
    if (rt.world().scenes().LoadNow("Level1", &error)) {
        rt.Frame();
        done = Gameplay_Script_Handler::gsh.get() ? 'y' : 'n';
    }
    if (write(fd, &done, 1) != 1) return 5;
    _exit(0);  // what follows the first frame is not part of the measure
}

void BM_ColdLevelLoad(benchmark::State& state) {
    for (auto _ : state) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return state.SkipWithError("no pipe");
        std::string fd = std::to_string(pipeFds[1]);
        char self[] = "bench_level";
        char flag[] = "--cold-child";
        char* argv[] = {self, flag, fd.data(), nullptr};
        const auto start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0)
            return state.SkipWithError("cannot run itself again");
        close(pipeFds[1]);
        char done = 0;
        const bool got = read(pipeFds[0], &done, 1) == 1;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!got || done != 'y') return state.SkipWithError("the child did not load level 1");
    }
    state.counters["budget_ms"] = 100;
}
BENCHMARK(BM_ColdLevelLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--cold-child") return ColdChild(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
