/*
 * Moves locomotives and wagons along the rail waypoints, each vehicle holding an index into the
 * gathered containers (`currentPathNode`) and one into that container's waypoints
 * (`currentWayPoint`). Awake gathers the tagged scene objects and places a locomotive on its
 * starting container; Start then lets a wagon copy its locomotive's indices. FixedUpdate first
 * settles `canMove` and the speed, from a forward probe for a locomotive and from its locomotive
 * for a wagon, then resolves the current target and hands it to MoveToward. MoveToward advances
 * the indices and starts `setNewNode` at the end of a container. The gathered lists are file-wide
 * and shared by the walkers, and are searched again only when the world's revision for their tag
 * has changed.
 */
#include "motion/spline_walker.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "motion/level_link.h"
#include "motion/node_index.h"
#include "motion/object_helpers.h"
#include "motion/rail_barriers.h"
#include "motion/walker_helpers.h"

namespace Vantor::Trackwright {

using tw::GameObject;
using tw::Ref;
using SideType = bNode::SwitchBlockSwitchSideType;
using CrossDirection = bNode::CrossStrightRailDirection;
using SwitchState = KXRotateRailSwitch::SwitchState;
using walker_detail::Contains;
using walker_detail::Need;
using walker_detail::RootOf;

namespace {

using game::Contains;

// Reach of a locomotive's forward ray, in world units; an object beyond it does not stop the
// train.
constexpr float kProbeLength = 30.0f;
// Squared distance, so a waypoint counts as reached within 0.01 units.
constexpr float kReachedSquared = 0.0001f;
// Share of the remaining turn made per unit of speed and second: at speed 4 and a step of 0.02 s
// the rotation closes 4 x 0.25 x 0.02 = 2 % of the gap to the target heading.
constexpr float kTurnPerSpeed = 0.25f;
// Squared as well: two vectors are equal when they lie less than about 0.0224 apart.
constexpr float kEqualSquared = 0.0005f;
// Waypoints one step may pass (coincident block ends count); a guard against a runaway speed.
constexpr int kMaxHopsPerStep = 64;

// The lists most recently gathered by any walker, with the world's stamp for their tag (World::TagRevision)
// taken after the gathering. Every vehicle of a layout gathers the same ones: a walker that finds the
// stamp unchanged takes the list as it is, and one that has to look again shares the last buffer when it
// finds the same objects, instead of holding a copy of its own.
template <class T>
struct Gathered {
    // Only compared for equality with the tag's current revision; a difference in either direction
    // triggers a new search.
    std::uint64_t stamp = 0;
    tw::SharedList<Ref<T>> list;
};
// Replacing one of these lists does not touch the handle a walker took earlier; that walker sees
// the new list once it gathers again.
Gathered<GameObject> g_nodes;
Gathered<GameObject> g_railBlocks;
Gathered<pathNodes> g_containers;
// The containers of g_containers have been numbered in their order (pathNodes::idx) at its stamp.
bool g_containersNumbered = false;
// The fingerprint of g_nodes's list (the nearest-waypoint index is shared by it), at that list's revision.
std::uint64_t g_nodesFingerprint = 0;
std::uint64_t g_nodesFingerprintRevision = 0;

// Every active "trainVagon" object by the locomotive its walker named, in search order, at a stamp.
struct WagonsByLocomotive {
    std::uint64_t stamp = 0;
    // True as soon as one object carries the tag, whichever locomotive it belongs to and whether
    // or not it has a walker.
    bool any = false;
    // Keyed by the packed id of the locomotive object. The values are plain pointers, so read them
    // only after GatherWagons has compared the stamp.
    std::unordered_map<std::uint64_t, std::vector<GameObject*>> of;
};
WagonsByLocomotive g_wagons;

// `fresh` as a shared list: the buffer of `last` when both name the same objects in the same order, else a
// new one that becomes `last`.
template <class T>
tw::SharedList<Ref<T>> ShareIfEqual(std::vector<Ref<T>> fresh, tw::SharedList<Ref<T>>& last) {
    // Order counts as well as content, because `currentPathNode` is a position in the container
    // list. Ids are compared, so no object has to be resolved, and an empty result never counts as
    // the same: it gets a fresh empty buffer.
    const bool same = !fresh.empty() && fresh.size() == last.size() &&
                      std::equal(fresh.begin(), fresh.end(), last.begin(),
                                 [](const Ref<T>& a, const Ref<T>& b) { return a.id() == b.id(); });
    if (!same) last = tw::SharedList<Ref<T>>(std::move(fresh));
    return last;
}

}  // namespace

// Recognises the shared list by its address, not by its content. For that list the fingerprint is
// computed once per list revision; a different vector, even one with equal entries, is
// fingerprinted on every call.
std::uint64_t walker_detail::GatheredNodesFingerprint(const std::vector<Ref<GameObject>>& nodes) {
    if (&nodes != &g_nodes.list.items()) return detail::FingerprintOf(nodes);
    if (g_nodesFingerprintRevision != g_nodes.list.revision()) {
        g_nodesFingerprint = detail::FingerprintOf(nodes);
        g_nodesFingerprintRevision = g_nodes.list.revision();
    }
    return g_nodesFingerprint;
}

// ================================================================ creation

void SplineWalker::Awake() {
    if (!useKXPath) return;
    GatherNodes();
    tw::World& w = *world();
    if (w.TagRevision("railBlock") != g_railBlocks.stamp) {
        std::vector<Ref<GameObject>> blocks;
        for (GameObject* block : w.FindGameObjectsWithTag("railBlock")) {
            blocks.emplace_back(block);
            // A detached block is the root of its own hierarchy, which lets ProbeDown get from the
            // object it hit to the block by taking the root.
            if (block->transform()->parent()) block->transform()->SetParent(nullptr, true);
        }
        ShareIfEqual(std::move(blocks), g_railBlocks.list);
        // The revision is read again here rather than reused from the test above, so a change
        // caused by the detaching is already covered and does not trigger another search.
        g_railBlocks.stamp = w.TagRevision("railBlock");
    }
    allRailBlock = g_railBlocks.list;
    if (!isLocomotor) return;
    // A wagon is found here only if its `theLocomotor` is already set. One that is named later
    // still joins the route through `wagonStartPending_`, but this call does not list it.
    GatherWagons();

    const LevelLink& level = CurrentLevel();
    tw::Ref<pathNodes> route = level.controller && level.route ? level.route() : tw::Ref<pathNodes>();
    const bool levelRoute = static_cast<bool>(route);
    // Without a level route the block under the locomotive gives the start, so the probe always runs then.
    if (use_Raycast || !levelRoute) ProbeDown();
    // Must come before the placement below, which reads `idx`. The probe may run earlier because
    // it only picks a container and does not need its number.
    GatherPathNodes(true);

    if (levelRoute) {
        tmpPN = route;
        currentPathNode = tmpPN->idx;
        PlaceOnStartFromLevel();
    } else {
        PlaceOnStartAhead();
    }
    oldSpeed_ = speed;
}

// Groups the tagged wagons by the locomotive they name, once per tag revision, so several
// locomotives share one search. Each locomotive then takes its own group into
// `allLocomotorVagonsList` and tells those wagons that their train has wagons.
void SplineWalker::GatherWagons() {
    tw::World& w = *world();
    if (w.TagRevision("trainVagon") != g_wagons.stamp) {
        const std::vector<GameObject*> wagons = w.FindGameObjectsWithTag("trainVagon");
        g_wagons.of.clear();
        g_wagons.any = !wagons.empty();
        for (GameObject* wagon : wagons)
            if (SplineWalker* walker = wagon->GetComponent<SplineWalker>())
                g_wagons.of[walker->theLocomotor.id().Packed()].push_back(wagon);
        g_wagons.stamp = w.TagRevision("trainVagon");
    }
    locomotorHasVagons = g_wagons.any;
    auto mine = g_wagons.of.find(gameObject()->id().Packed());
    if (mine == g_wagons.of.end()) return;
    for (GameObject* wagon : mine->second) {
        SplineWalker* walker = wagon->GetComponent<SplineWalker>();
        // Assigning another locomotive to a wagon need not change the tag's revision, so the
        // cached grouping is checked against the wagon's present `theLocomotor`.
        if (walker && walker->theLocomotor.get() == gameObject()) {
            allLocomotorVagonsList.emplace_back(wagon);
            walker->locomotorHasVagons = true;
        }
    }
}

// Runs in Awake and again in Start, which picks up entry waypoints that appeared in between; with
// an unchanged stamp the second run costs little more than a comparison.
void SplineWalker::GatherNodes() {
    tw::World& w = *world();
    if (w.TagRevision("railSingleNode") != g_nodes.stamp) {
        std::vector<Ref<GameObject>> nodes;
        for (GameObject* g : w.FindGameObjectsWithTag("railSingleNode")) nodes.emplace_back(g);
        ShareIfEqual(std::move(nodes), g_nodes.list);
        g_nodes.stamp = w.TagRevision("railSingleNode");
    }
    allNodes = g_nodes.list;
    // An index made for the earlier list must not outlive the list it describes.
    nodeIndex_.reset();
}

// Only a locomotive asks for numbering; a wagon needs just the list. A new search clears the
// numbered flag, so the next locomotive numbers again. The third container found gets `idx` 2,
// which is also its position in `_pathNodes`, and that is what makes `idx` usable as
// `currentPathNode`.
void SplineWalker::GatherPathNodes(bool number) {
    tw::World& w = *world();
    if (w.TagRevision("railComponent") != g_containers.stamp) {
        std::vector<Ref<pathNodes>> containers;
        for (GameObject* g : w.FindGameObjectsWithTag("railComponent"))
            if (pathNodes* p = g->GetComponentInChildren<pathNodes>()) containers.emplace_back(p);
        ShareIfEqual(std::move(containers), g_containers.list);
        g_containers.stamp = w.TagRevision("railComponent");
        g_containersNumbered = false;
    }
    if (number && !g_containersNumbered) {
        int i = 0;
        for (const Ref<pathNodes>& ref : g_containers.list)
            if (pathNodes* p = ref.get()) p->idx = i++;
        g_containersNumbered = true;
    }
    _pathNodes = g_containers.list;
}

// Casts along the vehicle's own down axis, so it also works on a tilted vehicle. With no hit
// `tmpPN` keeps its value; with a hit it becomes the first container under the block's root, or
// null if there is none.
void SplineWalker::ProbeDown() {
    tw::RaycastHit hit;
    tw::Transform* t = transform();
    if (!tw::Physics::Raycast(t->position(), -t->up(), hit)) return;
    GameObject* hitObject = hit.collider->gameObject();
    GameObject* root = RootOf(hitObject);
    tmpPN = root->GetComponentInChildren<pathNodes>();
    // The probe also runs as a fallback when `use_Raycast` is off; the log lines belong to the
    // explicit setting.
    if (!use_Raycast) return;
    tw::Log::Info("hit : " + hitObject->name + " : " + root->name);
    if (pathNodes* p = tmpPN.get())
        tw::Log::Info("tmpPN ---- >> : " + p->name() + " : " + std::to_string(p->nodes.size()));
}

// Needs a route with at least three waypoints and a locomotive that does not stand on waypoint 2,
// since the offset to it is normalised. If the locomotive does not face that waypoint the
// container is reversed, and the target is still index 2: with three waypoints that is the former
// "node (0)".
void SplineWalker::PlaceOnStartFromLevel() {
    glm::vec3 d = tw::At(tmpPN->nodes, 2)->transform()->position() - transform()->position();
    d = d / glm::length(d);
    if (!V3Equal(d, transform()->forward())) checkForNodesOrder(tw::At(_pathNodes, currentPathNode).get());
    currentWayPoint = 2;
}

void SplineWalker::PlaceOnStartAhead() {
    pathNodes* start = tmpPN.get();
    // A negative `idx` means that the container was not among the gathered ones, so there is no
    // index to drive by. `noStart_` then makes FixedUpdate return early for this locomotive.
    if (!start || start->nodes.empty() || start->idx < 0) {
        noStart_ = true;
        tw::Log::Warning("SplineWalker: " + name() +
                         " stands on no rail block with a route; it stands still");
        return;
    }
    currentPathNode = start->idx;
    const auto& nodes = start->nodes;
    const int n = int(nodes.size());
    if (n == 1) {
        currentWayPoint = 0;
        return;
    }
    // The stretch of track the locomotive stands on decides the direction; its far end is the target.
    const glm::vec3 at = transform()->position();
    // Stretch i runs from waypoint i - 1 to waypoint i, so the numbering starts at 1. On a tie, as
    // exactly above a shared waypoint, the earlier stretch wins.
    int segment = 1;
    float best = std::numeric_limits<float>::infinity();
    for (int i = 1; i < n; ++i) {
        GameObject* a = nodes[std::size_t(i - 1)].get();
        GameObject* b = nodes[std::size_t(i)].get();
        if (!a || !b) continue;
        float d2 = tw::SegmentDistanceSquared(at, a->transform()->position(), b->transform()->position());
        if (d2 < best) {
            best = d2;
            segment = i;
        }
    }
    glm::vec3 along = Need(nodes[std::size_t(segment)].get())->transform()->position() -
                      Need(nodes[std::size_t(segment - 1)].get())->transform()->position();
    // A negative dot product means the locomotive faces against the list order. After the reversal
    // the waypoint at segment - 1 sits at n - segment: with n = 3 and segment = 1, the former
    // waypoint 0 becomes index 2 and is the one ahead.
    if (glm::dot(along, transform()->forward()) < 0.0f) {
        checkForNodesOrder(start);
        currentWayPoint = n - segment;
    } else {
        currentWayPoint = segment;
    }
}

// A wagon takes over indices that its locomotive's Awake has set, so the locomotive has to be
// placed first. From then on the wagon advances through the waypoints by its own indices.
void SplineWalker::Start() {
    GatherNodes();
    _gsh = CurrentLevel().controller;
    if (isLocomotor) {
        soundController = GetComponent<KXTrainSoundController>();
        if (KXTrainSoundController* s = soundController.get()) s->setBackgroundSound(true);
        return;
    }
    GatherPathNodes(false);
    if (SplineWalker* loco = LocomotiveWalker()) {
        currentWayPoint = loco->currentWayPoint;
        currentPathNode = loco->currentPathNode;
        speed = loco->speed;
    } else {
        wagonStartPending_ = true;
    }
    // A wagon is driven by its own walker; the motion of a parent would be added on top.
    if (transform()->parent()) transform()->SetParent(nullptr, true);
}

// ================================================================ physics step

void SplineWalker::FixedUpdate() {
    // The controller taken in Start is compared with the current one, so a walker left from
    // another level does not write to the speed display.
    if (_gsh && CompareTag("Player")) {
        const LevelLink& level = CurrentLevel();
        if (level.controller.get() == _gsh.get() && level.displaySpeed) level.displaySpeed(speed);
    }

    if (isLocomotor) {
        KXTrainSoundController* sound = soundController.get();
        if (noStart_ || !sound) {
            if (!noStart_ && !standStillLogged_)
                tw::Log::Warning("SplineWalker: locomotive " + name() +
                                 " has no KXTrainSoundController; it stands still");
            standStillLogged_ = true;
            return;
        }
        tw::Transform* t = transform();
        tw::RaycastHit hit;
        if (tw::Physics::Raycast(t->position(), t->forward(), hit, kProbeLength)) {
            // A hit on something whose name lacks "train" changes nothing: `canMove` keeps its
            // last value, and neither Blocked nor Clear runs.
            if (Contains(hit.collider->gameObject()->name, "train")) Blocked(*sound);
        } else {
            Clear(*sound);
        }
    } else {
        SplineWalker* loco = LocomotiveWalker();
        if (!loco) {
            if (!standStillLogged_)
                tw::Log::Warning("SplineWalker: wagon " + name() +
                                 " has no locomotive (theLocomotor); it stands still");
            standStillLogged_ = true;
            return;
        }
        if (wagonStartPending_) {
            // Its locomotive was named after Start: take its place in the route now.
            wagonStartPending_ = false;
            currentWayPoint = loco->currentWayPoint;
            currentPathNode = loco->currentPathNode;
        }
        // Copied on every step, so the wagons stop, start and change speed with the locomotive;
        // values written to a wagon directly last only until here.
        speed = loco->speed;
        canMove = loco->canMove;
    }

    if (!useKXPath || !canMove) return;
    // Clear and the copy from the locomotive can set `canMove` again on every step, so a vehicle
    // at the end of the track is held by this record instead. It applies while container, path
    // index and waypoint index are all unchanged; once one differs the record is dropped and the
    // vehicle may go on.
    if (deadEnd_.active) {
        const bool inRange = currentPathNode >= 0 && std::size_t(currentPathNode) < _pathNodes.size();
        pathNodes* p = inRange ? _pathNodes[std::size_t(currentPathNode)].get() : nullptr;
        if (p && p->id() == deadEnd_.container && currentPathNode == deadEnd_.pathNode &&
            currentWayPoint == deadEnd_.wayPoint) {
            canMove = false;
            return;
        }
        deadEnd_.active = false;
    }
    // An exception while resolving or following the route stops this vehicle and is logged instead
    // of leaving the physics step.
    try {
        if (!LegIsCurrent()) {
            pathNodes* p = tw::At(_pathNodes, currentPathNode).get();
            // A container that no longer exists skips the step but leaves `canMove` alone.
            if (!p) return;
            const Ref<GameObject>& next = tw::At(p->nodes, currentWayPoint);
            RememberLeg(next, Need(next.get()));
        }
        targetWayPoint = cache_.leg.ref;
        MoveToward(cache_.leg.target, cache_.leg.goal);
    } catch (const std::exception& e) {
        LogFailure(e.what());
        canMove = false;
    }
}

SplineWalker* SplineWalker::LocomotiveWalker() {
    // Steady state: one handle check. The walker is looked up again when `theLocomotor` names another
    // object, or while the named one has none.
    SplineWalker* walker = cache_.locoWalker.get();
    if (theLocomotor.id() != cache_.locoWalkerOf || !walker) {
        GameObject* loco = theLocomotor.get();
        walker = loco ? loco->GetComponent<SplineWalker>() : nullptr;
        cache_.locoWalker = walker;
        cache_.locoWalkerOf = theLocomotor.id();
    }
    return walker;
}

// Gives callers the same reaction as the forward probe in FixedUpdate.
void SplineWalker::OnColliding() {
    Blocked(Sound());
}
void SplineWalker::OnNotColliding() {
    Clear(Sound());
}

// The speed is left as it is, so the train resumes at its former speed after Clear.
void SplineWalker::Blocked(KXTrainSoundController& sound) {
    canMove = false;
    sound.setBackgroundSound(false);
}

// Runs on every step with a free probe, hence the test whether the sound is already playing:
// without it the sound would be started again each time. At a speed of 5 or less the train moves
// on without restarting it.
void SplineWalker::Clear(KXTrainSoundController& sound) {
    canMove = true;
    if (speed > 5.0f) {
        tw::AudioSource* background = sound._audioBackground.get();
        if (!background || !background->isPlaying()) sound.setBackgroundSound(true);
    }
}

// ================================================================ movement

void SplineWalker::_move() {
    // Reads the target's position at the time of the call and bypasses the remembered leg.
    if (GameObject* target = targetWayPoint.get()) MoveToward(target, target->transform()->position());
}

// Keeps the resolved target together with the indices and the epoch it was resolved under, so that
// a later step can tell whether it still applies without going through the lists.
void SplineWalker::RememberLeg(const Ref<GameObject>& ref, GameObject* target) {
    tw::Transform* at = target->transform();
    at->BumpEpochOnMove();  // before the stamp: from here on a move of the waypoint moves the epoch
    cache_.leg.epoch = tw::LookupEpoch();
    cache_.leg.pathNode = currentPathNode;
    cache_.leg.wayPoint = currentWayPoint;
    cache_.leg.ref = ref;
    cache_.leg.target = target;
    cache_.leg.goal = at->position();
}

void SplineWalker::MoveToward(GameObject* target, glm::vec3 goal) {
    if (!target) return;
    tw::Transform* t = transform();
    const float dt = tw::Time::deltaTime();
    glm::vec3 position = t->position();
    const glm::vec3 toGoal = goal - position;
    // Standing on the target leaves no direction to look along: keep the heading.
    if (glm::dot(toGoal, toGoal) > 1e-12f) {
        // Only the goal the step starts with turns the vehicle; waypoints passed later in the same
        // step affect the heading from the next step on. The clamp keeps a high speed or a long
        // step from turning past the goal.
        float k = std::clamp(speed * kTurnPerSpeed * dt, 0.0f, 1.0f);
        t->SetRotation(glm::slerp(t->rotation(), tw::LookRotation(toGoal), k));
    }
    // The step covers speed x step time along the route: what is left of it on reaching a waypoint carries on
    // toward the next one. Every vehicle of a train so travels the same distance each step whatever the
    // spacing of the waypoints, which keeps the gaps between them as created even while the speed changes.
    float budget = speed * dt;
    for (int hop = 0;; ++hop) {
        const float distance = glm::distance(position, goal);
        position = tw::MoveTowards(position, goal, budget);
        t->SetPosition(position);
        if (glm::distance2(position, goal) >= kReachedSquared) return;
        // With a budget of 0.1 and a waypoint 0.04 away, 0.06 carries on. If the waypoint is 0.105
        // away, the vehicle stops 0.005 short, which counts as reached, and the smaller value,
        // 0.1, is deducted, leaving zero. A negative budget has nothing deducted.
        budget -= std::min(distance, std::max(budget, 0.0f));

        ++currentWayPoint;
        pathNodes* container = Need(tw::At(_pathNodes, currentPathNode).get());
        if (currentWayPoint == int(container->nodes.size())) {
            // Cleared before the coroutine starts, so a true value afterwards means that
            // `setNewNode` has already chosen the next block and the rest of the budget can be
            // used in this step. Otherwise the vehicle waits at the end of the container.
            canMove = false;
            StartCoroutine(setNewNode());
            if (!canMove || budget <= 0.0f || hop >= kMaxHopsPerStep) return;
            // The next block's entry: the same target the next step would read from the indices.
            targetWayPoint = tw::At(Need(tw::At(_pathNodes, currentPathNode).get())->nodes, currentWayPoint);
        } else {
            const Ref<GameObject>& next = tw::At(container->nodes, currentWayPoint);
            targetWayPoint = next;
            // Only the locomotive reports, so a train does not repeat the message for each wagon.
            // The name is that of the root above the next waypoint, which is the block's.
            if (isLocomotor && m_updateStationPanel) updateStationPanel(RootOf(Need(next.get()))->name);
            if (budget <= 0.0f || hop >= kMaxHopsPerStep) return;
        }
        GameObject* nextTarget = targetWayPoint.get();
        if (!nextTarget) return;
        RememberLeg(targetWayPoint, nextTarget);
        goal = cache_.leg.goal;
    }
}

// Between unit vectors the tolerance comes to about 1.3 degrees; opposite directions give a
// squared length of 4.
bool SplineWalker::V3Equal(glm::vec3 a, glm::vec3 b) const {
    return glm::length2(a - b) < kEqualSquared;
}

// Reverses without testing anything: the caller decides whether it is needed, and a second call
// restores the first order. The list belongs to the container, so walkers sharing it see the
// change, and an index i held from before now names the waypoint that was at n - 1 - i. Going
// through Edit lets the list announce the change. Renaming keeps "node (i)" at position i; an
// empty entry keeps its slot.
void SplineWalker::checkForNodesOrder(pathNodes* pathNodesRoot) {
    pathNodes& p = *Need(pathNodesRoot);
    std::vector<Ref<GameObject>>& nodes = p.nodes.Edit();
    std::reverse(nodes.begin(), nodes.end());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (GameObject* g = nodes[i].get()) g->name = NodeName(int(i));
}

void SplineWalker::setRespawnPoint() {
    RespawnWayPoint = currentWayPoint;
    RespawnPathNode = currentPathNode;
}

// Restores the indices only. The vehicle is not moved, so it heads for the stored waypoint from
// wherever it stands.
void SplineWalker::getBackToRespawnPoint() {
    currentWayPoint = RespawnWayPoint;
    currentPathNode = RespawnPathNode;
}

// Not a lasting stop: FixedUpdate sets the flag again, for a locomotive when its probe finds
// nothing ahead and for a wagon from its locomotive.
void SplineWalker::stopMove() {
    canMove = false;
}

// Passing state such as the remembered leg, the dead-end record and the pending wagon start is not
// registered here.
TW_COMPONENT(SplineWalker, tw::Component) {
    r.Field("canMove", &SplineWalker::canMove);
    r.Field("useKXPath", &SplineWalker::useKXPath);
    r.Field("currentWayPoint", &SplineWalker::currentWayPoint);
    r.Field("currentPathNode", &SplineWalker::currentPathNode);
    r.Field("RespawnWayPoint", &SplineWalker::RespawnWayPoint);
    r.Field("RespawnPathNode", &SplineWalker::RespawnPathNode);
    r.Field("_pathNodes", &SplineWalker::_pathNodes);
    r.Field("speed", &SplineWalker::speed);
    r.Field("targetWayPoint", &SplineWalker::targetWayPoint);
    r.Field("isLocomotor", &SplineWalker::isLocomotor);
    r.Field("isLastVagon", &SplineWalker::isLastVagon);
    r.Field("locomotorHasVagons", &SplineWalker::locomotorHasVagons);
    r.Field("trainTimeToStopAtStation", &SplineWalker::trainTimeToStopAtStation);
    r.Field("_gsh", &SplineWalker::_gsh);
    r.Field("allLocomotorVagonsList", &SplineWalker::allLocomotorVagonsList);
    r.Field("theLocomotor", &SplineWalker::theLocomotor);
    r.Field("allNodes", &SplineWalker::allNodes);
    r.Field("allRailBlock", &SplineWalker::allRailBlock);
    r.Field("soundController", &SplineWalker::soundController);
    r.Field("m_updateStationPanel", &SplineWalker::m_updateStationPanel);
    r.Field("tmpPN", &SplineWalker::tmpPN);
    r.Field("use_Raycast", &SplineWalker::use_Raycast);
    r.Field("additionalCameras", &SplineWalker::additionalCameras);
    r.Field("newPathNodeGO", &SplineWalker::newPathNodeGO);
    r.Method("_move", &SplineWalker::_move);
    r.Method("OnColliding", &SplineWalker::OnColliding);
    r.Method("OnNotColliding", &SplineWalker::OnNotColliding);
    r.Method("stationController", &SplineWalker::stationController);
    r.Method("restartFromStation", &SplineWalker::restartFromStation);
    r.Method("stopTrainOnBlockBarrier", &SplineWalker::stopTrainOnBlockBarrier);
    r.Method("updateStationPanel", &SplineWalker::updateStationPanel);
    r.Method("getClosestNodeFromLastBNode", &SplineWalker::getClosestNodeFromLastBNode);
    r.Method("checkForNodesOrder", &SplineWalker::checkForNodesOrder);
    r.Method("V3Equal", &SplineWalker::V3Equal);
    r.Method("setRespawnPoint", &SplineWalker::setRespawnPoint);
    r.Method("getBackToRespawnPoint", &SplineWalker::getBackToRespawnPoint);
    r.Method("stopMove", &SplineWalker::stopMove);
    // The registered name differs from the member's, so a lookup by string has to use "oldSpeed".
    r.Method("oldSpeed", &SplineWalker::oldSpeedValue);
    r.Method("atEndOfTrack", &SplineWalker::atEndOfTrack);
}

}  // namespace Vantor::Trackwright
