// Pointer events of the user interface and the handler interfaces that components implement.
//
// A component receives an event by deriving from the matching interface next to Component:
//
//   class KXDragHandler : public tw::Component, public tw::IBeginDragHandler, public tw::IDragHandler,
//                         public tw::IEndDragHandler { ... };
//
// The event system (UiSystem) hit-tests the topmost raycast target under the pointer and hands each
// event to the first object, from the target up through its ancestors, that has an enabled component
// implementing the interface; every such component of that object receives it. Positions are screen
// pixels with the origin at the bottom-left corner of the window, y upwards.
//
// Order of one press: enter (when the pointer arrives) → down → initialize-potential-drag → begin drag
// (once the pointer has moved `UiSystem::dragThreshold` pixels) → drag (every move) → up → click (when
// released over the object that took the press, and no drag by another object cancelled it) → drop (to
// the object under the pointer) → end drag → exit (when the pointer leaves).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/game_object.h"

namespace tw {

// What the hit test found at a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;  // the topmost raycast target; empty over nothing
    glm::vec2 screenPosition{0.0f};
    int sortingOrder = 0;  // of its canvas
};

// The state of the (single) pointer, handed to every handler. Handlers may read it and change
// `useDragThreshold` (in OnInitializePotentialDrag) and `used`.
struct PointerEventData {
    glm::vec2 position{0.0f};             // current position
    glm::vec2 delta{0.0f};                // movement since the previous event
    glm::vec2 pressPosition{0.0f};        // where the current press started
    glm::vec2 scrollDelta{0.0f};          // wheel movement of a scroll event (positive y: away from the user)
    RaycastResult pointerCurrentRaycast;  // the object under the pointer now
    RaycastResult pointerPressRaycast;    // the object under the pointer when the press started
    Ref<GameObject> pointerEnter;         // the object the pointer is over (for enter/exit)
    Ref<GameObject> pointerPress;         // the object that took the press (receives up and click)
    Ref<GameObject> rawPointerPress;      // the raycast target of the press, before the handler search
    Ref<GameObject> pointerDrag;          // the object that receives the drag events of this press
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    bool used = false;

    void Use() { used = true; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Right after the press, on the object that will receive drags; may switch off the drag threshold.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
// On the object under the pointer when a drag ends (before the dragged object's OnEndDrag).
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
// The selected object is submitted (UiSystem::Submit, or Return in a focused input field).
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};

}  // namespace tw
