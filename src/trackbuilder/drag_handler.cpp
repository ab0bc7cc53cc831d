/*
 * Moves a palette picture with the pointer and decides at the drop what becomes of it. Starting a
 * drag may leave a copy behind, then lifts the picture to the root of its hierarchy and takes it
 * out of raycasts until the drop. The name of the object under the pointer then selects the
 * outcome: destroy, attach to a slot, or stay where it is.
 */
#include "trackbuilder/drag_handler.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "trackbuilder/common_static_data.h"

namespace Vantor::Trackwright {

tw::Ref<tw::GameObject> KXDragHandler::itemBeingDragged;

void KXDragHandler::Start() {
    // Remembered now because a drag moves the picture to the root; the palette copy goes back to
    // this parent.
    if (tw::Transform* parent = gameObject()->transform()->parent()) originalParent = parent->gameObject();
}

void KXDragHandler::CatchRays(bool on) {
    for (tw::Graphic* g : gameObject()->GetComponentsInChildren<tw::Graphic>(true)) g->raycastTarget = on;
}

void KXDragHandler::OnBeginDrag(tw::PointerEventData&) {
    tw::GameObject* self = gameObject();
    tw::Transform* parent = self->transform()->parent();
    const bool inSlotRotor = parent && parent->gameObject()->name.find("SlotRotor") != std::string::npos;
    // A picture already in a slot rotor is moved and not duplicated.
    if (!inSlotRotor && renewImage) {
        tw::GameObject* copy = self->world()->Instantiate(*self);
        copy->transform()->SetPosition(self->transform()->position());
        copy->transform()->SetRotation(self->transform()->rotation());
        if (tw::GameObject* home = originalParent.get())
            copy->transform()->SetParent(home->transform(), true);
        copy->name = "propImage";
        copy->transform()->SetLocalScale(glm::vec3(1.0f));
        for (tw::Graphic* g : copy->GetComponentsInChildren<tw::Graphic>(true)) g->raycastTarget = true;
    }
    itemBeingDragged = self;
    self->transform()->SetParent(self->transform()->root(), true);
    // The picture lies under the pointer, so it would otherwise hide the slot from the raycast
    // that OnEndDrag reads.
    CatchRays(false);
}

void KXDragHandler::OnDrag(tw::PointerEventData& eventData) {
    const glm::vec3 p = gameObject()->transform()->position();
    gameObject()->transform()->SetPosition({eventData.position.x, eventData.position.y, p.z});
}

void KXDragHandler::OnEndDrag(tw::PointerEventData& eventData) {
    itemBeingDragged = nullptr;
    CatchRays(true);
    tw::GameObject* target = eventData.pointerCurrentRaycast.gameObject.get();
    if (!target) return;
    const std::string& name = target->name;
    if (name.find("trash") != std::string::npos || name.find("Text") != std::string::npos) {
        tw::Destroy(gameObject());
        return;
    }
    if (name.find('(') == std::string::npos) return;
    std::string idx;
    try {
        idx = getValueBetweenChar('(', ')', name);
    } catch (const std::invalid_argument&) {
        tw::Log::Warning("KXDragHandler: no slot index in \"" + name + "\"; the picture stays where dropped");
        return;
    }
    gameObject()->transform()->SetParent(target->transform(), true);
    // Dropping "propImage" on "Slot(5)" names it "propImage(5)".
    gameObject()->name += "(" + idx + ")";
    // Once placed, a further drag moves this picture without leaving a copy.
    renewImage = false;
    if (tw::GameObject* controller = tw::FindWithTag("GameController"))
        controller->SendMessage("setLastPartInserted", tw::Value(idx));
}

std::string KXDragHandler::getValueBetweenChar(char first, char second, const std::string& s) {
    return CommonStaticData::getValueBetweenChar(first, second, s);
}

TW_COMPONENT(KXDragHandler, tw::Component) {
    r.Field("renewImage", &KXDragHandler::renewImage);
}

}  // namespace Vantor::Trackwright
