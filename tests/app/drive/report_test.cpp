// What the driver bot's report makes of many runs: the level table and the balance it judges.
#include "app/drive/report.h"

#include <gtest/gtest.h>

namespace app::drive {
namespace {

// Every run gets 200 s, so the time used fixes the margin: 170 s used leaves 30 s, or 15 %. Fields
// not set here, such as the time over the limit, keep their defaults until a test changes them.
RunResult Result(int level, int train, Policy policy, Outcome outcome, float used, int score) {
    RunResult r;
    r.spec.level = level;
    r.spec.train = train;
    r.spec.plan.policy = policy;
    r.outcome = outcome;
    r.allotted = 200.0f;
    r.timeUsed = used;
    r.score = score;
    r.name = "Here - There";
    r.length = 1234.4f;
    r.junctions = 2;
    return r;
}

TEST(Report, JudgesTheMarginTheBestLocomotiveAndTheScoresOfEachLevel) {
    struct Case {
        const char* what;
        float carefulUsed, bestUsed;
        int carefulScore, fastScore;
        bool untimed;
        std::vector<std::string> faults;  // the start of each fault line
    };
    // Using 185 of 200 s leaves 15 s, which is 7.5 % and prints as 8 %. Ties are faults: the best
    // locomotive must leave strictly more time, and the fast run must score strictly less. The
    // margin binds train 0 only, since in the "too generous" row train 3 leaves 40 % without a
    // fault of its own. The untimed row would break all three rules if it were timed.
    const Case cases[] = {
        {"balanced", 170.0f, 150.0f, 500, 0, false, {}},
        {"exactly 10 % and 25 % are in", 180.0f, 150.0f, 500, 0, false, {}},
        {"too tight", 185.0f, 150.0f, 500, 0, false, {"level 3: careful with train 0 left 15 s (8 %)"}},
        {"too generous", 140.0f, 120.0f, 500, 0, false, {"level 3: careful with train 0 left 60 s (30 %)"}},
        {"best no quicker", 170.0f, 170.0f, 500, 0, false, {"level 3: train 3 left 30 s (15 %), no more"}},
        {"fast scores as much", 170.0f, 150.0f, 500, 500, false, {"level 3: fast scored 500"}},
        {"untimed runs measure only", 100.0f, 150.0f, 500, 900, true, {}},
        {"over the limit",
         170.0f,
         150.0f,
         500,
         0,
         false,
         {"level 3: careful with train 0 was over the limit for 2.0 s"}},
    };
    for (const Case& c : cases) {
        // The same three runs serve each case: careful with train 0, careful with train 3 to
        // compare its time, and fast to compare its score.
        std::vector<RunResult> runs = {
            Result(3, 0, Policy::Careful, Outcome::Won, c.carefulUsed, c.carefulScore),
            Result(3, 3, Policy::Careful, Outcome::Won, c.bestUsed, 0),
            Result(3, 0, Policy::Fast, Outcome::Won, 90.0f, c.fastScore)};
        for (RunResult& r : runs) r.spec.untimed = c.untimed;
        // The case table has no field for time over the limit, so this row is picked out by its
        // label; the two texts must stay the same.
        if (std::string(c.what) == "over the limit") runs[0].overLimit = 2.0f;
        const std::vector<std::string> faults = BalanceFaults(runs);
        // This has to stop the test on a mismatch, as the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(faults.size(), c.faults.size()) << c.what << ": " << ::testing::PrintToString(faults);
        for (std::size_t i = 0; i < faults.size(); ++i)
            EXPECT_EQ(faults[i].rfind(c.faults[i], 0), 0u) << c.what << ": " << faults[i];
    }
    // A careful run that did not win is no balance fault: it fails as a run.
    EXPECT_TRUE(BalanceFaults({Result(3, 0, Policy::Careful, Outcome::TimedOut, 200.0f, 0)}).empty());
    EXPECT_FALSE(AsExpected(Result(3, 0, Policy::Careful, Outcome::TimedOut, 200.0f, 0)));
}

TEST(Report, TheLevelTableHasOneRowPerLevelWithItsRuns) {
    // Level 12 has no second careful run to compare locomotives, hence the "-" between the careful
    // and the fast margins in its row.
    std::vector<RunResult> runs = {Result(12, 4, Policy::Careful, Outcome::Won, 170.0f, 640),
                                   Result(12, 4, Policy::Fast, Outcome::Won, 60.0f, 5),
                                   Result(12, 4, Policy::WrongBranch, Outcome::Crashed, 40.0f, 0),
                                   Result(12, 4, Policy::WrongBranch, Outcome::TimedOut, 200.0f, 0),
                                   Result(13, 4, Policy::Careful, Outcome::TimedOut, 200.0f, 10)};
    // Index 4 is the careful run of level 13, the one that timed out.
    runs[4].reached = 0.81f;
    const std::string table = LevelTable(runs);
    // The fast run used 60 of 200 s, giving 140 s (70 %). One wrong-branch run crashed and the
    // other timed out, and the row counts just one of the two. The length of 1234.4 is shown in
    // whole metres.
    EXPECT_NE(
        table.find("| 12 | Here - There | 1234 m | 2 | 200 s | 30 s (15 %) | - | 140 s (70 %) | 640 | 5 | "
                   "0.0 | 1 of 2 |\n"),
        std::string::npos)
        << table;
    // A careful run that was not won shows how it ended and how far it got in place of a margin,
    // but still shows its score. The text searched for stops before the end of the row, so the
    // last cells are left unchecked.
    EXPECT_NE(
        table.find(
            "| 13 | Here - There | 1234 m | 2 | 200 s | time out at 81% of the line | - | - | 10 | - |"),
        std::string::npos)
        << table;
}

}  // namespace
}  // namespace app::drive
