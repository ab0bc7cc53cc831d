// Saving layouts: names taken by an exclusive create, a picture never another layout's, the leftovers of
// killed saves, listings by the file's own name, and pictures refused by their header.
#include "trackbuilder/layout_store.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "engine/assets/image.h"
#include "trackbuilder_fixture.h"

namespace tbtest {
namespace {

using API = CreatedRoadsAPI;
using Type = API::TrackTypeAPI;
using CSD = CommonStaticData;

std::vector<std::uint8_t> Png(int width, int height, std::uint8_t shade) {
    return tw::EncodePng(tw::MakeImage(width, height, shade, shade, shade));
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Two processes save the same new name at the same moment, round after round: each round exactly one
// keeps it, the other is told, and the picture on disk is the winner's.
TEST_F(TrackBuilderTest, TwoInstancesSavingOneNameNeverLoseALayoutSilently) {
    constexpr int kRounds = 40;
    int go[2][2], done[2];
    ASSERT_EQ(pipe(done), 0);
    std::vector<pid_t> children;
    for (int who = 0; who < 2; ++who) {
        ASSERT_EQ(pipe(go[who]), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int round = 0; round < kRounds; ++round) {
                char start = 0;
                if (read(go[who][0], &start, 1) != 1) _exit(2);
                const std::string name = "RailAndRoad_race" + std::to_string(round);
                const std::string line = "base(" + std::to_string(who) + ")#railStraight_0";
                const SaveOutcome out =
                    LayoutStore::SaveNew(name, {line}, Png(8, 8, std::uint8_t(who * 200)));
                const char result = out.result == SaveResult::Saved            ? char('0' + who)
                                    : out.result == SaveResult::TakenElsewhere ? 't'
                                                                               : 'f';
                if (write(done[1], &result, 1) != 1) _exit(2);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    // However the rounds go, the children end with the test.
    struct Reaper {
        std::vector<pid_t>& pids;
        ~Reaper() {
            for (pid_t pid : pids) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } reaper{children};
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_EQ(write(go[0][1], "g", 1), 1);  // both start at once
        ASSERT_EQ(write(go[1][1], "g", 1), 1);
        std::string results(2, ' ');
        ASSERT_EQ(read(done[0], &results[0], 1), 1);
        ASSERT_EQ(read(done[0], &results[1], 1), 1);
        std::sort(results.begin(), results.end());
        ASSERT_TRUE(results == "0t" || results == "1t") << "round " << round << ": " << results;
        const char winner = results[0];
        const std::string name = "RailAndRoad_race" + std::to_string(round);
        EXPECT_EQ(Bytes(name), std::string("base(") + winner + ")#railStraight_0\n") << round;
        tw::ImageResult picture = tw::LoadImageFile(Store() / (name + ".png"));
        ASSERT_TRUE(picture) << picture.error;
        EXPECT_EQ(picture->pixels[0], winner == '0' ? 0 : 200)
            << "the picture is the winner's, round " << round;
    }
}

// An old picture never becomes the picture of a new layout of the same name, nor survives a changed
// layout: it is removed before the layout is written, so a kill in between leaves none.
TEST_F(TrackBuilderTest, AnOldPictureIsRemovedBeforeTheLayoutChanges) {
    const std::vector<std::uint8_t> old = Png(4, 4, 9);
    Write("RailAndRoad_Old.png", std::string(old.begin(), old.end()));
    SaveOutcome out = LayoutStore::SaveNew("RailAndRoad_Old", {"base(1)#railCurve_0"}, {});
    EXPECT_EQ(out.result, SaveResult::Saved);
    EXPECT_FALSE(out.pictureSaved);
    EXPECT_FALSE(Exists("RailAndRoad_Old.png")) << "the orphan picture was another layout's";

    EXPECT_EQ(LayoutStore::SaveNew("RailAndRoad_Old", {"base(2)#railCurve_0"}, {}).result,
              SaveResult::TakenElsewhere);
    EXPECT_EQ(Bytes("RailAndRoad_Old"), "base(1)#railCurve_0\n");

    EXPECT_EQ(LayoutStore::Replace("RailAndRoad_Old", {"base(3)#railCurve_0"}, Png(4, 4, 50)).result,
              SaveResult::Saved);
    EXPECT_EQ(Bytes("RailAndRoad_Old"), "base(3)#railCurve_0\n");
    EXPECT_TRUE(CSD::IsPictureFile("RailAndRoad_Old.png"));
}

TEST_F(TrackBuilderTest, TheLeftoversOfKilledSavesAreRemovedAndNothingElse) {
    Write(".RailAndRoad_A.tmp-a1b2c3", "left by a kill");
    Write(".RailAndRoad_A.png.tmp-Zz09xy", "left by a kill");
    Write(".hidden note", "kept");
    Write("RailAndRoad_B.tmp-a1b2c3", "a layout with an odd name");
    EXPECT_EQ(LayoutStore::RemoveLeftovers(), 2);
    EXPECT_FALSE(Exists(".RailAndRoad_A.tmp-a1b2c3"));
    EXPECT_TRUE(Exists(".hidden note"));
    EXPECT_TRUE(Exists("RailAndRoad_B.tmp-a1b2c3"));
}

// The listing judges each file by its own name: the prefix must begin it, and "... .png" is a picture only
// when it holds one.
TEST_F(TrackBuilderTest, ListingsGoByTheFilesOwnNameAndContent) {
    const std::vector<std::uint8_t> png = Png(4, 4, 1);
    Write("RailAndRoad_Route.png", "base(5)#railCurve_0\n");  // a layout named "Route.png"
    Write("backup of RailAndRoad_Keep", "base(1)#railCurve_0\n");
    Write("RailAndRoad_Keep", "base(2)#railCurve_0\n");
    Write("RailAndRoad_Keep.png", std::string(png.begin(), png.end()));
    EXPECT_EQ(Sorted(API::getSingleCreatedRoads(Type::RailAndRoad)),
              (std::vector<std::string>{"RailAndRoad_Keep", "RailAndRoad_Route.png"}));
    EXPECT_EQ(Sorted(API::getAllCreatedRoadsOnlyName()), (std::vector<std::string>{"Keep", "Route.png"}));

    // Saving "Route" keeps the layout "Route.png": the new layout goes without a picture.
    const SaveOutcome out = LayoutStore::SaveNew("RailAndRoad_Route", {"base(9)#railCurve_0"}, png);
    EXPECT_EQ(out.result, SaveResult::Saved);
    EXPECT_FALSE(out.pictureSaved);
    EXPECT_EQ(Bytes("RailAndRoad_Route.png"), "base(5)#railCurve_0\n");
    EXPECT_EQ(CSD::getTextureFromFile("RailAndRoad_Route"), nullptr);
}

TEST(TrackStoreInAFolderNamedLikeAPicture, ListsItsLayouts) {
    const auto dir = std::filesystem::temp_directory_path() / "tb_test_data.png";
    std::filesystem::remove_all(dir);
    tw::SetDataDirOverride(dir);
    CSD::saveStringList({"base(1)#railCurve_0"}, "RailAndRoad_Alpha");
    EXPECT_EQ(API::getSingleCreatedRoads(Type::RailAndRoad), (std::vector<std::string>{"RailAndRoad_Alpha"}));
    tw::SetDataDirOverride({});
    std::filesystem::remove_all(dir);
}

// A picture's size is read from its header before anything is decoded; over 2,048 pixels a side it is
// refused with a log line.
TEST_F(TrackBuilderTest, PicturesOverTheSizeLimitAreRefusedByTheirHeader) {
    CSD::saveTexure("RailAndRoad_Wide", Png(2049, 1, 7));
    CSD::saveTexure("RailAndRoad_Fits", Png(2048, 2, 7));
    EXPECT_EQ(CSD::getTextureFromFile("RailAndRoad_Wide"), nullptr);
    EXPECT_EQ(tw::Log::CountContaining("RailAndRoad_Wide.png is 2049 x 1 pixels, over 2048 a side"), 1u);
    tw::TextureRef fits = CSD::getTextureFromFile("RailAndRoad_Fits");
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->Width(), 2048);
    const std::optional<tw::ImageSize> size = tw::ReadImageSize(Store() / "RailAndRoad_Wide.png");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 2049);
    EXPECT_FALSE(tw::ReadImageSize(Store() / "missing.png"));
}

}  // namespace
}  // namespace tbtest
