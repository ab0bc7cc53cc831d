// Whole-file writes: the old file stays whole when a write fails, and no temporary is left behind.
#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/assets/image.h"
#include "support/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened also reads as an
// empty string, so an empty result alone does not prove that the file exists.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the direct entries of the folder without descending, so a temporary left beside the
// target raises the count.
std::size_t Entries(const fs::path& dir) {
    return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(AtomicFile, ReplacesTheFileAndKeepsItsMode) {
    twtest::ScopedTempDir dir;
    const fs::path f = dir / "layout.txt";
    ASSERT_TRUE(tw::WriteFileAtomically(f, "first"));
    EXPECT_EQ(ReadAll(f), "first");
    EXPECT_EQ(fs::status(f).permissions(), fs::perms(0644));
    // 0600 differs from the 0644 a new file gets, so the next write shows that the mode is taken
    // over from the file it replaces.
    fs::permissions(f, fs::perms(0600));
    ASSERT_TRUE(tw::WriteFileAtomically(f, std::string_view("")));
    EXPECT_EQ(ReadAll(f), "");
    EXPECT_EQ(fs::status(f).permissions(), fs::perms(0600));
    EXPECT_EQ(Entries(dir.Path()), 1u);

    std::string error;
    EXPECT_FALSE(tw::WriteFileAtomically(dir / "missing" / "x.txt", "x", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(tw::WriteFileAtomically(dir / "folder", "x", &error)) << "a folder is not replaced";
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    // The two entries are layout.txt and folder; neither failed write added a third.
    EXPECT_EQ(Entries(dir.Path()), 2u) << "no temporary left";
}

// A screenshot that fails for want of space (here: the file size limit) used to truncate the existing
// file of that name.
TEST(AtomicFile, FailedScreenshotLeavesTheOldPictureWhole) {
    twtest::ScopedTempDir dir;
    const fs::path shot = dir / "shot.png";
    ASSERT_TRUE(tw::SavePng(shot, tw::MakeImage(4, 4, 10, 20, 30)));
    const std::string before = ReadAll(shot);

    // The limit goes on a child because it holds for the whole process, and a lowered hard limit
    // cannot be raised again without privileges.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default SIGXFSZ ends the process at the limit. Ignored, the write fails with an error
        // that SavePng can report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit tight{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &tight);
        // Noise does not compress: far beyond the limit.
        tw::Image big = tw::MakeImage(256, 256);
        // The fixed seed gives the same noise on every run. The top byte is taken because the low
        // bits of such a generator repeat quickly.
        unsigned x = 1;
        for (auto& p : big.pixels) p = std::uint8_t((x = x * 1103515245u + 12345u) >> 24);
        std::string error;
        bool saved = tw::SavePng(shot, big, &error);
        // Leaves without running on into the parent's half of the test; the exit code is 0 only if
        // the save failed and also gave a reason.
        _exit(!saved && !error.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported its failure";
    EXPECT_EQ(ReadAll(shot), before);
    EXPECT_TRUE(
        tw::DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(before.data()), before.size())));
    EXPECT_EQ(Entries(dir.Path()), 1u) << "no temporary left";
}

}  // namespace
