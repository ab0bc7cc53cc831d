// The event system: clicks through bindings, bubbling and hover, drags and drops, what blocks a click,
// and presses on scene objects through the main camera.
#include <functional>

#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "ui_fixture.h"

namespace tw::test {

// Bindings and scene files name these methods by string, so a Recorder method that a test binds
// needs an entry here as well as its declaration in the fixture header.
TW_COMPONENT(Recorder, tw::Component) {
    r.Method("Hit", &Recorder::Hit);
    r.Method("PlayLevel", &Recorder::PlayLevel);
    r.Method("SetVolume", &Recorder::SetVolume);
    r.Method("Clicked", &Recorder::Clicked);
    r.Method("TakeButton", &Recorder::TakeButton);
    r.Method("Named", &Recorder::Named);
}

namespace {

// Logs the pointer events it receives as "<object>.<event>".
class PointerProbe : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    // The object's name goes into the entry, so a test can tell which level of the hierarchy
    // handled an event that began on a child. Within this class the name hides the engine's Log
    // class.
    void Log(const char* what) { Calls().push_back(name() + "." + what); }
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClick(PointerEventData&) override { Log("click"); }
};

// A palette picture: follows the pointer while dragged and lets the pointer through to drop targets.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override {
        Calls().push_back("begin");
        // Out of the palette, on top of everything, and transparent to the pointer while it moves.
        transform()->SetParent(transform()->root(), true);
        // Left as a target, the picture would lie under the pointer at release and be found by the
        // raycast in place of the slot.
        GetComponent<UiImage>()->raycastTarget = false;
    }
    void OnDrag(PointerEventData& e) override {
        Calls().push_back("drag");
        // The position set is that of the pivot. MakeBox puts the pivot at the lower-left corner,
        // so that corner, not the centre, lands on the pointer.
        transform()->SetPosition(glm::vec3(e.position, 0.0f));
    }
    void OnEndDrag(PointerEventData& e) override {
        // Null when the pointer is over no object; that case is logged as "nothing".
        GameObject* under = e.pointerCurrentRaycast.gameObject.get();
        Calls().push_back("end over " + (under ? under->name : std::string("nothing")));
        GetComponent<UiImage>()->raycastTarget = true;
    }
};

class DropProbe : public Component, public IDropHandler {
public:
    // The receiver is this component's own object, so the entry names the dragged one, taken from
    // the event data.
    void OnDrop(PointerEventData& e) override { Calls().push_back("drop of " + e.pointerDrag->name); }
};

class MouseProbe : public Component {
public:
    // This probe implements none of the pointer handler interfaces; it relies on the OnMouseDown
    // hook that Component itself provides.
    void OnMouseDown() override { Calls().push_back(name() + ".OnMouseDown"); }
};

TEST_F(UiTest, ClickRunsEveryBindingWithItsArgument) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* menu = world.CreateGameObject("Menu", canvas->transform());
    menu->AddComponent<Recorder>();
    // MakeButton adds one binding with only target and method set, so the argument kind and value
    // are filled in on bindings[0].
    Button* play = MakeButton(canvas, "Play", {100, 100, 200, 80}, menu, "PlayLevel");
    play->onClick.bindings[0].argKind = UiArgKind::Int;
    play->onClick.bindings[0].intArg = 3;
    UiBinding hit{menu, "Hit"};
    UiBinding self{menu, "Clicked", UiArgKind::Object};
    self.objectArg = play->gameObject();
    // An object handed to a component parameter arrives as that object's component.
    UiBinding asButton{menu, "TakeButton", UiArgKind::Object};
    asButton.objectArg = play->gameObject();
    // Appended after the PlayLevel binding: the expected log below depends on this order.
    play->onClick.bindings.insert(play->onClick.bindings.end(), {hit, self, asButton});
    int listened = 0;
    // Listeners added in code are kept apart from the bindings, so this one is counted separately
    // and must run once per click.
    play->onClick.AddListener([&] { ++listened; });

    ClickOn(*play->gameObject());
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"PlayLevel(3)", "Hit", "Clicked(Play)", "TakeButton(Play)"}));
    EXPECT_EQ(listened, 1);

    // Pressed on the button and released off it: no click.
    Calls().clear();
    // The button spans x 100 to 300 and y 100 to 180, so the press is inside it and the release
    // well outside.
    ui.PointerDown({150, 140});
    ui.PointerUp({900, 600});
    ui.ProcessInput();
    EXPECT_TRUE(Calls().empty());

    // A binding naming a method nobody has is reported, not silently dropped.
    play->onClick.bindings = {UiBinding{menu, "NoSuchMethod"}};
    ClickOn(*play->gameObject());
    // The fixture's constructor clears the log, so the count of one covers just this test: a
    // single click gives a single report.
    EXPECT_EQ(Log::CountContaining("has a method \"NoSuchMethod\""), 1u);
}

TEST_F(UiTest, EventsGoToTheFirstHandlerUpTheHierarchyAndHoverFollowsThePointer) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeBox(canvas, "Panel", {100, 100, 400, 400});
    panel->AddComponent<PointerProbe>();
    // The label has no handler of its own: its events bubble to the panel.
    GameObject* label = MakeBox(panel, "Label", {50, 50, 100, 100});

    // The label is offset from the panel's corner and covers 150 to 250 on both axes. The press
    // needs no earlier move: the enter is raised before the down.
    Click(*ui.ScreenPointOf(*label));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Panel.enter", "Panel.down", "Panel.up", "Panel.click"}));
    // Moving from the label onto the panel itself stays inside the panel: no exit, no enter.
    Calls().clear();
    // Outside the label but still inside the panel, which reaches 500 on both axes.
    ui.PointerMove({450, 450});
    ui.ProcessInput();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(ui.hoveredObject(), panel);
    ui.PointerMove({1000, 650});
    ui.ProcessInput();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Panel.exit"}));
    EXPECT_EQ(ui.hoveredObject(), nullptr);
}

TEST_F(UiTest, DragBeginsPastTheThresholdAndDropsOnTheTargetBeneath) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* palette = MakeBox(canvas, "Palette", {50, 50, 200, 200});
    GameObject* picture = MakeBox(palette, "Picture", {50, 50, 50, 50});
    picture->AddComponent<DragProbe>();
    GameObject* slot = MakeBox(canvas, "Slot (4)", {600, 300, 100, 100});
    slot->AddComponent<DropProbe>();

    // The picture sits at 50 + 50 = 100 on both axes and is 50 wide, so this is its centre.
    ui.PointerDown({125, 125});
    ui.PointerMove({127, 125});  // under the drag threshold
    ui.ProcessInput();
    EXPECT_TRUE(Calls().empty());
    ui.PointerMove({300, 200});
    ui.PointerMove({650, 350});
    ui.PointerUp({650, 350});
    ui.ProcessInput();
    // The move that crosses the threshold gives both "begin" and the first "drag". The drop comes
    // before the end of the drag, so the picture is still transparent to the pointer when the
    // target is told.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"begin", "drag", "drag", "drop of Picture", "end over Slot (4)"}));
    // The picture was moved through its Transform; the layout keeps that position, now on top.
    auto r = ui.ScreenRectOf(*picture);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (Rect{650, 350, 50, 50}));
    // The point lies in both the slot and the picture. The picture wins because the reparenting in
    // OnBeginDrag made it a later sibling of the slot.
    EXPECT_EQ(ui.RaycastUi({660, 360}), picture);
}

TEST_F(UiTest, DisabledOrCoveredButtonsReceiveNothing) {
    struct Case {
        const char* name;
        // Runs after the canvas and button exist, so a box it adds to the canvas is a later
        // sibling and lies above the button.
        std::function<void(UiTest&, GameObject* canvas, Button* button)> setUp;
        bool clicked;
    };
    const Case cases[] = {
        {"plain", [](UiTest&, GameObject*, Button*) {}, true},
        {"not interactable", [](UiTest&, GameObject*, Button* b) { b->interactable = false; }, false},
        {"component disabled", [](UiTest&, GameObject*, Button* b) { b->SetEnabled(false); }, false},
        {"object inactive", [](UiTest&, GameObject*, Button* b) { b->gameObject()->SetActive(false); },
         false},
        {"group not interactable",
         [](UiTest&, GameObject* canvas, Button*) {
             // The group is on the canvas, an ancestor of the button, so the case also shows that
             // the setting reaches down to children.
             canvas->AddComponent<CanvasGroup>()->interactable = false;
         },
         false},
        {"covered by a later sibling",
         [](UiTest& t, GameObject* canvas, Button*) {
             t.MakeBox(canvas, "Cover", {0, 0, 1280, 720});
         },
         false},
        {"cover in a group that lets rays through",
         [](UiTest& t, GameObject* canvas, Button*) {
             t.MakeBox(canvas, "Cover", {0, 0, 1280, 720})->AddComponent<CanvasGroup>()->blocksRaycasts =
                 false;
         },
         true},
        {"cover that is no raycast target",
         [](UiTest& t, GameObject* canvas, Button*) {
             t.MakeBox(canvas, "Cover", {0, 0, 1280, 720})->GetComponent<UiImage>()->raycastTarget = false;
         },
         true},
        {"covered by a canvas sorted higher, earlier in the hierarchy",
         [](UiTest& t, GameObject*, Button*) {
             GameObject* top = t.MakeCanvas("Top", 5);
             // Hierarchy order alone would now put this cover beneath the button; only the sorting
             // order of 5 against 0 keeps it on top.
             top->transform()->SetSiblingIndex(0);
             t.MakeBox(top, "Cover", {0, 0, 1280, 720});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call list is static and the fixture clears it once per test, not once per case.
        Calls().clear();
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* menu = world.CreateGameObject("Menu");
        menu->AddComponent<Recorder>();
        Button* button = MakeButton(canvas, "Button", {100, 100, 200, 80}, menu, "Hit");
        c.setUp(*this, canvas, button);
        // A fixed point inside the button, since ClickOn needs a screen point from an object that
        // one case has made inactive.
        Click({200, 140});
        EXPECT_EQ(Calls().size(), c.clicked ? 1u : 0u);
        // Each case builds its own roots, so the old ones must go at once or they would still take
        // clicks and answer to the same names. "Top" exists in one case only, hence the null
        // check.
        for (GameObject* root : {world.Find("Canvas"), world.Find("Top"), menu})
            if (root) world.DestroyImmediate(root);
    }
}

TEST_F(UiTest, PressThatMissesTheUiReachesTheSceneObjectUnderThePointer) {
    PhysicsSystem physics(world);
    world.AddSystem(&physics);
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    GameObject* tile = world.CreateGameObject("base(17)");
    // Right of the camera's centre, so its screen x must exceed 640, half the 1280 pixel width.
    tile->transform()->SetPosition({2, 1, 10});
    tile->AddComponent<BoxCollider2D>();
    tile->AddComponent<MouseProbe>();
    world.CreateGameObject("base(18)")->transform()->SetPosition({-3, 0, 10});

    auto p = ui.ScreenPointOf(*tile);
    ASSERT_TRUE(p.has_value());
    EXPECT_GT(p->x, 640.0f);
    Click(*p);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"base(17).OnMouseDown"}));

    // A user-interface picture over the tile takes the press instead.
    Calls().clear();
    GameObject* canvas = MakeCanvas("Canvas");
    // A 20 by 20 box centred on the point that has just reached the tile.
    MakeBox(canvas, "Overlay", {p->x - 10, p->y - 10, 20, 20});
    Click(*p);
    EXPECT_TRUE(Calls().empty());
    // The physics system is local to this test while the world belongs to the fixture and outlives
    // it, so it is unplugged before it goes out of scope.
    world.RemoveSystem(&physics);
    world.DestroyImmediate(tile);
}

}  // namespace
}  // namespace tw::test
