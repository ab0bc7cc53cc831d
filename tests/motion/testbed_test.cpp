// The MotionTestbed scene: two trains round a figure-eight with points, a crossing, a station, a level
// crossing and a buffer-stop siding.
#include <algorithm>
#include <map>

#include "motion/rail_switch.h"
#include "motion_fixture.h"

namespace motiontest {
namespace {

// Every test starts from a freshly loaded scene, so thrown points or changed lists do not carry
// over to the next one.
class TestbedTest : public MotionTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(world().scenes().LoadNow("MotionTestbed", &error)) << error;
    }
    // Returns the locomotive first and then its wagons from front to back, so neighbours in the
    // list are neighbours on the track. Entries are null if the scene lacks an object.
    std::vector<GameObject*> TrainOf(int n) {
        std::vector<GameObject*> out{world().Find("trainLocomotor_" + std::to_string(n))};
        for (int k = 0; k < 3; ++k)
            out.push_back(world().Find("trainVagon_" + std::to_string(n) + "_" + std::to_string(k)));
        return out;
    }
};

TEST_F(TestbedTest, WagonsKeepTheirSpacingRoundTheLoopForSeveralLaps) {
    const std::string lapMark = "railBlock_28";  // the tile south of train 1's start, passed once a lap
    // The record kept per train. gapSumByLap maps a lap number to the sum of the gaps and their
    // count, from which a mean is taken at the end.
    struct Watch {
        std::vector<GameObject*> vehicles;
        std::string lastBlock;
        int laps = 0;
        float minGap = 1e9f, maxGap = 0.0f;
        std::map<int, std::pair<double, int>> gapSumByLap;
    };
    std::vector<Watch> trains;
    for (int n : {1, 2}) {
        Watch w;
        w.vehicles = TrainOf(n);
        for (GameObject* g : w.vehicles) ASSERT_NE(g, nullptr);
        trains.push_back(w);
    }
    // 24000 steps of 0.02 s, which is eight minutes of running.
    for (int step = 0; step < 50 * 60 * 8; ++step) {
        Step();
        for (Watch& w : trains) {
            auto* walker = w.vehicles[0]->GetComponent<SplineWalker>();
            std::string block = RootName(walker->newPathNodeGO);
            // Counts only the change onto the marked tile; a train stays on it for many steps and
            // would otherwise gain a lap with each.
            if (block != w.lastBlock && block == lapMark) ++w.laps;
            w.lastBlock = block;
            for (std::size_t i = 1; i < w.vehicles.size(); ++i) {
                float gap = glm::distance(w.vehicles[i - 1]->transform()->position(),
                                          w.vehicles[i]->transform()->position());
                w.minGap = std::min(w.minGap, gap);
                w.maxGap = std::max(w.maxGap, gap);
                // Lap 0 is the stretch before the mark is first reached, and the highest number is
                // a lap still under way.
                auto& lap = w.gapSumByLap[w.laps];
                lap.first += gap;
                ++lap.second;
            }
        }
    }
    for (std::size_t n = 0; n < trains.size(); ++n) {
        SCOPED_TRACE("train " + std::to_string(n + 1));
        const Watch& w = trains[n];
        // At least 3, because the means below come from lap 1 and lap laps - 1, the first and last
        // complete ones. With 3 laps these are 1 and 2; with 2 the check would compare a lap with
        // itself.
        EXPECT_GE(w.laps, 3);
        // Chords on the curves run a little shorter than the 5 units along the track.
        EXPECT_GT(w.minGap, 4.5f);
        EXPECT_LT(w.maxGap, 5.4f);
        double first = w.gapSumByLap.at(1).first / w.gapSumByLap.at(1).second;
        double last = w.gapSumByLap.at(w.laps - 1).first / w.gapSumByLap.at(w.laps - 1).second;
        EXPECT_NEAR(first, last, 0.05) << "no drift from lap to lap";
    }
    // Range errors and walker complaints go to the log without failing anything, so they are
    // counted here.
    EXPECT_EQ(tw::Log::CountContaining("Index was outside"), 0u);
    EXPECT_EQ(tw::Log::CountContaining("SplineWalker:"), 0u);
}

TEST_F(TestbedTest, ThrownPointsSendTheNextTrainIntoTheSidingWhereItStopsAtTheBuffers) {
    auto* sw = world().Find("railBlock_37")->GetComponentInChildren<KXRotateRailSwitch>();
    ASSERT_NE(sw, nullptr);
    // Throws the points without a button, before any step is run, so whichever train gets there
    // first is diverted.
    sw->goyRailSwitchButton(nullptr);
    std::vector<GameObject*> train;
    SplineWalker* walker = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Either train may arrive first, so both are tested on each step and the one found is
            // kept for the checks below.
            for (int n : {1, 2}) {
                auto* w = world().Find("trainLocomotor_" + std::to_string(n))->GetComponent<SplineWalker>();
                if (RootName(w->newPathNodeGO) == "railBlock_36") {
                    walker = w;
                    train = TrainOf(n);
                    return true;
                }
            }
            return false;
        },
        300));
    ASSERT_TRUE(StepUntil([&] { return walker->speed == 0.0f; }, 10));
    EXPECT_TRUE(walker->atEndOfTrack());
    // Time enough to show that the locomotive stays put at the buffers and that the wagons do not
    // close up behind it.
    Seconds(2.0);
    EXPECT_EQ(RootName(walker->newPathNodeGO), "railBlock_36");
    for (std::size_t i = 1; i < train.size(); ++i)
        EXPECT_NEAR(glm::distance(train[i - 1]->transform()->position(), train[i]->transform()->position()),
                    5.0f, 0.4f);
}

// The eight vehicles hold the same rail lists until one of them writes, and only the writer then
// gets its own copy. Code that changes a list must therefore go through Set.
TEST_F(TestbedTest, VehiclesShareTheirRailListsUntilOneChangesItsOwn) {
    // One step lets the walkers fill their lists before sharing is compared.
    Step();
    std::vector<SplineWalker*> walkers;
    for (int n : {1, 2})
        for (GameObject* g : TrainOf(n)) walkers.push_back(g->GetComponent<SplineWalker>());
    SplineWalker* first = walkers.front();
    ASSERT_FALSE(first->_pathNodes.empty());
    for (SplineWalker* w : walkers) {
        EXPECT_TRUE(w->_pathNodes.SharesWith(first->_pathNodes));
        EXPECT_TRUE(w->allNodes.SharesWith(first->allNodes));
        EXPECT_TRUE(w->allRailBlock.SharesWith(first->allRailBlock));
    }
    // A junction putting its branch into entry 0 of one vehicle's list leaves the others' lists alone.
    tw::Ref<pathNodes> entry0 = first->_pathNodes[0];
    walkers.back()->_pathNodes.Set(0, first->_pathNodes[1]);
    EXPECT_EQ(first->_pathNodes[0].get(), entry0.get());
    EXPECT_EQ(walkers.back()->_pathNodes[0].get(), first->_pathNodes[1].get());
}

}  // namespace
}  // namespace motiontest
