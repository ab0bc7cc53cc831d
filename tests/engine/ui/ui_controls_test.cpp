// Controls driven by the pointer and by the console helpers: slider, toggle group, input field, and a
// scroll list with a linked scroll bar.
#include "ui_fixture.h"

namespace tw::test {
namespace {

// A slider over (100, 100, 400, 40) with a fill and a handle, like the accelerator.
struct SliderParts {
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
};

RectTransform* Stretched(GameObject* g) {
    RectTransform* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = glm::vec2(0.0f);
    rt->anchorMax = glm::vec2(1.0f);
    rt->sizeDelta = glm::vec2(0.0f);
    return rt;
}

SliderParts MakeSlider(UiTest& t, GameObject* canvas, World& world) {
    GameObject* s = t.MakeBox(canvas, "Slider", {100, 100, 400, 40});
    RectTransform* fill = Stretched(world.CreateGameObject("Fill", s->transform()));
    fill->gameObject()->AddComponent<UiImage>();
    GameObject* area = world.CreateGameObject("Handle Slide Area", s->transform());
    Stretched(area);
    RectTransform* handle = Stretched(world.CreateGameObject("Handle", area->transform()));
    handle->gameObject()->AddComponent<UiImage>();
    handle->sizeDelta = {20, 0};
    Slider* slider = s->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    return {slider, fill, handle};
}

TEST_F(UiTest, SliderReportsTheNewValueToDynamicBindingsAndItsFixedArgumentToOthers) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* hud = world.CreateGameObject("HUD");
    hud->AddComponent<Recorder>();
    SliderParts parts = MakeSlider(*this, canvas, world);
    Slider* slider = parts.slider;
    UiBinding dynamic{hud, "SetVolume"};
    dynamic.dynamic = true;
    UiBinding fixed{hud, "SetVolume", UiArgKind::Float};
    fixed.floatArg = 0.25f;
    slider->onValueChanged.bindings = {dynamic, fixed};

    // A press on the track jumps to the pointer; a drag past the end clamps.
    ui.PointerDown({400, 120});
    ui.ProcessInput();
    EXPECT_FLOAT_EQ(slider->value, 0.75f);
    ui.PointerMove({900, 120});
    ui.PointerUp({900, 120});
    ui.ProcessInput();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetVolume(0.75)", "SetVolume(0.25)", "SetVolume(1)",
                                                 "SetVolume(0.25)"}));
    // The fill follows the value, and the handle sits on it.
    auto fillRect = ui.ScreenRectOf(*parts.fill->gameObject());
    EXPECT_EQ(fillRect->width, 400.0f);

    // The console's helper and a plain field write raise the same event; the field write is clamped and
    // announced at the next pass.
    Calls().clear();
    EXPECT_TRUE(ui.SetSliderValue(*slider, 0.5f));
    slider->value = -3;
    ui.ProcessInput();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetVolume(0.5)", "SetVolume(0.25)", "SetVolume(0)",
                                                 "SetVolume(0.25)"}));
    EXPECT_EQ(slider->value, 0.0f);
    EXPECT_EQ(ui.ScreenRectOf(*parts.fill->gameObject())->width, 0.0f);
    EXPECT_EQ(*ui.ScreenPointOf(*parts.handle->gameObject()), glm::vec2(100, 120));

    // Setting the value it already has raises nothing; a non-interactable slider ignores the helper.
    Calls().clear();
    slider->SetValue(0.0f);
    slider->interactable = false;
    EXPECT_FALSE(ui.SetSliderValue(*slider, 0.9f));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(slider->value, 0.0f);
}

TEST_F(UiTest, ScrollbarHandleKeepsItsGripAndABindingReturnsItOnRelease) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* barObject = MakeBox(canvas, "leftRight_scroll", {100, 100, 400, 40});
    GameObject* area = world.CreateGameObject("Sliding Area", barObject->transform());
    Stretched(area);
    RectTransform* handle = Stretched(world.CreateGameObject("Handle", area->transform()));
    handle->gameObject()->AddComponent<UiImage>();
    Scrollbar* bar = barObject->AddComponent<Scrollbar>();
    bar->handleRect = handle;
    bar->SetValueWithoutNotify(0.5f);
    // Released, the junction control springs back to the middle through a binding on itself.
    UiBinding back{barObject, "SetValue", UiArgKind::Float};
    back.floatArg = 0.5f;
    barObject->AddComponent<EventTrigger>()->onPointerUp.bindings = {back};
    std::vector<float> values;
    bar->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    EXPECT_EQ(*ui.ScreenRectOf(*handle->gameObject()), (Rect{260, 100, 80, 40}));
    ui.PointerDown({300, 120});  // on the handle: no jump
    ui.PointerMove({380, 120});
    ui.PointerMove({700, 120});
    ui.PointerUp({700, 120});
    ui.ProcessInput();
    EXPECT_EQ(values, (std::vector<float>{0.75f, 1.0f, 0.5f}));
    // A press on the track beside the handle centres the handle on the pointer.
    values.clear();
    ui.PointerDown({180, 120});
    ui.ProcessInput();
    EXPECT_EQ(values, (std::vector<float>{0.125f}));
}

TEST_F(UiTest, ToggleGroupKeepsExactlyOneOn) {
    GameObject* canvas = MakeCanvas("Canvas");
    ToggleGroup* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        Toggle* t =
            MakeBox(canvas, "T" + std::to_string(i), {100.0f + 100 * i, 100, 50, 50})->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(i == 0);
        t->group = group;
        t->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    ClickOn(*toggles[2]->gameObject());
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    // Clicking the one that is on cannot leave the group empty.
    changes.clear();
    ClickOn(*toggles[2]->gameObject());
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(toggles[2]->isOn);
    group->allowSwitchOff = true;
    EXPECT_TRUE(ui.SetToggle(*toggles[2], false));
    EXPECT_EQ(changes, (std::vector<std::string>{"2-"}));
}

TEST_F(UiTest, InputFieldTypingReplacesTheTextWithinItsLimitAndEndsTheEditOnce) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* g = MakeBox(canvas, "InputFieldTrackName", {100, 600, 300, 40});
    InputField* field = g->AddComponent<InputField>();
    GameObject* label = world.CreateGameObject("Text", g->transform());
    Stretched(label);
    field->textComponent = label->AddComponent<Text>();
    field->characterLimit = 5;
    field->SetTextWithoutNotify("old");
    std::vector<std::string> changed, ended;
    field->onValueChanged.AddListener([&](std::string s) { changed.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });

    EXPECT_TRUE(ui.TypeText(*field, "abcdefg"));
    EXPECT_EQ(field->text, "abcde");
    EXPECT_EQ(changed, (std::vector<std::string>{"a", "ab", "abc", "abcd", "abcde"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"abcde"}));
    EXPECT_EQ(field->textComponent->text, "abcde");
    EXPECT_FALSE(field->isFocused());

    // Clicking takes the focus; typed text and a backspace arrive through the queue; a press elsewhere
    // ends the edit.
    changed.clear();
    ended.clear();
    ClickOn(*g);
    EXPECT_TRUE(field->isFocused());
    ui.InjectText("xy\b");
    ui.ProcessInput();
    Click({900, 100});
    EXPECT_EQ(changed, (std::vector<std::string>{"x", "xy", "x"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"x"}));

    field->interactable = false;
    EXPECT_FALSE(ui.TypeText(*field, "zz"));
    EXPECT_EQ(field->text, "x");
}

TEST_F(UiTest, ScrollListGrowsWithItsItemsAndMovesWithItsScrollbar) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* view = MakeBox(canvas, "Viewport", {100, 100, 300, 200});
    view->AddComponent<RectMask2D>();
    GameObject* contentObject = world.CreateGameObject("ContentCreatedassetDataRoot", view->transform());
    RectTransform* content = contentObject->AddComponent<RectTransform>();
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    contentObject->AddComponent<VerticalLayoutGroup>()->childControlWidth = true;
    contentObject->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject* menu = world.CreateGameObject("Menu");
    menu->AddComponent<Recorder>();
    for (int i = 0; i < 10; ++i) {
        Button* b = MakeButton(contentObject, "Item" + std::to_string(i), {0, 0, 10, 50}, menu, "Named");
        b->onClick.bindings[0].argKind = UiArgKind::String;
        b->onClick.bindings[0].stringArg = b->name();
    }
    GameObject* barObject = MakeBox(canvas, "Scrollbar", {400, 100, 20, 200});
    GameObject* handle = MakeBox(barObject, "Handle", {0, 0, 0, 0});
    Scrollbar* bar = barObject->AddComponent<Scrollbar>();
    bar->handleRect = handle->GetComponent<RectTransform>();
    bar->direction = SliderDirection::BottomToTop;
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->verticalScrollbar = bar;

    // The list starts at its top: item 0 fills the top 50 pixels of the view, item 4 is clipped away.
    EXPECT_EQ(*ui.ScreenRectOf(*world.Find("Canvas/Viewport/ContentCreatedassetDataRoot/Item0")),
              (Rect{100, 250, 300, 50}));
    EXPECT_FLOAT_EQ(bar->size, 0.4f);
    EXPECT_FLOAT_EQ(bar->value, 1.0f);
    EXPECT_EQ(ui.RaycastUi({250, 75}), nullptr);  // below the view: the clipped items are not hit

    // Moving the bar to the bottom shows the last items; the content never leaves the view.
    EXPECT_TRUE(ui.SetScrollbarValue(*bar, 0.0f));
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.0f, 1e-4f);
    ClickOn(*world.Find("Canvas/Viewport/ContentCreatedassetDataRoot/Item9"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Named(Item9)"}));
    // Dragging the content further up is held at the end; the drag cancels the press on the item.
    ui.PointerDown({250, 210});
    ui.PointerMove({250, 300});
    ui.PointerMove({250, 350});
    ui.PointerUp({250, 220});
    ui.ProcessInput();
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.0f, 1e-4f);
    EXPECT_EQ(Calls().size(), 1u);
    // Dragging down scrolls back toward the top, from where the drag began (past the threshold).
    ui.PointerDown({250, 150});
    ui.PointerMove({250, 140});
    ui.PointerMove({250, 90});
    ui.PointerUp({250, 90});
    ui.ProcessInput();
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 50.0f / 300.0f, 1e-4f);
    EXPECT_NEAR(bar->value, 50.0f / 300.0f, 1e-4f);
}

}  // namespace
}  // namespace tw::test
