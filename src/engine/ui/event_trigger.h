// EventTrigger: per-event bindings on any object, for scene data that wants a pointer event to call a
// method (a brake button that acts on press and release, a slider that reports pointer enter and exit,
// a click bridge). Each list is invoked when its event reaches this object; bindings marked "dynamic"
// receive this object itself.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/binding.h"
#include "engine/ui/event_data.h"

namespace tw {

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
public:
    UiEvent<GameObject*> onPointerEnter;
    UiEvent<GameObject*> onPointerExit;
    UiEvent<GameObject*> onPointerDown;
    UiEvent<GameObject*> onPointerUp;
    UiEvent<GameObject*> onPointerClick;
    UiEvent<GameObject*> onBeginDrag;
    UiEvent<GameObject*> onDrag;
    UiEvent<GameObject*> onEndDrag;
    UiEvent<GameObject*> onDrop;
    UiEvent<GameObject*> onScroll;

    void OnPointerEnter(PointerEventData&) override { onPointerEnter.Invoke(gameObject()); }
    void OnPointerExit(PointerEventData&) override { onPointerExit.Invoke(gameObject()); }
    void OnPointerDown(PointerEventData&) override { onPointerDown.Invoke(gameObject()); }
    void OnPointerUp(PointerEventData&) override { onPointerUp.Invoke(gameObject()); }
    void OnPointerClick(PointerEventData&) override { onPointerClick.Invoke(gameObject()); }
    void OnBeginDrag(PointerEventData&) override { onBeginDrag.Invoke(gameObject()); }
    void OnDrag(PointerEventData&) override { onDrag.Invoke(gameObject()); }
    void OnEndDrag(PointerEventData&) override { onEndDrag.Invoke(gameObject()); }
    void OnDrop(PointerEventData&) override { onDrop.Invoke(gameObject()); }
    void OnScroll(PointerEventData&) override { onScroll.Invoke(gameObject()); }
};

}  // namespace tw
