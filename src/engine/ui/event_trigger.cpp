/*
 * Exposes the ten event lists to reflection, so scene data can fill them under these names; the
 * handlers in the class then invoke the list that matches the arriving event.
 */
#include "engine/ui/event_trigger.h"

namespace tw {

TW_COMPONENT(EventTrigger, tw::Component) {
    r.Field("onPointerEnter", &EventTrigger::onPointerEnter);
    r.Field("onPointerExit", &EventTrigger::onPointerExit);
    r.Field("onPointerDown", &EventTrigger::onPointerDown);
    r.Field("onPointerUp", &EventTrigger::onPointerUp);
    r.Field("onPointerClick", &EventTrigger::onPointerClick);
    r.Field("onBeginDrag", &EventTrigger::onBeginDrag);
    r.Field("onDrag", &EventTrigger::onDrag);
    r.Field("onEndDrag", &EventTrigger::onEndDrag);
    r.Field("onDrop", &EventTrigger::onDrop);
    r.Field("onScroll", &EventTrigger::onScroll);
}

}  // namespace tw
