// SplineWalker: moves one rail vehicle, a locomotive or a wagon, from waypoint to waypoint of the path-node
// containers (motion/path_nodes.h).
//
// Each physics step the vehicle turns toward its target waypoint and moves toward it by speed x step time; on
// arrival it takes the next waypoint, and at the end of a container it finds the nearest waypoint of another
// rail block and the container to follow there (points, crossings, stations, buffer stops, level crossings).
// The locomotive (`isLocomotor`) leads: it probes 30 units ahead for other trains, stops at stations and
// buffer stops, lowers crossing barriers, reports its speed to the level controller and block changes and
// switch throws to the object tagged "GameController". A wagon copies its locomotive's speed and run flag
// every step and follows the same waypoints, so the gaps between the vehicles stay as created.
//
// Starting container: in a level, the level controller's `pathN`; without a level controller (the track
// builder, test scenes) the container of the block under the locomotive, found by a ray straight down, and
// the waypoint ahead of the locomotive on it.
//
// Sections of spline_walker.cpp: creation · physics step · movement; of spline_walker_blocks.cpp: next
// block · automatic stops · reports.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/shared_list.h"
#include "motion/path_nodes.h"
#include "motion/train_sound.h"

namespace Vantor::Trackwright {

namespace detail {
class NodeIndex;
}

class SplineWalker final : public tw::Component {
public:
    // Creation: gathers the rail data; a locomotive collects its wagons, numbers the containers and picks
    // its starting container and waypoint.
    void Awake() override;
    // Before the first frame: the level controller; a locomotive takes its sound controller and starts the
    // running sound; a wagon copies its locomotive's position in the route and detaches from its parent.
    void Start() override;
    // One physics step: speed report, forward probe or copy of the locomotive, movement.
    void FixedUpdate() override;

    // One movement step toward `targetWayPoint` (nothing when it is empty).
    void _move();
    // Chooses the next block and container at the end of a container. A timed sequence that completes
    // within the call that starts it.
    tw::Coroutine setNewNode();

    // Another train ahead: stop and silence the running sound.
    void OnColliding();
    // The way ahead is clear: move, and start the running sound if it is silent and speed > 5.
    void OnNotColliding();

    // The automatic stops, each a repeating call scheduled by its own name.
    void stationController();
    void restartFromStation();
    void stopTrainOnBlockBarrier();

    // Sends "gotTrainChangeRailBlock" with name + "#" + the field after the first "_" of `blockName` to the
    // "GameController" object (when there is one). Throws IndexOutOfRangeError when the name has no "_".
    void updateStationPanel(const std::string& blockName);
    // The waypoint of `allNodes` nearest to `_node` (squared distance, the first found wins a tie), skipping
    // `_node` and every waypoint whose root object has the same name as `_node`'s root; nullptr for none.
    tw::GameObject* getClosestNodeFromLastBNode(tw::GameObject* _node);
    // Reverses a container: entry i becomes old entry n - 1 - i and each waypoint is renamed after its new
    // position. `idx` and the waypoints' markers stay. Throws NullReferenceError for a null container.
    void checkForNodesOrder(pathNodes* pathNodesRoot);
    // True when the squared length of a - b is below 0.0005.
    bool V3Equal(glm::vec3 a, glm::vec3 b) const;

    // Saves / restores the two indices; restoring does not move the vehicle.
    void setRespawnPoint();
    void getBackToRespawnPoint();
    // Clears `canMove` (a locomotive moves again at its next clear probe).
    void stopMove();

    // The speed a station stop returns to.
    float oldSpeedValue() const { return oldSpeed_; }
    // True while the vehicle stands at the end of the line (a buffer stop's end, or no next block found);
    // it leaves that state when another part changes its indices or container.
    bool atEndOfTrack() const { return deadEnd_.active; }

private:
    // ---- the walker's own state. Ordered so that what a step reads (the step state, then the caches)
    // lies next to the public fields a step reads, which follow.

    // The speed to return to after a station stop.
    float oldSpeed_ = 0.0f;
    tw::Ref<tw::GameObject> gameController_;
    // A shared spatial index over `allNodes`, for the nearest-waypoint search, and what it was built from.
    std::shared_ptr<const detail::NodeIndex> nodeIndex_;
    std::uint64_t nodesFingerprint_ = 0;
    std::uint64_t nodesRevision_ = 0;
    // The end of the line: where the vehicle stands and whether the reason was logged.
    struct EndOfTrack {
        bool active = false;
        int pathNode = 0;
        int wayPoint = 0;
        tw::ObjectId container;
    } deadEnd_;
    // A wagon without locomotive or a locomotive without sound controller stands still; logged once.
    bool standStillLogged_ = false;
    // A locomotive that found no route under it at creation (logged then).
    bool noStart_ = false;
    bool wagonStartPending_ = false;
    // What a walker remembers between steps so that a step need not look it up again; each entry is
    // checked before use and dropped when what it rests on has changed.
    struct Caches {
        // The target waypoint and its position as last resolved from the two indices. While the indices
        // are the same and the lookup epoch has not moved (no object died, no route list changed, no
        // waypoint moved: tw::LookupEpoch), resolving them again would give the same answer, so a step
        // skips the chase through container, list, handle and waypoint, which are cache misses on a large
        // layout.
        struct Leg {
            std::uint64_t epoch = 0;
            int pathNode = -1;
            int wayPoint = -1;
            tw::Ref<tw::GameObject> ref;
            tw::GameObject* target = nullptr;
            glm::vec3 goal{0.0f};
        } leg;
        // Wagon: the walker of `theLocomotor`, kept while it points at the same object.
        tw::Ref<SplineWalker> locoWalker;
        tw::ObjectId locoWalkerOf;
    } cache_;

public:
    // ---- fields, set by the scene data and other parts. Those read at every step come first, so that a
    // step touches few cache lines of the walker.

    // Moves only while set.
    bool canMove = false;
    // Path following; when clear the walker gathers nothing at creation and never moves.
    bool useKXPath = true;
    bool isLocomotor = false;
    bool isLastVagon = false;
    // Locomotive: at least one wagon exists in the scene. Wagon: it belongs to a locomotive.
    bool locomotorHasVagons = false;
    // Report block changes and switch throws to the "GameController" object.
    bool m_updateStationPanel = false;
    // The locomotive logs the block it stands on (the downward probe) at creation.
    bool use_Raycast = false;
    // Index of the target waypoint in the current container.
    int currentWayPoint = 1;
    // Index of the current container in `_pathNodes`.
    int currentPathNode = 0;
    // World units per second, read every step.
    float speed = 4.0f;
    // The waypoint being approached; re-read from the two indices every step.
    tw::Ref<tw::GameObject> targetWayPoint;
    // The containers gathered at creation (one per object tagged "railComponent", in search order); a
    // junction may put its branch into entry 0. Walkers that gathered equal lists share one buffer until
    // one of them changes its own (the lists of the rail data are alike for every vehicle of a layout).
    tw::SharedList<tw::Ref<pathNodes>> _pathNodes;
    // The level controller, taken in Start; empty where there is none.
    tw::Ref<tw::Component> _gsh;
    // Wagon: its locomotive.
    tw::Ref<tw::GameObject> theLocomotor;
    // The locomotive's sounds, taken in Start.
    tw::Ref<KXTrainSoundController> soundController;

    int RespawnWayPoint = 1;
    int RespawnPathNode = 0;
    // Seconds a locomotive stands at a station block.
    float trainTimeToStopAtStation = 20.0f;
    // Locomotive: its wagons, in scene search order.
    std::vector<tw::Ref<tw::GameObject>> allLocomotorVagonsList;
    // Every object tagged "railSingleNode" (the waypoints by which a block can be entered); shared as above.
    tw::SharedList<tw::Ref<tw::GameObject>> allNodes;
    // Every object tagged "railBlock"; shared as above.
    tw::SharedList<tw::Ref<tw::GameObject>> allRailBlock;
    // The container most recently assigned as a start; informational.
    tw::Ref<pathNodes> tmpPN;
    // Extra views carried by the locomotive, for the level controller's camera cycle.
    std::vector<tw::Ref<tw::GameObject>> additionalCameras;
    // The waypoint by which the vehicle last entered a block.
    tw::Ref<tw::GameObject> newPathNodeGO;

private:
    // ---- creation
    void GatherPathNodes(bool number);
    void GatherNodes();
    // Locomotive: its wagons, and whether the scene has any.
    void GatherWagons();
    void ProbeDown();
    void PlaceOnStartFromLevel();
    void PlaceOnStartAhead();
    // ---- stepping
    SplineWalker* LocomotiveWalker();
    // `_move` toward an already resolved target standing at `goal`; OnColliding / OnNotColliding with the
    // sound at hand.
    void MoveToward(tw::GameObject* target, glm::vec3 goal);
    // Makes the leg cache the target `ref` (resolved to `target`) at the current indices, stamped now.
    void RememberLeg(const tw::Ref<tw::GameObject>& ref, tw::GameObject* target);
    bool LegIsCurrent() const {
        return cache_.leg.epoch == tw::LookupEpoch() && cache_.leg.pathNode == currentPathNode &&
               cache_.leg.wayPoint == currentWayPoint;
    }
    void Blocked(KXTrainSoundController& sound);
    void Clear(KXTrainSoundController& sound);
    // ---- next block
    void ChooseNextBlock();
    // Entering a block of two or more routes by `entry`: a crossing or one of the sides of a switch.
    void EnterJunction(tw::GameObject& root, tw::GameObject& entry, const std::vector<pathNodes*>& routes,
                       bool enteredAtStart);
    // A crossing: the track the entry is marked with, the straight one when no route is named after it.
    void EnterCrossing(const bNode& entry, const std::vector<pathNodes*>& routes, pathNodes* straight,
                       bool enteredAtStart);
    // A switch entered from a side that has one way on: `taken`, throwing the switch to `state`.
    void ThrowSwitchFor(pathNodes* taken, pathNodes* other, KXRotateRailSwitch* sw,
                        KXRotateRailSwitch::SwitchState state, bool enteredAtStart);
    // A block with one route; a locomotive lowers a level crossing's barriers, stops at a station or
    // slows to a buffer stop there.
    void EnterSingleRoute(tw::GameObject& root, pathNodes& route, bool enteredAtStart);
    void ArriveAtStation();
    void EnterEndOfTrack(const std::string& why);
    // ---- reports
    void SendSwitchMessage(KXRotateRailSwitch::SwitchState state, KXRotateRailSwitch& sw);
    void LogFailure(const char* what);
    KXTrainSoundController& Sound();
    tw::GameObject* GameController();
};

}  // namespace Vantor::Trackwright
