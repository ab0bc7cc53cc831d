// The world moving around the player: ambient trains that start a few seconds after they are brought in
// and keep speeding up, volumes that hide them at the end of their run, road cars that start when the
// player's train reaches a level crossing, a mover that starts late, and passengers walking to the train.
//
// People and cars move with tw::PathMover (enabling it is all these components do); ambient trains with
// the train walker.
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "motion/path_nodes.h"

namespace game {

// On the root of an ambient train group: child 0 holds the locomotives (walkers disabled in the scene),
// child 1 is shown during the first second of the start. A group that runs on a track of its own carries
// that track's container as `route`: when the trains start, every walker of the group (locomotives and
// the wagons listed by them) is put on it, heading for its waypoint 1, since a locomotive created in a
// level otherwise starts on the player's route.
class TrainNPC_MovementIncrease : public tw::Component {
public:
    // Filled at start with the children of child 0, in order; grown when the scene gave too few slots.
    std::vector<tw::Ref<tw::GameObject>> trainLocomotive;
    // The group's own track (empty: the walkers keep the container they found at creation).
    tw::Ref<Vantor::Trackwright::pathNodes> route;

    // Starts the group once, the first time it is enabled.
    void OnEnable() override;

    // Speed the walkers gain every second, in world units per second.
    static constexpr float kSpeedStep = 0.2f;

private:
    tw::Coroutine StartTrains();
    tw::Coroutine SpeedIncrease();
    void PutOnRoute(tw::GameObject& loco);
    bool started_ = false;
};

// End of an ambient route: a wagon-tagged object entering is hidden.
class NPC_TrainDeactivator : public tw::Component {
public:
    void OnTriggerEnter(tw::Collider& other) override;
};

// Before a level crossing: the first locomotive contact starts every road car under `carProps`.
class Car_Barrier_Handler : public tw::Component {
public:
    tw::Ref<tw::Animator> anim1;
    tw::Ref<tw::Animator> anim2;
    // Parent of the road cars; each child carries a PathMover, disabled in the scene.
    tw::Ref<tw::GameObject> carProps;

    void OnTriggerEnter(tw::Collider& other) override;
    bool fired() const { return once; }

private:
    bool once = false;
    bool missing_ = false;
};

// Starts the PathMover on its own object 20 s after it is first enabled.
class Delayed_SplineMoveEnabler : public tw::Component {
public:
    void OnEnable() override;

private:
    tw::Coroutine EnableLater();
    bool started_ = false;
};

// Hides people and cars (objects carrying a PathMover) that reach the volume.
class DisablePerson_TrainEvent : public tw::Component {
public:
    void OnTriggerEnter(tw::Collider& other) override;
};

// On the parent of a station's passengers: each child has an Animator (bool "isWalking") and a disabled
// PathMover.
class Person_MovementHandler : public tw::Component {
public:
    // The number of children, counted before the first frame.
    int totalPersons = 0;

    // Counts the passengers; one with legs ("body/legL", "body/legR") and no gait of its own gets a
    // tw::WalkGait, so that it visibly walks while its "isWalking" bool is set.
    void Start() override;
    // Boarding begins: the first `totalPersons` passengers walk.
    void initalize_Movement();
    // The doors have closed: the passengers are hidden.
    void disableAll();
};

// Marks a blocking explosion effect; no behaviour.
class TrackBlocker_ExplosionEffect : public tw::Component {};

}  // namespace game
