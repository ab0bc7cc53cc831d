// Layout of canvases: scale factor, anchors and pivots, groups and masks, and the RectTransform,
// Canvas, CanvasGroup and RectMask2D components that carry them.
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace tw {

// Turns a canvas hierarchy into screen rectangles. RootFrame starts from the screen size and scale
// factor, and ChildFrame derives each object's frame from its parent's, carrying alpha,
// interaction flags and the clip downwards. A parent's layout group has to run before its
// children's frames are taken, since it writes the anchors and offsets they are built from. Asking
// for a frame also writes: it can update Transforms, sizeDelta and anchoredPosition along the way.
struct UiLayoutAccess {
    static glm::vec2 Sync(RectTransform& rt, glm::vec2 ref) { return rt.SyncLocalPosition(ref); }
};

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Touching edges count as no overlap: x spans 0..10 and 10..20 give x0 = x1 = 10. Without this
    // exit, disjoint rects would get negative sizes.
    if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Skips disabled components instead of stopping at the first of the type, so an enabled one behind
// a disabled one is still found.
template <class T>
T* Enabled(const GameObject& g) {
    for (T* c : g.GetComponents<T>())
        if (c->enabled()) return c;
    return nullptr;
}

void ApplyGroupAndMask(const GameObject& g, UiFrame& f) {
    if (CanvasGroup* group = Enabled<CanvasGroup>(g)) {
        // Ignoring parents replaces the inherited values, otherwise they combine: 0.5 under 0.5
        // gives alpha 0.25, or 0.5 when ignoring. The clip is inherited either way.
        if (group->ignoreParentGroups) {
            f.alpha = group->alpha;
            f.blocksRaycasts = group->blocksRaycasts;
            f.interactable = group->interactable;
        } else {
            f.alpha *= group->alpha;
            f.blocksRaycasts = f.blocksRaycasts && group->blocksRaycasts;
            f.interactable = f.interactable && group->interactable;
        }
    }
    if (Enabled<RectMask2D>(g)) {
        // Needs f.rect to be final, so callers place the rect first. Nested masks can only narrow
        // the clip.
        f.clip = f.clipped ? Intersect(f.clip, f.rect) : f.rect;
        f.clipped = true;
    }
}

void PlaceRect(UiFrame& f) {
    const glm::vec2 a = f.pivotPx + f.scale * (-f.pivot * f.size);
    const glm::vec2 b = f.pivotPx + f.scale * ((glm::vec2(1.0f) - f.pivot) * f.size);
    // A negative scale swaps the corners, so they are sorted again. With pivotPx 100, pivot 0.5
    // and size 40, scale 2 gives 60 and 140, and scale -2 gives 140 and 60; both end as x 60,
    // width 80.
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    f.rect = Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The current size of a RectTransform inside a parent of `parentSize`.
glm::vec2 SizeIn(const RectTransform& rt, glm::vec2 parentSize) {
    return (rt.anchorMax - rt.anchorMin) * parentSize + rt.sizeDelta;
}

void FitContent(GameObject& g, RectTransform& rt, glm::vec2 parentSize) {
    ContentSizeFitter* fitter = Enabled<ContentSizeFitter>(g);
    if (!fitter) return;
    LayoutGroup* group = Enabled<LayoutGroup>(g);
    if (!group) return;
    // Measured once from the size before fitting, so writing the x axis below does not influence
    // the y result.
    const glm::vec2 preferred = group->PreferredSize(SizeIn(rt, parentSize));
    const glm::vec2 span = (rt.anchorMax - rt.anchorMin) * parentSize;
    // Solves size = span + sizeDelta for sizeDelta: a preferred width of 300 with anchors spanning
    // 200 stores 100.
    if (fitter->horizontalFit == ContentSizeFitter::FitMode::PreferredSize)
        rt.sizeDelta.x = preferred.x - span.x;
    if (fitter->verticalFit == ContentSizeFitter::FitMode::PreferredSize)
        rt.sizeDelta.y = preferred.y - span.y;
}

}  // namespace

namespace ui_layout {

glm::vec2 ScreenSizeOf(const World* world) {
    if (UiSystem* ui = UiSystem::Of(world)) return ui->screenSize();
    ScreenInfo s = Platform().Screen();
    return glm::vec2(float(std::max(1, s.width)), float(std::max(1, s.height)));
}

Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    // Keeps climbing after a hit, so the last canvas found, the outermost, wins over nested ones.
    for (const Transform* t = object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

UiFrame RootFrame(Canvas& canvas, glm::vec2 screen) {
    screen = glm::max(screen, glm::vec2(1.0f));
    const float s = canvas.ScaleFactorFor(screen);
    UiFrame f;
    f.canvas = &canvas;
    f.scale = glm::vec2(s);
    // Size in canvas units: a 1920x1080 screen at scale 2 is 960x540 units.
    f.size = screen / s;
    f.pivot = glm::vec2(0.5f);
    f.pivotPx = screen * 0.5f;
    f.rect = Rect{0, 0, screen.x, screen.y};

    // The canvas object sits at the screen centre, scaled to pixels, so that its children's world
    // positions are screen pixels.
    Transform* t = canvas.transform();
    const glm::vec3 wantPos(f.pivotPx, t->position().z);
    if (t->position() != wantPos) t->SetPosition(wantPos);
    if (t->rotation() != glm::quat(1, 0, 0, 0)) t->SetRotation(glm::quat(1, 0, 0, 0));
    glm::vec3 parentScale = t->parent() ? t->parent()->lossyScale() : glm::vec3(1.0f);
    glm::vec3 wantScale(s);
    // Divides out the parent's scale so the canvas ends at s overall: s = 2 under a parent scaled
    // 4 needs 0.5. An axis with zero parent scale keeps plain s to avoid dividing by zero.
    for (int i = 0; i < 3; ++i)
        if (parentScale[i] != 0.0f) wantScale[i] = s / parentScale[i];
    if (t->localScale() != wantScale) t->SetLocalScale(wantScale);
    if (RectTransform* rt = canvas.GetComponent<RectTransform>()) {
        // Overwritten on each call, so values set by hand on the canvas's own RectTransform do not
        // last.
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
        rt->pivot = glm::vec2(0.5f);
        rt->sizeDelta = f.size;
        rt->anchoredPosition = f.size * 0.5f;
    }
    ApplyGroupAndMask(*canvas.gameObject(), f);
    return f;
}

UiFrame ChildFrame(const UiFrame& parent, GameObject& child) {
    UiFrame f = parent;
    Transform* t = child.transform();
    const glm::vec3 lp = t->localPosition();
    glm::vec2 local;
    if (RectTransform* rt = child.GetComponent<RectTransform>()) {
        // Must precede the size computation below, because it may rewrite sizeDelta.
        FitContent(child, *rt, parent.size);
        // Offsets here are measured from the parent's pivot. For a parent of width 200 with pivot
        // 0.5, pmin is -100; anchors 0 and 1 give -100 and 100, and a sizeDelta of -20 gives width
        // 180.
        const glm::vec2 pmin = -parent.pivot * parent.size;
        const glm::vec2 amin = pmin + rt->anchorMin * parent.size;
        const glm::vec2 amax = pmin + rt->anchorMax * parent.size;
        f.size = amax - amin + rt->sizeDelta;
        f.pivot = rt->pivot;
        local = UiLayoutAccess::Sync(*rt, amin + (amax - amin) * rt->pivot);
    } else {
        local = glm::vec2(lp);
    }
    f.pivotPx = parent.pivotPx + parent.scale * local;
    f.scale = parent.scale * glm::vec2(t->localScale());
    PlaceRect(f);
    // Comes after PlaceRect because a mask clips to the rect just computed.
    ApplyGroupAndMask(child, f);
    return f;
}

void ArrangeChildren(GameObject& parent, const UiFrame& frame) {
    if (LayoutGroup* group = Enabled<LayoutGroup>(parent)) group->Arrange(frame.size);
}

std::optional<UiFrame> FrameOf(GameObject& object, glm::vec2 screen) {
    Canvas* root = RootCanvasOf(object);
    if (!root) return std::nullopt;
    std::vector<GameObject*> chain;
    for (Transform* t = object.transform(); t; t = t->parent()) {
        chain.push_back(t->gameObject());
        // Stops at the root canvas; whatever lies above it is accounted for in RootFrame.
        if (t->gameObject() == root->gameObject()) break;
    }
    std::reverse(chain.begin(), chain.end());
    UiFrame f = RootFrame(*root, screen);
    // Starts at 1 because chain[0] is the canvas itself, whose frame RootFrame has already
    // produced.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        ArrangeChildren(*chain[i - 1], f);
        f = ChildFrame(f, *chain[i]);
    }
    return f;
}

std::optional<UiFrame> FrameOf(GameObject& object) {
    return FrameOf(object, ScreenSizeOf(object.world()));
}

}  // namespace ui_layout

// ---------------------------------------------------------------- RectTransform
glm::vec2 RectTransform::SyncLocalPosition(glm::vec2 ref) {
    Transform* t = transform();
    const glm::vec3 lp = t->localPosition();
    const glm::vec2 placed(lp);
    if (!synced_) {
        if (anchoredPosition == glm::vec2(0.0f) && placed != glm::vec2(0.0f)) anchoredPosition = placed - ref;
    } else if (anchoredPosition == lastAnchored_ && placed != lastLocal_) {
        // Only the Transform moved since the last layout, so the offset follows it: with ref 20, a
        // move to 50 stores 30. If only ref changed, this branch is skipped and the object moves
        // along with its anchors.
        anchoredPosition = placed - ref;
    }
    const glm::vec2 want = ref + anchoredPosition;
    if (placed != want) t->SetLocalPosition(glm::vec3(want, lp.z));
    // Remembers what this pass settled on, so the next one can tell an outside move from its own
    // write.
    lastLocal_ = want;
    lastAnchored_ = anchoredPosition;
    synced_ = true;
    return want;
}

Rect RectTransform::rect() {
    auto f = ui_layout::FrameOf(*gameObject());
    if (!f) return Rect{};
    // The pivot is the origin: size 100x40 with pivot (0.5, 0) gives x -50, y 0.
    return Rect{-f->pivot.x * f->size.x, -f->pivot.y * f->size.y, f->size.x, f->size.y};
}

Rect RectTransform::screenRect() {
    auto f = ui_layout::FrameOf(*gameObject());
    return f ? f->rect : Rect{};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    glm::vec2 parentSize(0.0f);
    if (Transform* p = transform()->parent())
        if (auto f = ui_layout::FrameOf(*p->gameObject())) parentSize = f->size;
    // Inverse of the size rule: for 300 in a parent of 400 with anchors 0.25 to 0.75, sizeDelta
    // becomes 100. Without a parent frame, parentSize is zero and sizeDelta is the size itself.
    sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetAsLastSibling() {
    if (transform()->parent()) transform()->SetSiblingIndex(transform()->parent()->childCount() - 1);
}

void RectTransform::SetAsFirstSibling() {
    transform()->SetSiblingIndex(0);
}

// ---------------------------------------------------------------- Canvas and groups
namespace {
// Shared by all canvases, in both scale modes.
float g_uiScale = 1.0f;
}  // namespace

void SetUiScale(float scale) {
    // Clamping would let NaN through, so non-finite input falls back to 1.
    g_uiScale = std::isfinite(scale) ? std::clamp(scale, kMinUiScale, kMaxUiScale) : 1.0f;
}

float UiScale() {
    return g_uiScale;
}

float Canvas::ScaleFactorFor(glm::vec2 screen) const {
    // The floor keeps the factor positive, since RootFrame divides the screen size by it.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor * g_uiScale, 1e-4f);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return g_uiScale;
    screen = glm::max(screen, glm::vec2(1.0f));
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blends the axis ratios in log space, so doubling one axis and halving the other cancel out
    // at 0.5. For reference 800x600 on a 1600x600 screen, match 0 gives 2, match 1 gives 1 and 0.5
    // gives about 1.41.
    return std::exp2(lw + (lh - lw) * m) * g_uiScale;
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Of(world())) ui->RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Of(world())) ui->UnregisterCanvas(*this);
}

bool GroupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Tested before ignoreParentGroups, so a group that ignores its parents can still
            // block interaction itself.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

// The sync state (lastLocal_, lastAnchored_, synced_) is not registered, only the fields that
// describe the rectangle.
TW_COMPONENT(RectTransform, tw::Component) {
    r.Field("anchorMin", &RectTransform::anchorMin);
    r.Field("anchorMax", &RectTransform::anchorMax);
    r.Field("pivot", &RectTransform::pivot);
    r.Field("anchoredPosition", &RectTransform::anchoredPosition);
    r.Field("sizeDelta", &RectTransform::sizeDelta);
    r.Method("GetWidth", &RectTransform::GetWidth);
    r.Method("GetHeight", &RectTransform::GetHeight);
    r.Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors);
    r.Method("SetAsLastSibling", &RectTransform::SetAsLastSibling);
    r.Method("SetAsFirstSibling", &RectTransform::SetAsFirstSibling);
}

TW_COMPONENT(Canvas, tw::Component) {
    r.Field("sortingOrder", &Canvas::sortingOrder);
    r.Field("uiScaleMode", &Canvas::uiScaleMode);
    r.Field("referenceResolution", &Canvas::referenceResolution);
    r.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    r.Field("scaleFactor", &Canvas::scaleFactor);
}

TW_COMPONENT(CanvasGroup, tw::Component) {
    r.Field("alpha", &CanvasGroup::alpha);
    r.Field("interactable", &CanvasGroup::interactable);
    r.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    r.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Has no fields to register: ApplyGroupAndMask looks only at whether an enabled one is present.
TW_COMPONENT(RectMask2D, tw::Component) {}

}  // namespace tw
