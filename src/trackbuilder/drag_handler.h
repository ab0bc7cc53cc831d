// KXDragHandler: a picture that can be dragged out of a palette (leaving a copy behind), snaps into a
// numbered slot ("... (i)") when dropped on one and is destroyed when dropped on a bin ("trash") or a label.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_data.h"

namespace Vantor::Trackwright {

class KXDragHandler final : public tw::Component,
                            public tw::IBeginDragHandler,
                            public tw::IDragHandler,
                            public tw::IEndDragHandler {
public:
    // The picture being dragged, shared by every handler.
    static tw::Ref<tw::GameObject> itemBeingDragged;
    // Starting a drag leaves a copy in the palette.
    bool renewImage = true;

    void Start() override;
    void OnBeginDrag(tw::PointerEventData& eventData) override;
    void OnDrag(tw::PointerEventData& eventData) override;
    void OnEndDrag(tw::PointerEventData& eventData) override;

    std::string getValueBetweenChar(char first, char second, const std::string& completeString);

private:
    void CatchRays(bool on);
    tw::Ref<tw::GameObject> originalParent;
};

}  // namespace Vantor::Trackwright
