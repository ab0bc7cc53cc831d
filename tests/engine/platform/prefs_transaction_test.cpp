// Transactions of the preference store: several changes reach the disk in one commit or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "support/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

class PrefsTransactionTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        tw::Log::SetEcho(false);
        tw::Log::Clear();
    }
    std::unique_ptr<tw::PrefsStore> Make() {
        if (GetParam()) return std::make_unique<tw::SqlitePrefsStore>(file);
        return std::make_unique<tw::MemoryPrefsStore>();
    }
    twtest::ScopedTempDir dir;
    fs::path file = dir / "prefs.sqlite3";
};

// Inside a transaction every change reads back at once; a rollback (by call or by an exception) puts
// back sets, deletes and clears alike; nesting commits only with the outermost level.
TEST_P(PrefsTransactionTest, ChangesReadBackAndRollBackWhole) {
    auto store = Make();
    tw::PrefsStore& p = *store;
    p.SetInt("unlockLevel", 1);
    p.SetInt("kTotalCoins", 100);
    {
        tw::PrefsTransaction t(p);
        p.SetInt("unlockLevel", 2);
        p.SetInt("kTotalCoins", 110);
        p.DeleteKey("absent");
        EXPECT_TRUE(p.InTransaction());
        EXPECT_EQ(p.GetInt("unlockLevel"), 2);
        EXPECT_EQ(p.GetInt("kTotalCoins"), 110);
        t.Rollback();
    }
    EXPECT_FALSE(p.InTransaction());
    EXPECT_EQ(p.GetInt("unlockLevel"), 1);
    EXPECT_EQ(p.GetInt("kTotalCoins"), 100);

    try {
        tw::PrefsTransaction t(p);
        p.DeleteKey("unlockLevel");
        p.DeleteAll();
        p.SetString("trainMillage", "Yes");
        throw std::runtime_error("a component failed half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(p.GetInt("unlockLevel"), 1);
    EXPECT_EQ(p.GetInt("kTotalCoins"), 100);
    EXPECT_FALSE(p.HasKey("trainMillage"));

    {
        tw::PrefsTransaction outer(p);
        {
            tw::PrefsTransaction inner(p);
            p.SetInt("kTotalCoins", 7);
        }
        EXPECT_TRUE(p.InTransaction()) << "an inner level does not commit";
        p.SetInt("unlockLevel", 3);
    }
    EXPECT_EQ(p.GetInt("kTotalCoins"), 7);
    EXPECT_EQ(p.GetInt("unlockLevel"), 3);

    {
        tw::PrefsTransaction outer(p);
        p.SetInt("kTotalCoins", 8);
        tw::PrefsTransaction(p).Rollback();  // an inner rollback drops the whole transaction
    }
    EXPECT_EQ(p.GetInt("kTotalCoins"), 7);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsTransactionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

class PrefsTransactionFile : public ::testing::Test {
protected:
    void SetUp() override {
        tw::Log::SetEcho(false);
        tw::Log::Clear();
    }
    twtest::ScopedTempDir dir;
    fs::path file = dir / "prefs.sqlite3";
};

// Another instance sees nothing of an open transaction and all of it once it closed; a process killed
// inside one leaves the file as it was before.
TEST_F(PrefsTransactionFile, NothingReachesTheFileBeforeTheCommit) {
    tw::SqlitePrefsStore writer(file);
    tw::SqlitePrefsStore reader(file);
    writer.SetInt("kTotalCoins", 100);
    {
        tw::PrefsTransaction t(writer);
        writer.SetInt("unlockLevel", 2);
        writer.SetInt("kTotalCoins", 110);
        writer.Flush();  // a flush inside the transaction waits for its end
        EXPECT_FALSE(reader.HasKey("unlockLevel"));
        EXPECT_EQ(reader.GetInt("kTotalCoins"), 100);
    }
    EXPECT_EQ(reader.GetInt("unlockLevel"), 2);
    EXPECT_EQ(reader.GetInt("kTotalCoins"), 110);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        tw::SqlitePrefsStore child(file);
        tw::PrefsTransaction t(child);
        child.SetInt("unlockLevel", 3);
        child.SetInt("kTotalCoins", 120);
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(reader.GetInt("unlockLevel"), 2);
    EXPECT_EQ(reader.GetInt("kTotalCoins"), 110);
}

// A disk that refuses the commit keeps every change of the transaction, and writes them together later.
TEST_F(PrefsTransactionFile, AFullDiskKeepsTheWholeTransaction) {
    tw::SqlitePrefsStore(file).SetInt("kTotalCoins", 100);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        tw::SqlitePrefsStore p(file);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tight = old;
        tight.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &tight);
        {
            tw::PrefsTransaction t(p);
            p.SetInt("kTotalCoins", 110);
            p.SetString("layout", std::string(200 * 1024, 'x'));
        }
        const bool kept = !p.SaveProblem().empty() && p.GetInt("kTotalCoins") == 110;
        // Another instance must see neither change while they wait.
        const bool apart = tw::SqlitePrefsStore(file).GetInt("kTotalCoins") == 100;
        setrlimit(RLIMIT_FSIZE, &old);
        p.Flush();
        _exit(kept && apart && p.SaveProblem().empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    tw::SqlitePrefsStore p(file);
    EXPECT_EQ(p.GetInt("kTotalCoins"), 110);
    EXPECT_EQ(p.GetString("layout").size(), 200u * 1024u);
}

}  // namespace
