// The game's MotionTestbed scene drawn headless, as the console's `screenshot` draws it in a
// `trackwright run`: the PNG must be a real frame of the railway — the ground, a rail block and the
// train each where the scene's main camera sees them. The picture is kept at
// /tmp/trackwright_testbed.png for a look by eye.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "app/console/console.h"
#include "app/desktop/gl_context.h"
#include "app/desktop_entry.h"
#include "engine/assets/image.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"

namespace {

struct Colour {
    float r = 0, g = 0, b = 0;
};

// Mean colour of the (2 * half + 1)² pixels around a screen point (pixels from the bottom-left).
Colour MeanAround(const tw::Image& img, glm::vec2 p, int half) {
    Colour sum;
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            int x = static_cast<int>(p.x) + dx, y = img.height - 1 - (static_cast<int>(p.y) + dy);
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const std::uint8_t* px = img.At(x, y);
            sum.r += px[0] / 255.0f;
            sum.g += px[1] / 255.0f;
            sum.b += px[2] / 255.0f;
            ++n;
        }
    if (n) sum = {sum.r / n, sum.g / n, sum.b / n};
    return sum;
}

// Share of the pixels around a point whose colour passes `test`.
template <class Test>
float ShareAround(const tw::Image& img, glm::vec2 p, int half, Test test) {
    int hits = 0, n = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            int x = static_cast<int>(p.x) + dx, y = img.height - 1 - (static_cast<int>(p.y) + dy);
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const std::uint8_t* px = img.At(x, y);
            hits += test(Colour{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f}) ? 1 : 0;
            ++n;
        }
    return n ? static_cast<float>(hits) / static_cast<float>(n) : 0.0f;
}

bool Grass(Colour c) {
    return c.g > c.r * 1.15f && c.g > c.b * 1.15f;
}

class TestbedFrame : public ::testing::Test {
protected:
    void SetUp() override {
        tw::Log::SetEcho(false);
        dir_ = std::filesystem::temp_directory_path() / ("trackwright-testbed-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        tw::RuntimeOptions options;
        options.dataDir = dir_;
        options.persistentPrefs = false;
        runtime_ = std::make_unique<tw::Runtime>(options);
        runtime_->Boot();
        if (!runtime_->world().scenes().Has("MotionTestbed")) GTEST_SKIP() << "no MotionTestbed scene";
        // Probing first keeps a machine without EGL a skip rather than a failure.
        if (!app::desktop::CreateOffscreenContext(16, 16)) GTEST_SKIP() << "no EGL surfaceless OpenGL here";
        screenshots_ = std::make_unique<app::HeadlessScreenshots>(*runtime_);
        console_ = std::make_unique<app::console::Console>(*runtime_, out_);
    }
    void TearDown() override {
        console_.reset();
        screenshots_.reset();
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Run(const std::string& line) {
        EXPECT_NE(console_->Execute(line, 1), app::console::Outcome::Error) << line << ": " << out_.str();
    }
    glm::vec2 Project(glm::vec3 world) {
        glm::vec3 p =
            tw::Camera::main()->WorldToScreenPoint(world, glm::vec2(runtime_->render().screenSize()));
        EXPECT_GT(p.z, 0.0f) << "in front of the camera";
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < 1280 && p.y < 720) << "on screen: " << p.x << ", " << p.y;
        return glm::vec2(p);
    }

    std::filesystem::path dir_;
    std::ostringstream out_;
    std::unique_ptr<tw::Runtime> runtime_;
    std::unique_ptr<app::HeadlessScreenshots> screenshots_;
    std::unique_ptr<app::console::Console> console_;
};

TEST_F(TestbedFrame, ScreenshotShowsGroundRailsAndTrainWhereTheCameraLooks) {
    Run("load MotionTestbed");
    Run("wait 2");
    const std::filesystem::path file = dir_ / "shots" / "testbed.png";
    Run("screenshot " + file.string());
    tw::ImageResult shot = tw::LoadImageFile(file);
    ASSERT_TRUE(shot) << shot.error;
    const tw::Image& img = *shot;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    std::filesystem::copy_file(file, "/tmp/trackwright_testbed.png",
                               std::filesystem::copy_options::overwrite_existing);

    // Not blank: a real frame has many colours.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) {
            const std::uint8_t* px = img.At(x, y);
            colours.insert(px[0] >> 3 | (px[1] >> 3) << 5 | (px[2] >> 3) << 10);
        }
    EXPECT_GT(colours.size(), 100u);

    tw::World& world = runtime_->world();
    ASSERT_NE(tw::Camera::main(), nullptr);
    // Open grass beside the track and away from the scenery.
    for (glm::vec3 ground : {glm::vec3(80, 0, 10), glm::vec3(45, 0, 10)}) {
        Colour c = MeanAround(img, Project(ground), 3);
        EXPECT_TRUE(Grass(c)) << "grass at " << ground.x << ", " << ground.z << ": " << c.r << " " << c.g
                              << " " << c.b;
    }
    // The middle of a straight rail block is sleepers, rails and ballast: not grass, and darker or greyer.
    for (const char* block : {"railBlock_114", "railBlock_28"}) {
        tw::GameObject* b = world.Find(block);
        ASSERT_NE(b, nullptr) << block;
        glm::vec2 at = Project(b->transform()->position());
        EXPECT_LT(ShareAround(img, at, 2, Grass), 0.2f) << block << " shows as track";
        Colour c = MeanAround(img, at, 2), grass = MeanAround(img, Project({80, 0, 10}), 3);
        EXPECT_GT(std::abs(c.g - grass.g) + std::abs(c.r - grass.r), 0.1f) << block;
    }
    // The driven locomotive, red, where it stands now (it has moved since the scene loaded).
    tw::GameObject* loco = world.FindWithTag("Player");
    ASSERT_NE(loco, nullptr);
    glm::vec3 at = loco->transform()->position() + glm::vec3(0, 1.2f, 0);
    float red = ShareAround(img, Project(at), 3,
                            [](Colour c) { return c.r > 0.3f && c.r > 1.8f * c.g && c.r > 1.8f * c.b; });
    EXPECT_GT(red, 0.3f) << "the red locomotive at " << at.x << ", " << at.z;
    EXPECT_EQ(tw::Platform().Query("screenshots.last").value_or(""), file.string());
}

TEST_F(TestbedFrame, ScreenshotWithoutAnOffscreenContextIsAnErrorNotACrash) {
    // Removing the hook is what a build without the front end looks like to the console.
    screenshots_.reset();
    std::ostringstream out;
    app::console::Console con(*runtime_, out);
    EXPECT_EQ(con.Execute("screenshot " + (dir_ / "x.png").string(), 1), app::console::Outcome::Error);
    EXPECT_EQ(out.str(), "error: no renderer\n");
}

}  // namespace
