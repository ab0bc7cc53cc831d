// Trains running over the block templates: points, crossings, entry and reversal, the end of the line, and
// the reports to the track builder's controller.
#include "engine/animation/animator.h"
#include "motion/rail_switch.h"
#include "motion_fixture.h"

namespace motiontest {
namespace {

using SwitchState = KXRotateRailSwitch::SwitchState;

// Stands in for the track builder's controller: records the messages a locomotive sends it.
struct PanelProbe : tw::Component {
    // Both lists keep arrival order and repeats, so tests can check how often a report came as
    // well as what it said.
    std::vector<std::string> blocks;
    std::vector<KXRotateRailSwitch::SwitchMessageStruct> switches;
    void gotTrainChangeRailBlock(const std::string& id) { blocks.push_back(id); }
    void updateSwitchRotaion(KXRotateRailSwitch::SwitchMessageStruct m) { switches.push_back(m); }
};
// Messages find their receiver by method name, so these strings must match the sent names letter
// for letter, "Rotaion" included.
TW_COMPONENT(PanelProbe, tw::Component) {
    r.Method("gotTrainChangeRailBlock", &PanelProbe::gotTrainChangeRailBlock);
    r.Method("updateSwitchRotaion", &PanelProbe::updateSwitchRotaion);
}

using WalkerBlocksTest = MotionTest;

glm::vec3 At(const tw::Ref<GameObject>& g) {
    return g->transform()->position();
}
// The tolerance of a thousandth of a unit absorbs rounding, while the two ends of a track lie far
// enough apart that a reversal cannot pass as equal.
bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::distance(a, b) < 1e-3f;
}

// Points "railSwich_2" on tile (0, 0): common end on the -Z edge, straight on to the +Z edge, diverging to
// the +X edge. Trains come in from each of the three ends.
struct PointsCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from case to case.
    const char* name;
    const char* start;  // train start block
    int col, row;
    // State of the points before the train arrives. Only GoTurn is set by a call; GoAhead relies
    // on the state a new switch starts in.
    SwitchState preset;
    // Which container the locomotive, and later its wagon, must be on: the turn if true, otherwise
    // the straight.
    bool followsTurn;
    SwitchState after;
    bool reversed;      // both containers now start at the end the train came in by
    int addedTriggers;  // triggers the entry fires
};

// Joins the fixture's helpers to the case parameter. Each case gets its own fixture and runtime,
// so a thrown switch or a reversed container does not carry over to the next.
class PointsTest : public MotionTest, public ::testing::WithParamInterface<PointsCase> {};

// From a diverging or straight end the train dictates the switch, which is thrown to match. From
// the common end the switch dictates the train's track and nothing is thrown.
TEST_P(PointsTest, EntryEndDecidesContainerAndSwitch) {
    const PointsCase& c = GetParam();
    GameObject* points = Lay(parts::kRailSwitch_2, 0, 0, "railBlock_50");
    // Fills the two tiles beyond each end with plain track, leaving out the one the start block
    // takes. Tiles in row 0 lie along X and need the other straight part.
    for (auto [col, row] : {std::pair{0, 1}, {0, 2}, {1, 0}, {2, 0}, {0, -1}, {0, -2}})
        if (col != c.col || row != c.row)
            Lay(row == 0 ? parts::kRailStraight_1 : parts::kRailStraight_0, col, row);
    Train t = TrainOn(Lay(c.start, c.col, c.row), 1);
    auto* sw = points->GetComponentInChildren<KXRotateRailSwitch>();
    auto* anim = sw->GetComponent<tw::Animator>();
    pathNodes* straight =
        points->transform()->Find("railPathStraight")->gameObject()->GetComponent<pathNodes>();
    pathNodes* turn = points->transform()->Find("railPathTurn")->gameObject()->GetComponent<pathNodes>();
    Step();
    // A forced state fires a trigger even when nothing changes, so the preset comes before the
    // trigger count is taken; otherwise it would be counted as the train's doing.
    if (c.preset == SwitchState::GoTurn) sw->goTurnSwitch();
    const int triggersBefore = int(anim->firedTriggers().size());
    // Positions are kept rather than a reference to the list, since a reversal puts a different
    // waypoint at index 0.
    const glm::vec3 straightStart = At(straight->nodes[0]), turnStart = At(turn->nodes[0]);

    SplineWalker* w = t.walker();
    // The locomotive has entered once its new waypoint belongs to the points, which the name of
    // that waypoint's root block shows. The 20 s limit turns a train that never arrives into a
    // failure.
    ASSERT_TRUE(StepUntil([&] { return RootName(w->newPathNodeGO) == "railBlock_50"; }, 20));
    EXPECT_EQ(w->currentPathNode, (c.followsTurn ? turn : straight)->idx);
    EXPECT_EQ(sw->switchState, c.after);
    EXPECT_EQ(int(anim->firedTriggers().size()) - triggersBefore, c.addedTriggers);
    // Index 0 has moved exactly when the container was reversed. From the common end both
    // containers already start where the train enters, so neither moves.
    EXPECT_EQ(!Near(At(straight->nodes[0]), straightStart), c.reversed);
    EXPECT_EQ(!Near(At(turn->nodes[0]), turnStart), c.reversed) << "both tracks turn together";

    // The wagon enters by the waypoint the locomotive renamed "node (0)" and follows without reversing again.
    SplineWalker* wagon = t.wagons[0]->GetComponent<SplineWalker>();
    ASSERT_TRUE(StepUntil([&] { return RootName(wagon->newPathNodeGO) == "railBlock_50"; }, 20));
    EXPECT_EQ(wagon->currentPathNode, (c.followsTurn ? turn : straight)->idx);
    // A second reversal would bring index 0 back to its first position, so in the reversed cases
    // this fails if the wagon turns the track again.
    EXPECT_EQ(!Near(At(turn->nodes[0]), turnStart), c.reversed);
    EXPECT_EQ(sw->switchState, c.after);
}

// The first two cases preset the switch against the train and expect one trigger. The last two
// differ only in the preset, which alone decides between straight and turn.
INSTANTIATE_TEST_SUITE_P(
    Ends, PointsTest,
    ::testing::Values(PointsCase{"DivergingEndThrowsToTurn", "railStart_train@1@_1", 1, 0,
                                 SwitchState::GoAhead, true, SwitchState::GoTurn, true, 1},
                      PointsCase{"StraightEndThrowsToStraight", "railStart_train@1@_0", 0, 1,
                                 SwitchState::GoTurn, false, SwitchState::GoAhead, true, 1},
                      PointsCase{"CommonEndFollowsStraight", "railStart_train@1@_2", 0, -1,
                                 SwitchState::GoAhead, false, SwitchState::GoAhead, false, 0},
                      PointsCase{"CommonEndFollowsTurn", "railStart_train@1@_2", 0, -1, SwitchState::GoTurn,
                                 true, SwitchState::GoTurn, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The log and the indices are checked right after activation with no step between, so the walker
// has to find its block while waking.
TEST_F(WalkerBlocksTest, WithoutALevelTheBlockUnderTheLocomotiveGivesItsStartAndUseRaycastSaysSo) {
    GameObject* start = Lay("railStart_train@0@_1", 0, 0, "railBlock_5");
    GameObject* tmpl = world().templates().Find(parts::kLocomotiveTemplate);
    tw::Transform* mark = start->transform()->Find(parts::kLocomotiveMark);
    GameObject* loco = world().Instantiate(*tmpl, mark->position(), mark->rotation());
    auto* w = loco->GetComponent<SplineWalker>();
    // Set while the locomotive is still inactive, because the lookup has already run by the time
    // activation returns.
    w->use_Raycast = true;
    loco->SetActive(true);
    pathNodes* p = start->GetComponentInChildren<pathNodes>();
    EXPECT_EQ(w->tmpPN.get(), p);
    EXPECT_EQ(w->currentPathNode, p->idx);
    EXPECT_EQ(w->currentWayPoint, 2) << "the waypoint ahead of it";
    EXPECT_EQ(tw::Log::CountContaining("hit : railBlock_5 : railBlock_5"), 1u);
    EXPECT_EQ(tw::Log::CountContaining("tmpPN ---- >> : railPath : 3"), 1u);

    // Turned round on the same spot, a second locomotive reverses the container and heads the other way.
    GameObject* back =
        world().Instantiate(*tmpl, mark->position(), mark->rotation() * tw::EulerToQuat({0, 180, 0}));
    back->SetActive(true);
    // The mark lies between the middle waypoint and the last. Facing forward, index 2 is ahead;
    // after reversal the old 2, 1, 0 become 0, 1, 2, and the middle one, now ahead, keeps index 1.
    EXPECT_EQ(back->GetComponent<SplineWalker>()->currentWayPoint, 1);
    EXPECT_EQ(p->nodes[1]->transform()->position(),
              start->transform()->position() + glm::vec3(0, game::kRailTopHeight, 0));
}

TEST_F(WalkerBlocksTest, EnteringByNodeZeroNeverReversesAnyOtherWayReverses) {
    // railStraight_0 runs from its +Z edge ("node (0)") to its -Z edge.
    for (bool northward : {true, false}) {
        SCOPED_TRACE(northward);
        // Both runs share one world, so the second is laid ten columns away where neither train
        // can pick up the other's track.
        const int base = northward ? 0 : 10;
        GameObject* start =
            Lay(northward ? "railStart_train@0@_2" : "railStart_train@0@_0", base, northward ? 0 : 1);
        GameObject* next =
            Lay(parts::kRailStraight_0, base, northward ? 1 : 0, northward ? "north" : "south");
        pathNodes* p = next->GetComponentInChildren<pathNodes>();
        // The waypoint object itself is remembered, because its name and its index may both change
        // in a reversal.
        GameObject* first = p->nodes[0].get();
        Train t = TrainOn(start, 0, northward ? "trainLocomotor_n" : "trainLocomotor_s");
        ASSERT_TRUE(StepUntil([&] { return RootName(t.walker()->newPathNodeGO) == next->name; }, 20));
        EXPECT_EQ(p->nodes[0].get() != first, northward) << "entered at node (2) going north, node (0) south";
        // Whichever end the train came in by, the entry waypoint carries this name afterwards;
        // wagons depend on it to follow without reversing again.
        EXPECT_EQ(t.walker()->newPathNodeGO->name, "node (0)");
        // Stops this train from running on while the other direction is tested.
        t.loco->SetActive(false);
    }
}

// Two trains use the same crossing in turn, one along each track, to show that the entry end alone
// selects the container.
TEST_F(WalkerBlocksTest, CrossingFollowsTheTrackOfTheEntryEnd) {
    GameObject* cross = Lay(parts::kRailCross_0, 0, 0, "railBlock_40");
    pathNodes* oriz = cross->transform()->Find("railPathOriz")->gameObject()->GetComponent<pathNodes>();
    pathNodes* vert = cross->transform()->Find("railPathVert")->gameObject()->GetComponent<pathNodes>();
    GameObject* orizFirst = oriz->nodes[0].get();
    GameObject* vertFirst = vert->nodes[0].get();
    Lay(parts::kRailStraight_1, 1, 0);
    Lay(parts::kRailStraight_0, 0, -1);
    Train east = TrainOn(Lay("railStart_train@0@_3", -1, 0), 0, "trainLocomotor_e");
    Train south = TrainOn(Lay("railStart_train@0@_0", 0, 1), 0, "trainLocomotor_s");
    // Held still so that the eastbound train enters first and the two entries can be checked
    // separately.
    south.walker()->speed = 0.0f;
    ASSERT_TRUE(StepUntil([&] { return RootName(east.walker()->newPathNodeGO) == "railBlock_40"; }, 10));
    EXPECT_EQ(east.walker()->currentPathNode, oriz->idx);
    EXPECT_EQ(oriz->nodes[0].get(), orizFirst) << "came in at the horizontal track's node (0)";
    east.walker()->speed = 0.0f;
    east.loco->transform()->SetPosition({100, 0, 100});  // out of the other's way

    // Entering from +Z reaches the vertical track at its last waypoint, so this container is
    // reversed, unlike the horizontal one.
    south.walker()->speed = 4.0f;
    ASSERT_TRUE(StepUntil([&] { return RootName(south.walker()->newPathNodeGO) == "railBlock_40"; }, 10));
    EXPECT_EQ(south.walker()->currentPathNode, vert->idx);
    EXPECT_NE(vert->nodes[0].get(), vertFirst) << "came in at the vertical track's far end";
}

// The train reaches the crossing's waypoint but is refused a track, so it keeps its own container
// and is sent to waypoint 0 instead of stopping.
TEST_F(WalkerBlocksTest, CrossingEndMarkedWithNoTrackSendsTheTrainBack) {
    GameObject* cross = Lay(parts::kRailCross_0, 0, 0, "railBlock_40");
    pathNodes* oriz = cross->transform()->Find("railPathOriz")->gameObject()->GetComponent<pathNodes>();
    // A train from tile (-1, 0) meets the horizontal track at its node 0, so this is the end that
    // has to carry the mark.
    oriz->nodes[0]->GetComponent<bNode>()->crossStrightRailDirection = bNode::CrossStrightRailDirection::none;
    Train t = TrainOn(Lay("railStart_train@0@_3", -1, 0), 0);
    SplineWalker* w = t.walker();
    const int startContainer = w->currentPathNode;
    ASSERT_TRUE(StepUntil([&] { return RootName(w->newPathNodeGO) == "railBlock_40"; }, 10));
    // The new waypoint already names the crossing, yet the container is still the start block's;
    // the two are deliberately checked apart.
    EXPECT_EQ(w->currentPathNode, startContainer);
    EXPECT_EQ(w->currentWayPoint, 0);
    const float x = t.loco->transform()->position().x;
    Seconds(1.0);
    EXPECT_LT(t.loco->transform()->position().x, x - 3.0f) << "heads back to waypoint 0 of its own block";
}

// Braking runs as a repeating timed call that is pending from entry onto the buffer block until
// the speed reaches zero.
TEST_F(WalkerBlocksTest, BufferStopBrakesToZeroAtTheBuffersAndWagonsKeepTheirGaps) {
    Lay(parts::kRailStraight_0, 0, 0);
    Lay(parts::kRailStraight_0, 0, -1);
    GameObject* start = Lay("railStart_train@2@_2", 0, 1);
    GameObject* buffer = Lay(parts::kRailEnd_2, 0, 2, "railBlock_9");
    Lay(parts::kRailStraight_0, 0, 3, "railBlock_10");  // beyond the buffers: never reached
    Train t = TrainOn(start, 2);
    SplineWalker* w = t.walker();
    auto gap = [&] {
        return glm::distance(t.loco->transform()->position(), t.wagons[0]->transform()->position());
    };
    // One step lets the vehicles settle on the track before the gap is measured.
    Step();
    const float startGap = gap();
    ASSERT_TRUE(StepUntil([&] { return w->IsInvoking("stopTrainOnBlockBarrier"); }, 10));
    EXPECT_EQ(RootName(w->newPathNodeGO), "railBlock_9");
    const double entered = world().clock().time;
    ASSERT_TRUE(StepUntil([&] { return w->speed == 0.0f; }, 6));
    // Braking takes 5 s from entry, and the margin of 0.05 s allows for about two fixed steps. The
    // wait above gives up at 6 s.
    EXPECT_NEAR(world().clock().time - entered, 5.0, 0.05);
    EXPECT_FALSE(w->IsInvoking("stopTrainOnBlockBarrier"));
    EXPECT_TRUE(w->atEndOfTrack());
    pathNodes* p = buffer->GetComponentInChildren<pathNodes>();
    // The train has to stop on the last waypoint itself, not merely somewhere on the block.
    EXPECT_TRUE(Near(t.loco->transform()->position(), At(p->nodes.back())));
    const glm::vec3 stood = t.loco->transform()->position();
    Seconds(3.0);
    // Compared exactly, so even a slight creep after stopping fails.
    EXPECT_EQ(t.loco->transform()->position(), stood);
    EXPECT_NEAR(gap(), startGap, 0.25f);
    EXPECT_EQ(tw::Log::CountContaining("Index was outside"), 0u);
}

TEST_F(WalkerBlocksTest, NoNextBlockLeavesTheTrainStandingUntilItsIndicesChange) {
    // A lone block: no other block's waypoint to go on to.
    Train t = TrainOn(Lay("railStart_train@0@_2", 0, 0), 0);
    SplineWalker* w = t.walker();
    // The end of the track is a state the walker reports, not an error, and the log must show it
    // once even though 100 more steps follow.
    ASSERT_TRUE(StepUntil([&] { return w->atEndOfTrack(); }, 10));
    const glm::vec3 stood = t.loco->transform()->position();
    Seconds(2.0);
    EXPECT_EQ(t.loco->transform()->position(), stood);
    EXPECT_EQ(w->currentWayPoint, 3) << "its indices stay as they are";
    EXPECT_EQ(tw::Log::CountContaining("stands at the end of the track"), 1u);
    EXPECT_EQ(tw::Log::CountContaining("Index was outside"), 0u);
    // Something else points it back down its container: it runs again.
    w->currentWayPoint = 0;
    Seconds(0.5);
    // Changing the index is enough to leave the standing state; no other call is needed.
    EXPECT_FALSE(w->atEndOfTrack());
    EXPECT_LT(t.loco->transform()->position().z, stood.z - 1.0f);
}

// The report joins the locomotive's name and the number after the block's underscore, as in
// "trainLocomotor_3#7". A name without an underscore has no such number, so "plain" logs a failure
// and sends nothing, and the train runs on.
TEST_F(WalkerBlocksTest, ReportsBlocksAndSwitchThrowsAndLogsEveryWaypointOfABlockWithoutUnderscore) {
    auto* panel = world().CreateGameObject("KXTrainGameController");
    // The panel is tagged and given its probe before any train exists, so a walker that looks for
    // it on waking will find it.
    panel->SetTag("GameController");
    auto* probe = panel->AddComponent<PanelProbe>();
    Lay(parts::kRailStraight_0, 0, -1, "railBlock_99");
    GameObject* start = Lay("railStart_train@0@_2", 0, 0, "railBlock_0");
    Lay(parts::kRailStraight_0, 0, 1, "plain");
    Lay(parts::kRailStraight_0, 0, 2, "railBlock_7");
    Lay(parts::kRailSwitch_0, 0, 3, "railBlock_12");  // entered from the straight end
    Lay(parts::kRailStraight_0, 0, 4, "railBlock_13");
    Train t = TrainOn(start, 0, "trainLocomotor_3");
    SplineWalker* w = t.walker();
    w->m_updateStationPanel = true;
    ASSERT_TRUE(StepUntil([&] { return RootName(w->newPathNodeGO) == "railBlock_13"; }, 20));

    EXPECT_EQ(tw::Log::CountContaining("Index was outside the bounds of the array. : "), 2u)
        << "one failure for each waypoint the train moves on to in \"plain\"";
    // Asserted first because the next check reads four entries from the list.
    ASSERT_GE(probe->blocks.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(probe->blocks.begin(), probe->blocks.begin() + 4),
              (std::vector<std::string>{"trainLocomotor_3#7", "trainLocomotor_3#7", "trainLocomotor_3#12",
                                        "trainLocomotor_3#12"}));
    // The run ends as soon as the train reaches this block, so how many reports it sends from here
    // is left open.
    for (std::size_t i = 4; i < probe->blocks.size(); ++i) EXPECT_EQ(probe->blocks[i], "trainLocomotor_3#13");
    ASSERT_EQ(probe->switches.size(), 1u);
    EXPECT_EQ(probe->switches[0].switchState, SwitchState::GoAhead);
    EXPECT_EQ(probe->switches[0].senderGameObject->name, "railBlock_12");
}

}  // namespace
}  // namespace motiontest

namespace motiontest {
namespace {

// Every vehicle takes the rail data its world holds when it wakes, whether the last vehicle looked it up
// or not: a train laid after more track sees that track, and wagons go to the locomotive that names them.
TEST_F(WalkerBlocksTest, ATrainLaidAfterMoreTrackGathersTheNewTrackAndOnlyItsOwnWagons) {
    // Sizes are copied now, before more track is laid, to serve as the baseline for both trains.
    Train first = TrainOn(Lay("railStart_train@3@_3", 0, 0), 2, "trainLocomotor_0");
    const std::size_t blocks = first.walker()->allRailBlock.size();
    const std::size_t nodes = first.walker()->allNodes.size();
    const std::size_t containers = first.walker()->_pathNodes.size();
    EXPECT_EQ(first.walker()->allLocomotorVagonsList.size(), 2u);

    Lay(parts::kRailStraight_1, 1, 0);
    Train second = TrainOn(Lay("railStart_train@3@_3", 2, 0), 1, "trainLocomotor_1");
    SplineWalker* w = second.walker();
    // Two more blocks: the straight and the second start block, each bringing one container.
    EXPECT_EQ(w->allRailBlock.size(), blocks + 2);
    EXPECT_GT(w->allNodes.size(), nodes);
    EXPECT_EQ(w->_pathNodes.size(), containers + 2);
    // A container's idx is its place in the newest list, counted from 0; a gap or a repeat would
    // make a walker's stored index select the wrong track.
    for (std::size_t i = 0; i < w->_pathNodes.size(); ++i)
        EXPECT_EQ(w->_pathNodes[i]->idx, int(i)) << "numbered afresh";
    // Three wagons exist by now, but only the one whose theLocomotor is this locomotive may be
    // listed.
    ASSERT_EQ(w->allLocomotorVagonsList.size(), 1u);
    EXPECT_EQ(w->allLocomotorVagonsList[0].get(), second.wagons[0]);
    EXPECT_EQ(first.walker()->allRailBlock.size(), blocks) << "the first train's lists are its own";
}

}  // namespace
}  // namespace motiontest
