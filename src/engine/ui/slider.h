// Slider: a value between minValue and maxValue set by pressing or dragging along its track; it drives
// its fill rect (stretched from the start to the value) and its handle rect (centred on the value).
// Scrollbar: a value 0..1 that places a handle of `size` (share of the track) along its sliding area.
//
// The track is the parent of the handle rect (else the parent of the fill rect, else the control
// itself). A press on the track moves the value to the pointer at once (for a scroll bar: centres the
// handle on it); a press on the handle keeps the grab point while dragging. Every change from the
// pointer or a setter raises onValueChanged(value); a value written to the field directly is clamped
// and announced at the next user-interface pass.
#pragma once

#include "engine/ui/selectable.h"

namespace tw {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
TW_ENUM(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    UiEvent<float> onValueChanged;

    // Sets the value (clamped, rounded with wholeNumbers); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a share 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override;
    void SyncFromFields() override;
    void UpdateVisuals() override;

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void MoveTo(glm::vec2 screenPx);

    float notifiedValue_ = 0.0f;
    float grabOffset_ = 0.0f;  // pixels along the track between the pointer and the handle centre
};

class Scrollbar : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float value = 0.0f;
    float size = 0.2f;
    int numberOfSteps = 0;  // 0 or 1: continuous; else the value snaps to that many positions
    UiEvent<float> onValueChanged;

    // Sets the value (clamped 0..1, snapped to the steps); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetSize(float s);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override;
    void SyncFromFields() override;
    void UpdateVisuals() override;

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void MoveTo(glm::vec2 screenPx);

    float notifiedValue_ = 0.0f;
    float grabOffset_ = 0.0f;  // pixels along the track between the pointer and the handle's start
};

}  // namespace tw
