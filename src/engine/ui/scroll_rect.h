// ScrollRect: a viewport onto a larger content rect, moved by dragging, by the wheel and by linked
// scroll bars. Put a RectMask2D on the viewport to clip the content to it.
//
// Normalised positions are per axis 0..1: horizontal 0 shows the left edge of the content, vertical 0
// the bottom edge (1 the top). With Clamped (and Elastic, which is treated alike) the content never
// leaves the viewport; a content smaller than the viewport stays where its pivot puts it. Every movement
// raises onValueChanged(normalizedPosition) and updates the linked scroll bars (value and size) without
// their own events; a user moving a linked scroll bar moves the content.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/binding.h"
#include "engine/ui/event_data.h"
#include "engine/ui/selectable.h"

namespace tw {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component,
                   public UiControl,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    TW_NESTED_ENUM(MovementType, "Unrestricted", "Elastic", "Clamped")

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    float scrollSensitivity = 20.0f;  // canvas units per wheel step
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 GetNormalizedPosition();
    void SetNormalizedPosition(glm::vec2 position);
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    void OnEnable() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override { dragging_ = false; }
    void OnScroll(PointerEventData& e) override;
    void UpdateVisuals() override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
        bool valid = false;
    };
    // Content and viewport in screen pixels, the content grown to the viewport where it is smaller.
    Bounds ContentBounds();
    Bounds ViewBounds();
    glm::vec2 ContentPixelScale();
    // Moves the content by `deltaPx` screen pixels (clamped); raises onValueChanged when it moved.
    void MoveContent(glm::vec2 deltaPx);
    void SetAxis(int axis, float value);
    void UpdateScrollbars();
    void Unlink();

    bool dragging_ = false;
    glm::vec2 dragStartPointer_{0.0f};
    glm::vec2 dragStartContent_{0.0f};
    glm::vec2 lastNotified_{0.0f};
    bool primed_ = false;  // lastNotified_ holds the position announced last
    Ref<Scrollbar> linkedH_, linkedV_;
    int listenerH_ = 0, listenerV_ = 0;
};

}  // namespace tw
