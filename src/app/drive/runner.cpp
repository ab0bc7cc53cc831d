/*
 * Plays one level from route file to result. The map is loaded first, then the preferences and the
 * random seed are set, then the scene is loaded, and a session runs the loop: the display feeds
 * the estimator, the estimate feeds the driver, and the driver's decision goes to the controls
 * before the next frame. The result starts out as Error, so a step that gives up early only has to
 * fill in the reason.
 */
#include "app/drive/runner.h"

#include <algorithm>
#include <exception>

#include "app/drive/registered_field.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/runtime/runtime.h"

namespace app::drive {
using namespace tw;

namespace {

constexpr const char* kGameplayScene = "Level1";
// A run with no outcome this long after its countdown should have ended is stuck.
constexpr float kGraceSeconds = 600.0f;

// The failure is told apart by the wording of the game's message, so a change to those phrases
// turns the run into a plain Failed.
Outcome FailureOf(const std::string& reason) {
    if (reason.find("wrong branch") != std::string::npos) return Outcome::Crashed;
    if (reason.find("end of the line") != std::string::npos) return Outcome::EndOfLine;
    if (reason.find("in time") != std::string::npos) return Outcome::TimedOut;
    return Outcome::Failed;
}

bool LoadGameplay(Runtime& rt, std::string& error) {
    SceneManager& scenes = rt.world().scenes();
    if (!scenes.Has(kGameplayScene)) return error = "no gameplay scene \"Level1\"", false;
    // Read before the load is asked for, since a change in this count is what shows that the load
    // has happened. Frames have to run for that, ten at most.
    const std::uint64_t before = scenes.loadsDone();
    if (!scenes.LoadScene(kGameplayScene)) return error = "the gameplay scene cannot be loaded", false;
    for (int i = 0; i < 10 && scenes.loadsDone() == before; ++i) rt.Frame();
    if (scenes.loadsDone() == before) return error = "the gameplay scene did not load", false;
    if (!scenes.lastError().empty()) return error = scenes.lastError(), false;
    return true;
}

struct Session {
    Runtime& rt;
    const RunSpec& spec;
    const RouteMap& map;
    const ProgressHook& progress;
    RunResult& result;

    void Play() {
        const TrainModel model = TrainModel::Of(spec.train, Time::fixedDeltaTime());
        DisplayReader reader;
        Controls controls;
        if (!reader.Bind(rt.world(), result.error) || !controls.Bind(rt.world(), result.error)) return;
        if (spec.untimed && !AddToRegisteredNumber(rt.world(), "TimeScript", "TimerVal", kUntimedExtra)) {
            result.error = "the countdown cannot be lifted";
            return;
        }
        // Must match what the countdown was just raised to, because the time used is worked out
        // from it.
        const float allotted = map.countdown + (spec.untimed ? kUntimedExtra : 0.0f);
        Estimator estimator(map, model);
        Driver driver(map, model, spec.plan);
        const float start = Time::time();
        // A second bound for the case that game time stands still: 300 s allotted at 60 frames a
        // second gives (300 + 600) * 60 * 2 = 108000 frames.
        const auto frameCap = std::int64_t((allotted + kGraceSeconds) * float(rt.options().frameRate) * 2.0f);
        Display d = reader.Read();
        for (std::int64_t frame = 0; frame < frameCap; ++frame) {
            const float now = Time::time() - start;
            // The move passed in is the one from the previous decision, so this has to come before
            // Decide replaces it.
            estimator.Update(d, now, driver.move());
            if (d.complete || d.failed || now > allotted + kGraceSeconds) break;
            controls.Apply(driver.Decide(d, estimator.estimate()));
            if (progress)
                progress({now, estimator.estimate().s, map.finalStation().centre, d.speed, d.limit,
                          d.timeLeft, &driver.doing(), &spec});
            // Judged on the display the frame began with, and charged with the game time that
            // frame took.
            const bool over = d.speed > d.limit;
            rt.Frame();
            if (over) result.overLimit += Time::time() - start - now;
            d = reader.Read();
        }
        controls.Release();
        if (progress)
            progress({Time::time() - start, estimator.estimate().s, map.finalStation().centre, d.speed,
                      d.limit, d.timeLeft, &driver.doing(), &spec, true});
        result.gameSeconds = Time::time() - start;
        result.score = d.score;
        result.missedStops = driver.missedStops();
        result.reached = std::clamp(estimator.estimate().s / map.finalStation().centre, 0.0f, 1.0f);
        // A negative readout means no time is known, and the time used then stays 0.
        if (d.timeLeft >= 0) result.timeUsed = std::max(0.0f, allotted - float(d.timeLeft));
        if (d.complete) {
            // Example for an untimed run with a 300 s countdown: 3550 s left of 3900 makes 350 s
            // used, which is Late; 3650 s left makes 250, which is Won.
            result.outcome = result.timeUsed > map.countdown ? Outcome::Late : Outcome::Won;
            result.coins =
                int(RegisteredInt(rt.world(), "Gameplay_Script_Handler", "coinsEarned").value_or(0));
            // The estimate may end slightly short of the centre, but a completed level has covered
            // the whole line.
            result.reached = 1.0f;
        } else if (d.failed) {
            result.outcome = FailureOf(d.failReason);
        } else {
            result.outcome = Outcome::Stuck;
        }
    }
};

}  // namespace

const char* OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::Won:
            return "won";
        case Outcome::TimedOut:
            return "time out";
        case Outcome::Crashed:
            return "crashed";
        case Outcome::EndOfLine:
            return "ran off the line";
        case Outcome::Failed:
            return "failed";
        case Outcome::Late:
            return "late";
        case Outcome::Stuck:
            return "stuck";
        case Outcome::Error:
            return "error";
    }
    return "?";
}

RunResult PlayRun(Runtime& rt, const RunSpec& spec, const ProgressHook& progress) {
    RunResult result;
    result.spec = spec;
    try {
        std::optional<RouteMap> map = RouteMap::Load(rt.assetsDir(), spec.level, result.error);
        if (!map) return result;
        // Stays the level's own countdown even for an untimed run, so the time used can exceed it.
        result.allotted = map->countdown;
        result.name = map->name;
        result.length = map->finalStation().centre - map->startS;
        result.junctions = int(map->junctions.size());
        // Every level is played in the same scene, so the choice has to be stored before that
        // scene loads.
        Prefs().SetInt("Selected_level", spec.level);
        Prefs().SetInt("Selected_Train", spec.train);
        rt.world().random().Seed(spec.seed);
        if (!LoadGameplay(rt, result.error)) return result;
        Session{rt, spec, *map, progress, result}.Play();
    } catch (const std::exception& e) {
        // Set again because the exception may come after Play has already stored another outcome.
        result.outcome = Outcome::Error;
        result.error = std::string("unexpected failure: ") + e.what();
    }
    return result;
}

}  // namespace app::drive
