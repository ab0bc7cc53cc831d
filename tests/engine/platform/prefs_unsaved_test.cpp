// The preference store when its file cannot be written, is held by another instance, or is no file at
// all: stored values still read, changes are kept and written in order later, and the store says why
// they are not saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/render/save_notice.h"
#include "support/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using twtest::ScopedTempDir;

class PrefsUnsaved : public ::testing::Test {
protected:
    void SetUp() override {
        tw::Log::SetEcho(false);
        tw::Log::Clear();
    }
    ScopedTempDir dir;
    fs::path file = dir / "prefs.sqlite3";
};

// Raw SQL on the store's file, as another instance (or another program) would do it.
struct Connection {
    explicit Connection(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    ~Connection() { sqlite3_close(db); }
    int Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    sqlite3* db = nullptr;
};

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Runs `body` in a child process and returns what it printed; the child runs as an unprivileged user
// when the tests run as root, so that file permissions hold for it.
std::string InChild(bool unprivileged, const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string out = body();
        if (write(fds[1], out.data(), out.size()) < 0) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// A folder the store cannot write, holding a store written earlier: its values read, changes are kept
// and the reason shows.
TEST_F(PrefsUnsaved, ReadOnlyFolderStillReadsStoredProgress) {
    tw::SqlitePrefsStore(file).SetInt("unlockLevel", 7);
    fs::permissions(dir.Path(), fs::perms(0555));
    std::string report = InChild(true, [&] {
        tw::SqlitePrefsStore p(file);
        std::string r =
            "persistent=" + std::to_string(p.IsPersistent()) + " read=" + std::to_string(p.CanRead());
        r += " level=" + std::to_string(p.GetInt("unlockLevel", 1));
        r += " before=[" + p.SaveProblem() + "]";
        p.SetInt("unlockLevel", 8);
        r += " after=" + std::to_string(p.GetInt("unlockLevel", 1));
        r += " problem=[" + p.SaveProblem() + "]";
        r += " logged=" + std::to_string(tw::Log::CountContaining("cannot be written"));
        return r;
    });
    fs::permissions(dir.Path(), fs::perms(0700));
    EXPECT_EQ(
        report,
        "persistent=0 read=1 level=7 before=[] after=8 problem=[the data folder cannot be written] logged=1");
    EXPECT_EQ(tw::SqlitePrefsStore(file).GetInt("unlockLevel"), 7) << "nothing was written";
}

// Locations that are no store at all: the store neither crashes nor blocks, keeps values for the run
// and says why they are not saved.
TEST_F(PrefsUnsaved, NoFileAtTheStoresPlace) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, "prefs.sqlite3 is not a file"},
        {"fifo", [](const fs::path& f) { mkfifo(f.c_str(), 0600); }, "prefs.sqlite3 is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        c.make(file);
        tw::Log::Clear();
        tw::SqlitePrefsStore p(file);
        EXPECT_FALSE(p.CanRead());
        EXPECT_EQ(p.SaveProblem(), "") << "nothing is unsaved yet";
        p.SetInt("kTotalCoins", 50);
        EXPECT_EQ(p.GetInt("kTotalCoins"), 50);
        EXPECT_EQ(p.SaveProblem(), c.reason);
        EXPECT_EQ(tw::Log::CountContaining("could not be opened"), 1u);
    }
}

// A full disk (here: the file size limit) refuses a write; the change is kept, and written when the
// space is back.
TEST_F(PrefsUnsaved, FullDiskKeepsTheChangeUntilThereIsRoom) {
    tw::SqlitePrefsStore(file).SetInt("seed", 1);
    std::string report = InChild(false, [&] {
        signal(SIGXFSZ, SIG_IGN);
        tw::SqlitePrefsStore p(file);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tight = old;
        tight.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &tight);
        p.SetString("layout", std::string(200 * 1024, 'x'));
        p.SetInt("kTotalCoins", 5);
        std::string r = "problem=[" + p.SaveProblem() + "]";
        r += " kept=" + std::to_string(p.GetString("layout").size());
        setrlimit(RLIMIT_FSIZE, &old);
        p.Flush();
        r += " after=[" + p.SaveProblem() + "]";
        return r;
    });
    EXPECT_NE(report.find("problem=[the "), std::string::npos) << report;
    EXPECT_NE(report.find("kept=204800 after=[]"), std::string::npos) << report;
    tw::SqlitePrefsStore p(file);
    EXPECT_EQ(p.GetString("layout").size(), 200u * 1024u);
    EXPECT_EQ(p.GetInt("kTotalCoins"), 5);
}

// Another program holds the file while changes are made: they are kept, in order, and once the lock goes
// they are written, except where the other program stored a newer value meanwhile.
TEST_F(PrefsUnsaved, ChangesMadeWhileLockedAreWrittenInOrderAndNeverOverNewerRows) {
    tw::SqlitePrefsStore p(file);
    p.SetInt("old", 1);
    p.SetInt("contested", 1);
    Connection other(file);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);

    p.SetInt("contested", 2);  // waits out the busy timeout, then is kept
    EXPECT_EQ(p.SaveProblem(), "another program holds the save file");
    EXPECT_EQ(tw::Log::CountContaining("kept in memory and retried"), 1u);
    p.SetInt("first", 1);
    p.DeleteAll();  // in order: "old" and "first" go, what follows stays
    p.SetInt("kept", 3);
    p.SetInt("contested", 4);
    EXPECT_EQ(p.GetInt("contested"), 4);
    EXPECT_FALSE(p.HasKey("old"));

    // The other program writes "contested" after the store's change was made, and lets go.
    ASSERT_EQ(other.Exec("UPDATE prefs SET value = 99, stamp = " + std::to_string(NowMs() + 1000) +
                         " WHERE key = 'contested'"),
              SQLITE_OK);
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

    p.Flush();
    EXPECT_EQ(p.SaveProblem(), "");
    EXPECT_EQ(tw::Log::CountContaining("the kept changes are saved"), 1u);
    tw::SqlitePrefsStore fresh(file);
    EXPECT_FALSE(fresh.HasKey("old"));
    EXPECT_FALSE(fresh.HasKey("first"));
    EXPECT_EQ(fresh.GetInt("kept"), 3);
    EXPECT_EQ(fresh.GetInt("contested"), 99) << "the newer row of the other program stays";
}

// A store held exclusively by another process while the game starts: opening waits for it (before, the
// whole run stayed in memory), and every set of the run is saved.
TEST_F(PrefsUnsaved, OpeningWaitsForAnotherInstanceHoldingTheFile) {
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        Connection c(file);
        int ok = c.Exec("BEGIN EXCLUSIVE") == SQLITE_OK;
        if (write(go[1], &ok, sizeof ok) < 0) _exit(1);
        usleep(3000 * 1000);  // longer than one busy timeout
        c.Exec("COMMIT");
        _exit(0);
    }
    int ok = 0;
    ASSERT_EQ(read(go[0], &ok, sizeof ok), (ssize_t)sizeof ok);
    ASSERT_EQ(ok, 1);
    {
        tw::SqlitePrefsStore p(file);
        EXPECT_TRUE(p.IsPersistent());
        p.SetInt("unlockLevel", 4);
        EXPECT_EQ(p.SaveProblem(), "");
    }
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(tw::SqlitePrefsStore(file).GetInt("unlockLevel"), 4);
    EXPECT_EQ(tw::Log::CountContaining("Preference store"), 0u);
}

// Two instances starting together on a fresh folder both keep every value (before, one of them often
// found the file locked while the other set it up, and kept everything in memory).
TEST_F(PrefsUnsaved, TwoInstancesStartingTogetherOnAFreshFolderKeepEveryValue) {
    constexpr int kRounds = 6;
    constexpr int kWrites = 100;
    for (int round = 0; round < kRounds; ++round) {
        const fs::path f = dir / ("round" + std::to_string(round)) / "prefs.sqlite3";
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t kids[2];
        for (int k = 0; k < 2; ++k) {
            kids[k] = fork();
            ASSERT_GE(kids[k], 0);
            if (kids[k] == 0) {
                close(go[1]);
                char c;
                if (read(go[0], &c, 1) < 0) _exit(4);
                tw::SqlitePrefsStore p(f);
                for (int i = 0; i < kWrites; ++i)
                    p.SetInt("k" + std::to_string(k) + "_" + std::to_string(i), i);
                _exit(p.IsPersistent() && p.SaveProblem().empty() ? 0 : 1);
            }
        }
        close(go[0]);
        close(go[1]);  // both start at once
        for (pid_t kid : kids) {
            int status = 0;
            waitpid(kid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        tw::SqlitePrefsStore p(f);
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < kWrites; ++i)
                ASSERT_EQ(p.GetInt("k" + std::to_string(k) + "_" + std::to_string(i), -1), i)
                    << "round " << round;
    }
}

// The banner the player sees follows the process-wide store's problem.
TEST_F(PrefsUnsaved, TheBannerShowsWhileChangesAreUnsaved) {
    fs::create_directory(file);
    tw::SetPrefs(std::make_unique<tw::SqlitePrefsStore>(file));
    std::vector<tw::UiCommand> ui;
    tw::AppendSaveNotice(ui, {1280, 720});
    EXPECT_TRUE(ui.empty());
    tw::Prefs().SetInt("unlockLevel", 2);
    EXPECT_EQ(tw::SaveNoticeText(), "Progress cannot be saved: prefs.sqlite3 is not a file");
    tw::AppendSaveNotice(ui, {1280, 720});
    ASSERT_EQ(ui.size(), 2u);
    EXPECT_EQ(ui[1].text, tw::SaveNoticeText());
    EXPECT_GT(ui[0].rect.y, 600.0f) << "at the top of the screen";

    // The folder goes away; the next try saves the change and the banner goes.
    fs::remove(file);
    tw::Prefs().Flush();
    EXPECT_EQ(tw::SaveNoticeText(), "");
    tw::SetPrefs(nullptr);
    EXPECT_EQ(tw::SqlitePrefsStore(file).GetInt("unlockLevel"), 2);
}

}  // namespace
