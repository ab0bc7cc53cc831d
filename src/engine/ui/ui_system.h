// UiSystem: the user interface's engine system — screen size, layout of the canvases, the event system
// (pointer, keyboard focus, submit), the clicks on scene objects through the main camera, the helpers the
// automation console drives controls with, and the drawing commands.
//
// Input is injected by the desktop front end and the console (screen pixels, origin bottom-left, y up)
// and queued; ProcessInput (the frame's input phase) handles the queue in order. For each pointer event
// the canvases are laid out afresh and hit-tested: the topmost raycast target wins — higher canvas
// sortingOrder first, then the later object in hierarchy order (drawn on top); inactive objects, disabled
// graphics, subtrees of a CanvasGroup that does not block raycasts and parts clipped by a RectMask2D are
// never hit. Events then go to handlers as event_data.h describes. A press that hits no user-interface
// target casts a ray from the main camera through the pointer and calls OnMouseDown on every component
// of the object of the collider it hits.
//
// Hover (enter/exit) is updated by pointer events only, not by objects moving under a still pointer.
// Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/render_frame.h"
#include "engine/ui/event_data.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace tw {

class Canvas;
class Graphic;
class InputField;
class Scrollbar;
class Slider;
class Text;
class Toggle;
class World;

class UiSystem final : public EngineSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system plugged into `world`, or nullptr.
    static UiSystem* Of(const World* world);
    // The system of the current world, or nullptr.
    static UiSystem* Current();

    // ---- screen
    // Pixel size used for layout and hit testing; until set, the platform services' screen.
    void SetScreenSize(glm::vec2 pixels);
    glm::vec2 screenSize() const;

    // ---- input injection (queued; handled at the next ProcessInput)
    void PointerDown(glm::vec2 screenPx);
    void PointerMove(glm::vec2 screenPx);
    void PointerUp(glm::vec2 screenPx);
    // Wheel steps at the current pointer position (positive y: away from the user, scrolls up).
    void PointerScroll(glm::vec2 delta);
    // Text typed on the keyboard, for the focused input field ('\b' deletes, '\n' submits).
    void InjectText(std::string_view utf8);
    // Submits the selected object (a button clicks, an input field ends its edit).
    void Submit();
    // Minimum pointer travel in pixels before a press becomes a drag.
    float dragThreshold = 5.0f;

    // ---- frame phase
    // Picks up control fields written directly, handles the queued input, then the keyboard keys of the
    // focused input field. May be called outside a frame (the console does, after injecting input).
    void ProcessInput() override;
    void OnSceneLoaded() override;

    // ---- queries
    // The topmost raycast target at a screen point, or nullptr.
    GameObject* RaycastUi(glm::vec2 screenPx);
    // The point a click on `object` should go to: the centre of a user-interface object's rect (of its
    // visible part when a mask clips it), or its collider's centre seen through the main camera; nullopt
    // for an inactive object, one behind the camera, or one that is neither.
    std::optional<glm::vec2> ScreenPointOf(GameObject& object);
    // The screen rect of a user-interface object; nullopt when it is under no canvas.
    std::optional<Rect> ScreenRectOf(GameObject& object);
    GameObject* hoveredObject() const { return pointer_.pointerEnter.get(); }
    GameObject* pressedObject() const { return pointer_.pointerPress.get(); }
    GameObject* draggedObject() const { return pointer_.dragging ? pointer_.pointerDrag.get() : nullptr; }
    GameObject* selectedObject() const { return selected_.get(); }
    InputField* focusedInputField() const;
    const PointerEventData& pointer() const { return pointer_; }

    // ---- controls set as a user would (the console's slider, scroll, toggle, type); each does nothing
    // and returns false when the control is inactive or not interactable.
    bool SetSliderValue(Slider& slider, float value);
    bool SetScrollbarValue(Scrollbar& scrollbar, float value);
    bool SetToggle(Toggle& toggle, bool isOn);
    // Focuses the field, types `text` over its contents character by character (onValueChanged each
    // time) and ends the edit (onEndEdit).
    bool TypeText(InputField& field, std::string_view text);

    // ---- drawing
    // Appends the commands of every active canvas, in sorting order, each in hierarchy order, laid out for
    // `screenSize` (pass the size hit testing uses, or the two disagree).
    void BuildUiCommands(std::vector<UiCommand>& out, glm::vec2 screenSize);

    // ---- used by the toolkit's components
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    void RegisterControl(Component& control);
    void UnregisterControl(Component& control);
    void SetSelected(GameObject* object);
    void Focus(InputField* field);

private:
    enum class EventType { Down, Move, Up, Scroll, Text, Submit };
    struct QueuedEvent {
        EventType type;
        glm::vec2 vec{0.0f};
        std::string text;
    };
    struct DrawItem {
        Graphic* graphic;
        UiFrame frame;
    };
    struct Layer {
        Canvas* canvas;
        std::vector<DrawItem> items;
    };

    // Lays every active root canvas out for `screen` into layers_ (draw order).
    void Rebuild(glm::vec2 screen);
    void Visit(GameObject& object, const UiFrame& frame, Layer& layer);
    std::vector<Canvas*> RootCanvasesInOrder();
    RaycastResult Raycast(glm::vec2 screenPx);

    void HandleDown(glm::vec2 p);
    void HandleMove(glm::vec2 p);
    void HandleUp(glm::vec2 p);
    void HandleScroll(glm::vec2 delta);
    void HandleText(const std::string& text);
    void HandleSubmit();
    void UpdateControls();
    void EmitCaret(const Text& text, const UiFrame& frame, std::vector<UiCommand>& out) const;
    void UpdateHover(GameObject* now);
    void PressSceneObject(glm::vec2 p);
    void ResetPointer();

    World& world_;
    std::optional<glm::vec2> screenOverride_;
    std::deque<QueuedEvent> queue_;
    bool processing_ = false;
    std::int64_t keysPolledFrame_ = -1;
    std::vector<Ref<Canvas>> canvases_;
    // A registered control with its UiControl side, cast once at registration: the passes over the
    // controls run every frame, and a cast across the two bases is a search of the type hierarchy.
    struct Control {
        Ref<Component> ref;
        UiControl* control;
        // The control while its component lives, else null.
        UiControl* get() const { return ref.get() ? control : nullptr; }
    };
    std::vector<Control> controls_;
    std::vector<Control> scratch_;         // the input pass's copy (change events may change the list)
    std::vector<Control> visualsScratch_;  // the layout pass's
    std::vector<Layer> layers_;
    UiTints tints_;

    PointerEventData pointer_;
    bool pressed_ = false;
    std::vector<Ref<GameObject>> hovered_;
    Ref<GameObject> selected_;
    Ref<InputField> focused_;
};

}  // namespace tw
