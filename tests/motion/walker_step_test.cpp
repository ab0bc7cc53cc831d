// The walker's physics step on a level route: start orientation, step length and turn, the reach threshold,
// the forward probe and its sounds, the speed report, and the vehicles that cannot run.
#include <functional>
#include <glm/gtx/norm.hpp>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "motion/level_link.h"
#include "motion/train_sound.h"
#include "motion_fixture.h"

namespace motiontest {
namespace {

// Stands in for the level controller: fills the level link as the real one does and keeps the last
// speed the walker reports through it.
class LevelProbe : public tw::Component {
public:
    // Read through the link at each call, so it can be assigned after the component was added and
    // exchanged later.
    tw::Ref<pathNodes> route;
    float lastDisplayedSpeed() const { return lastSpeed_; }

    // Both functions stored in the link capture this object, so the link must not outlive it;
    // OnDestroy sees to that.
    void Awake() override {
        LevelLink& link = CurrentLevel();
        link.controller = tw::Ref<tw::Component>(this);
        link.route = [this] { return route; };
        link.displaySpeed = [this](float speed) { lastSpeed_ = speed; };
    }
    void OnDestroy() override {
        LevelLink& link = CurrentLevel();
        // Clears the link only while it still belongs to this probe. When a later probe has taken
        // it over, destroying the older one must not cut the newer one off.
        if (link.controller.get() == this) link = {};
    }

private:
    float lastSpeed_ = 0.0f;
};

// Call LevelRoute before Loco: a walker picks its container and first waypoint when it is
// activated, so the route has to exist by then.
class WalkerStepTest : public MotionTest {
protected:
    // A level controller whose route runs along +Z with a waypoint every 5 units from z = 0.
    pathNodes* LevelRoute(int waypoints = 6) {
        std::vector<glm::vec3> points;
        for (int i = 0; i < waypoints; ++i) points.push_back({0, 0, 5.0f * i});
        // With the default six waypoints they lie at z = 0, 5, 10, 15, 20 and 25.
        pathNodes* route = Route(points);
        level = world().CreateGameObject("GameplayController")->AddComponent<LevelProbe>();
        level->route = route;
        return route;
    }
    // A locomotive copied from the template at `at`, turned `yaw` degrees, with `speed`.
    SplineWalker* Loco(glm::vec3 at, float yaw, float speed = 4.0f, const char* name = "trainLocomotor_1") {
        GameObject* tmpl = world().templates().Find(parts::kLocomotiveTemplate);
        GameObject* g = world().Instantiate(*tmpl, at, tw::EulerToQuat({0, yaw, 0}));
        g->name = name;
        auto* w = g->GetComponent<SplineWalker>();
        w->speed = speed;
        // Activation comes last, so that name and speed are already in place when the walker
        // starts.
        g->SetActive(true);
        return w;
    }
    // Needs a locomotive that has its sound controller; the pointer is used without a check.
    static tw::AudioSource* Background(SplineWalker* w) { return w->soundController->_audioBackground.get(); }

    // Null until LevelRoute is called, and replaced by each further call.
    LevelProbe* level = nullptr;
};

// Places two locomotives on the same spot between waypoints 1 and 2, facing opposite ways, to show
// that the heading alone decides whether the container is reversed.
TEST_F(WalkerStepTest, FacingWaypointTwoKeepsTheOrderFacingAwayReversesIt) {
    pathNodes* route = LevelRoute();
    GameObject* third = route->nodes[3].get();
    SplineWalker* ahead = Loco({0, 0, 7.5f}, 0.0f);
    EXPECT_EQ(route->nodes[0]->transform()->position().z, 0.0f);
    EXPECT_EQ(ahead->currentWayPoint, 2);
    EXPECT_EQ(ahead->currentPathNode, route->idx);
    EXPECT_EQ(ahead->tmpPN.get(), route);

    SplineWalker* away = Loco({0, 0, 7.5f}, 180.0f, 4.0f, "trainLocomotor_2");
    // Six waypoints: old index i becomes 5 - i, so the first one now lies at z = 25 and waypoint 2
    // is the old waypoint 3 at z = 15.
    EXPECT_EQ(route->nodes[0]->transform()->position().z, 25.0f) << "reversed before the first step";
    EXPECT_EQ(away->currentWayPoint, 2);
    Step();
    EXPECT_EQ(away->targetWayPoint.get(), third) << "the new waypoint 2 is the old waypoint 3";
    EXPECT_EQ(third->name, "node (2)");
}

// Speed 10 gives 0.2 units per step, from z = 7.5 to 7.7, and the turn takes off 5 % of 90
// degrees, which leaves 85.5.
TEST_F(WalkerStepTest, StepAtSpeedTenAdvancesPointTwoAndTurnsFivePercent) {
    LevelRoute();
    SplineWalker* w = Loco({0, 0, 7.5f}, 0.0f, 10.0f);
    ASSERT_EQ(w->currentWayPoint, 2);
    // Turned 90 degrees off the route after creation: the step turns back by 5 % of that.
    w->transform()->SetRotation(tw::EulerToQuat({0, 90, 0}));
    Step();
    // x stays 0 although the locomotive points along +X: it moves towards its target and not along
    // its own heading.
    EXPECT_NEAR(glm::distance(w->transform()->position(), glm::vec3(0, 0, 7.7f)), 0.0f, 1e-5f);
    glm::vec3 f = w->transform()->forward();
    // The angle from +Z towards +X, the same measure as the yaw set above.
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 85.5f, 1e-3f);
    EXPECT_FLOAT_EQ(level->lastDisplayedSpeed(), 10.0f) << "the driven locomotive reports its speed";
}

TEST_F(WalkerStepTest, TargetCountsAsReachedCloserThanOneHundredth) {
    for (float gap : {0.009f, 0.011f}) {
        SCOPED_TRACE(gap);
        pathNodes* route = LevelRoute();
        // Speed 0 keeps the gap as it was set, so the threshold is tested and not the length of
        // the step.
        SplineWalker* w = Loco({0, 0, 10.0f - gap}, 0.0f, 0.0f);
        Step();
        EXPECT_EQ(w->currentWayPoint, gap < 0.01f ? 3 : 2);
        // Walker and route are switched off before the next pass builds its own pair, so that the
        // old ones take no further part.
        w->gameObject()->SetActive(false);
        route->gameObject()->SetActive(false);
    }
}

// A walker keeps its target waypoint from step to step; whatever could change the answer (the waypoint or
// its container moving, the container reversed, the waypoint destroyed, the walker's list edited) makes it
// look the target up again.
TEST_F(WalkerStepTest, TargetIsLookedUpAgainWhenTheRouteOrItsWaypointChanges) {
    // One way of changing the route and what must hold one step later. The position handed to
    // check is taken after the change and just before that step.
    struct Case {
        const char* what;
        std::function<void(pathNodes*, SplineWalker*)> change;
        std::function<void(pathNodes*, SplineWalker*, glm::vec3 before)> check;
    };
    // The route runs along x = 0 and these changes put the target at x = 3. One step with the new
    // target makes x positive; with the old one it would stay 0.
    const auto headsRight = [](pathNodes*, SplineWalker* w, glm::vec3) {
        EXPECT_GT(w->transform()->position().x, 0.0f);
    };
    const std::vector<Case> cases = {
        {"waypoint moved",
         [](pathNodes* r, SplineWalker*) {
             r->nodes[2]->transform()->SetPosition({3, 0, 10});
         },
         headsRight},
        {"container moved",
         [](pathNodes* r, SplineWalker*) {
             // The waypoint itself is not touched: it moves along with its container, so watching
             // just the waypoint's own values would miss this.
             r->transform()->SetPosition({3, 0, 0});
         },
         headsRight},
        {"container reversed", [](pathNodes* r, SplineWalker* w) { w->checkForNodesOrder(r); },
         [](pathNodes* r, SplineWalker* w, glm::vec3) {
             // The index stays 2 but now stands for another waypoint, the one at z = 15; the kept
             // target has to follow the list.
             EXPECT_EQ(w->targetWayPoint.get(), r->nodes[std::size_t(w->currentWayPoint)].get());
             EXPECT_EQ(w->targetWayPoint->transform()->position().z, 15.0f);
         }},
        {"waypoint destroyed",
         [this](pathNodes* r, SplineWalker*) { world().DestroyImmediate(r->nodes[2].get()); },
         [](pathNodes*, SplineWalker* w, glm::vec3 before) {
             EXPECT_EQ(w->transform()->position(), before) << "no target: no move";
             EXPECT_GE(tw::Log::CountContaining("Object reference not set"), 1u);
         }},
        {"list entry replaced",
         [this](pathNodes*, SplineWalker* w) {
             pathNodes* other = Route({{3, 0, 0}, {3, 0, 5}, {3, 0, 10}}, "other");
             // Leaves the level's route alone and exchanges just the walker's entry for it, while
             // the index stays the same.
             w->_pathNodes.Set(std::size_t(w->currentPathNode), other);
         },
         headsRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in each pass, so that the message expected after a waypoint is destroyed cannot
        // come from an earlier case.
        tw::Log::Clear();
        pathNodes* route = LevelRoute();
        SplineWalker* w = Loco({0, 0, 7.5f}, 0.0f, 4.0f);
        // The walker must already hold its target before the change; otherwise the first lookup
        // would hide a stale one.
        Step(2);
        ASSERT_EQ(w->targetWayPoint.get(), route->nodes[2].get());
        c.change(route, w);
        const glm::vec3 before = w->transform()->position();
        Step();
        c.check(route, w, before);
        w->gameObject()->SetActive(false);
        route->gameObject()->SetActive(false);
    }
}

// Twelve waypoints reach to z = 55, so the probe finds obstacles and not the end of the route.
TEST_F(WalkerStepTest, ForwardProbeStopsForTrainsOnlyAndSoundReturnsAboveFive) {
    LevelRoute(12);
    SplineWalker* w = Loco({0, 0, 7.5f}, 0.0f, 4.0f);
    Step();
    ASSERT_TRUE(w->canMove);
    ASSERT_TRUE(Background(w)->isPlaying()) << "switched on before the first frame";

    // Puts a box 25 units ahead of where the locomotive stands at the time, inside the probe's 30
    // units. The obstacles differ in name alone, so the name is what makes one of them a train.
    auto obstacle = [&](const char* name) {
        GameObject* g = world().CreateGameObject(name);
        g->transform()->SetPosition(w->transform()->position() + glm::vec3(0, 1, 25));
        g->AddComponent<tw::BoxCollider>()->size = {3, 3, 1};
        return g;
    };
    GameObject* house = obstacle("house");
    Step();
    EXPECT_TRUE(w->canMove) << "a house ahead changes nothing";
    w->stopMove();
    Step();
    // A hit on something other than a train neither stops a running locomotive nor releases a
    // stopped one.
    EXPECT_FALSE(w->canMove) << "...not even after a stop";
    world().DestroyImmediate(house);

    GameObject* other = obstacle("trainVagon(Clone)");
    Step();
    glm::vec3 stoppedAt = w->transform()->position();
    Step(5);
    EXPECT_FALSE(w->canMove);
    // Five more steps without the slightest movement, hence the exact comparison.
    EXPECT_EQ(w->transform()->position(), stoppedAt);
    EXPECT_FALSE(Background(w)->isPlaying());

    world().DestroyImmediate(other);
    Step();
    EXPECT_TRUE(w->canMove) << "nothing within 30 units";
    EXPECT_FALSE(Background(w)->isPlaying()) << "at speed 4 the running sound stays off";
    // Being free to move is not enough for the running sound: it returns above speed 5, so 4 stays
    // silent and 6 brings it back.
    w->speed = 6.0f;
    Step();
    EXPECT_TRUE(Background(w)->isPlaying());
}

TEST_F(WalkerStepTest, VehiclesThatCannotRunStandStillAndSaySoOnce) {
    LevelRoute();
    GameObject* wagonTmpl = world().templates().Find(parts::kWagonTemplate);
    // Created on its own, with no locomotive to follow; the rotation is the identity, with w
    // first.
    GameObject* orphan = world().Instantiate(*wagonTmpl, {0, 0, 3}, {1, 0, 0, 0});
    orphan->SetActive(true);

    GameObject* tmpl = world().templates().Find(parts::kLocomotiveTemplate);
    GameObject* mute = world().Instantiate(*tmpl, {0, 0, 7.5f}, {1, 0, 0, 0});
    // Removed before activation, so the walker finds the component absent when it starts.
    world().DestroyImmediate(mute->GetComponent<KXTrainSoundController>());
    mute->SetActive(true);

    Step(20);
    EXPECT_EQ(orphan->transform()->position(), glm::vec3(0, 0, 3));
    EXPECT_EQ(mute->transform()->position(), glm::vec3(0, 0, 7.5f));
    // Twenty steps and still one line for each vehicle: the message must not be repeated on every
    // step.
    EXPECT_EQ(tw::Log::CountContaining("has no locomotive"), 1u);
    EXPECT_EQ(tw::Log::CountContaining("has no KXTrainSoundController"), 1u);
}

}  // namespace
}  // namespace motiontest
