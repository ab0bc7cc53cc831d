/*
 * Pins down the camera conventions and the culling built on them. Points are taken through the
 * view and projection matrices and divided by w, so the checks read normalised coordinates, where
 * 1 is the right or upper edge of the view. The frustum is extracted from the same matrix product.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frustum.h"
#include "engine/render/render_frame.h"

namespace {

glm::vec3 Project(const tw::CameraView& cam, glm::vec3 p, float aspect = 16.0f / 9.0f) {
    glm::vec4 c = cam.Projection(aspect) * cam.View() * glm::vec4(p, 1.0f);
    return glm::vec3(c) / c.w;
}

TEST(CameraView, LooksAlongPlusZWithPlusXOnTheRight) {
    tw::CameraView cam;
    glm::vec3 ahead = Project(cam, {0, 0, 10});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    EXPECT_GT(Project(cam, {1, 0, 10}).x, 0.0f);
    EXPECT_GT(Project(cam, {0, 1, 10}).y, 0.0f);
    // Turned to face +X (a quarter turn about Y), world -Z is on its right.
    cam.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    cam.position = {0, 0, 0};
    EXPECT_NEAR(Project(cam, {10, 0, 0}).x, 0.0f, 1e-5f);
    EXPECT_GT(Project(cam, {10, 0, -1}).x, 0.0f);
}

TEST(CameraView, OrthographicSizeIsHalfTheViewHeight) {
    tw::CameraView cam;
    cam.orthographic = true;
    cam.orthographicSize = 5.0f;
    // Size 5 puts the upper edge at y = 5. Aspect 2 doubles that sideways, so x = 10 lands on the
    // right edge at either depth.
    EXPECT_NEAR(Project(cam, {0, 5, 10}, 2.0f).y, 1.0f, 1e-5f);
    EXPECT_NEAR(Project(cam, {10, 0, 10}, 2.0f).x, 1.0f, 1e-5f);
    EXPECT_NEAR(Project(cam, {10, 0, 50}, 2.0f).x, 1.0f, 1e-5f) << "no perspective";
}

TEST(CameraView, ViewportAndOrder) {
    tw::CameraView cam;
    cam.viewport = {0.5f, 0.25f, 0.5f, 2.0f};
    tw::Rect px = cam.PixelViewport(800, 400);
    // On 800 by 400 the rect starts at 400, 100. A height of 2.0 would be 800 pixels, but only 300
    // remain above 100.
    EXPECT_EQ(px, (tw::Rect{400, 100, 400, 300})) << "clamped to the window";
    std::vector<tw::CameraView> cams(3);
    cams[0].order = 2;
    cams[1].order = -1;
    cams[2].order = 2;
    auto ordered = tw::CamerasInOrder(cams);
    EXPECT_EQ(ordered[0], &cams[1]);
    // Cameras of equal order keep their place in the list, so the first one stays ahead of the
    // third.
    EXPECT_EQ(ordered[1], &cams[0]);
    EXPECT_EQ(ordered[2], &cams[2]);
}

TEST(Frustum, KeepsWhatTheCameraSeesAndDropsTheRest) {
    tw::CameraView cam;
    cam.fieldOfView = 60.0f;
    cam.farClip = 100.0f;
    tw::Frustum f = tw::Frustum::FromMatrix(cam.Projection(1.0f) * cam.View());
    auto box = [](glm::vec3 c, float h) {
        tw::Bounds b;
        b.Add(c - glm::vec3(h));
        b.Add(c + glm::vec3(h));
        return b;
    };
    struct Case {
        const char* name;
        tw::Bounds bounds;
        bool visible;
    };
    const Case cases[] = {
        {"ahead", box({0, 0, 10}, 1), true},
        {"behind", box({0, 0, -10}, 1), false},
        {"around the camera", box({0, 0, 0}, 1), true},
        {"beyond the far plane", box({0, 0, 150}, 1), false},
        {"straddling the far plane", box({0, 0, 100}, 2), true},
        {"far off to the side", box({40, 0, 10}, 1), false},
        {"just inside the edge", box({6.5f, 0, 10}, 1), true},
        {"empty", tw::Bounds{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(f.Intersects(c.bounds), c.visible) << c.name;
}

}  // namespace
