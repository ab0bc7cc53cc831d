// Layout under a reference resolution, the drawing commands, and a scene file with a bound button.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.h"
#include "ui_fixture.h"

namespace tw::test {
namespace {

TEST_F(UiTest, CanvasScaleFollowsTheReferenceResolution) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1600, 1200}, 0.0f, 2.0f}, {{1600, 1200}, 1.0f, 2.0f},           {{1600, 600}, 0.0f, 2.0f},
        {{1600, 600}, 1.0f, 1.0f},  {{1600, 600}, 0.5f, std::sqrt(2.0f)}, {{400, 300}, 0.3f, 0.5f},
    };
    Canvas canvas;
    canvas.referenceResolution = {800, 600};
    for (const Case& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_FLOAT_EQ(canvas.ScaleFactorFor(c.screen), c.scale)
            << c.screen.x << "x" << c.screen.y << " " << c.match;
    }
    canvas.uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas.scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(canvas.ScaleFactorFor({1600, 600}), 1.5f);
}

TEST_F(UiTest, AnchorsAndPivotsPlaceRectsInScaledCanvasUnits) {
    ui.SetScreenSize({1600, 1200});
    GameObject* root = world.CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {800, 600};  // scale 2

    // A bar along the bottom edge: stretched across, 10 units in from each side and up from the edge.
    GameObject* bar = world.CreateGameObject("Bar", root->transform());
    RectTransform* b = bar->AddComponent<RectTransform>();
    b->anchorMin = {0, 0};
    b->anchorMax = {1, 0};
    b->pivot = {0.5f, 0};
    b->sizeDelta = {-20, 50};
    b->anchoredPosition = {0, 10};
    // A badge in the bar's upper-right corner, 5 units in.
    GameObject* badge = world.CreateGameObject("Badge", bar->transform());
    RectTransform* g = badge->AddComponent<RectTransform>();
    g->anchorMin = g->anchorMax = g->pivot = {1, 1};
    g->sizeDelta = {100, 20};
    g->anchoredPosition = {-5, -5};

    EXPECT_EQ(b->screenRect(), (Rect{20, 20, 1560, 100}));
    EXPECT_EQ(g->screenRect(), (Rect{1370, 70, 200, 40}));
    EXPECT_EQ(g->rect(), (Rect{-100, -20, 100, 20}));
    // The Transform carries the pivot: its world position is the pivot in screen pixels.
    EXPECT_EQ(badge->transform()->position(), glm::vec3(1570, 110, 0));

    // A scaled child grows around its pivot; a Transform moved by code moves the rect.
    badge->transform()->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(g->screenRect(), (Rect{1470, 90, 100, 20}));
    badge->transform()->SetPosition({800, 600, 0});
    EXPECT_EQ(g->screenRect(), (Rect{700, 580, 100, 20}));
    EXPECT_EQ(g->anchoredPosition, glm::vec2(-390, 240));

    // A wider screen keeps the bar on the bottom edge at the new scale.
    ui.SetScreenSize({800, 600});
    EXPECT_EQ(b->screenRect(), (Rect{10, 10, 780, 50}));
}

TEST_F(UiTest, DrawingFollowsSortingAndHierarchyOrderWithGroupAlpha) {
    GameObject* top = MakeCanvas("Top", 1);
    GameObject* back = MakeCanvas("Back", 0);
    GameObject* panel = MakeBox(back, "Panel", {10, 10, 300, 300});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = MakeBox(panel, "Inner", {10, 10, 100, 100});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Text* label = world.CreateGameObject("Label", inner->transform())->AddComponent<Text>();
    label->text = "Level 3";
    MakeBox(top, "Popup", {400, 400, 100, 50})->GetComponent<UiImage>()->color = {1, 0, 0, 1};
    Button* button = MakeButton(back, "Hidden", {600, 10, 50, 50}, nullptr, "");
    button->interactable = false;

    std::vector<UiCommand> out;
    ui.BuildUiCommands(out, {1280, 720});
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].rect, *ui.ScreenRectOf(*panel));
    EXPECT_FLOAT_EQ(out[0].colour.a, 0.5f);
    EXPECT_EQ(out[1].rect, (Rect{20, 20, 100, 100}));
    EXPECT_FLOAT_EQ(out[1].colour.a, 0.25f);
    EXPECT_EQ(out[2].kind, UiKind::Text);
    EXPECT_EQ(out[2].text, "Level 3");
    // The disabled button's image is tinted by its disabled colour.
    EXPECT_EQ(out[3].colour, button->colors.disabledColor);
    // The canvas sorted higher draws last, though it comes first in the hierarchy.
    EXPECT_EQ(out[4].colour, glm::vec4(1, 0, 0, 1));
}

TEST_F(UiTest, SceneFileButtonBindingLoadsWorksAndSurvivesCopying) {
    const auto doc = nlohmann::json::parse(R"J({"objects": [
        {"name": "Canvas", "components": [{"type": "RectTransform"},
                                          {"type": "Canvas", "uiScaleMode": "ConstantPixelSize"}],
         "children": [
            {"name": "Menu", "components": [{"type": "Recorder"}]},
            {"name": "Levels", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                               "sizeDelta": [0, 0]}],
             "children": [
                {"name": "Level3", "components": [
                    {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [120, 60]},
                    {"type": "UiImage", "color": [0.2, 0.6, 1, 1]},
                    {"type": "Button", "interactable": true, "onClick": [
                        {"target": "/Canvas/Menu", "method": "PlayLevel", "argKind": "Int", "intArg": 3},
                        {"target": "/Canvas/Levels", "method": "Named", "argKind": "String", "stringArg": "x"},
                        {"target": "/Canvas/Menu", "method": "Clicked", "argKind": "Object",
                         "objectArg": "/Canvas/Levels/Level3"}]}]}]}]}]})J");
    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(BuildObjectsFromJson(world, doc, "menu.json", roots, error)) << error;
    world.AdoptTemplate(roots[0]);
    world.Find("Canvas/Levels")->AddComponent<Recorder>();
    GameObject* level3 = world.Find("Canvas/Levels/Level3");
    ASSERT_NE(level3, nullptr);
    EXPECT_EQ(*ui.ScreenPointOf(*level3), glm::vec2(340, 360));

    ClickOn(*level3);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayLevel(3)", "Named(x)", "Clicked(Level3)"}));

    // A copy of the list keeps the binding to the menu outside it and points those inside at the copy.
    GameObject* copy = world.Instantiate(*world.Find("Canvas/Levels"), world.Find("Canvas")->transform());
    const auto& copied =
        copy->transform()->Find("Level3")->gameObject()->GetComponent<Button>()->onClick.bindings;
    EXPECT_EQ(copied[0].target.get(), world.Find("Canvas/Menu"));
    EXPECT_EQ(copied[1].target.get(), copy);
    EXPECT_EQ(copied[2].objectArg.get(), copy->transform()->Find("Level3")->gameObject());
}

}  // namespace
}  // namespace tw::test
