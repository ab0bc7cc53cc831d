// The front end's pieces that need no window: the overlay's timing and the options of `play`.
#include "app/desktop/overlay.h"

#include <gtest/gtest.h>

#include "app/desktop/play_options.h"

namespace {

using app::desktop::Overlay;

TEST(Overlay, ToastsTakeTurnsForTwoSecondsEach) {
    // Times are passed in as seconds rather than read from a clock, so each check picks its exact
    // moment without sleeping.
    Overlay o;
    o.Toast("first", 10.0);
    o.Toast("second", 10.5);
    EXPECT_EQ(o.CurrentToast(11.9), "first");
    // The second starts when the first ends, however late anyone looks.
    EXPECT_EQ(o.CurrentToast(13.5), "second");
    // The second toast runs from 12.0 to 14.0, although it was queued at 10.5 and first looked at
    // here at 13.5. Counting from that look would keep it up until 15.5 and fail this check.
    EXPECT_EQ(o.CurrentToast(14.1), "");
    o.Toast("third", 20.0);
    EXPECT_EQ(o.CurrentToast(21.9), "third");
    // The end is exclusive: a toast given at 20.0 still shows at 21.9 and is gone at exactly 22.0.
    EXPECT_EQ(o.CurrentToast(22.0), "");
    // A toast given its own time (the no-sound notice) keeps it, and the next waits for it.
    o.Toast("long", 30.0, 6.0);
    // Queued at the same moment as the long one, it has to wait until 30.0 + 6.0 = 36.0 for its
    // turn.
    o.Toast("after", 30.0);
    EXPECT_EQ(o.CurrentToast(35.9), "long");
    EXPECT_EQ(o.CurrentToast(36.1), "after");
}

TEST(Overlay, MovieCardRunsItsTimeAndCoversTheScreen) {
    Overlay o;
    o.StartMovie("splash_video_1.mp4", 5.0);
    // The title comes from the file name, with the extension dropped and underscores turned into
    // spaces.
    EXPECT_EQ(o.movieTitle(), "splash video 1");
    // The start is 5.0 rather than zero, so a card timed from zero instead of from its own start
    // would fail. The card counts as finished at the exact end, not only after it.
    EXPECT_FALSE(o.MovieFinished(5.0 + Overlay::kMovieSeconds - 0.01));
    EXPECT_TRUE(o.MovieFinished(5.0 + Overlay::kMovieSeconds));
    std::vector<tw::UiCommand> out;
    o.BuildMovieCard(out, {800, 600});
    ASSERT_FALSE(out.empty());
    // The first command must be an opaque rectangle over the whole 800x600 area; the checks that
    // index it rely on the assertion above.
    EXPECT_EQ(out[0].rect, (tw::Rect{0, 0, 800, 600}));
    EXPECT_EQ(out[0].colour.a, 1.0f);
    o.EndMovie();
    // Emptied so that anything found afterwards can only come from the second call.
    out.clear();
    o.BuildMovieCard(out, {800, 600});
    EXPECT_TRUE(out.empty());
}

TEST(Overlay, StatisticsAverageTheLastFrames) {
    Overlay o;
    tw::RenderStats stats;
    stats.drawCalls = 42;
    stats.triangles = 83200;
    // Frames 40 to 99 are averaged: (10 * 100 + 50 * 8) / 60 = 23.3 ms. The ten slow ones are the
    // top sixth, so the 95th percentile falls among them at 100.0. The 50 fps comes from the
    // second argument, 1/50 s; the 23.3 ms average would give about 43.
    for (int i = 0; i < 100; ++i) o.RecordFrame(i < 50 ? 0.1 : 0.008, 1.0 / 50.0, stats);
    // Only the last 60 frames count: ten slow ones and fifty of 8 ms.
    EXPECT_EQ(o.StatsText(), "frame 23.3 ms (p95 100.0) | 50 fps | 42 draws | 83.2k tris");
}

TEST(PlayOptions, ParsesAndRefuses) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        std::string error;
    };
    // Messages are compared in full, so rewording one in the parser means changing it here too.
    // The accepted row mixes the "--name value" and "--name=value" forms, and an empty value after
    // "=" is refused just like a missing one.
    const Case cases[] = {
        {{"--scene", "MainMenu", "--data-dir=/tmp/d", "--size", "800x600", "--frames", "5"}, true, ""},
        {{"--scene"}, false, "--scene needs a scene name"},
        {{"--scene="}, false, "--scene needs a scene name"},
        {{"--size", "800"}, false, "--size needs WIDTHxHEIGHT (64 to 16384 each), not \"800\""},
        {{"--frames", "-1"}, false, "--frames needs a whole number, not \"-1\""},
        {{"--wat"}, false, "unknown option --wat"},
        {{"level1"}, false, "unexpected argument level1"},
        {{"--level", "21"}, false, "--level needs a whole number from 1 to 20, not \"21\""},
        {{"--level", "0"}, false, "--level needs a whole number from 1 to 20, not \"0\""},
        {{"--train", "5"}, false, "--train needs a whole number from 0 to 4, not \"5\""},
    };
    for (const Case& c : cases) {
        // Laid out as main receives it, with the program and the command first, which is why
        // parsing starts at index 2.
        std::vector<char*> argv{const_cast<char*>("trackwright"), const_cast<char*>("play")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        app::desktop::PlayOptions o;
        std::string error;
        EXPECT_EQ(app::desktop::ParsePlayOptions(static_cast<int>(argv.size()), argv.data(), 2, o, error),
                  c.ok)
            << c.args[0];
        EXPECT_EQ(error, c.error);
        // These values belong to the first row, the one accepted case; another accepted row would
        // need its own expectations.
        if (c.ok) {
            EXPECT_EQ(o.scene.value_or(""), "MainMenu");
            EXPECT_EQ(o.dataDir.value_or(""), "/tmp/d");
            EXPECT_EQ(o.width, 800);
            EXPECT_EQ(o.height, 600);
            EXPECT_EQ(o.frames, 5);
        }
    }
    std::vector<char*> argv{const_cast<char*>("trackwright"), const_cast<char*>("play"),
                            const_cast<char*>("--level"),     const_cast<char*>("12"),
                            const_cast<char*>("--train"),     const_cast<char*>("4")};
    app::desktop::PlayOptions o;
    std::string error;
    ASSERT_TRUE(app::desktop::ParsePlayOptions(static_cast<int>(argv.size()), argv.data(), 2, o, error))
        << error;
    EXPECT_EQ(o.level.value_or(0), 12);
    // Train 0 is a valid choice, so the test asks for 4, which the fallback of 0 cannot imitate.
    EXPECT_EQ(o.train.value_or(0), 4);
}

}  // namespace
