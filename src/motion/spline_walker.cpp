#include "motion/spline_walker.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>
#include <limits>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "motion/level_link.h"
#include "motion/node_index.h"
#include "motion/rail_barriers.h"
#include "motion/spline_walker_parts.h"

namespace Vantor::Trackwright {

using detail::Need;
using detail::RootOf;
using tw::GameObject;
using tw::Ref;
using SideType = bNode::SwitchBlockSwitchSideType;
using CrossDirection = bNode::CrossStrightRailDirection;
using SwitchState = KXRotateRailSwitch::SwitchState;

namespace {

constexpr float kProbeLength = 30.0f;
constexpr float kReachedSquared = 0.0001f;
constexpr float kTurnPerSpeed = 0.25f;
constexpr float kEqualSquared = 0.0005f;
// Below this many entry waypoints the plain scan is as quick as the index.
constexpr std::size_t kScanLimit = 64;
// Waypoints one step may pass (coincident block ends count); a guard against a runaway speed.
constexpr int kMaxHopsPerStep = 64;

bool Contains(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

// Every field between separators, empty ones included ("a__b" gives "a", "", "b").
std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at = s.find(separator); at != std::string::npos; at = s.find(separator, from)) {
        out.push_back(s.substr(from, at - from));
        from = at + 1;
    }
    out.push_back(s.substr(from));
    return out;
}

}  // namespace

// ================================================================ physics step

void SplineWalker::FixedUpdate() {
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
        speed = loco->speed;
        canMove = loco->canMove;
    }

    if (!useKXPath || !canMove) return;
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
    try {
        if (!LegIsCurrent()) {
            pathNodes* p = tw::At(_pathNodes, currentPathNode).get();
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

void SplineWalker::OnColliding() {
    Blocked(Sound());
}
void SplineWalker::OnNotColliding() {
    Clear(Sound());
}

void SplineWalker::Blocked(KXTrainSoundController& sound) {
    canMove = false;
    sound.setBackgroundSound(false);
}

void SplineWalker::Clear(KXTrainSoundController& sound) {
    canMove = true;
    if (speed > 5.0f) {
        tw::AudioSource* background = sound._audioBackground.get();
        if (!background || !background->isPlaying()) sound.setBackgroundSound(true);
    }
}

// ================================================================ movement

void SplineWalker::_move() {
    if (GameObject* target = targetWayPoint.get()) MoveToward(target, target->transform()->position());
}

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
        budget -= std::min(distance, std::max(budget, 0.0f));

        ++currentWayPoint;
        pathNodes* container = Need(tw::At(_pathNodes, currentPathNode).get());
        if (currentWayPoint == int(container->nodes.size())) {
            canMove = false;
            StartCoroutine(setNewNode());
            if (!canMove || budget <= 0.0f || hop >= kMaxHopsPerStep) return;
            // The next block's entry: the same target the next step would read from the indices.
            targetWayPoint = tw::At(Need(tw::At(_pathNodes, currentPathNode).get())->nodes, currentWayPoint);
        } else {
            const Ref<GameObject>& next = tw::At(container->nodes, currentWayPoint);
            targetWayPoint = next;
            if (isLocomotor && m_updateStationPanel) updateStationPanel(RootOf(Need(next.get()))->name);
            if (budget <= 0.0f || hop >= kMaxHopsPerStep) return;
        }
        GameObject* nextTarget = targetWayPoint.get();
        if (!nextTarget) return;
        RememberLeg(targetWayPoint, nextTarget);
        goal = cache_.leg.goal;
    }
}

bool SplineWalker::V3Equal(glm::vec3 a, glm::vec3 b) const {
    return glm::length2(a - b) < kEqualSquared;
}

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

void SplineWalker::getBackToRespawnPoint() {
    currentWayPoint = RespawnWayPoint;
    currentPathNode = RespawnPathNode;
}

void SplineWalker::stopMove() {
    canMove = false;
}

// ================================================================ next block

tw::Coroutine SplineWalker::setNewNode() {
    try {
        ChooseNextBlock();
    } catch (const std::exception& e) {
        LogFailure(e.what());
        canMove = false;
    }
    co_return;
}

void SplineWalker::ChooseNextBlock() {
    GameObject* reached = targetWayPoint.get();
    // A buffer stop ends the line: its far end is no way into another block.
    pathNodes* finished = tw::At(_pathNodes, currentPathNode).get();
    if (finished && finished->isRailEndBlock && reached && !reached->CompareTag("railSingleNode")) {
        EnterEndOfTrack("");
        return;
    }

    newPathNodeGO = getClosestNodeFromLastBNode(reached);
    GameObject* entry = newPathNodeGO.get();
    if (!entry) {
        EnterEndOfTrack("no rail block follows " + RootOf(reached)->name);
        return;
    }
    GameObject* root = RootOf(entry);
    std::vector<pathNodes*> comps = root->GetComponentsInChildren<pathNodes>();
    if (comps.empty()) {
        EnterEndOfTrack("the rail block " + root->name + " has no route");
        return;
    }
    const bool enteredAtStart = Contains(entry->name, "(0)");
    if (comps.size() >= 2)
        EnterJunction(*root, *entry, comps, enteredAtStart);
    else
        EnterSingleRoute(*root, *comps.front(), enteredAtStart);
    currentWayPoint = 0;
    canMove = true;
}

void SplineWalker::EnterJunction(GameObject& root, GameObject& entry, const std::vector<pathNodes*>& routes,
                                 bool enteredAtStart) {
    pathNodes* straight = nullptr;
    pathNodes* turn = nullptr;
    for (pathNodes* c : routes) {
        if (c->_nodeSwitchMode == SwitchState::GoAhead) straight = c;
        if (c->_nodeSwitchMode == SwitchState::GoTurn) turn = c;
    }
    KXRotateRailSwitch* sw = root.GetComponentInChildren<KXRotateRailSwitch>();
    const bNode* m = Need(entry.GetComponent<bNode>());
    switch (m->switchBlockSwitchSideType) {
        case SideType::none:
            EnterCrossing(*m, routes, straight, enteredAtStart);
            break;
        case SideType::aloneTurn:
            ThrowSwitchFor(turn, straight, sw, SwitchState::GoTurn, enteredAtStart);
            break;
        case SideType::aloneStraight:
            ThrowSwitchFor(straight, turn, sw, SwitchState::GoAhead, enteredAtStart);
            break;
        case SideType::switchSide:
            // From the side of the two ways: the switch as it stands decides.
            currentPathNode =
                Need(sw)->switchState == SwitchState::GoTurn ? Need(turn)->idx : Need(straight)->idx;
            if (!enteredAtStart) {
                checkForNodesOrder(straight);
                checkForNodesOrder(turn);
            }
            break;
    }
}

void SplineWalker::EnterCrossing(const bNode& entry, const std::vector<pathNodes*>& routes,
                                 pathNodes* straight, bool enteredAtStart) {
    // An end marked with neither track leaves the index alone, so the vehicle turns back to waypoint 0 of
    // the container it has just finished.
    if (entry.crossStrightRailDirection == CrossDirection::none) return;
    const char* track = entry.crossStrightRailDirection == CrossDirection::Horizontal ? "Oriz" : "Vert";
    pathNodes* chosen = nullptr;
    for (pathNodes* c : routes)
        if (Contains(c->name(), track)) chosen = c;
    if (!chosen) chosen = straight;
    if (!chosen) return;
    currentPathNode = chosen->idx;
    if (!enteredAtStart) checkForNodesOrder(chosen);
    if (isLocomotor) Sound().playHorn();
}

void SplineWalker::ThrowSwitchFor(pathNodes* taken, pathNodes* other, KXRotateRailSwitch* sw,
                                  SwitchState state, bool enteredAtStart) {
    if (!enteredAtStart) {
        checkForNodesOrder(taken);
        checkForNodesOrder(other);
    }
    currentPathNode = Need(taken)->idx;
    if (state == SwitchState::GoTurn)
        Need(sw)->goTurnSwitch();
    else
        Need(sw)->goStraightSwitch();
    if (m_updateStationPanel) SendSwitchMessage(state, *sw);
}

void SplineWalker::EnterSingleRoute(GameObject& root, pathNodes& route, bool enteredAtStart) {
    if (isLocomotor) {
        if (route.isRoadCrossBlock) {
            Need(root.GetComponent<KXRailBarriersController>())->animateBarrier(locomotorHasVagons);
            Sound().playHorn();
        }
        if (route.isRailStation && !IsInvoking("stationController")) ArriveAtStation();
        if (route.isRailEndBlock) {
            Sound().playStopping();
            speed = 10.0f;
            InvokeRepeating("stopTrainOnBlockBarrier", 0.01f, 0.01f);
        }
    }
    if (!enteredAtStart) checkForNodesOrder(&route);
    currentPathNode = route.idx;
}

// Slows to station speed, sounds the horn over a silenced running sound and starts the stop's check.
void SplineWalker::ArriveAtStation() {
    oldSpeed_ = speed;
    speed = 10.0f;
    InvokeRepeating("stationController", 0.1f, 0.1f);
    KXTrainSoundController& sound = Sound();
    sound.setBackgroundSound(false);
    if (tw::AudioSource* background = sound._audioBackground.get()) background->PlayOneShot(sound.hornClip);
    sound.playStopping();
}

GameObject* SplineWalker::getClosestNodeFromLastBNode(GameObject* _node) {
    if (!_node) throw tw::NullReferenceError();
    const std::vector<Ref<GameObject>>& nodes = allNodes.items();
    if (nodes.size() < kScanLimit) return detail::ClosestByScan(nodes, _node);
    if (!nodeIndex_ || nodesRevision_ != allNodes.revision()) {
        nodesFingerprint_ = detail::GatheredNodesFingerprint(nodes);
        nodesRevision_ = allNodes.revision();
        nodeIndex_ = detail::SharedNodeIndex(nodes, nodesFingerprint_);
    }
    bool stale = false;
    GameObject* found = nodeIndex_->Closest(nodes, _node, stale);
    // Searches on live positions cost several times more than on the index's own; after enough of them,
    // a fresh index is the cheaper way on.
    if (!stale && nodeIndex_->worn())
        nodeIndex_ = detail::SharedNodeIndex(nodes, nodesFingerprint_, nodeIndex_.get());
    if (!stale) return found;
    // A waypoint has moved since the index was made: make it afresh, and scan if even that is not enough.
    nodeIndex_ = detail::SharedNodeIndex(nodes, nodesFingerprint_, nodeIndex_.get());
    stale = false;
    found = nodeIndex_->Closest(nodes, _node, stale);
    return stale ? detail::ClosestByScan(nodes, _node) : found;
}

void SplineWalker::EnterEndOfTrack(const std::string& why) {
    deadEnd_.active = true;
    deadEnd_.pathNode = currentPathNode;
    deadEnd_.wayPoint = currentWayPoint;
    pathNodes* p = tw::At(_pathNodes, currentPathNode).get();
    deadEnd_.container = p ? p->id() : tw::ObjectId{};
    if (!why.empty()) tw::Log::Warning("SplineWalker: " + name() + " stands at the end of the track: " + why);
}

// ================================================================ automatic stops

void SplineWalker::stationController() {
    speed -= 0.15f;
    if (speed < 0.0f) {
        CancelInvoke("stationController");
        speed = 0.0f;
        InvokeRepeating("restartFromStation", trainTimeToStopAtStation, 0.1f);
        Sound().playDoors();
    }
}

void SplineWalker::restartFromStation() {
    speed += 0.2f;
    if (oldSpeed_ <= speed) {
        CancelInvoke("restartFromStation");
        speed = oldSpeed_;
        Sound().setBackgroundSound(true);
    }
}

void SplineWalker::stopTrainOnBlockBarrier() {
    speed -= 0.02f;
    if (speed < 0.0f) {
        speed = 0.0f;
        CancelInvoke("stopTrainOnBlockBarrier");
    }
}

// ================================================================ reports

void SplineWalker::updateStationPanel(const std::string& blockName) {
    GameObject* controller = GameController();
    std::vector<std::string> fields = Split(blockName, '_');
    const std::string& blockIndex = tw::At(fields, 1);
    if (controller) controller->SendMessage("gotTrainChangeRailBlock", gameObject()->name + "#" + blockIndex);
}

void SplineWalker::SendSwitchMessage(SwitchState state, KXRotateRailSwitch& sw) {
    KXRotateRailSwitch::SwitchMessageStruct message{state, Ref<GameObject>(RootOf(sw.gameObject()))};
    if (GameObject* controller = GameController())
        controller->SendMessage("updateSwitchRotaion", tw::ToValue(message));
}

GameObject* SplineWalker::GameController() {
    if (!gameController_) gameController_ = world()->FindWithTag("GameController");
    return gameController_.get();
}

KXTrainSoundController& SplineWalker::Sound() {
    return *Need(soundController.get());
}

void SplineWalker::LogFailure(const char* what) {
    tw::Log::Error(std::string(what) + " : " + std::to_string(currentPathNode));
}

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
    r.Method("oldSpeed", &SplineWalker::oldSpeedValue);
    r.Method("atEndOfTrack", &SplineWalker::atEndOfTrack);
}

}  // namespace Vantor::Trackwright
