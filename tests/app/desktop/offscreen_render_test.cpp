// Draws real frames through the EGL surfaceless context and checks the pictures. Each test also writes
// its picture to /tmp/trackwright_<name>.png for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "app/desktop/gl_context.h"
#include "app/desktop/gl_renderer.h"
#include "content/models/model_showcase.h"
#include "content/models/scenery_models.h"
#include "content/models/track_models.h"
#include "content/models/vehicle_models.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/primitives.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// The GL driver (Mesa with LLVM) keeps small allocations past its unloading, which the leak checker of
// sanitizer builds would report as this program's; leak checking stays on for the other test programs.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

using app::desktop::CreateOffscreenContext;
using app::desktop::GlContext;
using app::desktop::GlRenderer;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    glm::vec3 At(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }
    // Mean colour of a box given in fractions of the picture (y from the top).
    glm::vec3 Mean(float fx0, float fy0, float fx1, float fy1) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = static_cast<int>(fy0 * height); y < static_cast<int>(fy1 * height); ++y) {
            for (int x = static_cast<int>(fx0 * width); x < static_cast<int>(fx1 * width); ++x) {
                sum += At(x, y);
                ++n;
            }
        }
        return n ? sum / static_cast<float>(n) : sum;
    }
    // Pixels in the box whose colour is within `tolerance` of `colour` (any channel), as a fraction.
    float Share(glm::vec3 colour, float tolerance, float fx0 = 0, float fy0 = 0, float fx1 = 1,
                float fy1 = 1) const {
        int hits = 0, n = 0;
        for (int y = static_cast<int>(fy0 * height); y < static_cast<int>(fy1 * height); ++y) {
            for (int x = static_cast<int>(fx0 * width); x < static_cast<int>(fx1 * width); ++x) {
                glm::vec3 d = glm::abs(At(x, y) - colour);
                hits += (d.r <= tolerance && d.g <= tolerance && d.b <= tolerance) ? 1 : 0;
                ++n;
            }
        }
        return n ? static_cast<float>(hits) / static_cast<float>(n) : 0.0f;
    }
    void Save(const std::string& name) const {
        std::string path = "/tmp/trackwright_" + name + ".png";
        stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    }
};

// Green dominates grass; blue dominates sky; red dominates the red locomotive.
bool Greenish(glm::vec3 c) {
    return c.g > c.r * 1.15f && c.g > c.b * 1.15f;
}
bool Skyish(glm::vec3 c) {
    return c.b > c.r * 1.1f && c.b >= c.g * 0.95f && c.b > 0.4f;
}

class OffscreenRender : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = CreateOffscreenContext(kWidth, kHeight);
        if (!context_)
            GTEST_SKIP() << "EGL could not create a surfaceless OpenGL 3.3 context on this machine";
        renderer_ = std::make_unique<GlRenderer>(*context_);
        ASSERT_TRUE(renderer_->Ok()) << renderer_->Error();
    }
    void TearDown() override {
        renderer_.reset();
        context_.reset();
    }

    Picture Draw(const tw::RenderFrame& frame) {
        renderer_->Render(frame, kWidth, kHeight);
        Picture p{kWidth, kHeight, renderer_->CaptureRGBA(kWidth, kHeight)};
        return p;
    }

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
};

tw::CameraView LookAt(glm::vec3 eye, glm::vec3 target, float fov = 55.0f) {
    tw::CameraView cam;
    cam.position = eye;
    glm::vec3 f = glm::normalize(target - eye);
    // Rotation whose +Z is `f` and whose +Y stays up: the columns are right, up, forward.
    glm::vec3 r = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f));
    glm::vec3 u = glm::cross(f, r);
    cam.rotation = glm::quat_cast(glm::mat3(r, u, f));
    cam.fieldOfView = fov;
    cam.farClip = 800.0f;
    return cam;
}

TEST_F(OffscreenRender, RailwaySceneShowsGroundSkyAndTrainWhereExpected) {
    tw::RenderFrame frame;
    game::ShowcaseScene scene = game::BuildShowcaseScene(frame);
    // Ahead of the red locomotive and off to its left, looking back along the train.
    glm::vec3 loco = scene.locomotivePosition;
    frame.cameras.push_back(LookAt(loco + glm::vec3(-3.5f, 3.0f, 8.0f), loco + glm::vec3(0, 1.2f, 0.0f)));
    frame.quality.antiAliasing = 4;
    Picture pic = Draw(frame);
    pic.Save("railway");

    EXPECT_TRUE(Skyish(pic.Mean(0.0f, 0.0f, 1.0f, 0.08f))) << "top rows should be sky";
    EXPECT_TRUE(Greenish(pic.Mean(0.8f, 0.85f, 1.0f, 1.0f))) << "the bottom-right corner should be grass";
    // The red locomotive stands in the middle of the picture.
    float red = 0, n = 0;
    for (int y = pic.height * 2 / 5; y < pic.height * 3 / 5; ++y) {
        for (int x = pic.width * 2 / 5; x < pic.width * 3 / 5; ++x, ++n) {
            glm::vec3 c = pic.At(x, y);
            red += (c.r > 0.35f && c.r > 2.0f * c.g && c.r > 2.0f * c.b) ? 1.0f : 0.0f;
        }
    }
    EXPECT_GT(red / n, 0.3f) << "the locomotive's red should fill the centre";
    tw::RenderStats stats = renderer_->LastStats();
    EXPECT_GT(stats.staticBatches, 0);
    EXPECT_LT(stats.drawCalls, stats.itemsDrawn) << "static items should be merged into fewer draws";
}

TEST_F(OffscreenRender, SmallSceneFromModelsWithFog) {
    tw::RenderFrame frame;
    auto add = [&frame](tw::Mesh mesh, glm::mat4 model) {
        tw::DrawItem item;
        item.mesh = tw::ShareMesh(std::move(mesh));
        item.model = model;
        frame.items.push_back(item);
    };
    for (int i = -4; i <= 4; ++i) {
        for (int j = -1; j <= 12; ++j)
            add(game::MakeGroundTileMesh(), glm::translate(glm::mat4(1), {i * 10.0f, 0, j * 10.0f}));
    }
    for (int j = -1; j <= 12; ++j)
        add(game::MakeStraightTrackMesh(), glm::translate(glm::mat4(1), {0, 0, j * 10.0f}));
    const glm::vec4 body(0.1f, 0.3f, 0.8f, 1.0f);
    add(game::MakeLocomotiveMesh(body), glm::translate(glm::mat4(1), {0, game::kRailTopHeight, 8.0f}));
    tw::LightData sun;
    sun.direction = glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
    frame.lights.push_back(sun);
    frame.environment.fog = true;
    frame.environment.fogDensity = 0.02f;
    frame.environment.fogColour = glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    frame.cameras.push_back(LookAt({2.5f, 3.0f, 0.0f}, {0, 1.2f, 8.0f}));
    Picture pic = Draw(frame);
    pic.Save("small_scene");

    EXPECT_TRUE(Greenish(pic.Mean(0.0f, 0.92f, 0.15f, 1.0f)));
    EXPECT_TRUE(Skyish(pic.Mean(0.0f, 0.0f, 1.0f, 0.05f)));
    glm::vec3 middle = pic.Mean(0.42f, 0.4f, 0.58f, 0.6f);
    EXPECT_GT(middle.b, middle.r * 1.5f) << "the blue locomotive should fill the centre";
    // Far away the ground fades into the grey fog: just below the horizon it is barely green any more.
    glm::vec3 nearGround = pic.Mean(0.0f, 0.9f, 0.1f, 1.0f), farGround = pic.Mean(0.0f, 0.36f, 0.1f, 0.4f);
    EXPECT_LT(farGround.g - farGround.r, (nearGround.g - nearGround.r) * 0.5f);
}

TEST_F(OffscreenRender, OrthographicOverlayDrawsOnTopWithoutClearing) {
    tw::RenderFrame frame;
    tw::DrawItem cube;
    cube.mesh = tw::SharedCube();
    cube.material.colour = glm::vec4(1, 0, 0, 1);
    cube.material.unlit = true;
    cube.model = glm::scale(glm::mat4(1), glm::vec3(4.0f));
    frame.items.push_back(cube);
    tw::DrawItem marker = cube;
    marker.material.colour = glm::vec4(0, 1, 0, 1);
    marker.model = glm::translate(glm::mat4(1), {0, 0, 50}) * glm::scale(glm::mat4(1), glm::vec3(2.0f));
    marker.layer = 5;
    frame.items.push_back(marker);

    tw::CameraView base;
    base.clearMode = tw::ClearMode::SolidColour;
    base.clearColour = glm::vec4(0, 0, 1, 1);
    base.position = {0, 0, -10};
    base.orthographic = true;
    base.orthographicSize = 5.0f;
    base.cullingMask = ~(1u << 5);
    frame.cameras.push_back(base);
    // Drawn second although listed second only by order: a small overlay in the top-right corner that
    // sees only layer 5 from far in front, keeping the colour already there.
    tw::CameraView overlay = base;
    overlay.clearMode = tw::ClearMode::Nothing;
    overlay.order = 1;
    overlay.position = {0, 0, 40};
    overlay.viewport = tw::Rect{0.75f, 0.75f, 0.25f, 0.25f};
    overlay.cullingMask = 1u << 5;
    overlay.orthographicSize = 2.0f;
    frame.cameras.insert(frame.cameras.begin(), overlay);
    Picture pic = Draw(frame);
    pic.Save("overlay");

    // The orthographic cube is a square of 4 of 10 units: 40% of the height, centred.
    EXPECT_EQ(pic.At(kWidth / 2, kHeight / 2), glm::vec3(1, 0, 0));
    EXPECT_EQ(pic.At(kWidth / 2, static_cast<int>(kHeight * 0.25f)), glm::vec3(0, 0, 1));
    EXPECT_EQ(pic.At(kWidth / 2, static_cast<int>(kHeight * 0.35f)), glm::vec3(1, 0, 0));
    // The overlay shows the green marker in its viewport's middle; around it the base picture's blue stays.
    EXPECT_EQ(pic.At(kWidth * 7 / 8, kHeight / 8), glm::vec3(0, 1, 0));
    EXPECT_EQ(pic.At(kWidth - 3, 3), glm::vec3(0, 0, 1));
    EXPECT_EQ(pic.At(kWidth / 8, kHeight / 8), glm::vec3(0, 0, 1))
        << "the marker's layer is hidden from the base camera";
}

TEST_F(OffscreenRender, TextAndRectsDrawInScreenPixels) {
    tw::RenderFrame frame;
    tw::CameraView cam;
    cam.clearMode = tw::ClearMode::SolidColour;
    cam.clearColour = glm::vec4(0, 0, 0, 1);
    frame.cameras.push_back(cam);
    frame.ui.push_back(tw::UiRect({20, 20, 100, 50}, glm::vec4(0, 1, 0, 1)));
    frame.ui.push_back(tw::UiText({0, 200, static_cast<float>(kWidth), 100}, "Trackwright 42", 48.0f,
                                  glm::vec4(1, 1, 1, 1), tw::TextAlign::MiddleCentre));
    tw::UiCommand clipped = tw::UiText({0, 0, 300, 100}, "clipped away", 40.0f, glm::vec4(1, 1, 1, 1));
    clipped.clip = true;
    clipped.clipRect = {400, 0, 10, 10};
    frame.ui.push_back(clipped);
    Picture pic = Draw(frame);
    pic.Save("text");

    // UI y runs up from the bottom; the picture's rows run down from the top.
    EXPECT_EQ(pic.At(70, kHeight - 45), glm::vec3(0, 1, 0));
    EXPECT_EQ(pic.At(130, kHeight - 45), glm::vec3(0, 0, 0));
    float lit =
        pic.Share(glm::vec3(1.0f), 0.2f, 0.0f, 1.0f - 300.0f / kHeight, 1.0f, 1.0f - 200.0f / kHeight);
    EXPECT_GT(lit, 0.02f) << "the text's glyphs should cover part of its band";
    EXPECT_LT(lit, 0.5f);
    EXPECT_EQ(pic.Share(glm::vec3(1.0f), 0.2f, 0.0f, 1.0f - 100.0f / kHeight, 300.0f / kWidth, 1.0f), 0.0f)
        << "clipped text must not show outside its clip rect";
}

TEST_F(OffscreenRender, TexturesKeepTheirOrientationAndMirroredItemsStillShow) {
    auto tex = std::make_shared<tw::Texture>("quadrants", 2, 2);
    tex->filter = tw::TextureFilter::Nearest;
    tex->SetPixel(0, 0, {1, 0, 0, 1});  // top left
    tex->SetPixel(1, 0, {0, 1, 0, 1});  // top right
    tex->SetPixel(0, 1, {0, 0, 1, 1});  // bottom left
    tex->SetPixel(1, 1, {1, 1, 1, 1});  // bottom right
    tw::RenderFrame frame;
    tw::DrawItem quad;
    quad.mesh = tw::SharedQuad();
    quad.material.texture = tex;
    quad.material.unlit = true;
    quad.model = glm::translate(glm::mat4(1), {-1.2f, 0, 5}) * glm::scale(glm::mat4(1), glm::vec3(2.0f));
    frame.items.push_back(quad);
    // The same quad mirrored in x: its picture flips left to right and it must not be culled away.
    tw::DrawItem mirrored = quad;
    mirrored.model =
        glm::translate(glm::mat4(1), {1.2f, 0, 5}) * glm::scale(glm::mat4(1), glm::vec3(-2.0f, 2.0f, 2.0f));
    frame.items.push_back(mirrored);
    tw::CameraView cam;
    cam.clearMode = tw::ClearMode::SolidColour;
    cam.clearColour = glm::vec4(0, 0, 0, 1);
    cam.orthographic = true;
    cam.orthographicSize = 1.5f;
    frame.cameras.push_back(cam);
    Picture pic = Draw(frame);
    pic.Save("texture");
    // Quad centres at x = -1.2 and +1.2 of a view 2 * 1.5 * 16/9 wide.
    auto px = [&](float wx, float wy) {
        float halfW = 1.5f * kWidth / kHeight;
        return pic.At(static_cast<int>((wx / halfW * 0.5f + 0.5f) * kWidth),
                      static_cast<int>((0.5f - wy / 3.0f) * kHeight));
    };
    EXPECT_EQ(px(-1.7f, 0.5f), glm::vec3(1, 0, 0));
    EXPECT_EQ(px(-0.7f, 0.5f), glm::vec3(0, 1, 0));
    EXPECT_EQ(px(-1.7f, -0.5f), glm::vec3(0, 0, 1));
    EXPECT_EQ(px(-0.7f, -0.5f), glm::vec3(1, 1, 1));
    EXPECT_EQ(px(0.7f, 0.5f), glm::vec3(0, 1, 0));
    EXPECT_EQ(px(1.7f, 0.5f), glm::vec3(1, 0, 0));
}

TEST_F(OffscreenRender, MultisamplingSoftensEdges) {
    tw::RenderFrame frame;
    tw::DrawItem cube;
    cube.mesh = tw::SharedCube();
    cube.material.unlit = true;
    cube.model = glm::rotate(glm::translate(glm::mat4(1), {0, 0, 6}), 0.4f, glm::vec3(0, 0, 1));
    frame.items.push_back(cube);
    tw::CameraView cam;
    cam.clearMode = tw::ClearMode::SolidColour;
    cam.clearColour = glm::vec4(0, 0, 0, 1);
    frame.cameras.push_back(cam);
    auto partial = [](const Picture& p) {
        int n = 0;
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) n += (p.rgba[i] > 20 && p.rgba[i] < 235) ? 1 : 0;
        return n;
    };
    frame.quality.antiAliasing = 0;
    int hard = partial(Draw(frame));
    frame.quality.antiAliasing = 4;
    int soft = partial(Draw(frame));
    EXPECT_EQ(hard, 0);
    EXPECT_GT(soft, 100) << "edge pixels blend between the cube and the background";
}

TEST_F(OffscreenRender, LampsLightWhatIsNearThemAtNight) {
    tw::RenderFrame frame;
    tw::DrawItem ground;
    ground.mesh = tw::ShareMesh(tw::MakePlane(40, 40, 8));
    ground.isStatic = true;
    frame.items.push_back(ground);
    frame.environment.ambientColour = glm::vec4(0.05f, 0.05f, 0.08f, 1);
    tw::LightData lamp;
    lamp.type = tw::LightType::Point;
    lamp.position = {-4, 2, 10};
    lamp.range = 5;
    lamp.intensity = 2;
    lamp.colour = {1, 0.9f, 0.6f, 1};
    frame.lights.push_back(lamp);
    tw::CameraView cam = LookAt({0, 6, 0}, {0, 0, 10});
    cam.clearMode = tw::ClearMode::SolidColour;
    cam.clearColour = glm::vec4(0, 0, 0, 1);
    frame.cameras.push_back(cam);
    Picture pic = Draw(frame);
    pic.Save("lamp");
    glm::vec3 under = pic.At(kWidth / 2 - static_cast<int>(kWidth * 0.17f), kHeight / 2);
    glm::vec3 away = pic.At(kWidth / 2 + static_cast<int>(kWidth * 0.3f), kHeight / 2);
    EXPECT_GT(under.r, 0.4f) << "the ground under the lamp is lit";
    EXPECT_LT(away.r, 0.1f) << "beyond its range only the dim ambient light remains";
}

TEST_F(OffscreenRender, FrustumCullingDropsItemsBehindTheCamera) {
    tw::RenderFrame frame;
    tw::DrawItem front, behind;
    front.mesh = behind.mesh = tw::SharedCube();
    front.model = glm::translate(glm::mat4(1), {0, 0, 10});
    behind.model = glm::translate(glm::mat4(1), {0, 0, -10});
    frame.items = {front, behind};
    frame.cameras.push_back(tw::CameraView{});
    renderer_->Render(frame, kWidth, kHeight);
    tw::RenderStats stats = renderer_->LastStats();
    EXPECT_EQ(stats.itemsDrawn, 1);
    EXPECT_EQ(stats.itemsCulled, 1);
    EXPECT_EQ(stats.drawCalls, 1);
}

TEST_F(OffscreenRender, WideGroundIsCutIntoSquaresAndOnlyThoseInViewAreDrawn) {
    tw::RenderFrame frame;
    tw::DrawItem ground;
    ground.mesh = tw::ShareMesh(tw::MakePlane(3000, 3000, 50));
    ground.isStatic = true;
    frame.items.push_back(ground);
    tw::CameraView cam = LookAt({0, 4, 0}, {0, 0, 40});
    cam.clearMode = tw::ClearMode::SolidColour;
    cam.clearColour = glm::vec4(0, 0, 0, 1);
    frame.cameras.push_back(cam);
    Picture pic = Draw(frame);
    tw::RenderStats stats = renderer_->LastStats();
    EXPECT_GT(stats.staticBatches, 4) << "the wide ground is cut into squares";
    EXPECT_LT(stats.drawCalls, stats.staticBatches) << "the squares behind the camera are not drawn";
    EXPECT_LT(stats.triangles, 50 * 50 * 2);
    // No square of what is in view is lost: the whole lower half is ground.
    EXPECT_EQ(pic.Share(glm::vec3(0.0f), 0.02f, 0.0f, 0.55f, 1.0f, 1.0f), 0.0f);

    // Where no lamp reaches, squares are drawn together; a lamp's squares are drawn on their own, lit.
    tw::LightData lamp;
    lamp.type = tw::LightType::Point;
    lamp.position = {0, 2, 12};
    lamp.range = 8;
    lamp.intensity = 3;
    lamp.colour = {1, 0.9f, 0.6f, 1};
    frame.lights.push_back(lamp);
    Picture lit = Draw(frame);
    tw::RenderStats litStats = renderer_->LastStats();
    EXPECT_GT(litStats.drawCalls, stats.drawCalls);
    glm::vec3 under = lit.Mean(0.45f, 0.75f, 0.55f, 0.85f), before = pic.Mean(0.45f, 0.75f, 0.55f, 0.85f);
    EXPECT_GT(under.r, before.r + 0.1f) << "the ground under the lamp is lit";
    EXPECT_NEAR(glm::length(lit.Mean(0.0f, 0.9f, 0.1f, 1.0f) - pic.Mean(0.0f, 0.9f, 0.1f, 1.0f)), 0.0f, 0.01f)
        << "ground out of the lamp's reach is unchanged";
}

// Static scenery far off is drawn from its simplified copies: fewer triangles, much the same picture.
TEST_F(OffscreenRender, FarStaticItemsAreDrawnSimplified) {
    tw::MeshBuilder wood;
    for (int i = 0; i < 60; ++i)
        wood.Cone({(i % 10) * 4.0f, 0, (i / 10) * 4.0f}, {(i % 10) * 4.0f, 9, (i / 10) * 4.0f}, 1.6f,
                  {0.2f, 0.45f, 0.2f, 1}, 8, false);
    tw::RenderFrame frame;
    tw::DrawItem item;
    item.mesh = tw::ShareMesh(wood.Build());
    item.isStatic = true;
    frame.items.push_back(item);
    auto trianglesFrom = [&](float distance) {
        frame.cameras = {LookAt({18, 5, -distance}, {18, 4, 10})};
        Draw(frame);
        return renderer_->LastStats().triangles;
    };
    const int nearby = trianglesFrom(30), far = trianglesFrom(500);
    EXPECT_EQ(nearby, 60 * 8);
    EXPECT_LT(far, nearby * 3 / 4);
    EXPECT_GT(far, 0);
}

// A moving item (a train far down the line) is drawn simplified far off as well, by its own size; a mesh
// that changes after its first upload is always drawn whole.
TEST_F(OffscreenRender, FarMovingItemsAreDrawnSimplifiedUnlessTheirMeshChanges) {
    tw::MeshBuilder wood;
    for (int i = 0; i < 60; ++i)
        wood.Cone({(i % 10) * 4.0f, 0, (i / 10) * 4.0f}, {(i % 10) * 4.0f, 9, (i / 10) * 4.0f}, 1.6f,
                  {0.2f, 0.45f, 0.2f, 1}, 8, false);
    auto mesh = std::make_shared<tw::Mesh>(wood.Build());
    tw::RenderFrame frame;
    tw::DrawItem item;
    item.mesh = mesh;
    frame.items.push_back(item);
    auto trianglesFrom = [&](float distance, float scale) {
        frame.items[0].model = glm::scale(glm::mat4(1.0f), glm::vec3(scale));
        frame.cameras = {LookAt({18 * scale, 5 * scale, -distance}, {18 * scale, 4 * scale, 10 * scale})};
        Draw(frame);
        return renderer_->LastStats().triangles;
    };
    EXPECT_EQ(trianglesFrom(30, 1), 60 * 8);
    const int far = trianglesFrom(500, 1);
    EXPECT_LT(far, 60 * 8 * 3 / 4);
    EXPECT_GT(far, 0);
    EXPECT_EQ(trianglesFrom(500, 4), 60 * 8) << "four times the size: whole at that distance";

    mesh->MarkChanged();
    EXPECT_EQ(trianglesFrom(500, 1), 60 * 8);
}

// A see-through rect over the whole window, first in the UI, is mixed into the scene as it is drawn; the
// picture must be the one the blended rect would give.
TEST_F(OffscreenRender, FullWindowTintLooksLikeTheBlendedRect) {
    tw::RenderFrame frame;
    game::ShowcaseScene scene = game::BuildShowcaseScene(frame);
    glm::vec3 loco = scene.locomotivePosition;
    const glm::vec3 eye = loco + glm::vec3(-6.0f, 3.0f, 12.0f), ahead = glm::normalize(loco - eye);
    frame.cameras.push_back(LookAt(eye, loco + glm::vec3(0, 2.0f, 0.0f)));
    // The sun in view, where its light saturates.
    frame.environment.sky.sunDirection = glm::normalize(glm::vec3(ahead.x + 0.2f, 0.25f, ahead.z));
    frame.environment.fog = true;
    frame.environment.fogDensity = 0.004f;
    tw::DrawItem glass;
    glass.mesh = tw::SharedCube();
    glass.model = glm::translate(glm::mat4(1), loco + glm::vec3(-3.0f, 2.0f, 8.0f));
    glass.material.transparent = true;
    glass.material.colour = glm::vec4(0.9f, 0.2f, 0.2f, 0.5f);
    frame.items.push_back(glass);
    const glm::vec4 grey{0.3f, 0.35f, 0.5f, 0.3f};
    const tw::UiCommand tint = tw::UiRect({0, 0, kWidth, kHeight}, grey);
    // The same tint as two half-window rects, which are blended as UI.
    const tw::UiCommand left = tw::UiRect({0, 0, kWidth / 2, kHeight}, grey);
    const tw::UiCommand right = tw::UiRect({kWidth / 2, 0, kWidth - kWidth / 2, kHeight}, grey);
    const tw::UiCommand label = tw::UiRect({20, 20, 100, 40}, {1, 1, 1, 0.8f});
    const tw::UiCommand badge = tw::UiRect({60, 40, 80, 80}, {0.9f, 0.5f, 0.1f, 0.7f});

    // The tint first, last, and between commands: those ahead of it are tinted, those after it are not.
    const std::vector<std::vector<tw::UiCommand>> folds = {
        {tint, label}, {label, tint}, {badge, tint, label}};
    const std::vector<std::vector<tw::UiCommand>> blends = {
        {left, right, label}, {label, left, right}, {badge, left, right, label}};
    Picture folded;
    for (std::size_t k = 0; k < folds.size(); ++k) {
        frame.ui = folds[k];
        folded = Draw(frame);
        frame.ui = blends[k];
        Picture blended = Draw(frame);
        if (k == 0) folded.Save("tint_folded");
        int worst = 0;
        for (std::size_t i = 0; i < folded.rgba.size(); ++i)
            if (i % 4 != 3) worst = std::max(worst, std::abs(int(folded.rgba[i]) - int(blended.rgba[i])));
        EXPECT_LE(worst, 2) << "arrangement " << k;
    }
    // The tint is there at all: the sky at the top is greyer than the untinted one.
    frame.ui = {label};
    Picture plain = Draw(frame);
    EXPECT_GT(glm::length(plain.Mean(0, 0, 1, 0.05f) - folded.Mean(0, 0, 1, 0.05f)), 0.05f);
}

}  // namespace
