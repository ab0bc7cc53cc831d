// A world with a UiSystem on a 1280 x 720 screen, pixel-sized canvases, boxes placed in screen pixels,
// and a Recorder component whose methods log the calls they receive.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace tw::test {

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

inline std::string Num(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

class Recorder : public Component {
public:
    void Hit() { Calls().push_back("Hit"); }
    void PlayLevel(int n) { Calls().push_back("PlayLevel(" + std::to_string(n) + ")"); }
    void SetVolume(float v) { Calls().push_back("SetVolume(" + Num(v) + ")"); }
    void Clicked(GameObject* g) { Calls().push_back("Clicked(" + (g ? g->name : std::string("null")) + ")"); }
    void TakeButton(Button* b) {
        Calls().push_back("TakeButton(" + (b ? b->name() : std::string("null")) + ")");
    }
    void Named(std::string s) { Calls().push_back("Named(" + s + ")"); }
};

class UiTest : public ::testing::Test {
public:
    UiTest() {
        Log::SetEcho(false);
        Log::Clear();
        Calls().clear();
        world.AddSystem(&ui);
        ui.SetScreenSize({1280, 720});
    }
    // The world outlives the system: unplug it so that components going away later find no system.
    ~UiTest() override { world.RemoveSystem(&ui); }

    // A canvas whose units are pixels.
    GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* g = world.CreateGameObject(name);
        g->AddComponent<RectTransform>();
        Canvas* c = g->AddComponent<Canvas>();
        c->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
        c->sortingOrder = sortingOrder;
        return g;
    }
    // An image covering `r` of the parent's rect, measured from the parent's lower-left corner.
    GameObject* MakeBox(GameObject* parent, const std::string& name, Rect r) {
        GameObject* g = world.CreateGameObject(name, parent->transform());
        RectTransform* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        g->AddComponent<UiImage>();
        return g;
    }
    Button* MakeButton(GameObject* parent, const std::string& name, Rect r, GameObject* target,
                       const std::string& method) {
        Button* b = MakeBox(parent, name, r)->AddComponent<Button>();
        UiBinding binding;
        binding.target = target;
        binding.method = method;
        b->onClick.bindings.push_back(binding);
        return b;
    }

    void Click(glm::vec2 p) {
        ui.PointerDown(p);
        ui.PointerUp(p);
        ui.ProcessInput();
    }
    void ClickOn(GameObject& g) {
        auto p = ui.ScreenPointOf(g);
        ASSERT_TRUE(p.has_value()) << g.name;
        Click(*p);
    }

    World world;
    UiSystem ui{world};
};

}  // namespace tw::test
