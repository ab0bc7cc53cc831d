// SplineWalker on the rail blocks: choosing the block after the one reached (switches, crossings,
// stations, ends of track), the automatic stops at stations and barriers, and the reports to the track
// builder's controller. The walker's creation, physics step and movement are in spline_walker.cpp.
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "motion/level_link.h"
#include "motion/node_index.h"
#include "motion/rail_barriers.h"
#include "motion/spline_walker.h"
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

// Below this many entry waypoints the plain scan is as quick as the index.
constexpr std::size_t kScanLimit = 64;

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
        nodesFingerprint_ = walker_detail::GatheredNodesFingerprint(nodes);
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

}  // namespace Vantor::Trackwright
