/*
 * Tests the preference stores, in memory and on SQLite, for the rules of reading and typing values
 * and for what survives on disk. Most checks write through one store, close it and read through a
 * second one on the same file, so that memory cannot hide a lost write. Other processes are forked
 * to test a sudden kill and shared writing, and damaged files are planted before a store opens
 * them. The log is shared by the process and cleared before each test, since many checks count its
 * lines.
 */
#include "engine/platform/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "engine/core/log.h"
#include "support/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using twtest::ScopedTempDir;

// Returns the exact bytes, or an empty string if the file cannot be opened.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content; the temporary stream closes, and so flushes, before the function
// returns.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tw::Log::SetEcho(false);
        tw::Log::Clear();
    }
    // Must stay declared before `file`, whose initializer uses it.
    ScopedTempDir dir;
    fs::path file = dir / "prefs.sqlite3";
};

// The read and type rules are the same for every store; run them on both.
class PrefsSemantics : public PrefsTest, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter picks the store: true for SQLite on the fixture's file, false for memory.
    std::unique_ptr<tw::PrefsStore> Make() {
        if (GetParam()) return std::make_unique<tw::SqlitePrefsStore>(file);
        return std::make_unique<tw::MemoryPrefsStore>();
    }
};

TEST_P(PrefsSemantics, DefaultsPerReadAndTypeReplacement) {
    auto store = Make();
    tw::PrefsStore& p = *store;
    EXPECT_FALSE(p.HasKey("k"));
    EXPECT_EQ(p.GetInt("k"), 0);
    EXPECT_EQ(p.GetInt("k", 11), 11);
    EXPECT_EQ(p.GetFloat("k"), 0.0f);
    EXPECT_EQ(p.GetFloat("k", 30.0f), 30.0f);
    EXPECT_EQ(p.GetString("k"), "");
    EXPECT_EQ(p.GetString("k", "dflt"), "dflt");

    // A key holds one value of one type. Reading it as another type gives the caller's default,
    // with no conversion, and setting another type replaces the value.
    p.SetInt("k", 7);
    EXPECT_EQ(p.GetInt("k", 1), 7);
    EXPECT_EQ(p.GetFloat("k", 2.5f), 2.5f) << "an int is not a float";
    EXPECT_EQ(p.GetString("k", "s"), "s") << "an int is not a string";

    p.SetFloat("k", 30.0f);
    EXPECT_EQ(p.GetInt("k", -1), -1) << "the float replaced the int";
    EXPECT_EQ(p.GetFloat("k", 0.0f), 30.0f);

    p.SetString("k", "");
    EXPECT_TRUE(p.HasKey("k")) << "an empty string is a value";
    EXPECT_EQ(p.GetString("k", "d"), "");
    EXPECT_EQ(p.GetFloat("k", 1.0f), 1.0f);

    p.SetInt("other", 1);
    p.DeleteKey("k");
    // Deleting a key that was never set must do nothing and leave "other" alone.
    p.DeleteKey("never-set");
    EXPECT_FALSE(p.HasKey("k"));
    EXPECT_EQ(p.GetInt("other"), 1);
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("other"));
    // The store must still take values after DeleteAll, and Flush must not lose them.
    p.SetInt("other", 2);
    p.Flush();
    EXPECT_EQ(p.GetInt("other"), 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsSemantics, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST_F(PrefsTest, SqliteKeepsExactValuesAcrossReopen) {
    // The explicit length of 39 keeps the NUL and the "tail" after it; built from the pointer
    // alone, the string would stop at 34 characters.
    const std::string tricky = std::string("it's \"quoted\"; DROP TABLE prefs;--\0tail", 39);
    {
        tw::SqlitePrefsStore p(file);
        ASSERT_TRUE(p.IsPersistent());
        p.SetInt("min", INT_MIN);
        p.SetInt("max", INT_MAX);
        p.SetFloat("speedLimit", 30.0f);
        p.SetFloat("third", 1.0f / 3.0f);
        // SQLite turns a NaN bound as a double into NULL, so this value needs care to come back.
        // The read below defaults to 0, which would show a loss.
        p.SetFloat("nan", std::nanf(""));
        p.SetString("name'); --", tricky);
        p.SetString("unicode", "Grüße, 列車");
        p.SetInt("gone", 1);
        p.DeleteKey("gone");
    }
    tw::SqlitePrefsStore p(file);
    EXPECT_EQ(p.GetInt("min", 0), INT_MIN);
    EXPECT_EQ(p.GetInt("max", 0), INT_MAX);
    EXPECT_EQ(p.GetFloat("speedLimit", 0.0f), 30.0f);
    EXPECT_EQ(p.GetInt("speedLimit", -1), -1) << "a whole float stays a float";
    // One third has no exact binary form, so equality holds only if the float comes back without
    // rounding through a shorter text.
    EXPECT_EQ(p.GetFloat("third", 0.0f), 1.0f / 3.0f);
    EXPECT_TRUE(std::isnan(p.GetFloat("nan", 0.0f)));
    EXPECT_EQ(p.GetString("name'); --"), tricky);
    EXPECT_EQ(p.GetString("unicode"), "Grüße, 列車");
    EXPECT_FALSE(p.HasKey("gone"));
    EXPECT_EQ(tw::Log::Lines().size(), 0u);
}

// The child reports each value through the pipe only after SetInt returned; whatever the moment of
// the SIGKILL, the last reported value must be on disk (one more set may have committed too).
TEST_F(PrefsTest, SetSurvivesKillNine) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // With the child's copy of the read end closed, its writes fail once the parent's end is
        // gone, so the endless loop cannot outlive the test.
        close(fds[0]);
        tw::SqlitePrefsStore p(file);
        for (int i = 1;; ++i) {
            p.SetInt("kTotalCoins", i);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // While the parent holds a write end, the draining read below would never see the end of the
    // pipe and would hang.
    close(fds[1]);
    int last = 0;
    // Waiting for 40 reports makes sure the kill lands in the middle of steady writing and not
    // during start-up.
    for (int got = 0; got < 40; ++got) ASSERT_EQ(read(fds[0], &last, sizeof last), (ssize_t)sizeof last);
    kill(pid, SIGKILL);
    // Values reported before the kill may still sit in the pipe; the last of them is the one that
    // must be on disk.
    int value = 0;
    while (read(fds[0], &value, sizeof value) == (ssize_t)sizeof value) last = value;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Confirms that the kill ended the child, not its own exit after a failed pipe write.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    tw::SqlitePrefsStore p(file);
    int stored = p.GetInt("kTotalCoins", -1);
    EXPECT_GE(stored, last);
    // If 57 was the last report, the file may hold 57, or 58 when the kill fell between the commit
    // and the report.
    EXPECT_LE(stored, last + 1);
    EXPECT_EQ(tw::Log::CountContaining("damaged"), 0u);
}

// One way to damage a store's file. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

class PrefsDamage : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamage, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    GetParam().apply(file);
    // Taken before the store opens the file, as the reference for what must be found in the file
    // moved aside.
    const std::string damagedBytes = ReadAll(file);
    const bool hadWal = fs::exists(file.string() + "-wal");
    const std::string walBytes = hadWal ? ReadAll(file.string() + "-wal") : "";
    {
        tw::SqlitePrefsStore p(file);
        ASSERT_TRUE(p.IsPersistent());
        ASSERT_FALSE(p.MovedAside().empty());
        EXPECT_EQ(p.MovedAside().parent_path(), dir.Path());
        // A search with rfind from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(p.MovedAside().filename().string().rfind("prefs.sqlite3.damaged-", 0), 0u);
        EXPECT_EQ(ReadAll(p.MovedAside()), damagedBytes) << "the damaged file is kept as it was";
        if (hadWal) {
            EXPECT_EQ(ReadAll(p.MovedAside().string() + "-wal"), walBytes) << "its WAL goes with it";
        }
        EXPECT_EQ(tw::Log::CountContaining("was damaged"), 1u);
        EXPECT_FALSE(p.HasKey("kTotalCoins"));
        p.SetInt("kTotalCoins", 42);
    }
    // The second opening shows that the fresh store took the original path and is not itself seen
    // as damaged.
    tw::SqlitePrefsStore again(file);
    EXPECT_TRUE(again.MovedAside().empty());
    EXPECT_EQ(again.GetInt("kTotalCoins"), 42);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsDamage,
                         ::testing::Values(Damage{"NotADatabase",
                                                  [](const fs::path& f) {
                                                      // These bytes lack the header that every SQLite file
                                                      // starts with.
                                                      WriteAll(f, std::string(8192, 'x'));
                                                      // A WAL left beside a damaged file must not be replayed
                                                      // into the fresh one.
                                                      WriteAll(fs::path(f.string() + "-wal"),
                                                               std::string(100, 'w'));
                                                  }},
                                           Damage{"DamagedPage",
                                                  [](const fs::path& f) {
                                                      {
                                                          tw::SqlitePrefsStore p(f);
                                                          // 500 values of 40 bytes are 20000 bytes before any
                                                          // overhead, which takes the file past the 12288
                                                          // bytes needed below.
                                                          for (int i = 0; i < 500; ++i)
                                                              p.SetString("key" + std::to_string(i),
                                                                          std::string(40, 'v'));
                                                      }
                                                      // The scope above has closed the store, so no open
                                                      // connection is writing while the bytes are changed.
                                                      std::string bytes = ReadAll(f);
                                                      ASSERT_GT(bytes.size(), 3 * 4096u);
                                                      // Overwrites every seventh byte from 4112 up to
                                                      // 12288. The first 4096 bytes, with the file header,
                                                      // stay whole, so the file still looks like a
                                                      // database and the damage lies deeper.
                                                      for (std::size_t i = 4096 + 16; i < 3 * 4096; i += 7)
                                                          bytes[i] = static_cast<char>(0xA5);
                                                      WriteAll(f, bytes);
                                                  }}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PrefsTest, UnusableLocationKeepsValuesInMemory) {
    // A plain file in the place of a folder blocks the path even for root, which a permission bit
    // would not.
    WriteAll(dir / "plain-file", "x");
    tw::SqlitePrefsStore p(dir / "plain-file" / "prefs.sqlite3");
    EXPECT_FALSE(p.IsPersistent());
    EXPECT_EQ(tw::Log::CountContaining("kept in memory"), 1u);
    p.SetInt("unlockLevel", 3);
    p.SetString("Coming_From_GP", "Yes");
    p.DeleteKey("Coming_From_GP");
    EXPECT_EQ(p.GetInt("unlockLevel", 1), 3);
    EXPECT_FALSE(p.HasKey("Coming_From_GP"));
}

// Two processes writing the same file at the same time: every write lands, and the file stays sound.
TEST_F(PrefsTest, TwoProcessesShareOneFile) {
    constexpr int kWrites = 300;
    // This temporary store creates the file and closes it before the fork, because an open SQLite
    // connection must not be carried into a child.
    tw::SqlitePrefsStore(file).SetInt("shared", 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        tw::SqlitePrefsStore p(file);
        for (int i = 0; i < kWrites; ++i) p.SetInt("child" + std::to_string(i), i);
        p.SetString("shared", "child");
        // Skips the destructor of `p`, so the child's values count only if each set had already
        // reached the file.
        _exit(tw::Log::Lines().empty() ? 0 : 2);
    }
    {
        tw::SqlitePrefsStore p(file);
        for (int i = 0; i < kWrites; ++i) p.SetInt("parent" + std::to_string(i), i);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the child logged a failure";
        // The parent's store was open all along and the child has ended, so the value must come
        // from the file and not from a stale copy: the 0 set at the start is now a string.
        EXPECT_EQ(p.GetString("shared"), "child") << "a second store sees the other's committed write";
    }
    EXPECT_EQ(tw::Log::Lines().size(), 0u);

    tw::SqlitePrefsStore p(file);
    EXPECT_TRUE(p.MovedAside().empty());
    for (int i = 0; i < kWrites; ++i) {
        ASSERT_EQ(p.GetInt("child" + std::to_string(i), -1), i);
        ASSERT_EQ(p.GetInt("parent" + std::to_string(i), -1), i);
    }
    // Looks at the file through SQLite itself, apart from the store; integrity_check gives the
    // single row "ok" when it finds nothing wrong.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
    // The statement must go first, since sqlite3_close refuses to close a connection that still
    // has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(PrefsTest, ProcessWideStoreDefaultsToMemoryAndCanBeReplaced) {
    tw::SetPrefs(std::make_unique<tw::SqlitePrefsStore>(file));
    tw::Prefs().SetInt("Selected_level", 4);
    // Null installs a memory store in place of the file store, so the key is gone from Prefs() but
    // still found when the file is opened again below.
    tw::SetPrefs(nullptr);
    EXPECT_FALSE(tw::Prefs().HasKey("Selected_level"));
    EXPECT_NE(dynamic_cast<tw::MemoryPrefsStore*>(&tw::Prefs()), nullptr);
    EXPECT_EQ(tw::SqlitePrefsStore(file).GetInt("Selected_level"), 4);
}

}  // namespace
