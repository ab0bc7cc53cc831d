// Pending local notifications kept in a file outlast the run: read back by id at the next start,
// replaced and cancelled by id, and a corrupt file is replaced rather than trusted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/services.h"

namespace tw {
namespace {

// Gives each test a folder of its own, named from gtest's seed and the test's name, and removes it
// again at the end.
class NotificationStoreTest : public ::testing::Test {
protected:
    NotificationStoreTest() {
        Log::SetEcho(false);
        dir = std::filesystem::temp_directory_path() /
              ("tw-notify-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run with the same seed may have left this folder behind. It is only removed
        // here, not created, so the first test also needs the store to make the folder itself.
        std::filesystem::remove_all(dir);
        file = dir / "notifications.json";
    }
    ~NotificationStoreTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir, file;
};

// The inner scope destroys the first service before the second one opens the file, so what the
// second reports can only come from disk.
TEST_F(NotificationStoreTest, PendingNotificationsComeBackAtTheNextStart) {
    {
        HeadlessPlatformServices first;
        first.UseNotificationStore(file);
        first.ScheduleNotification({.id = 1234, .title = "Trackwright", .text = "old", .delaySeconds = 3600});
        // The same id again replaces the whole entry: text "old" with 3600 seconds becomes "new"
        // with 7200, and one entry remains.
        first.ScheduleNotification({.id = 1234,
                                    .title = "Trackwright",
                                    .text = "new",
                                    .delaySeconds = 7200,
                                    .extras = {{"largeIcon", "app_icon"}}});
        first.ScheduleNotification({.id = 7, .title = "T", .text = "gone", .delaySeconds = 10});
        first.CancelNotification(7);
    }
    HeadlessPlatformServices second;
    second.UseNotificationStore(file);
    std::vector<LocalNotification> pending = second.PendingNotifications();
    ASSERT_EQ(pending.size(), 1u) << "one per id, the cancelled one gone";
    EXPECT_EQ(pending[0].id, 1234);
    EXPECT_EQ(pending[0].text, "new");
    // The exact comparison expects the delay as it was scheduled, with no elapsed time taken off.
    EXPECT_EQ(pending[0].delaySeconds, 7200.0);
    EXPECT_EQ(pending[0].extras.at("largeIcon"), "app_icon");
    EXPECT_EQ(second.Query("notifications.pending"), "1");
}

TEST_F(NotificationStoreTest, ACorruptFileIsReplaced) {
    // The stream below cannot create folders, and the fixture leaves none.
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the store reads it.
    std::ofstream(file) << "{ not a list";
    HeadlessPlatformServices services;
    services.UseNotificationStore(file);
    EXPECT_TRUE(services.PendingNotifications().empty());
    services.ScheduleNotification({.id = 1, .title = "T", .text = "x", .delaySeconds = 5});
    // The first service is still alive here, so the new list must reach the file when the
    // notification is scheduled and not when the service is destroyed.
    HeadlessPlatformServices again;
    again.UseNotificationStore(file);
    EXPECT_EQ(again.PendingNotifications().size(), 1u);
}

}  // namespace
}  // namespace tw
