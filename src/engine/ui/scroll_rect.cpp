/*
 * Scrolls a content rectangle inside a view by changing its anchoredPosition. Drags, the wheel,
 * the scrollbars and the position setters all end in MoveContent, which limits the step, writes
 * it, refreshes the scrollbars and raises onValueChanged if the normalised position changed.
 * Bounds and steps are in screen pixels, and ContentPixelScale converts them to the units of
 * anchoredPosition. UpdateVisuals links the scrollbars and then makes a zero step, which brings
 * the content back into range after a change of size.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"

namespace tw {
namespace {

// Tolerance in screen pixels, so rounding errors neither trigger corrections nor count as hidden
// content.
constexpr float kEpsilon = 0.001f;

}  // namespace

// Without a viewport the object's own rect is the view. Callers test valid before they use the
// result.
ScrollRect::Bounds ScrollRect::ViewBounds() {
    RectTransform* v = viewport.get();
    GameObject* g = v ? v->gameObject() : gameObject();
    auto f = ui_layout::FrameOf(*g);
    if (!f) return {};
    return {{f->rect.x, f->rect.y}, {f->rect.x + f->rect.width, f->rect.y + f->rect.height}, true};
}

ScrollRect::Bounds ScrollRect::ContentBounds() {
    RectTransform* c = content.get();
    if (!c) return {};
    auto f = ui_layout::FrameOf(*c->gameObject());
    if (!f) return {};
    Bounds b{{f->rect.x, f->rect.y}, {f->rect.x + f->rect.width, f->rect.y + f->rect.height}, true};
    // A content smaller than the view counts as the view's size, grown around its pivot.
    const Bounds view = ViewBounds();
    if (!view.valid) return b;
    for (int a = 0; a < 2; ++a) {
        // With a 300 high view, a 200 high content and pivot 1, the missing 100 all goes below, so
        // a short list stays at the top of the view. Afterwards the content is never smaller than
        // a valid view.
        const float excess = (view.max[a] - view.min[a]) - (b.max[a] - b.min[a]);
        if (excess > 0) {
            b.min[a] -= excess * c->pivot[a];
            b.max[a] += excess * (1.0f - c->pivot[a]);
        }
    }
    return b;
}

// Pixels per unit of the content's parent, because anchoredPosition is measured in the parent's
// units. Scales close to zero become 1, since callers divide by the result.
glm::vec2 ScrollRect::ContentPixelScale() {
    RectTransform* c = content.get();
    Transform* parent = c ? c->transform()->parent() : nullptr;
    if (!parent) return glm::vec2(1.0f);
    auto f = ui_layout::FrameOf(*parent->gameObject());
    glm::vec2 s = f ? f->scale : glm::vec2(1.0f);
    for (int a = 0; a < 2; ++a)
        if (std::abs(s[a]) < 1e-6f) s[a] = 1.0f;
    return s;
}

glm::vec2 ScrollRect::GetNormalizedPosition() {
    const Bounds cb = ContentBounds(), vb = ViewBounds();
    glm::vec2 out(0.0f);
    if (!cb.valid || !vb.valid) return out;
    for (int a = 0; a < 2; ++a) {
        // The length that does not fit in the view. With content 500, view 300 and the content
        // starting 50 below the view, the position is 50 / 200 = 0.25; 0 shows the left or bottom
        // end, 1 the right or top. With nothing hidden there is no ratio to take, so one of the
        // ends is reported.
        const float hidden = (cb.max[a] - cb.min[a]) - (vb.max[a] - vb.min[a]);
        if (hidden <= kEpsilon)
            out[a] = vb.min[a] > cb.min[a] + kEpsilon ? 1.0f : 0.0f;
        else
            out[a] = (vb.min[a] - cb.min[a]) / hidden;
    }
    return out;
}

void ScrollRect::MoveContent(glm::vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (movementType != MovementType::Unrestricted) {
        const Bounds cb = ContentBounds(), vb = ViewBounds();
        if (cb.valid && vb.valid)
            for (int a = 0; a < 2; ++a) {
                // Where the content's edges would land. If a gap would open at either end, the
                // step is cut back to close it: view 0 to 100, content -50 to 150 and a step of 80
                // put the lower edge at 30, so the step becomes 50.
                const float lo = cb.min[a] + delta[a], hi = cb.max[a] + delta[a];
                if (vb.min[a] - lo < -kEpsilon)
                    delta[a] += vb.min[a] - lo;
                else if (vb.max[a] - hi > kEpsilon)
                    delta[a] += vb.max[a] - hi;
            }
    }
    if (delta != glm::vec2(0.0f)) c->anchoredPosition += delta / ContentPixelScale();
    // Runs before the event, so listeners find the scrollbars already matching the new position.
    UpdateScrollbars();
    const glm::vec2 now = GetNormalizedPosition();
    // The first call after enabling only records the position, so the initial layout raises no
    // event.
    if (!primed_) {
        primed_ = true;
        lastNotified_ = now;
    } else if (now != lastNotified_) {
        // Stored before the event is raised, so a listener that scrolls again is compared with the
        // position just reported.
        lastNotified_ = now;
        onValueChanged.Invoke(now);
    }
}

void ScrollRect::SetAxis(int axis, float value) {
    const Bounds cb = ContentBounds(), vb = ViewBounds();
    if (!cb.valid || !vb.valid) return;
    const float hidden = (cb.max[axis] - cb.min[axis]) - (vb.max[axis] - vb.min[axis]);
    if (hidden <= 0) return;
    glm::vec2 delta(0.0f);
    // The content's wanted lower edge minus its present one. With the view at 0, 200 hidden and
    // value 0.25, that edge should be at -50. Values outside 0 to 1 are limited by MoveContent
    // unless movement is unrestricted.
    delta[axis] = (vb.min[axis] - value * hidden) - cb.min[axis];
    MoveContent(delta);
}

// Two separate moves, so a change on both axes can raise onValueChanged twice.
void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    SetAxis(0, p.x);
    SetAxis(1, p.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetAxis(0, x);
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetAxis(1, y);
}

void ScrollRect::UpdateScrollbars() {
    const Bounds cb = ContentBounds(), vb = ViewBounds();
    if (!cb.valid || !vb.valid) return;
    const glm::vec2 n = GetNormalizedPosition();
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    for (int a = 0; a < 2; ++a) {
        if (!bars[a]) continue;
        const float contentSize = cb.max[a] - cb.min[a];
        // The handle covers the visible fraction: a view of 300 over a content of 500 gives 0.6.
        bars[a]->SetSize(contentSize > 0 ? (vb.max[a] - vb.min[a]) / contentSize : 1.0f);
        // A notifying setter would call the listener added in UpdateVisuals, which leads through
        // SetAxis and MoveContent back to here.
        bars[a]->SetValueWithoutNotify(n[a]);
    }
}

// Works on the remembered scrollbars, not the public fields, which may already point to others.
// The listener ids belong to the remembered ones.
void ScrollRect::Unlink() {
    if (Scrollbar* h = linkedH_.get()) h->onValueChanged.RemoveListener(listenerH_);
    if (Scrollbar* v = linkedV_.get()) v->onValueChanged.RemoveListener(listenerV_);
    linkedH_ = nullptr;
    linkedV_ = nullptr;
}

void ScrollRect::OnEnable() {
    if (UiSystem* ui = UiSystem::Of(world())) ui->RegisterControl(*this);
    dragging_ = false;
    primed_ = false;
    // Links held by a copied original belong to it; this component makes its own at the next layout.
    linkedH_ = nullptr;
    linkedV_ = nullptr;
}

void ScrollRect::OnDisable() {
    Unlink();
    if (UiSystem* ui = UiSystem::Of(world())) ui->UnregisterControl(*this);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c) return;
    dragging_ = true;
    dragStartPointer_ = e.position;
    dragStartContent_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    const glm::vec2 scale = ContentPixelScale();
    // Measured from the start of the drag rather than the last event, so distance lost at a limit
    // does not add up and the content stays under the pointer on the way back. A 30 pixel drag at
    // scale 2 moves 15 units.
    glm::vec2 target = dragStartContent_ + (e.position - dragStartPointer_) / scale;
    // A locked axis aims at its present position, which makes its step zero.
    if (!horizontal) target.x = c->anchoredPosition.x;
    if (!vertical) target.y = c->anchoredPosition.y;
    MoveContent((target - c->anchoredPosition) * scale);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    glm::vec2 d = e.scrollDelta;
    // A vertical-only list scrolls with either wheel axis, and likewise a horizontal one.
    if (vertical && !horizontal) d = glm::vec2(0.0f, std::abs(d.x) > std::abs(d.y) ? d.x : d.y);
    // The larger movement wins and a tie keeps the list's own axis: (1, -3) scrolls a horizontal
    // list by -3.
    if (horizontal && !vertical) d = glm::vec2(std::abs(d.y) > std::abs(d.x) ? d.y : d.x, 0.0f);
    // Wheel up brings the top of the content into view: the content moves down.
    MoveContent(glm::vec2(d.x, -d.y) * scrollSensitivity * ContentPixelScale());
}

void ScrollRect::UpdateVisuals() {
    // Scrollbars can be reassigned at run time, so the links are compared at each call and rebuilt
    // only when one differs.
    if (linkedH_ != horizontalScrollbar || linkedV_ != verticalScrollbar) {
        Unlink();
        const Ref<ScrollRect> self(this);
        if (Scrollbar* h = horizontalScrollbar.get()) {
            // The listener holds a Ref and tests it on each call instead of keeping a bare pointer
            // to this component.
            listenerH_ = h->onValueChanged.AddListener([self](float v) {
                if (ScrollRect* s = self.get()) s->SetAxis(0, v);
            });
            linkedH_ = h;
        }
        if (Scrollbar* v = verticalScrollbar.get()) {
            listenerV_ = v->onValueChanged.AddListener([self](float value) {
                if (ScrollRect* s = self.get()) s->SetAxis(1, value);
            });
            linkedV_ = v;
        }
    }
    // A zero step still applies the limits, updates the scrollbars and reports changes that came
    // from elsewhere, such as items added to the content.
    MoveContent(glm::vec2(0.0f));
}

TW_COMPONENT(ScrollRect, tw::Component) {
    r.Field("content", &ScrollRect::content);
    r.Field("viewport", &ScrollRect::viewport);
    r.Field("horizontal", &ScrollRect::horizontal);
    r.Field("vertical", &ScrollRect::vertical);
    r.Field("movementType", &ScrollRect::movementType);
    r.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    r.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
    r.Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
    r.Field("onValueChanged", &ScrollRect::onValueChanged);
    r.Method("GetNormalizedPosition", &ScrollRect::GetNormalizedPosition);
    r.Method("SetNormalizedPosition", &ScrollRect::SetNormalizedPosition);
    r.Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
    r.Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}

}  // namespace tw
