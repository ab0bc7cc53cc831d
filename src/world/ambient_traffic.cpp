/*
 * Runs the scenery traffic through one-shot triggers and timed coroutines. Trains go through the
 * longest chain: the first enabling waits, places the walkers on their route, enables them and
 * then leaves an endless loop raising their speed. The other components react to a trigger
 * contact, a delay or a direct call, and mostly just enable a PathMover or deactivate an object.
 * Flags set before the work begins keep the one-time starts from running twice.
 */
#include "world/ambient_traffic.h"

#include "engine/animation/path_mover.h"
#include "engine/animation/walk_gait.h"
#include "engine/core/coroutine.h"
#include "engine/physics/collider.h"
#include "motion/spline_walker.h"
#include "world/missing_reference.h"

namespace game {

using Vantor::Trackwright::SplineWalker;

void TrainNPC_MovementIncrease::OnEnable() {
    // Re-activating a group does not restart it.
    if (started_) return;
    started_ = true;
    StartCoroutine(StartTrains());
}

// Three seconds pass before anything shows. Child 1 is then visible for one second while the
// locomotives already move, and the speed loop runs beside this coroutine, so its first step falls
// at about four seconds.
tw::Coroutine TrainNPC_MovementIncrease::StartTrains() {
    co_await tw::WaitForSeconds(3);
    tw::Transform* t = transform();
    if (tw::Transform* shown = t->GetChild(1)) shown->gameObject()->SetActive(true);
    if (tw::Transform* locos = t->GetChild(0)) {
        // More locomotives than slots: the list grows rather than leaving a locomotive behind.
        if (int(trainLocomotive.size()) < locos->childCount())
            trainLocomotive.resize(std::size_t(locos->childCount()));
        // Slots beyond the number of children keep what the scene put there, and SpeedIncrease
        // speeds those up as well.
        for (int i = 0; i < locos->childCount(); ++i) {
            tw::GameObject* loco = locos->GetChild(i)->gameObject();
            trainLocomotive[std::size_t(i)] = loco;
            // The route is set before the walker is enabled, so that its first active update
            // already follows the right track.
            if (route) PutOnRoute(*loco);
            if (auto* w = loco->GetComponent<SplineWalker>()) w->SetEnabled(true);
        }
    }
    StartCoroutine(SpeedIncrease());
    co_await tw::WaitForSeconds(1);
    if (tw::Transform* shown = t->GetChild(1)) shown->gameObject()->SetActive(false);
}

namespace {

// The nearest waypoint of `path` that is not behind the vehicle.
int FirstWaypointAhead(const Vantor::Trackwright::pathNodes& path, const tw::Transform& vehicle) {
    // Assumes the vehicle travels in ascending node order. An empty path gives 0, and null nodes
    // are passed over in the search.
    int best = 0;
    float bestD = 1e30f;
    const auto& nodes = path.nodes.items();
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (tw::GameObject* n = nodes[i].get()) {
            glm::vec3 d = n->transform()->position() - vehicle.position();
            // Squared distances are enough for finding the nearest and save the square root.
            if (glm::dot(d, d) < bestD) {
                bestD = glm::dot(d, d);
                best = int(i);
            }
        }
    // A negative dot product means the nearest node lies behind, so the next index is taken. With
    // nodes at 0, 10 and 20 and a vehicle at 12 facing 20, node 1 is nearest but 2 units behind,
    // and the result is 2. At 9 the result stays 1. The last node is kept even when it is behind.
    if (tw::GameObject* n = best < int(nodes.size()) ? nodes[std::size_t(best)].get() : nullptr)
        if (glm::dot(n->transform()->position() - vehicle.position(), vehicle.forward()) < 0 &&
            best + 1 < int(nodes.size()))
            ++best;
    return best;
}

}  // namespace

// Dereferences route, so the caller must have checked it.
void TrainNPC_MovementIncrease::PutOnRoute(tw::GameObject& loco) {
    auto place = [&](SplineWalker* w) {
        if (!w) return;
        // The list holds the route alone, which is why the path index below is 0.
        w->_pathNodes = tw::SharedList<tw::Ref<Vantor::Trackwright::pathNodes>>{route};
        w->currentPathNode = 0;
        // Measured from each walker's own position, so wagons further back may head for an earlier
        // waypoint than their locomotive.
        w->currentWayPoint = FirstWaypointAhead(*route, *w->transform());
        w->useKXPath = true;
    };
    auto* lw = loco.GetComponent<SplineWalker>();
    place(lw);
    if (lw) {
        lw->tmpPN = route;
        for (const auto& wagon : lw->allLocomotorVagonsList)
            if (wagon) place(wagon->GetComponent<SplineWalker>());
    }
}

// Has no upper limit: after a minute a locomotive is 60 * 0.2 = 12 units per second faster. Only
// the walkers of the listed locomotives are changed here, not those of their wagons.
tw::Coroutine TrainNPC_MovementIncrease::SpeedIncrease() {
    for (;;) {
        co_await tw::WaitForSeconds(1);
        for (const auto& loco : trainLocomotive)
            if (loco)
                if (auto* w = loco->GetComponent<SplineWalker>()) w->speed += kSpeedStep;
    }
}

// Hides just the object that entered, so a train disappears wagon by wagon.
void NPC_TrainDeactivator::OnTriggerEnter(tw::Collider& other) {
    if (other.gameObject()->CompareTag("trainVagon")) other.gameObject()->SetActive(false);
}

void Car_Barrier_Handler::OnTriggerEnter(tw::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || once) return;
    // Set before carProps is checked, so a missing reference is reported on the first contact and
    // not tried again; fired() is true in that case too.
    once = true;
    if (!carProps) {
        MissingReference(*this, "Car_Barrier_Handler", "carProps", missing_);
        return;
    }
    for (tw::Transform* car : carProps->transform()->children())
        if (auto* m = car->gameObject()->GetComponent<tw::PathMover>()) m->SetEnabled(true);
}

void Delayed_SplineMoveEnabler::OnEnable() {
    if (started_) return;
    started_ = true;
    StartCoroutine(EnableLater());
}

tw::Coroutine Delayed_SplineMoveEnabler::EnableLater() {
    co_await tw::WaitForSeconds(20);
    // Looked up after the wait, so a mover added during those 20 seconds is started as well.
    if (auto* m = GetComponent<tw::PathMover>()) m->SetEnabled(true);
}

void DisablePerson_TrainEvent::OnTriggerEnter(tw::Collider& other) {
    // Having the component is the test, whether or not the mover is enabled.
    if (other.gameObject()->GetComponent<tw::PathMover>()) other.gameObject()->SetActive(false);
}

void Person_MovementHandler::Start() {
    // Replaces any value from the scene. Children added later are not counted, so the two loops
    // below can leave them out.
    totalPersons = transform()->childCount();
    // People built with legs under their body get a gait their "isWalking" bool drives.
    for (tw::Transform* person : transform()->children()) {
        tw::GameObject* g = person->gameObject();
        if (g->GetComponent<tw::WalkGait>() || !person->Find("body/legL") || !person->Find("body/legR"))
            continue;
        auto* gait = g->AddComponent<tw::WalkGait>();
        gait->limbs = {"body/legL", "body/legR"};
    }
}

void Person_MovementHandler::initalize_Movement() {
    for (int i = 0; i < totalPersons; ++i) {
        tw::Transform* child = transform()->GetChild(i);
        // Fewer children than were counted at Start ends the loop early.
        if (!child) break;
        if (auto* a = child->gameObject()->GetComponent<tw::Animator>()) a->SetBool("isWalking", true);
        if (auto* m = child->gameObject()->GetComponent<tw::PathMover>()) m->SetEnabled(true);
    }
}

void Person_MovementHandler::disableAll() {
    for (int i = 0; i < totalPersons; ++i)
        if (tw::Transform* child = transform()->GetChild(i)) child->gameObject()->SetActive(false);
}

TW_COMPONENT(TrainNPC_MovementIncrease, tw::Component) {
    r.Field("trainLocomotive", &TrainNPC_MovementIncrease::trainLocomotive);
    r.Field("route", &TrainNPC_MovementIncrease::route);
}
TW_COMPONENT(NPC_TrainDeactivator, tw::Component) {}
TW_COMPONENT(Car_Barrier_Handler, tw::Component) {
    r.Field("anim1", &Car_Barrier_Handler::anim1);
    r.Field("anim2", &Car_Barrier_Handler::anim2);
    r.Field("carProps", &Car_Barrier_Handler::carProps);
    r.Method("fired", &Car_Barrier_Handler::fired);
}
TW_COMPONENT(Delayed_SplineMoveEnabler, tw::Component) {}
TW_COMPONENT(DisablePerson_TrainEvent, tw::Component) {}
TW_COMPONENT(Person_MovementHandler, tw::Component) {
    r.Field("totalPersons", &Person_MovementHandler::totalPersons);
    r.Method("initalize_Movement", &Person_MovementHandler::initalize_Movement);
    r.Method("disableAll", &Person_MovementHandler::disableAll);
}
TW_COMPONENT(TrackBlocker_ExplosionEffect, tw::Component) {}

}  // namespace game
