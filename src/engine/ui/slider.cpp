/*
 * Converts pointer positions into values, and values back into anchors, for two controls that work
 * along a track. A press records the grab offset and then moves the value; later drags reuse that
 * offset, so the press has to come first. Setters, pointer moves and direct field writes all end
 * in Set, which limits the value and compares it with the last one recorded to decide whether to
 * raise the event. Rects are not touched at that point: UpdateVisuals places them from the current
 * value.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace tw {
namespace {

// The line a handle moves along, in screen pixels, measured from the direction's start.
struct Track {
    float start = 0;   // screen coordinate of the track's start along the axis
    float length = 0;  // pixels
    int axis = 0;
    bool reverse = false;
    bool valid = false;

    // Distance of a screen point from the start, along the direction.
    float Along(glm::vec2 p) const { return reverse ? start - p[axis] : p[axis] - start; }
};

int AxisOf(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// Measured afresh on each call, so a moved or resized area is picked up during a drag. An area
// without a frame or without extent yields an invalid track, and callers test that before they use
// its length.
Track TrackOf(Component& control, RectTransform* handle, RectTransform* fill, SliderDirection dir) {
    GameObject* area = control.gameObject();
    if (handle && handle->transform()->parent())
        area = handle->transform()->parent()->gameObject();
    else if (fill && fill->transform()->parent())
        area = fill->transform()->parent()->gameObject();
    Track t;
    t.axis = AxisOf(dir);
    t.reverse = Reversed(dir);
    auto f = ui_layout::FrameOf(*area);
    if (!f) return t;
    const float lo = t.axis == 0 ? f->rect.x : f->rect.y;
    t.length = t.axis == 0 ? f->rect.width : f->rect.height;
    // A reversed track starts at its far edge: with lo 100 and length 200 the start is 300, and a
    // point at 250 lies 50 along it.
    t.start = t.reverse ? lo + t.length : lo;
    t.valid = t.length > 0;
    return t;
}

// Writes only the anchors. Across the axis they span the whole parent, so the value affects the
// rect along one axis only.
void Stretch(RectTransform& rt, int axis, float lo, float hi) {
    glm::vec2 amin(0.0f), amax(1.0f);
    amin[axis] = lo;
    amax[axis] = hi;
    rt.anchorMin = amin;
    rt.anchorMax = amax;
}

bool OnHandle(RectTransform* handle, glm::vec2 p) {
    if (!handle) return false;
    auto f = ui_layout::FrameOf(*handle->gameObject());
    return f && f->Hits(p);
}

}  // namespace

// ---------------------------------------------------------------- Slider
float Slider::Clamped(float v) const {
    // The bounds are sorted because std::clamp requires the lower one first, while minValue may be
    // larger than maxValue.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    value = v;
    const bool changed = v != notifiedValue_;
    // Recorded before the event, so a handler that sets the same value again raises nothing
    // further. It is also recorded for silent changes, otherwise SyncFromFields would announce
    // them later.
    notifiedValue_ = v;
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // A range of almost no width would divide by zero, so it counts as the start of the track.
    if (std::abs(maxValue - minValue) < 1e-6f) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value = Clamped(value);
    // The starting value becomes the baseline, so enabling the control raises no event.
    notifiedValue_ = value;
}

void Slider::MoveTo(glm::vec2 p) {
    const Track t = TrackOf(*this, handleRect.get(), fillRect.get(), direction);
    if (!t.valid) return;
    SetNormalizedValue(std::clamp((t.Along(p) - grabOffset_) / t.length, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    grabOffset_ = 0.0f;
    if (OnHandle(handleRect.get(), e.position)) {
        const Track t = TrackOf(*this, handleRect.get(), fillRect.get(), direction);
        // Keeps the handle still when it is grabbed off centre. On a 200 pixel track at share 0.5,
        // a press at 104 stores 4, and MoveTo computes (104 - 4) / 200 = 0.5 again.
        if (t.valid) grabOffset_ = t.Along(e.position) - normalizedValue() * t.length;
    }
    MoveTo(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) MoveTo(e.position);
}

void Slider::SyncFromFields() {
    // The second test catches changed limits: a value of 8 already announced no longer fits once
    // maxValue drops to 5, so 5 is set and announced.
    if (value != notifiedValue_ || Clamped(value) != value) Set(value, true);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = AxisOf(direction);
    const bool reverse = Reversed(direction);
    RectTransform* own = GetComponent<RectTransform>();
    // A fill on the control's own object is skipped, since stretching it would resize the control
    // itself.
    if (RectTransform* fill = fillRect.get(); fill && fill != own) {
        UiImage* image = fill->GetComponent<UiImage>();
        if (image && image->type == UiImage::Type::Filled) {
            // A filled image shows the share through fillAmount, so its rect keeps the full track;
            // shrinking that as well would apply the share twice.
            image->fillAmount = n;
            Stretch(*fill, axis, 0.0f, 1.0f);
        } else if (reverse) {
            Stretch(*fill, axis, 1.0f - n, 1.0f);
        } else {
            Stretch(*fill, axis, 0.0f, n);
        }
    }
    if (RectTransform* handle = handleRect.get(); handle && handle != own) {
        // Equal anchors pin the handle to one point on the axis: share 0.25 sits at 0.25, or at
        // 0.75 when reversed.
        const float at = reverse ? 1.0f - n : n;
        Stretch(*handle, axis, at, at);
    }
}

// ---------------------------------------------------------------- Scrollbar
float Scrollbar::Clamped(float v) const {
    v = std::clamp(v, 0.0f, 1.0f);
    // Steps include both ends, so there is one interval fewer than steps. With 5 steps, 0.6
    // becomes 2.4, rounds to 2 and gives 2 / 4 = 0.5.
    if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    v = Clamped(v);
    value = v;
    const bool changed = v != notifiedValue_;
    notifiedValue_ = v;
    if (changed && notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}
void Scrollbar::SetSize(float s) {
    size = std::clamp(s, 0.0f, 1.0f);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    value = Clamped(value);
    notifiedValue_ = value;
}

void Scrollbar::MoveTo(glm::vec2 p) {
    const Track t = TrackOf(*this, handleRect.get(), nullptr, direction);
    // The handle's start can travel only over the part of the track the handle does not cover. At
    // size 1 nothing is left, and the return below avoids dividing by zero.
    const float free = t.length * (1.0f - std::clamp(size, 0.0f, 1.0f));
    if (!t.valid || free <= 0.0f) return;
    SetValue((t.Along(p) - grabOffset_) / free);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    const Track t = TrackOf(*this, handleRect.get(), nullptr, direction);
    if (!t.valid) return;
    // On a 200 pixel track with size 0.2 and value 0.5 the handle covers 80 to 120. A press at 90
    // stores 10 and leaves the value at (90 - 10) / 160 = 0.5. A press at 150 stores 20 and gives
    // 0.8125, which puts the handle at 130 to 170.
    const float s = std::clamp(size, 0.0f, 1.0f);
    // On the handle the grab point is kept; elsewhere the handle's centre jumps to the pointer.
    grabOffset_ = OnHandle(handleRect.get(), e.position) ? t.Along(e.position) - value * (1.0f - s) * t.length
                                                         : s * t.length * 0.5f;
    MoveTo(e.position);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (IsInteractable()) MoveTo(e.position);
}

void Scrollbar::SyncFromFields() {
    // The second test also notices a changed numberOfSteps that leaves the current value between
    // two positions.
    if (value != notifiedValue_ || Clamped(value) != value) Set(value, true);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle || handle == GetComponent<RectTransform>()) return;
    const float s = std::clamp(size, 0.0f, 1.0f);
    // Value 0.5 with size 0.2 starts at 0.4 and ends at 0.6; value 1 ends exactly at 1, so the
    // handle stays inside its area.
    const float start = value * (1.0f - s);
    const int axis = AxisOf(direction);
    if (Reversed(direction))
        Stretch(*handle, axis, 1.0f - start - s, 1.0f - start);
    else
        Stretch(*handle, axis, start, start + s);
}

TW_COMPONENT(Slider, tw::Selectable) {
    r.Field("fillRect", &Slider::fillRect);
    r.Field("handleRect", &Slider::handleRect);
    r.Field("direction", &Slider::direction);
    r.Field("minValue", &Slider::minValue);
    r.Field("maxValue", &Slider::maxValue);
    r.Field("wholeNumbers", &Slider::wholeNumbers);
    r.Field("value", &Slider::value);
    r.Field("onValueChanged", &Slider::onValueChanged);
    r.Method("SetValue", &Slider::SetValue);
    r.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
    r.Method("SetNormalizedValue", &Slider::SetNormalizedValue);
}

// The notified value and the grab offset are not registered; OnEnable and the next press set them
// again.
TW_COMPONENT(Scrollbar, tw::Selectable) {
    r.Field("handleRect", &Scrollbar::handleRect);
    r.Field("direction", &Scrollbar::direction);
    r.Field("value", &Scrollbar::value);
    r.Field("size", &Scrollbar::size);
    r.Field("numberOfSteps", &Scrollbar::numberOfSteps);
    r.Field("onValueChanged", &Scrollbar::onValueChanged);
    r.Method("SetValue", &Scrollbar::SetValue);
    r.Method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify);
    r.Method("SetSize", &Scrollbar::SetSize);
}

}  // namespace tw
