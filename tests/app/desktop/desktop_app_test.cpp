// The desktop game on SDL's own headless back ends (the "offscreen" video driver, EGL underneath, and
// the "dummy" audio driver): real frames of a small scene with a canvas, and SDL input events handed in
// as the window would deliver them. The canvas frame is also written to /tmp/trackwright_desktop_canvas.png
// for a look by eye.
#include "app/desktop/desktop_app.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/console/console.h"
#include "app/desktop/console_overlay.h"
#include "app/desktop/desktop_input.h"
#include "app/desktop/gl_context.h"
#include "content/sounds/game_sounds.h"
#include "engine/assets/assets.h"
#include "engine/assets/image.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_system.h"
#include "support/testbed_components.h"

namespace {

using app::desktop::DesktopApp;
using app::desktop::PlayOptions;
using tw::testbed::ConsoleProbe;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Rgb {
    int r, g, b;
};

class DesktopAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        tw::Log::SetEcho(false);
        // Left half red, right half blue, for the raw image.
        auto stripes = std::make_shared<tw::Texture>("DesktopStripes", 2, 1);
        stripes->SetPixel(0, 0, {1, 0, 0, 1});
        stripes->SetPixel(1, 0, {0, 0, 1, 1});
        stripes->filter = tw::TextureFilter::Nearest;
        tw::Assets::Put<tw::Texture>("Tests/DesktopStripes", stripes);

        dataDir_ = std::filesystem::temp_directory_path() /
                   ("trackwright-desktop-test-" + std::to_string(::getpid()));
        PlayOptions options;
        options.scene = "DesktopTestbed";
        options.assets = {std::filesystem::path(TRACKWRIGHT_TEST_DIR) / "app/desktop/assets"};
        options.dataDir = dataDir_;
        options.width = kWidth;
        options.height = kHeight;
        app_ = std::make_unique<DesktopApp>(options);
        std::string error;
        DesktopApp::OpenResult result = app_->Open(error);
        if (result == DesktopApp::OpenResult::NoDisplay || result == DesktopApp::OpenResult::Failed)
            GTEST_SKIP() << "no GL 3.3 window on SDL's offscreen driver here: " << error;
        ASSERT_EQ(result, DesktopApp::OpenResult::Ok) << error;
        ASSERT_TRUE(app_->Step());
    }
    void TearDown() override {
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    tw::World& world() { return app_->runtime().world(); }
    ConsoleProbe& Probe(const char* name) { return *world().Find(name)->GetComponent<ConsoleProbe>(); }

    tw::Image Frame() {
        std::optional<tw::Image> img = app_->runtime().render().Capture();
        EXPECT_TRUE(img.has_value());
        return img ? *img : tw::Image{};
    }
    // The colour at a screen point (pixels from the bottom-left corner, as the engine counts).
    static Rgb At(const tw::Image& img, glm::vec2 p) {
        const std::uint8_t* px = img.At(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y));
        return {px[0], px[1], px[2]};
    }
    glm::vec2 CentreOf(const char* path) {
        std::optional<tw::Rect> r = app_->runtime().ui().ScreenRectOf(*world().Find(path));
        EXPECT_TRUE(r.has_value()) << path;
        return r ? glm::vec2(r->x + r->width / 2, r->y + r->height / 2) : glm::vec2(0);
    }

    // A left click as SDL reports it: window units from the top-left corner.
    void Click(glm::vec2 screen) {
        SDL_Event e{};
        e.button.x = static_cast<int>(screen.x);
        e.button.y = kHeight - 1 - static_cast<int>(screen.y);
        e.button.button = SDL_BUTTON_LEFT;
        e.type = SDL_MOUSEBUTTONDOWN;
        app_->HandleEvent(e);
        e.type = SDL_MOUSEBUTTONUP;
        app_->HandleEvent(e);
        ASSERT_TRUE(app_->Step());
    }
    void Key(SDL_Keycode key, bool down, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = scancode;
        app_->HandleEvent(e);
    }
    void Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
        app_->HandleEvent(e);
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<DesktopApp> app_;
};

TEST_F(DesktopAppTest, DrawsTheCanvasScaledFromItsReferenceAndClicksLandOnWhatIsDrawn) {
    EXPECT_EQ(app_->firstScene(), "DesktopTestbed");
    EXPECT_EQ(app_->runtime().render().screenSize(), glm::ivec2(kWidth, kHeight));
    tw::Image img = Frame();
    ASSERT_EQ(img.width, kWidth);
    tw::SavePng("/tmp/trackwright_desktop_canvas.png", img);

    // 1280x720 reference on a 640x360 window: the 240x120 button 300 units left of and 100 above the
    // centre covers 120x60 pixels around (170, 230).
    glm::vec2 go = CentreOf("Canvas/Go");
    EXPECT_NEAR(go.x, 170, 1);
    EXPECT_NEAR(go.y, 230, 1);
    Rgb edge = At(img, go + glm::vec2(-55, 25));
    EXPECT_NEAR(edge.r, 26, 3);
    EXPECT_NEAR(edge.g, 204, 3);
    EXPECT_NEAR(edge.b, 51, 3);
    // The white label "GO" is drawn over the middle of the button.
    int white = 0;
    for (int dx = -20; dx <= 20; ++dx) {
        Rgb c = At(img, go + glm::vec2(dx, 0));
        white += (c.r > 200 && c.g > 200 && c.b > 200) ? 1 : 0;
    }
    EXPECT_GT(white, 3) << "the label's glyphs";
    // Just outside the button the camera's grey background shows.
    Rgb outside = At(img, go + glm::vec2(-65, 0));
    EXPECT_NEAR(outside.g, 51, 3);
    // The raw image shows its texture: red on the left, blue on the right.
    glm::vec2 stripes = CentreOf("Canvas/Stripes");
    Rgb left = At(img, stripes + glm::vec2(-25, 0)), right = At(img, stripes + glm::vec2(25, 0));
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 50);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 50);
    // The red cube in front of the camera fills the middle of the screen.
    Rgb cube = At(img, {kWidth / 2.0f, kHeight / 2.0f});
    EXPECT_GT(cube.r, 200);

    // A click where the button is drawn clicks it; one just outside does not; one on the cube presses the
    // scene object through the camera.
    Click(go + glm::vec2(-55, 25));
    EXPECT_EQ(Probe("Menu").clicks, 1);
    Click(go + glm::vec2(-65, 0));
    EXPECT_EQ(Probe("Menu").clicks, 1);
    EXPECT_EQ(Probe("Cube").clicks, 0);
    Click({kWidth / 2.0f, kHeight / 2.0f});
    EXPECT_EQ(Probe("Cube").clicks, 1);
    EXPECT_EQ(Probe("Menu").clicks, 1);
}

TEST_F(DesktopAppTest, TouchIsThePointerToo) {
    glm::vec2 go = CentreOf("Canvas/Go");
    SDL_Event e{};
    e.tfinger.fingerId = 7;
    e.tfinger.x = go.x / kWidth;
    e.tfinger.y = 1.0f - go.y / kHeight;
    e.type = SDL_FINGERDOWN;
    app_->HandleEvent(e);
    // A second finger is not a second pointer.
    SDL_Event other = e;
    other.tfinger.fingerId = 8;
    other.tfinger.x = 0.5f;
    other.tfinger.y = 0.5f;
    app_->HandleEvent(other);
    other.type = SDL_FINGERUP;
    app_->HandleEvent(other);
    e.type = SDL_FINGERUP;
    app_->HandleEvent(e);
    ASSERT_TRUE(app_->Step());
    EXPECT_EQ(Probe("Menu").clicks, 1);
    EXPECT_EQ(Probe("Cube").clicks, 0);
}

TEST_F(DesktopAppTest, KeysReachThePlatformAndTheConsoleKeyOpensTheConsole) {
    tw::PlatformServices& p = tw::Platform();
    Key(SDLK_ESCAPE, true);
    EXPECT_TRUE(p.BackKeyDown()) << "Escape is the back key";
    Key(SDLK_j, true);
    EXPECT_TRUE(p.GetKeyDown("J"));
    ASSERT_TRUE(app_->Step());
    EXPECT_TRUE(p.GetKey("Back"));
    EXPECT_FALSE(p.BackKeyDown()) << "an edge lasts one frame";
    Key(SDLK_ESCAPE, false);
    Key(SDLK_j, false);
    EXPECT_FALSE(p.GetKey("Back"));

    // The back-quote key opens the console; its own character is not typed.
    Key(SDLK_BACKQUOTE, true, SDL_SCANCODE_GRAVE);
    Text("`");
    ASSERT_TRUE(app_->console().open());
    Text("get time.time");
    Text("Scale");
    Key(SDLK_q, true);  // typed keys belong to the console, not to the game
    EXPECT_FALSE(p.GetKey("Q"));
    Key(SDLK_RETURN, true);
    ASSERT_GE(app_->console().lines().size(), 2u);
    EXPECT_EQ(app_->console().lines()[0], "> get time.timeScale");
    EXPECT_EQ(app_->console().lines()[1], "1");
    // A failing command shows its error; the history brings the earlier line back.
    Text("get /Nowhere.name");
    Key(SDLK_RETURN, true);
    EXPECT_EQ(app_->console().lines().back().rfind("error:", 0), 0u) << app_->console().lines().back();
    Key(SDLK_UP, true);
    Key(SDLK_UP, true);
    EXPECT_EQ(app_->console().input(), "get time.timeScale");
    ASSERT_TRUE(app_->Step());

    // Escape closes it again and is not the game's back key while it does.
    Key(SDLK_ESCAPE, true);
    EXPECT_FALSE(app_->console().open());
    EXPECT_FALSE(p.BackKeyDown());
    Key(SDLK_ESCAPE, false);

    // The console's screenshot draws the game's frame, though its commands run without drawing.
    const std::filesystem::path shot = dataDir_ / "console.png";
    app_->console().Submit("screenshot " + shot.string());
    EXPECT_EQ(app_->console().lines().back(), "> screenshot " + shot.string());
    tw::ImageResult picture = tw::LoadImageFile(shot);
    ASSERT_TRUE(picture) << picture.error;
    EXPECT_GT(At(*picture, {kWidth / 2.0f, kHeight / 2.0f}).r, 200) << "the red cube";

    // `quit` in the console ends the game.
    app_->console().Submit("quit");
    EXPECT_FALSE(app_->Step());
}

TEST_F(DesktopAppTest, ToastsMoviesAndScreenshots) {
    tw::PlatformServices& p = tw::Platform();
    p.ShowToast("Saved!");
    EXPECT_EQ(app_->overlay().CurrentToast(app_->Now()), "Saved!");

    // A movie shows its title card until a click skips it; the game hears the end at a frame's end.
    bool ended = false;
    p.PlayMovie("publisher_intro.mp4", [&ended] { ended = true; });
    ASSERT_TRUE(app_->overlay().moviePlaying());
    EXPECT_EQ(app_->overlay().movieTitle(), "publisher intro");
    ASSERT_TRUE(app_->Step());
    tw::Image card = Frame();
    Rgb corner = At(card, {5, 5});
    EXPECT_LT(corner.r + corner.g + corner.b, 30) << "the card covers the whole picture";
    EXPECT_TRUE(p.MoviePlaying());
    // The click that skips the movie does not reach the button beneath.
    Click(CentreOf("Canvas/Go"));
    EXPECT_FALSE(app_->overlay().moviePlaying());
    EXPECT_FALSE(p.MoviePlaying());
    EXPECT_TRUE(ended);
    EXPECT_EQ(Probe("Menu").clicks, 0);

    // F12 writes the frame (without the overlays) to the screenshots folder.
    Key(SDLK_F3, true);
    EXPECT_TRUE(app_->overlay().statsShown());
    ASSERT_TRUE(app_->Step());
    const glm::vec2 statsCorner{kWidth - 20, kHeight - 12};
    EXPECT_LT(At(Frame(), statsCorner).g, 40) << "the statistics box darkens the top-right corner";
    Key(SDLK_F12, true);
    ASSERT_TRUE(app_->Step());
    ASSERT_FALSE(app_->lastScreenshot().empty());
    EXPECT_EQ(app_->lastScreenshot().parent_path(), dataDir_ / "screenshots");
    tw::ImageResult shot = tw::LoadImageFile(app_->lastScreenshot());
    ASSERT_TRUE(shot) << shot.error;
    EXPECT_EQ(shot->width, kWidth);
    EXPECT_EQ(shot->height, kHeight);
    EXPECT_NEAR(At(*shot, statsCorner).g, 51, 3) << "no statistics box in the picture";
    EXPECT_EQ(p.Query("screenshots.last").value_or(""), app_->lastScreenshot().string());
    EXPECT_NE(app_->overlay().StatsText().find("fps"), std::string::npos);
}

TEST_F(DesktopAppTest, ClosingTheWindowRaisesApplicationQuitOnceWhileTheSceneStillStands) {
    SDL_Event close{};
    close.type = SDL_QUIT;
    app_->HandleEvent(close);
    EXPECT_EQ(app_->Run(), 0);
    EXPECT_EQ(tw::Log::CountContaining("ConsoleProbe: Menu quit"), 1u);
    EXPECT_EQ(tw::Log::CountContaining("ConsoleProbe: Cube quit"), 1u);
    app_->runtime().world().Quit();
    EXPECT_EQ(tw::Log::CountContaining("ConsoleProbe: Menu quit"), 1u) << "raised once";
}

TEST_F(DesktopAppTest, SoundPlaysOnTheDeviceClockBetweenFrames) {
    ASSERT_TRUE(app_->hasAudio()) << "SDL's dummy audio driver";
    tw::AudioSystem& audio = app_->runtime().audio();
    EXPECT_TRUE(audio.deviceDriven());
    tw::VoiceDef def;
    def.clip = game::GameSound("trainRunning");
    def.loop = true;
    tw::VoiceId voice = audio.mixer().Play(def);
    ASSERT_TRUE(voice);
    // No frame runs: only the device's callbacks move the voice on.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_GT(audio.mixer().Position(voice), 0.1);
    audio.mixer().Release(voice);
}

TEST(DesktopPlay, WithoutADisplaySaysSoInOneLineAndPointsToTheDemo) {
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '") +
                                TRACKWRIGHT_BINARY + "' play 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_NE(out.find("trackwright demo"), std::string::npos) << out;
}

TEST(DesktopInput, WindowPointsBecomeDrawablePixelsFromTheBottom) {
    // Same size: y flips around the pixel centre.
    EXPECT_EQ(app::desktop::WindowToDrawable({0, 0}, {640, 360}, {640, 360}), glm::vec2(0.5f, 359.5f));
    EXPECT_EQ(app::desktop::WindowToDrawable({639, 359}, {640, 360}, {640, 360}), glm::vec2(639.5f, 0.5f));
    // HiDPI: one window unit covers two drawable pixels.
    EXPECT_EQ(app::desktop::WindowToDrawable({100, 50}, {640, 360}, {1280, 720}), glm::vec2(201, 619));
    EXPECT_EQ(app::desktop::TouchToDrawable({0.25f, 0.0f}, {1280, 720}), glm::vec2(320, 720));
    EXPECT_EQ(app::desktop::TouchToDrawable({2.0f, 1.0f}, {1280, 720}), glm::vec2(1280, 0)) << "clamped";
}

TEST(DesktopInput, KeyNames) {
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_a, "A"},
        {SDLK_z, "Z"},
        {SDLK_0, "0"},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_AC_BACK, "Back"},
        {SDLK_RETURN, "Return"},
        {SDLK_KP_ENTER, "Enter"},
        {SDLK_BACKSPACE, "Backspace"},
        {SDLK_SPACE, "Space"},
        {SDLK_LEFT, "Left"},
        {SDLK_F5, "F5"},
        {SDLK_LSHIFT, "LeftShift"},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(app::desktop::KeyName(key), name) << name;
}

}  // namespace
