// The program against files and values a hostile user can produce: each one ends in an error line and a
// failed count, never in a crash, a hang or a silent success; and an interrupted run leaves no
// temporary data directory behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/console/program_runner.h"

namespace {

namespace fs = std::filesystem;

using program_runner::Program;
using program_runner::Result;

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tw-hostile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "A" / "scenes");
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const fs::path& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
    // Plays `lines` with the extra asset folder A.
    Result Run(const std::string& lines, const std::string& extra = "") {
        Write("s.scenario", lines);
        return Program("run --assets '" + (dir / "A").string() + "' " + extra + " '" +
                       (dir / "s.scenario").string() + "'");
    }
    static std::size_t Count(const std::string& text, const std::string& needle) {
        std::size_t n = 0;
        for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    }
    fs::path dir;
};

// 20,000 objects nested through "children" overflowed the loader's stack (SIGSEGV, no message).
TEST_F(HostileInput, DeeplyNestedSceneIsAnError) {
    const int n = 20000;
    std::string deep = "{\"objects\":[";
    for (int i = 0; i < n; ++i) deep += "{\"name\":\"n\",\"children\":[";
    for (int i = 0; i < n; ++i) deep += "]}";
    deep += "]}";
    Write("A/scenes/K.json", deep);
    // Within the JSON limit but deeper than objects may nest.
    std::string objects = "{\"objects\":[";
    for (int i = 0; i < 120; ++i) objects += "{\"name\":\"n\",\"children\":[";
    for (int i = 0; i < 120; ++i) objects += "]}";
    objects += "]}";
    Write("A/scenes/Tall.json", objects);
    Result r = Run("load K\nload Tall\nexpect scene.index == -1\n");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("nested deeper than 256 levels"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("objects nest deeper than 100 levels"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 passed, 2 failed"), std::string::npos) << r.out;
}

// Values that used to wrap or slip through: a build index of 2^64 - 1 became -1 and 2^32 became 0; a
// position of 1e39 became infinity; junk after the document.
TEST_F(HostileInput, BadSceneValuesAreRefused) {
    struct Case {
        const char* scene;
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"Wrap64",
         R"({"objects":[{"name":"S","components":[{"type":"LoadSceneAfterDelay","buildIndex":18446744073709551615}]}]})",
         "LoadSceneAfterDelay.buildIndex: value out of range"},
        {"Wrap32",
         R"({"objects":[{"name":"S","components":[{"type":"LoadSceneAfterDelay","buildIndex":4294967296}]}]})",
         "LoadSceneAfterDelay.buildIndex: value out of range"},
        {"Far", R"({"objects":[{"name":"S","position":[3e38,0,0]}]})",
         "position: each coordinate must lie within"},
        {"Overflow", R"({"objects":[{"name":"S","scale":[1e39,1,1]}]})", "scale: number out of range"},
        {"ZeroTurn", R"({"objects":[{"name":"S","rotation":[0,0,0,0]}]})",
         "rotation: a rotation needs a non-zero"},
        {"Junk", R"({"objects":[]} trailing)", "malformed JSON"},
    };
    std::string lines;
    for (const Case& c : cases) {
        Write(fs::path("A/scenes") / (std::string(c.scene) + ".json"), c.json);
        lines += std::string("load ") + c.scene + "\n";
    }
    Result r = Run(lines + "expect scene.index == -1\n");
    EXPECT_EQ(r.status, 1);
    for (const Case& c : cases) EXPECT_NE(r.out.find(c.error), std::string::npos) << c.scene << "\n" << r.out;
    EXPECT_NE(r.out.find("1 passed, 6 failed"), std::string::npos) << r.out;
}

// A collider at a huge finite position crashed the moving tree's rebuild within a few frames; the
// console's set also took inf and nan.
TEST_F(HostileInput, HugeAndNonFinitePositionsThroughSet) {
    Result r =
        Run("load MotionTestbed\n"
            "set /railBlock_28.position (3e38, 3e38, 3e38)\n"
            "set /railBlock_28.position (inf, 0, 0)\n"
            "set /railBlock_28.position (nan, 0, 0)\n"
            "set /railBlock_28.localScale (1e30, 1, 1)\n"
            "set /railBlock_28.position.x 1e30\n"
            "frames 120\n"
            "set /railBlock_28.position (999999, 0, 0)\n"
            "frames 120\n"
            "expect log-count \"left the world\" == 1\n"
            "set /railBlock_28.position (0, 0, 0)\n"
            "frames 10\n"
            "expect scene.name == MotionTestbed\n");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(Count(r.out, "error: "), 5u) << r.out;
    EXPECT_NE(r.out.find("2 passed, 5 failed"), std::string::npos) << r.out;
}

// A corrupt prefab was reported as a missing one ("no template ..."); the parse error was only in the log.
TEST_F(HostileInput, MalformedTemplateIsReportedAsMalformed) {
    Write("A/prefabs/Fixtures/RunLongObjects.json", "{\"name\": \"RunLongObjects\", \"children\": [");
    Result r = Run("load Level1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("template \"Fixtures/RunLongObjects\" is malformed"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("no template"), std::string::npos) << r.out;
}

// A store that cannot save: prefs set printed nothing and expect said ok; now the set fails with the
// reason, and the value still reads for the run.
TEST_F(HostileInput, PrefsSetThatCannotBeSavedFails) {
    fs::create_directories(dir / "data" / "prefs.sqlite3");
    Result r = Run("prefs set int unlockLevel 3\nexpect prefs get int unlockLevel == 3\n",
                   "--data-dir '" + (dir / "data").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "error: kept in memory, not saved: prefs.sqlite3 is not a file\nok\n1 passed, 1 failed\n");
}

// SIGINT and SIGTERM remove the run's temporary data directory, as a normal exit does.
TEST_F(HostileInput, InterruptedRunLeavesNoTemporaryDirectory) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        const fs::path tmp = dir / ("tmp" + std::to_string(sig));
        fs::create_directories(tmp);
        int in[2];
        ASSERT_EQ(pipe(in), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(in[0], 0);
            close(in[1]);
            setenv("TMPDIR", tmp.c_str(), 1);
            execl(TRACKWRIGHT_BINARY, TRACKWRIGHT_BINARY, "console", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        const std::string lines = "prefs set int unlockLevel 2\nframes 3\n";
        ASSERT_EQ(write(in[1], lines.data(), lines.size()), (ssize_t)lines.size());
        // Wait for the store inside the run's folder: the run is under way.
        bool started = false;
        for (int i = 0; i < 500 && !started; ++i) {
            for (const auto& e : fs::recursive_directory_iterator(tmp))
                if (e.path().filename() == "prefs.sqlite3") started = true;
            if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(started);
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        close(in[1]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
        EXPECT_TRUE(fs::is_empty(tmp)) << "left behind: " << fs::directory_iterator(tmp)->path();
    }
}

}  // namespace
