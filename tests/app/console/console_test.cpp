/*
 * Drives a Console line by line against a booted runtime and checks the exact text it prints and
 * the pass and fail counts it keeps. Run feeds lines to Execute and returns the output of that
 * call alone, while the world, the counts and the line numbers carry on from one Run to the next.
 * The order of checks within a test therefore matters: waiting advances the clock, and log
 * consumes entries. Most expected values come from the ConsoleTestbed scene, which SetUp loads
 * before each test.
 */
#include "app/console/console.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/console/engine_values.h"
#include "app/console/screenshot.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"

namespace app::console {
using namespace tw;
namespace {

// A booted runtime with the console's test scenes, a console writing into `out`, and ConsoleTestbed loaded.
class ConsoleTest : public ::testing::Test {
protected:
    // The order is fixed: the world is used only after Boot, and the assets folder must be
    // registered before load can find ConsoleTestbed. Preferences are not persistent, so no test
    // sees another's values.
    void SetUp() override {
        Log::SetEcho(false);
        RuntimeOptions o;
        o.persistentPrefs = false;
        rt = std::make_unique<Runtime>(o);
        rt->Boot();
        std::string error;
        ASSERT_TRUE(
            RegisterAssetsFolder(rt->world(), std::string(TRACKWRIGHT_TEST_DIR) + "/scenarios/assets", error))
            << error;
        con = std::make_unique<Console>(*rt, out);
        ASSERT_EQ(Run("load ConsoleTestbed"), "");
    }
    // The screenshot hook is set outside the fixture's own objects and may refer to a test's local
    // variables, so it is cleared before the next test.
    void TearDown() override { SetScreenshotHook({}); }

    // Runs the lines (numbered from 1) and returns what they printed.
    std::string Run(const std::string& lines) {
        // Drops what earlier calls printed, so the returned text belongs to these lines only.
        out.str("");
        std::istringstream in(lines);
        std::string line;
        while (std::getline(in, line)) con->Execute(line, ++lineNumber);
        return out.str();
    }

    // Members are destroyed in reverse order, so the console goes before the runtime and the
    // stream it was given.
    std::ostringstream out;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<Console> con;
    int lineNumber = 0;
};

TEST_F(ConsoleTest, ExpectPrintsOkOrFailWithItsLineNumber) {
    lineNumber = 0;
    EXPECT_EQ(Run("expect /Probe:ConsoleProbe.limit == 4\n"
                  "# a comment\n"
                  "\n"
                  "expect /Probe:ConsoleProbe.limit > 4\n"
                  "expect /Probe:ConsoleProbe.label == second\n"),
              "ok\nFAIL: 4: 4\nFAIL: 5: first\n");
    EXPECT_EQ(con->passed(), 1);
    EXPECT_EQ(con->failed(), 2);
}

TEST_F(ConsoleTest, CommandsThatCannotBeCarriedOutPrintErrorsAndCountAsFailures) {
    EXPECT_EQ(Run("bogus 1 2"), "error: unknown command \"bogus\" (help lists the commands)\n");
    EXPECT_EQ(Run("get /Nowhere.name"), "error: no object \"/Nowhere\"\n");
    EXPECT_EQ(Run("get \"/Probe"), "error: unterminated quote\n");
    EXPECT_EQ(Run("expect /Probe.name = Probe"),
              "error: expected EXPR OP VALUE with OP one of ==, !=, <, <=, >, >=, ~=, contains\n");
    EXPECT_EQ(Run("expect /Probe.name =="), "error: expected a value after ==\n");
    EXPECT_EQ(Run("wait -1"), "error: wait needs seconds (0 to 1e7), not \"-1\"\n");
    EXPECT_EQ(Run("load Nowhere"), "error: no scene \"Nowhere\" (scenes lists them)\n");
    EXPECT_EQ(Run("load \"#0\""), "error: no scene \"#0\" (scenes lists them)\n");  // quoted: a name
    EXPECT_EQ(Run("prefs set long K 1"), "error: prefs types are int, float and string, not \"long\"\n");
    EXPECT_EQ(Run("screenshot /tmp/never.png"), "error: no renderer\n");
    EXPECT_EQ(Run("get audio.nothing"), "error: unknown engine value \"audio.nothing\"\n");
    // Each of the refused lines above counts as one failure, whichever stage refused it.
    EXPECT_EQ(con->failed(), 11);
    EXPECT_EQ(con->passed(), 0);
    EXPECT_EQ(Run("expect /Probe.name == Probe"), "ok\n");  // the run goes on
}

TEST_F(ConsoleTest, UntilPrintsTheSecondsWaitedOrTimesOut) {
    // The first frame after the load starts the probe's sequence; it counts every 0.5 s from there.
    EXPECT_EQ(Run("frames 1\nuntil /Probe:ConsoleProbe.counter >= 2 5"), "1\n");
    // The counter was 2 after one second, so another 0.5 s brings it to 3, far from 100. The clock
    // moves 30 frames in that time, or 60 a second.
    const std::int64_t before = rt->world().clock().frameCount;
    EXPECT_EQ(Run("until /Probe:ConsoleProbe.counter >= 100 0.5"),
              "error: timed out after 0.5 s: /Probe:ConsoleProbe.counter is 3\n");
    EXPECT_EQ(rt->world().clock().frameCount - before, 30);
    EXPECT_EQ(Run("until /Probe:ConsoleProbe.offset < (1, 1, 1) 1"),
              "error: vectors compare only with ==, != and ~=\n");
    EXPECT_EQ(con->failed(), 2);
}

TEST_F(ConsoleTest, CallPicksTheOverloadByArgumentCountAndParsesArguments) {
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.Add 5"), "5\n");
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.Add 5 6"), "11\n");
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.Add"), "error: ConsoleProbe.Add takes 1 or 2 arguments, not 0\n");
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.Add x"),
              "error: ConsoleProbe.Add: argument 1: expected a whole number, not \"x\"\n");
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.Scale 2"), "0.6\n");
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.SetMode Done\nget /Probe:ConsoleProbe.mode"), "Done\n");
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.SetMode Sleeping"),
              "error: ConsoleProbe.SetMode: argument 1: no member \"Sleeping\" (Idle, Running, Done)\n");
    // Two objects carry this tag, as the find test shows; the argument takes the first of them.
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.Aim @Marker\nget /Probe:ConsoleProbe.target"),
              "/Rack[0]/Slot[2]\n");
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.Aim null\nget /Probe:ConsoleProbe.target"), "null\n");
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.SetLabel \"two words\"\ncall ~ConsoleProbe.Describe"),
              "two words:0\n");
    EXPECT_EQ(Run("call /Probe.Click"), "");  // the object's first component with that method
    // An exception from the called method becomes an error line, and the console can still take
    // the next command.
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.Fail"),
              "error: ConsoleProbe.Fail threw: ConsoleProbe.Fail was called\n");
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.Nothing"), "error: ConsoleProbe has no method \"Nothing\"\n");
    EXPECT_EQ(Run("call /Probe/Cab.Click"), "error: /Probe/Cab has no component with a method \"Click\"\n");
    EXPECT_EQ(Run("expect call /Probe:ConsoleProbe.Click == 1"),
              "error: /Probe:ConsoleProbe.Click returns no value\n");
}

TEST_F(ConsoleTest, LogPrintsWhatIsNewAndLogCountCountsTheWholeRun) {
    // The filter hides the first click, but this log moves past both entries, so the next one
    // prints nothing.
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.Click\ncall /Rack/Probe2:ConsoleProbe.Click\nlog Probe2"),
              "ConsoleProbe: Probe2 clicked\n");
    EXPECT_EQ(Run("log"), "");  // the earlier log consumed them, filtered or not
    EXPECT_EQ(Run("call /Probe:ConsoleProbe.Click\nlog\nlog-count clicked"),
              "ConsoleProbe: Probe clicked\n3\n");
    EXPECT_EQ(Run("expect log-count clicked == 3"), "ok\n");
    // The count is 2, not 3, because "Probe2 clicked" does not contain "Probe clicked".
    EXPECT_EQ(Run("expect log-count \"Probe clicked\" >= 3"), "FAIL: 10: 2\n");  // the load was line 1
}

TEST_F(ConsoleTest, FindPrintsPathsThatNameEachMatch) {
    // Indexes tell apart siblings that share a name. Slot[1] is inactive, as the last check reads,
    // and is listed all the same.
    EXPECT_EQ(Run("find Slot"), "/Rack[0]/Slot[0]\n/Rack[0]/Slot[1]\n/Rack[0]/Slot[2]\n");
    EXPECT_EQ(Run("find @Marker\nfind \"@Marker\""),
              "/Rack[0]/Slot[2]\n/Rack[0]/node (3)\n/Rack[0]/Slot[2]\n/Rack[0]/node (3)\n");
    // Finding nothing is a valid answer of 0, while a tag with no name is an error.
    EXPECT_EQ(Run("find-count ~ConsoleProbe\nfind-count @Nobody\nfind-count Nothing"), "2\n0\n0\n");
    EXPECT_EQ(Run("find @"), "error: empty tag\n");
    // Every printed path names its object again.
    EXPECT_EQ(Run("get /Rack[0]/Slot[1].active\nget \"/Rack[0]/node (3).tag\""), "false\nMarker\n");
}

TEST_F(ConsoleTest, EngineValuesCanBeRegisteredByName) {
    EXPECT_EQ(Run("get test.gauge"), "error: unknown engine value \"test.gauge\"\n");
    // Static because the registered functions stay in use beyond this block and would otherwise
    // refer to a dead local.
    static float gauge = 0.25f;
    RegisterEngineValue(
        "test.gauge", [] { return gauge; }, [](float v) { gauge = v; });
    // Registered without a setter, which is what makes it read-only.
    RegisterEngineValue("test.readOnly", [] { return std::string("fixed"); });
    EXPECT_EQ(Run("get test.gauge\nset test.gauge 0.7\nget test.gauge"), "0.25\n0.7\n");
    EXPECT_EQ(gauge, 0.7f);
    EXPECT_EQ(Run("set test.readOnly x"), "error: test.readOnly: read-only\n");
    EXPECT_EQ(Run("expect test.gauge ~= 0.7"), "ok\n");
}

TEST_F(ConsoleTest, ScreenshotGoesToTheRendererHook) {
    std::filesystem::path written;
    SetScreenshotHook([&](const std::filesystem::path& file, std::string& error) {
        written = file;
        if (file.filename() == "refused.png") return error = "disk full", false;
        return true;
    });
    const std::filesystem::path target =
        std::filesystem::temp_directory_path() / "tw-console-test" / "shot.png";
    EXPECT_EQ(Run("screenshot " + target.string()), "");
    EXPECT_EQ(written, target);
    // The hook records the path before it refuses, so the next check sees that the relative name
    // arrived as an absolute path.
    EXPECT_EQ(Run("screenshot refused.png"), "error: disk full\n");
    EXPECT_TRUE(written.is_absolute());
    std::filesystem::remove_all(target.parent_path());
}

TEST_F(ConsoleTest, QuitAndBoundedFrames) {
    // Calls Execute directly because Run discards the Outcome.
    EXPECT_EQ(con->Execute("quit", 1), Outcome::Quit);
    EXPECT_TRUE(con->quitRequested());

    ConsoleOptions bounded;
    bounded.maxFramesPerCommand = 5;
    bounded.allowFiles = false;
    Console small(*rt, out, bounded);
    const std::int64_t before = rt->world().clock().frameCount;
    // 1e6 seconds is within what wait accepts, so only the frame limit stops it. The until below
    // can never hold and is cut off the same way: 5 frames each make the 10 checked.
    small.Execute("wait 1e6", 1);
    small.Execute("until /Probe.name == Nobody", 2);
    EXPECT_EQ(rt->world().clock().frameCount - before, 10);
    EXPECT_EQ(small.Execute("assets /tmp", 3), Outcome::Error);
}

}  // namespace
}  // namespace app::console
