// Rail routes as waypoint containers.
//
// A rail block is a root object holding one or more containers (`pathNodes`), each an ordered list of
// waypoint objects that a train walker visits one after the other. Scene conventions, by exact names:
//   - a block root is tagged "railBlock" in the track builder;
//   - an object tagged "railComponent" stands for one container, the first `pathNodes` on it or below it;
//   - a container's waypoints are its direct children "node (0)", "node (1)", ... without gaps, each with a
//     `bNode` and a MeshRenderer that shows it while authoring (switched off when the container is made);
//   - the end waypoints by which a train can enter a block are tagged "railSingleNode";
//   - points: two containers (one per `_nodeSwitchMode`) and a KXRotateRailSwitch; their ends are marked
//     `aloneTurn`, `aloneStraight` and `switchSide` (the end both tracks share);
//   - crossing: two containers whose object names contain "Oriz" and "Vert"; their ends carry
//     `crossStrightRailDirection` `Horizontal` or `Vertical`.
// Invariant: the waypoint at position i of `nodes` is named "node (i)", after creation and after every
// reversal, so a walker entering by the waypoint whose name contains "(0)" needs no reversal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/shared_list.h"
#include "motion/rail_switch.h"

namespace Vantor::Trackwright {

// Marker on every waypoint: which of its block's containers a walker entering there follows.
class bNode final : public tw::Component {
public:
    enum class SwitchBlockSwitchSideType { none = 0, aloneTurn = 1, aloneStraight = 2, switchSide = 3 };
    TW_NESTED_ENUM(SwitchBlockSwitchSideType, "none", "aloneTurn", "aloneStraight", "switchSide")
    enum class CrossStrightRailDirection { none = 0, Horizontal = 1, Vertical = 2 };
    TW_NESTED_ENUM(CrossStrightRailDirection, "none", "Horizontal", "Vertical")

    // In a set of points: which end this waypoint is.
    SwitchBlockSwitchSideType switchBlockSwitchSideType = SwitchBlockSwitchSideType::none;
    // In a crossing: which of the two tracks this waypoint starts.
    CrossStrightRailDirection crossStrightRailDirection = CrossStrightRailDirection::none;
};

// One waypoint container.
class pathNodes final : public tw::Component {
public:
    // The waypoints in travel order; built in Awake, reversed in place when a walker reverses the container
    // (SplineWalker::checkForNodesOrder). Every change goes through the list's own members, which lets the
    // walkers keep their current waypoint across steps (see tw::LookupEpoch).
    tw::SharedList<tw::Ref<tw::GameObject>> nodes;
    // Index in the walkers' gathered containers; -1 until a locomotive walker numbers it.
    int idx = -1;
    // Block flags, read on the first container of a block: buffer stop, level crossing, station.
    bool isRailEndBlock = false;
    bool isRoadCrossBlock = false;
    bool isRailStation = false;
    // In a set of points: the straight (`GoAhead`) or the diverging (`GoTurn`) track.
    KXRotateRailSwitch::SwitchState _nodeSwitchMode = KXRotateRailSwitch::SwitchState::GoAhead;

    // Builds `nodes`: as many entries as active `bNode`s below this object, entry i the direct child
    // "node (i)" with its renderer switched off. A missing child ends the list there (logged), so that the
    // naming invariant holds for what was built.
    void Awake() override;

    // Moves the container vertically to the height of the last object tagged "Player" whose name contains
    // "train" (x and z unchanged); with none it stays. Call once the trains of a run stand in place.
    void setYValue();
};

// "node (" + i + ")".
std::string NodeName(int i);

}  // namespace Vantor::Trackwright
