// SDL drivers run here on SDL's own headless back ends: the "dummy" audio driver (which calls back on
// its thread like a sound card) and the "offscreen" video driver (EGL underneath, no display needed).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/desktop/gl_context.h"
#include "app/desktop/gl_renderer.h"
#include "app/desktop/sdl_audio_device.h"

namespace {

TEST(SdlAudioDevice, CallsTheMixerWithStereoFramesAt44100) {
    // SDL reads this variable when its audio starts, so it has to be set before the device is
    // opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The callback writes these on SDL's audio thread while the test reads them on its own, hence
    // the atomics. They are declared before the device, so they outlive it even when the test
    // returns early.
    std::atomic<int> calls{0};
    std::atomic<int> lastFrames{0}, lastChannels{0}, lastRate{0};
    auto device = app::desktop::SdlAudioDevice::Open(
        [&](float* out, int frames, int channels, int rate) {
            for (int i = 0; i < frames * channels; ++i) out[i] = 0.25f;
            lastFrames = frames;
            lastChannels = channels;
            lastRate = rate;
            // Counted last, so once the test sees a call counted, the frames, channels and rate of
            // that call are already stored.
            ++calls;
        },
        512);
    if (!device) GTEST_SKIP() << "SDL has no dummy audio driver here";
    // The wait ends as soon as three calls have come; the five seconds only keep a silent driver
    // from hanging the test. Wanting three rather than one shows that the callback repeats.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (calls < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(calls.load(), 3);
    EXPECT_EQ(lastChannels.load(), 2);
    EXPECT_EQ(lastRate.load(), 44100);
    EXPECT_GT(lastFrames.load(), 0);
    device->SetPaused(true);
    // A callback may already be running when the pause is asked for. This gives it time to finish
    // before the count is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int paused = calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(calls.load(), paused) << "a paused device does not call back";
    device.reset();
    // Unlike after the pause, there is no settling time here: closing must itself wait for a
    // running callback, because the callback writes to this test's locals.
    int closed = calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(calls.load(), closed) << "no call after the device is closed";
}

TEST(SdlWindowContext, OpensDrawsAndReadsBackOnTheOffscreenVideoDriver) {
    // Set before the window is made, since SDL chooses its video driver when the video subsystem
    // starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto ctx = app::desktop::CreateWindowContext("Trackwright test", 320, 200);
    if (!ctx) GTEST_SKIP() << "SDL's offscreen video driver cannot make a GL 3.3 context here";
    EXPECT_FALSE(ctx->IsOffscreen());
    EXPECT_NE(ctx->Window(), nullptr);
    glm::ivec2 size = ctx->DrawableSize();
    EXPECT_EQ(size, glm::ivec2(320, 200));
    {
        // The renderer holds the context by reference, so the inner block destroys it before the
        // context is reset below.
        app::desktop::GlRenderer renderer(*ctx);
        ASSERT_TRUE(renderer.Ok()) << renderer.Error();
        tw::RenderFrame frame;
        tw::CameraView cam;
        cam.clearMode = tw::ClearMode::SolidColour;
        cam.clearColour = glm::vec4(1, 0.5f, 0, 1);
        // The camera has nothing to draw, so its clear colour should fill the picture and any
        // pixel can stand for the rest.
        frame.cameras.push_back(cam);
        frame.quality.vSyncCount = 0;
        renderer.Render(frame, size.x, size.y);
        std::vector<std::uint8_t> px = renderer.CaptureRGBA(size.x, size.y);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(size.x * size.y * 4));
        EXPECT_EQ(px[0], 255);
        // Half of 255 is 127.5, which may be stored as 127 or 128. The other two channels are at
        // the ends of the range and must be exact.
        EXPECT_NEAR(px[1], 128, 1);
        EXPECT_EQ(px[2], 0);
        ctx->Present();
    }
    ctx.reset();
    // Shut down only after the context is gone, because its window and GL context need the video
    // subsystem to be destroyed properly.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
