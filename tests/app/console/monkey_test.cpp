// `trackwright monkey`: random play that reports its inputs, its minutes and every error, and that
// repeats exactly with the same seed.
#include <gtest/gtest.h>

#include "app/console/program_runner.h"

namespace {

using program_runner::Program;
using program_runner::Result;

const std::string kAssets = std::string("--assets '") + TRACKWRIGHT_TEST_DIR + "/scenarios/assets'";

TEST(Monkey, PlaysTheGameAndSaysWhatItSent) {
    const Result a = Program("monkey Menu --seed 7 --minutes 0.5", TRACKWRIGHT_GAME_BINARY);
    EXPECT_EQ(a.status, 0) << a.out;
    EXPECT_NE(a.out.find("monkey: seed 7, scene Menu: "), std::string::npos) << a.out;
    EXPECT_NE(a.out.find(" simulated minutes, 0 errors\n"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("  inputs: "), std::string::npos) << a.out;
    const Result b = Program("monkey Menu --seed 7 --minutes 0.5", TRACKWRIGHT_GAME_BINARY);
    EXPECT_EQ(a.out, b.out) << "the same seed plays the same game";
}

// A button that fails when clicked covers the whole screen: the monkey finds it, reports each failure
// with the console lines that led to it, and fails.
TEST(Monkey, ReportsEveryErrorWithTheLinesBeforeIt) {
    const Result r = Program("monkey MonkeyBait --seed 1 --minutes 0.2 " + kAssets);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("log: ConsoleProbe.Fail was called"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  after:\n    load \"MonkeyBait\"\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(", 0 errors"), std::string::npos) << r.out;
}

TEST(Monkey, RefusesABadCommandLine) {
    for (const char* args :
         {"monkey", "monkey Menu --all", "monkey --all --minutes 0", "monkey Menu --seed x"})
        EXPECT_EQ(Program(args, TRACKWRIGHT_GAME_BINARY).status, 2) << args;
    const Result unknown = Program("monkey Nowhere", TRACKWRIGHT_GAME_BINARY);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.out.find("no scene named \"Nowhere\""), std::string::npos) << unknown.out;
}

}  // namespace
