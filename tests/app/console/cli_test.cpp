// The program itself: exit status and summary of `run`, failing expects naming their line, and runs that
// repeat exactly with the same seed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/console/program_runner.h"

namespace {

namespace fs = std::filesystem;

using program_runner::Program;
using program_runner::Result;

// Runs the built program on small scripts and checks its exit status and printed text. Each test
// works in its own temporary folder: Scenario writes a script there and returns its quoted path,
// the test joins that into an argument string, and Program hands back status and output as a
// Result. The argument strings use shell syntax, hence the single quotes around paths and the
// redirected input. Expected outputs are mostly compared whole, so a change in the program's
// wording shows up here.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tw-cli-test-XXXXXX").string();
        // mkdtemp rewrites the X's in place, so it needs a writable buffer. If it fails, the
        // assert returns with dir still empty and TearDown has nothing to remove.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Scenario(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the program opens the file.
        std::ofstream(p) << text;
        return "'" + p.string() + "'";
    }
    fs::path dir;
};

TEST_F(ProgramTest, AFailingExpectFailsTheRunAndNamesItsLine) {
    const std::string file = Scenario("fail.scenario",
                                      "# line 1\n"
                                      "expect time.timeScale == 1\n"
                                      "expect time.timeScale == 2\n");
    Result r = Program("run " + file);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "ok\nFAIL: 3: 1\n1 passed, 1 failed\n");
}

TEST_F(ProgramTest, ErrorsFailTheRunAndAPassingRunExitsZero) {
    Result bad = Program("run " + Scenario("error.scenario", "get /Nowhere.name\n"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "error: no object \"/Nowhere\"\n0 passed, 1 failed\n");

    // The unknown command after quit would print an error and count as a failure if it were
    // reached, so status 0 shows that quit ends the script.
    Result good =
        Program("run " + Scenario("good.scenario", "echo hello\nexpect scene.index == -1\nquit\nbogus\n"));
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "hello\nok\n1 passed, 0 failed\n");

    // Quoted by hand, since Scenario would create the very file whose absence is tested.
    Result missing = Program("run '" + (dir / "none.scenario").string() + "'");
    EXPECT_EQ(missing.status, 1);
}

TEST_F(ProgramTest, UsageHelpAndStandardInput) {
    // Status 2 marks a command line the program cannot use, apart from status 1 for a run with
    // failures.
    EXPECT_EQ(Program("run --bogus x").status, 2);
    EXPECT_EQ(Program("run").status, 2);
    Result help = Program("run --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("until EXPR OP VALUE [TIMEOUT]"), std::string::npos);
    EXPECT_NE(help.out.find("--data-dir DIR"), std::string::npos);

    Result piped = Program("console < " + Scenario("stdin.scenario",
                                                   "echo a\nexpect time.frameCount == 0\nframes 3\n"
                                                   "expect time.frameCount == 3\n"));
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, "a\nok\nok\n2 passed, 0 failed\n");
}

TEST_F(ProgramTest, DataDirOptionKeepsPreferencesBetweenRuns) {
    // Only named here, not created: the first run has to make the folder itself.
    const std::string data = "'" + (dir / "data").string() + "'";
    Program("run --data-dir " + data + " " + Scenario("write.scenario", "prefs set int Coins 55\n"));
    Result r = Program("run --data-dir " + data + " " +
                       Scenario("read.scenario", "expect prefs get int Coins == 55\n"));
    EXPECT_EQ(r.out, "ok\n1 passed, 0 failed\n");
    // Without it every run starts with an empty store.
    Result fresh = Program("run " + Scenario("fresh.scenario", "expect prefs get int Coins == 0\n"));
    EXPECT_EQ(fresh.status, 0);
}

TEST_F(ProgramTest, TheSameScenarioAndSeedPrintTheSameOutput) {
    const fs::path scenarios = fs::path(TRACKWRIGHT_TEST_DIR) / "scenarios" / "engine";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(scenarios)) {
        if (entry.path().extension() != ".scenario") continue;
        const std::string file = "'" + entry.path().string() + "'";
        Result a = Program("run --seed 7 " + file);
        Result b = Program("run --seed 7 " + file);
        EXPECT_EQ(a.status, 0) << entry.path() << "\n" << a.out;
        EXPECT_EQ(a.out, b.out) << entry.path();
        ++checked;
    }
    // An empty folder would skip the loop and pass without testing anything.
    EXPECT_GT(checked, 0);
    // The seed reaches the game's random source.
    const std::string rolls = Scenario("roll.scenario", "load ConsoleTestbed\ncall ~ConsoleProbe.Roll\n");
    const std::string withAssets =
        "--assets '" + (fs::path(TRACKWRIGHT_TEST_DIR) / "scenarios" / "assets").string() + "' ";
    EXPECT_EQ(Program("run --seed 7 " + withAssets + rolls).out,
              Program("run --seed 7 " + withAssets + rolls).out);
    // Equal output alone would also fit a constant roll; different output for seeds 7 and 8 shows
    // that the seed decides it.
    EXPECT_NE(Program("run --seed 7 " + withAssets + rolls).out,
              Program("run --seed 8 " + withAssets + rolls).out);
}

TEST_F(ProgramTest, OnlyTheTestBuildKnowsTheTestProbes) {
    const std::string probe =
        Scenario("probe.scenario", "load ConsoleTestbed\nexpect ~ConsoleProbe.limit == 4\n");
    const std::string withAssets =
        "--assets '" + (fs::path(TRACKWRIGHT_TEST_DIR) / "scenarios" / "assets").string() + "' ";
    EXPECT_EQ(Program("run " + withAssets + probe).status, 0);
    const Result game = Program("run " + withAssets + probe, TRACKWRIGHT_GAME_BINARY);
    EXPECT_NE(game.status, 0);
    // A non-zero status could have other causes, so the message must name the type this binary
    // does not know.
    EXPECT_NE(game.out.find("ConsoleProbe: unknown component type"), std::string::npos) << game.out;
}

// Each search resumes one character after the last hit, so overlapping matches count: "aa" in
// "aaa" gives 2. No match gives 0.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(ProgramTest, EveryNormalEndOfARunRaisesApplicationQuitOnce) {
    const std::string assets =
        "--assets '" + (fs::path(TRACKWRIGHT_TEST_DIR) / "scenarios" / "assets").string() + "' ";
    const std::string ends = Scenario("ends.scenario", "load ConsoleTestbed\nframes 2\n");
    const std::string quits = Scenario("quits.scenario", "load ConsoleTestbed\nquit\necho never\n");
    // The demo drives the gameplay scene "Level1": here one of our own, with a probe in it (and no
    // driving display, so the run ends at once).
    fs::create_directories(dir / "demo" / "scenes");
    std::ofstream(dir / "demo" / "scenes" / "Level1.json")
        << R"({"objects": [{"name": "DemoProbe", "components": [{"type": "ConsoleProbe"}]}]})";
    struct Case {
        const char* end;
        std::string args;
        const char* line;
        std::size_t times;
    };
    // Two files give 2 because each is played as a run with its own quit. The searched text
    // includes the object's name, so the demo row, whose probe is called DemoProbe, needs its own
    // line.
    const Case cases[] = {
        {"end of a scenario file", "run --verbose " + assets + ends, "ConsoleProbe: Probe quit", 1},
        {"quit", "run --verbose " + assets + quits, "ConsoleProbe: Probe quit", 1},
        {"two files, each a run", "run --verbose " + assets + ends + " " + quits, "ConsoleProbe: Probe quit",
         2},
        {"end of console input", "console --verbose " + assets + "< " + ends, "ConsoleProbe: Probe quit", 1},
        {"end of the demo", "demo --verbose --assets '" + (dir / "demo").string() + "'",
         "ConsoleProbe: DemoProbe quit", 1},
    };
    for (const Case& c : cases) {
        Result r = Program(c.args, TRACKWRIGHT_BINARY, true);
        EXPECT_EQ(r.status, 0) << c.end << "\n" << r.out;
        EXPECT_EQ(Occurrences(r.out, c.line), c.times) << c.end << "\n" << r.out;
        EXPECT_EQ(Occurrences(r.out, "never"), 0u) << c.end;
    }
}

TEST_F(ProgramTest, DemoRunsHeadless) {
    Result r = Program("demo");
    EXPECT_EQ(r.status, 0);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the output begins with the prefix.
    EXPECT_EQ(r.out.rfind("demo: ", 0), 0u) << r.out;
}

}  // namespace
