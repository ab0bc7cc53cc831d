// The words of `drive` and the display's labels as the bot reads them.
#include <gtest/gtest.h>

#include <sstream>

#include "app/console/console.h"
#include "app/drive/display_reader.h"
#include "app/drive/drive.h"
#include "engine/runtime/runtime.h"

namespace app::drive {
using namespace tw;
namespace {

TEST(DriveWords, ReadLevelsPoliciesAndTrainsAndRefuseTheRest) {
    DriveOptions o;
    std::string error;
    // The 20 is the number of levels: it bounds the level numbers accepted and sets how many
    // "--all" expands to.
    ASSERT_TRUE(
        ParseDriveWords({"3", "--train", "2", "--policy", "wrong-branch", "--untimed"}, 20, o, error));
    EXPECT_EQ(o.levels, std::vector<int>{3});
    EXPECT_EQ(o.train, 2);
    EXPECT_EQ(o.policy, Policy::WrongBranch);
    EXPECT_TRUE(o.untimed);
    // The same options object is used again on purpose. Parsing must start afresh: level 3 and the
    // wrong-branch policy from the first call may not survive, or the two checks below fail.
    ASSERT_TRUE(ParseDriveWords({"--all"}, 20, o, error));
    EXPECT_EQ(o.levels.size(), 20u);
    EXPECT_FALSE(o.policy);

    // In order: no level at all, a level above and one below the range, an unknown policy, a train
    // above 4, a missing value, a level together with "--all", a seed that is not a number, and an
    // unknown option.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"21"},
        {"0"},
        {"1", "--policy", "slow"},
        {"1", "--train", "5"},
        {"1", "--train"},
        {"1", "--all"},
        {"--seed", "x", "1"},
        {"1", "--fast"},
    };
    for (const auto& words : refused) {
        // Cleared for each row, so a message left by the row before cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(ParseDriveWords(words, 20, o, error)) << ::testing::PrintToString(words);
        EXPECT_FALSE(error.empty());
    }
}

TEST(DriveWords, EveryPolicyRunsWithTheLevelsTrainAndOneWrongRunPerWrongChoice) {
    const std::filesystem::path assets = Runtime::FindAssets();
    DriveOptions o;
    std::string error;
    // Neither a train nor a policy is named, which leaves the plan to pick the trains and to
    // include every policy.
    ASSERT_TRUE(ParseDriveWords({"1", "19"}, 20, o, error)) << error;
    std::vector<RunSpec> runs;
    ASSERT_TRUE(PlannedRuns(o, assets, runs, error)) << error;
    // Level 1: careful with the first and the best locomotive, fast, two wrong branches; level 19 (three
    // junctions, cargo): careful, fast, six.
    ASSERT_EQ(runs.size(), 13u);
    // The order of the runs matters to these checks: 0 to 4 belong to level 1 and 5 to 12 to level
    // 19, careful runs first.
    EXPECT_EQ(runs[0].train, 0);
    EXPECT_EQ(runs[1].train, kBestTrain);
    EXPECT_EQ(runs[1].plan.policy, Policy::Careful);
    EXPECT_EQ(runs[5].train, 4);
    int wrong = 0;
    for (const RunSpec& r : runs) wrong += r.plan.policy == Policy::WrongBranch ? 1 : 0;
    // Each junction has two wrong choices, so level 1 with one junction gives 2 and level 19 with
    // three gives 6.
    EXPECT_EQ(wrong, 8);
    // Junctions are counted from zero, so 2 is the third and last one of level 19.
    EXPECT_EQ(runs.back().plan.wrongJunction, 2);
}

TEST(DriveWords, TheConsoleRefusesBadWordsAndDrivingWhereItCannotRunAWholeLevel) {
    tw::RuntimeOptions options;
    options.persistentPrefs = false;
    Runtime rt(options);
    rt.Boot();
    std::ostringstream out;
    console::ConsoleOptions bounded;
    bounded.maxFramesPerCommand = 8;
    console::Console fuzzed(rt, out, bounded);
    // The words are the valid "drive 1", so the refusal comes from the limit of 8 frames per
    // command, too few to run a level.
    EXPECT_EQ(fuzzed.Execute("drive 1", 1), console::Outcome::Error);
    EXPECT_EQ(out.str(), "error: drive is not available here\n");
    // Both consoles write to this stream; without emptying it the next comparison would also see
    // the first message.
    out.str("");
    console::Console con(rt, out);
    EXPECT_EQ(con.Execute("drive 1 --policy slow", 1), console::Outcome::Error);
    EXPECT_EQ(out.str(), "error: --policy is careful, fast or wrong-branch, not \"slow\"\n");
}

TEST(DisplayLabels, ReadTheNextStopAndTheCountdownAsShown) {
    struct Stop {
        const char* text;
        NextStopLabel::Kind kind;
        int metres;
    };
    for (const Stop& s :
         {Stop{"NEXT STOP 350 m", NextStopLabel::Kind::Stop, 350},
          Stop{"STATION 0 m", NextStopLabel::Kind::Station, 0}, Stop{"", NextStopLabel::Kind::None, 0},
          Stop{"STATION m", NextStopLabel::Kind::None, 0}}) {
        // "STATION m" has the word but no number and reads as no label. Metres are 0 then too,
        // just as for a real "STATION 0 m", so callers must look at the kind before trusting the
        // distance.
        const NextStopLabel l = ParseNextStop(s.text);
        EXPECT_EQ(l.kind, s.kind) << s.text;
        EXPECT_EQ(l.metres, s.metres) << s.text;
    }
    struct Clock {
        const char* text;
        int seconds;
    };
    // Minutes may go past 59: 64:05 is 64 * 60 + 5 = 3845. A bare number is already in seconds.
    // Unreadable text gives -1, because 0 would be a real reading.
    for (const Clock& c :
         {Clock{"02:59", 179}, Clock{"180", 180}, Clock{"64:05", 3845}, Clock{"", -1}, Clock{"ab:cd", -1}})
        EXPECT_EQ(ParseCountdown(c.text), c.seconds) << c.text;
}

}  // namespace
}  // namespace app::drive
