// Click bridges, slide panels, the drag handler, the framework menu and screenshot names.
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "trackbuilder/drag_handler.h"
#include "trackbuilder/main_menu_controller.h"
#include "trackbuilder/slide_panel.h"
#include "trackbuilder/ui_bridges.h"
#include "trackbuilder_fixture.h"

namespace tbtest {
namespace {

// Records the messages the framework's components send to the object tagged "GameController".
class MessageProbe final : public tw::Component {
public:
    // Kept in order of arrival. Tests compare the whole list, so a missing, extra or misplaced
    // message fails.
    std::vector<std::string> got;
    void animatedPanelIsOpen(std::string name) { got.push_back("open " + name); }
    void animatedPanelIsClosed(std::string name) { got.push_back("closed " + name); }
    void setLastPartInserted(std::string idx) { got.push_back("slot " + idx); }
    void myFunction(GameObject* go) { got.push_back("click " + go->name); }
};
// Senders reach these methods by their text names, so the strings must match what the components
// send.
TW_COMPONENT(MessageProbe, tw::Component) {
    r.Method("animatedPanelIsOpen", &MessageProbe::animatedPanelIsOpen);
    r.Method("animatedPanelIsClosed", &MessageProbe::animatedPanelIsClosed);
    r.Method("setLastPartInserted", &MessageProbe::setLastPartInserted);
    r.Method("myFunction", &MessageProbe::myFunction);
}

class PanelsTest : public TrackBuilderTest {
protected:
    // The tag is what lets panels and drag handlers find the probe without being given a pointer
    // to it. The canvas serves as parent for the UI objects the tests create.
    PanelsTest() {
        GameObject* controller = world().CreateGameObject("controller");
        controller->SetTag("GameController");
        probe = controller->AddComponent<MessageProbe>();
        canvas = world().CreateGameObject("Canvas");
        canvas->AddComponent<tw::RectTransform>();
        canvas->AddComponent<tw::Canvas>();
    }
    // Makes a panel under the canvas. With animated false the panel slides between its two marker
    // objects, which the test has to supply.
    KXUIDragAndHide* Panel(const std::string& name, bool animated) {
        GameObject* g = world().CreateGameObject(name, canvas->transform());
        g->AddComponent<tw::RectTransform>()->sizeDelta = {200, 100};
        auto* p = g->AddComponent<KXUIDragAndHide>();
        p->useAnimations = animated;
        return p;
    }
    MessageProbe* probe = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(PanelsTest, ButtonBridgeSendsOnlyClicks) {
    GameObject* b = world().CreateGameObject("ButtonX", canvas->transform());
    auto* bridge = b->AddComponent<KXUIButtonMessageForUUI>();
    bridge->setTargetUGUI(probe->gameObject());
    tw::PointerEventData e;
    // A pointer click must be ignored while the bridge is set to either of the other event kinds.
    for (auto kind :
         {KXUIButtonMessageForUUI::_EventType::buttUP, KXUIButtonMessageForUUI::_EventType::ButtDown}) {
        bridge->useEvent = kind;
        bridge->OnPointerClick(e);
    }
    EXPECT_TRUE(probe->got.empty());
    bridge->useEvent = KXUIButtonMessageForUUI::_EventType::click;
    bridge->OnPointerClick(e);
    // The message carries the clicked object, not the target, hence "ButtonX". The test sets no
    // method name, so myFunction is the bridge's default.
    EXPECT_EQ(probe->got, (std::vector<std::string>{"click ButtonX"}));
}

TEST_F(PanelsTest, SettingsPanelsTellTheControllerAroundTheirAnimations) {
    KXUIDragAndHide* settings = Panel("PanelSettingsHelp", true);
    // Gives the new components a step to start in before the panel is used.
    world().Advance(0.05);
    // With animations on, two toggles in a row open and then close the panel, and both messages
    // are out before the world advances. The sliding panel further down treats a quick second
    // toggle differently.
    settings->gotButtonController();
    settings->gotButtonController();
    EXPECT_EQ(probe->got, (std::vector<std::string>{"open PanelSettingsHelp", "closed PanelSettingsHelp"}));
    settings->gotButtonControllerF(true);  // already closed: nothing
    EXPECT_EQ(probe->got.size(), 2u);
    EXPECT_EQ(settings->openAnimation(), "chatView");
    EXPECT_EQ(settings->closeAnimation(), "chatViewClose");
}

TEST_F(PanelsTest, OpeningClosesListedPanelsAndBringsThemToTheTop) {
    KXUIDragAndHide* a = Panel("PanelA", true);
    KXUIDragAndHide* b = Panel("PanelB", true);
    // Created last, so it begins as the last child. Panel A can only end up there by being moved.
    Panel("PanelC", true);
    world().Advance(0.05);
    // A has to be open first, or there would be nothing for B to close.
    a->gotButtonController();
    b->othersPanelToHide = {a->gameObject()};
    b->gotButtonController();
    EXPECT_FALSE(a->isOpen);
    EXPECT_TRUE(b->isOpen);
    // The panel moved to the end is the one being closed, not the one being opened. Later siblings
    // draw over earlier ones, so A stays visible above B while it closes.
    EXPECT_EQ(canvas->transform()->GetChild(canvas->transform()->childCount() - 1)->gameObject(),
              a->gameObject());
}

TEST_F(PanelsTest, ASecondToggleBeforeTheFirstStepKeepsOpening) {
    KXUIDragAndHide* p = Panel("PanelSlide", false);
    GameObject* open = world().CreateGameObject("open", canvas->transform());
    // The open marker lies at negative x and the closed one at positive x, so the sign of the
    // panel's position tells which way it went.
    open->AddComponent<tw::RectTransform>()->anchoredPosition = {-300, 0};
    GameObject* closed = world().CreateGameObject("closed", canvas->transform());
    closed->AddComponent<tw::RectTransform>()->anchoredPosition = {300, 0};
    p->menuBlockerOpen = open;
    p->menuBlockerClose = closed;
    world().Advance(0.05);
    p->gotButtonController();
    p->gotButtonController();
    // The second toggle comes before any step has run and must not reverse the first: open stays
    // set and close stays clear.
    EXPECT_TRUE(p->open);
    EXPECT_FALSE(p->close);
    world().Advance(1.0);
    // After one second the slide may be finished or still running, so both are accepted. The
    // direction is settled by the x check that follows.
    EXPECT_TRUE(p->isMoveing || p->isOpen);
    const float x = p->gameObject()->transform()->localPosition().x;
    EXPECT_LT(x, 0.0f);
}

TEST_F(PanelsTest, APictureDroppedOnASlotBecomesItsChildAndNamesTheSlot) {
    GameObject* palette = world().CreateGameObject("Palette", canvas->transform());
    palette->AddComponent<tw::RectTransform>();
    GameObject* picture = world().CreateGameObject("propImage", palette->transform());
    picture->AddComponent<tw::RectTransform>();
    picture->AddComponent<tw::UiImage>();
    auto* drag = picture->AddComponent<KXDragHandler>();
    GameObject* slot = world().CreateGameObject("slot (4)", canvas->transform());
    slot->AddComponent<tw::RectTransform>();
    world().Advance(0.05);
    tw::PointerEventData e;
    drag->OnBeginDrag(e);
    EXPECT_EQ(KXDragHandler::itemBeingDragged.get(), picture);
    // While the drag runs the palette must show exactly one picture under the plain name, so that
    // the part can be picked again.
    ASSERT_EQ(palette->transform()->childCount(), 1);
    EXPECT_EQ(palette->transform()->GetChild(0)->gameObject()->name, "propImage");
    // The dragged picture lies under the pointer, so it has to stop taking raycasts or it would
    // hide the slot beneath it.
    EXPECT_FALSE(picture->GetComponent<tw::UiImage>()->raycastTarget);
    // No real raycast runs here, so the object under the pointer is set by hand.
    e.pointerCurrentRaycast.gameObject = slot;
    drag->OnEndDrag(e);
    EXPECT_EQ(picture->transform()->parent(), slot->transform());
    // The index is taken from the slot's name: "slot (4)" turns "propImage" into "propImage(4)",
    // and the controller is sent just "4".
    EXPECT_EQ(picture->name, "propImage(4)");
    EXPECT_FALSE(drag->renewImage);
    EXPECT_EQ(probe->got, (std::vector<std::string>{"slot 4"}));
    // Dropped on a bin it is destroyed.
    GameObject* trash = world().CreateGameObject("trashBin", canvas->transform());
    e.pointerCurrentRaycast.gameObject = trash;
    drag->OnEndDrag(e);
    // The step comes before the check so that the destruction has been carried out.
    world().Advance(0.05);
    EXPECT_EQ(slot->transform()->childCount(), 0);
}

TEST_F(TrackBuilderTest, MenuButtonsNeedTheirExactNames) {
    Load("MainMenu");
    auto* menu = world().FindObjectOfType<MainMenuController>();
    ASSERT_NE(menu, nullptr);
    // Lacks the trailing space that the scene's own button has in its name, so the click must be
    // ignored.
    GameObject* noSpace = world().CreateGameObject("ButtonPlayGameManualSetTheTrack");
    menu->gotButtonClick(noSpace);
    EXPECT_FALSE(world().scenes().loadPending());
    menu->gotButtonClick(world().Find("GameController/Canvas/ButtonPlayGameManualSetTheTrack "));
    // The click only requests the scene. The active name changes once the world advances.
    EXPECT_TRUE(world().scenes().loadPending());
    world().Advance(0.05);
    EXPECT_EQ(world().scenes().activeName(), "CreateGameUsingCreatedTrack");
}

TEST_F(TrackBuilderTest, ScreenshotNamesCountUpFromZeroPerScene) {
    Load("MainMenu");
    auto* shot = world().FindObjectOfType<KXGetScreenShoot>();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->NextFileName(1280, 720), "_Screenshot_1280_720__MainMenu_0.png");
    shot->Capture();
    // Asking for a name uses up no number: one query and one capture move the count from 0 to 1,
    // not to 2.
    EXPECT_EQ(shot->NextFileName(1280, 720), "_Screenshot_1280_720__MainMenu_1.png");
}

}  // namespace
}  // namespace tbtest
