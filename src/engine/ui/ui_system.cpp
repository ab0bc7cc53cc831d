// The user interface's engine system.
//
// Sections: lookup and registration · input queue · layout and hit testing · event delivery helpers ·
// pointer events · keyboard and focus · scene-object presses · queries and console helpers · drawing.
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/services.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace tw {

// ---------------------------------------------------------------- lookup and registration
UiSystem::UiSystem(World& world) : world_(world) {
    // Components enabled before the system was plugged in could not register themselves.
    for (Canvas* c : world_.FindObjectsOfType<Canvas>()) canvases_.emplace_back(c);
    // The dynamic_cast finds the UiControl side of a component once; each entry keeps it beside
    // the reference, so later passes check the reference for life and call the interface without
    // casting again.
    for (Component* c : world_.FindObjectsOfType<Component>())
        if (auto* control = dynamic_cast<UiControl*>(c)) controls_.push_back({c, control});
}

UiSystem::~UiSystem() = default;

// A null world gives nullptr, so Current() can pass on World::Current() unchecked.
UiSystem* UiSystem::Of(const World* world) {
    return world ? world->GetSystem<UiSystem>() : nullptr;
}

UiSystem* UiSystem::Current() {
    return Of(World::Current());
}

InputField* UiSystem::focusedInputField() const {
    return focused_.get();
}

// Once set, this size replaces the platform's in screenSize(). Each axis is raised to at least 1:
// (0, 600) is kept as (1, 600).
void UiSystem::SetScreenSize(glm::vec2 pixels) {
    screenOverride_ = glm::max(pixels, glm::vec2(1.0f));
}

glm::vec2 UiSystem::screenSize() const {
    if (screenOverride_) return *screenOverride_;
    const ScreenInfo s = Platform().Screen();
    return glm::vec2(float(std::max(1, s.width)), float(std::max(1, s.height)));
}

namespace {

// Compares by object identity; an item already listed keeps its place and the list stays as it
// was.
template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
    for (const Ref<T>& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}

// Also sweeps out entries whose object is gone, so dead references do not pile up.
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [item](const Ref<T>& r) { return r.get() == item || !r.get(); }),
               list.end());
}

}  // namespace

void UiSystem::RegisterCanvas(Canvas& canvas) {
    AddUnique(canvases_, &canvas);
}
void UiSystem::UnregisterCanvas(Canvas& canvas) {
    RemoveItem(canvases_, &canvas);
}
// Registering twice has no effect, and a component that does not implement UiControl is ignored
// without a message.
void UiSystem::RegisterControl(Component& control) {
    for (const Control& c : controls_)
        if (c.ref.get() == &control) return;
    if (auto* ui = dynamic_cast<UiControl*>(&control)) controls_.push_back({&control, ui});
}
void UiSystem::UnregisterControl(Component& control) {
    controls_.erase(std::remove_if(controls_.begin(), controls_.end(),
                                   [&control](const Control& c) {
                                       // A dead entry must go too: its `control` pointer is only
                                       // usable while `ref` still resolves.
                                       Component* live = c.ref.get();
                                       return live == &control || !live;
                                   }),
                    controls_.end());
}

// ---------------------------------------------------------------- input queue
void UiSystem::PointerDown(glm::vec2 p) {
    queue_.push_back({EventType::Down, p, {}});
}
void UiSystem::PointerMove(glm::vec2 p) {
    queue_.push_back({EventType::Move, p, {}});
}
void UiSystem::PointerUp(glm::vec2 p) {
    queue_.push_back({EventType::Up, p, {}});
}
void UiSystem::PointerScroll(glm::vec2 delta) {
    // Here `vec` carries the scroll amount, not a position; HandleScroll applies it at the last
    // known pointer position.
    queue_.push_back({EventType::Scroll, delta, {}});
}
void UiSystem::InjectText(std::string_view utf8) {
    // The text is copied because the caller's view may not outlive this call.
    queue_.push_back({EventType::Text, {}, std::string(utf8)});
}
void UiSystem::Submit() {
    queue_.push_back({EventType::Submit, {}, {}});
}

void UiSystem::ProcessInput() {
    // A handler that calls back into ProcessInput returns here at once; whatever it queued is
    // picked up by the outer call's loop.
    if (processing_) return;
    processing_ = true;
    // A copy, because change events may enable or disable controls; kept to spare an allocation a frame.
    scratch_.assign(controls_.begin(), controls_.end());
    // Field values are synced before any event is handled, so handlers meet values already clamped
    // and announced. The reference is tested entry by entry because an earlier callback may have
    // destroyed or disabled a later control.
    for (const Control& entry : scratch_)
        if (Component* c = entry.ref.get(); c && c->isActiveAndEnabled())
            world_.Guard(c, "SyncFromFields", [&] { entry.control->SyncFromFields(); });
    // Runs until the queue is empty, including events that handlers add meanwhile. Each event is
    // moved out and popped before dispatch, so a handler that queues more cannot disturb the one
    // in hand.
    while (!queue_.empty()) {
        QueuedEvent e = std::move(queue_.front());
        queue_.pop_front();
        switch (e.type) {
            case EventType::Down:
                HandleDown(e.vec);
                break;
            case EventType::Move:
                HandleMove(e.vec);
                break;
            case EventType::Up:
                HandleUp(e.vec);
                break;
            case EventType::Scroll:
                HandleScroll(e.vec);
                break;
            case EventType::Text:
                HandleText(e.text);
                break;
            case EventType::Submit:
                HandleSubmit();
                break;
        }
    }
    // Key edges last a frame; a second call within the same frame must not repeat them.
    const std::int64_t frame = world_.clock().frameCount;
    // Polled after the queue, so the keys go to the field that this frame's events left focused.
    // The frame is marked only when a field has focus: a call without one does not use up the
    // frame's keys.
    if (InputField* f = focused_.get(); f && frame != keysPolledFrame_) {
        keysPolledFrame_ = frame;
        PlatformServices& p = Platform();
        if (p.GetKeyDown("Backspace")) f->Backspace();
        if (p.GetKeyDown("Return") || p.GetKeyDown("Enter")) f->DeactivateInputField();
    }
    processing_ = false;
}

// Layers and tints are results of the last Rebuild and describe the old scene; the next Rebuild
// fills them again. The canvas and control registrations are left alone.
void UiSystem::OnSceneLoaded() {
    ResetPointer();
    layers_.clear();
    tints_.clear();
}

// Forgets the press, hover, selection and focus silently: no exit, up or onEndEdit event is
// raised. The position survives so that the next move's delta is measured from where the pointer
// really was.
void UiSystem::ResetPointer() {
    const glm::vec2 at = pointer_.position;
    pointer_ = PointerEventData{};
    pointer_.position = at;
    pressed_ = false;
    hovered_.clear();
    selected_ = nullptr;
    focused_ = nullptr;
}

// ---------------------------------------------------------------- layout and hit testing
void UiSystem::UpdateControls() {
    // Uses its own buffer, not scratch_: a change event raised during ProcessInput's sync pass may
    // call ScreenRectOf, which lands here while scratch_ is still being walked.
    visualsScratch_.assign(controls_.begin(), controls_.end());
    for (const Control& entry : visualsScratch_)
        if (Component* c = entry.ref.get(); c && c->isActiveAndEnabled())
            world_.Guard(c, "UpdateVisuals", [&] { entry.control->UpdateVisuals(); });
}

// Lists the active root canvases from bottom to top. Nested canvases are skipped, since Visit
// reaches them through their root canvas's hierarchy.
std::vector<Canvas*> UiSystem::RootCanvasesInOrder() {
    struct Entry {
        Canvas* canvas;
        std::vector<int> path;  // root index, then sibling indices: hierarchy order
    };
    std::vector<Entry> entries;
    const std::vector<Transform*>& roots = world_.RootTransforms();
    for (const Ref<Canvas>& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled() || ui_layout::RootCanvasOf(*c->gameObject()) != c) continue;
        Entry e{c, {}};
        const Transform* t = c->transform();
        // Collects sibling indices from the canvas upwards, then the index of its root, and
        // reverses them. A canvas that is the first child of the second root gets {1, 0}, which
        // sorts after {0, 3} and after its own parent's {1}.
        for (; t->parent(); t = t->parent()) e.path.push_back(t->GetSiblingIndex());
        e.path.push_back(int(std::find(roots.begin(), roots.end(), t) - roots.begin()));
        std::reverse(e.path.begin(), e.path.end());
        entries.push_back(std::move(e));
    }
    // The sorting order decides first, the hierarchy path breaks ties. Order 0 at {2}, order 0 at
    // {1, 0} and order 5 at {0} come out as {1, 0}, {2}, {0}, the last one on top.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    for (const Entry& e : entries) out.push_back(e.canvas);
    return out;
}

// Refreshes everything that hit testing and drawing read. UpdateVisuals comes first because
// controls may move their rects there, as a slider does with its fill and handle; only then are
// frames computed. Raycast reads layers_ as they stand, so callers rebuild before it.
void UiSystem::Rebuild(glm::vec2 screen) {
    UpdateControls();
    tints_.clear();
    for (const Control& entry : controls_)
        if (Component* c = entry.ref.get(); c && c->isActiveAndEnabled()) entry.control->CollectTints(tints_);
    layers_.clear();
    for (Canvas* canvas : RootCanvasesInOrder()) {
        Layer layer{canvas, {}};
        Visit(*canvas->gameObject(), ui_layout::RootFrame(*canvas, screen), layer);
        layers_.push_back(std::move(layer));
    }
}

// Walks depth first, adding an object's graphics before those of its children, so children are
// drawn over their parent and later siblings over earlier ones.
void UiSystem::Visit(GameObject& object, const UiFrame& frame, Layer& layer) {
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->enabled()) layer.items.push_back(DrawItem{g, frame});
    // Must precede the loop, so that the child frames are computed from the arranged positions.
    ui_layout::ArrangeChildren(object, frame);
    for (Transform* child : object.transform()->children()) {
        GameObject& c = *child->gameObject();
        // An inactive child drops its whole subtree, whereas a disabled graphic above hides only
        // itself.
        if (c.activeSelf()) Visit(c, ui_layout::ChildFrame(frame, c), layer);
    }
}

// Walks layers and items in reverse drawing order, so the first match is the topmost graphic under
// the point.
RaycastResult UiSystem::Raycast(glm::vec2 p) {
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer)
        for (auto item = layer->items.rbegin(); item != layer->items.rend(); ++item) {
            // A graphic that fails one of these tests is passed over, and the search goes on to
            // what lies beneath it.
            if (!item->graphic->raycastTarget || !item->frame.blocksRaycasts || !item->frame.Hits(p))
                continue;
            return RaycastResult{item->graphic->gameObject(), p, layer->canvas->sortingOrder};
        }
    return RaycastResult{nullptr, p, 0};
}

// Rebuilds first, so the answer reflects the present layout and not that of the last event or
// drawn frame.
GameObject* UiSystem::RaycastUi(glm::vec2 p) {
    Rebuild(screenSize());
    return Raycast(p).gameObject.get();
}

// ---------------------------------------------------------------- event delivery helpers
namespace {

template <class H>
bool HasHandler(const GameObject& g) {
    for (Component* c : g.GetComponents<Component>())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c)) return true;
    return false;
}

// Calls `fn` on every active, enabled component of `g` that implements H. Returns whether any did.
template <class H, class Fn>
bool Execute(GameObject* g, const char* what, Fn&& fn) {
    if (!g || !g->activeInHierarchy()) return false;
    // Targets are gathered as references before any call, because a handler may destroy or disable
    // its neighbours; each is checked again just before its turn. The result tells whether targets
    // were found, even if one was then skipped or threw.
    std::vector<Ref<Component>> targets;
    for (Component* c : g->GetComponents<Component>())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c)) targets.emplace_back(c);
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Caught per component, so one failing handler is logged and the remaining ones still get
        // the event.
        try {
            fn(*dynamic_cast<H*>(c));
        } catch (const std::exception& e) {
            LogHookError(c, what, e.what());
        }
    }
    return !targets.empty();
}

// The first object from `g` up through its ancestors with a handler of H.
template <class H>
GameObject* HandlerUp(GameObject* g) {
    // Objects without an enabled handler are climbed past, which is how a press on a button's
    // label reaches the button.
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        if (t->gameObject()->activeInHierarchy() && HasHandler<H>(*t->gameObject())) return t->gameObject();
    return nullptr;
}

// Returns the object that took the event, which HandleDown records as the pressed one.
template <class H, class Fn>
GameObject* ExecuteUp(GameObject* g, const char* what, Fn&& fn) {
    GameObject* h = HandlerUp<H>(g);
    if (h) Execute<H>(h, what, std::forward<Fn>(fn));
    return h;
}

// The nearest ancestor of `a` that `b` also sits under: for Panel/Button/Label and Panel/Icon it
// is Panel. Objects in separate hierarchies give nullptr.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        if (b->transform()->IsChildOf(t)) return t->gameObject();
    return nullptr;
}

// Only active and enabled count here; a control that is not interactable is still found.
Selectable* SelectableUp(GameObject* g) {
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        for (Selectable* s : t->gameObject()->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- pointer events
void UiSystem::UpdateHover(GameObject* now) {
    PointerEventData& e = pointer_;
    // The test on hovered_ matters when the entered object was destroyed: its reference then reads
    // null and equals a null `now`, yet surviving ancestors in hovered_ still need their exit
    // event.
    if (now == e.pointerEnter.get() && (now || hovered_.empty())) return;
    if (!now || !e.pointerEnter.get()) {
        std::vector<Ref<GameObject>> leaving;
        // The list is emptied before the handlers run, so they see no stale hover entries. When
        // the old object is gone but `now` exists, everything exits here and the whole chain of
        // `now` is entered below.
        leaving.swap(hovered_);
        for (const Ref<GameObject>& r : leaving)
            Execute<IPointerExitHandler>(r.get(), "OnPointerExit",
                                         [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        e.pointerEnter = nullptr;
        if (!now) return;
    }
    // Shared ancestors get neither event: moving from Panel/A to Panel/B exits A and enters B
    // while Panel stays hovered. Without a common object, both loops run up to the root.
    GameObject* common = CommonRoot(e.pointerEnter.get(), now);
    for (Transform* t = e.pointerEnter.get() ? e.pointerEnter->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (g == common) break;
        Execute<IPointerExitHandler>(g, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        std::erase_if(hovered_, [g](const Ref<GameObject>& r) { return r.get() == g || !r.get(); });
    }
    e.pointerEnter = now;
    // Enter events go from the innermost object outwards; each object is recorded so that it can
    // get its exit later, even if its hierarchy has changed by then.
    for (Transform* t = now->transform(); t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (g == common) break;
        Execute<IPointerEnterHandler>(g, "OnPointerEnter",
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
        hovered_.emplace_back(g);
    }
}

void UiSystem::HandleDown(glm::vec2 p) {
    // A second press without a release first completes the earlier one at the last position, so
    // its up and end-drag events are not lost.
    if (pressed_) HandleUp(pointer_.position);
    PointerEventData& e = pointer_;
    e.delta = glm::vec2(0.0f);
    e.position = p;
    Rebuild(screenSize());
    const RaycastResult hit = Raycast(p);
    GameObject* over = hit.gameObject.get();
    e.pointerCurrentRaycast = hit;
    UpdateHover(over);

    e.pressPosition = p;
    e.pointerPressRaycast = hit;
    e.eligibleForClick = true;
    e.useDragThreshold = true;
    e.dragging = false;
    e.used = false;
    e.clickCount = 1;
    pressed_ = true;
    // A press elsewhere than on the selected control deselects it (and ends an edit).
    Selectable* target = SelectableUp(over);
    // Done before OnPointerDown, so an edit that ends here raises onEndEdit before the newly
    // pressed control reacts. A press inside the selected control leaves its selection and edit
    // alone.
    if (!target || target->gameObject() != selected_.get()) SetSelected(nullptr);

    GameObject* press = ExecuteUp<IPointerDownHandler>(over, "OnPointerDown",
                                                       [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An object that handles clicks but not presses still has to be remembered, or HandleUp could
    // not match the release to it.
    if (!press) press = HandlerUp<IPointerClickHandler>(over);
    e.pointerPress = press;
    e.rawPointerPress = over;
    // Looked up apart from the pressed object, so the two may differ: a button inside a draggable
    // area is pressed while the area waits for a drag.
    e.pointerDrag = HandlerUp<IDragHandler>(over);
    // Must follow the reset of useDragThreshold above: sliders and scroll bars switch it off here
    // for this press.
    Execute<IInitializePotentialDragHandler>(
        e.pointerDrag.get(), "OnInitializePotentialDrag",
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    // Reached only when no interface graphic took the hit, so the interface shields the scene
    // behind it.
    if (!over) PressSceneObject(p);
}

void UiSystem::HandleMove(glm::vec2 p) {
    PointerEventData& e = pointer_;
    e.delta = p - e.position;
    e.position = p;
    Rebuild(screenSize());
    e.pointerCurrentRaycast = Raycast(p);
    UpdateHover(e.pointerCurrentRaycast.gameObject.get());
    GameObject* drag = e.pointerDrag.get();
    if (!pressed_ || !drag) return;
    // Distance is measured from the press, not from the last move. With a threshold of 10, a press
    // at (100, 100) starts dragging at (106, 108), exactly 10 away; without the threshold the
    // first move starts it.
    if (!e.dragging && (!e.useDragThreshold || glm::length(p - e.pressPosition) >= dragThreshold)) {
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    if (!e.dragging) return;
    // A drag taken by another object than the pressed one cancels the press (no click).
    if (e.pointerPress.get() != drag) {
        // The up event is sent now because pointerPress is cleared below, and HandleUp will then
        // find nothing to notify. On later moves this block runs with a null object and does
        // nothing.
        Execute<IPointerUpHandler>(e.pointerPress.get(), "OnPointerUp",
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
}

void UiSystem::HandleUp(glm::vec2 p) {
    PointerEventData& e = pointer_;
    e.delta = p - e.position;
    e.position = p;
    Rebuild(screenSize());
    e.pointerCurrentRaycast = Raycast(p);
    GameObject* over = e.pointerCurrentRaycast.gameObject.get();
    // Hover is updated even for a release without a press, which then stops at the next line.
    UpdateHover(over);
    if (!pressed_) return;
    pressed_ = false;
    GameObject* press = e.pointerPress.get();
    Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // A click needs the release to resolve to the pressed object, not to the same graphic:
    // pressing a button's label and releasing on its background still clicks.
    if (press && e.eligibleForClick && HandlerUp<IPointerClickHandler>(over) == press)
        Execute<IPointerClickHandler>(press, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging) {
        // The drop target is told before the dragged object, and both still see pointerDrag, which
        // is cleared only afterwards.
        ExecuteUp<IDropHandler>(over, "OnDrop", [&](IDropHandler& h) { h.OnDrop(e); });
        Execute<IEndDragHandler>(e.pointerDrag.get(), "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.dragging = false;
    e.eligibleForClick = false;
}

void UiSystem::HandleScroll(glm::vec2 delta) {
    PointerEventData& e = pointer_;
    Rebuild(screenSize());
    e.pointerCurrentRaycast = Raycast(e.position);
    e.scrollDelta = delta;
    ExecuteUp<IScrollHandler>(e.pointerCurrentRaycast.gameObject.get(), "OnScroll",
                              [&](IScrollHandler& h) { h.OnScroll(e); });
    // The scroll amount is valid only during the event; other events read zero.
    e.scrollDelta = glm::vec2(0.0f);
}

// ---------------------------------------------------------------- keyboard and focus
void UiSystem::HandleText(const std::string& text) {
    // Text that arrives while no field has focus is dropped.
    if (InputField* f = focused_.get()) f->Type(text);
}

void UiSystem::HandleSubmit() {
    // Goes to the selected object only; unlike pointer events it does not climb to ancestors.
    Execute<ISubmitHandler>(selected_.get(), "OnSubmit", [](ISubmitHandler& h) { h.OnSubmit(); });
}

void UiSystem::SetSelected(GameObject* object) {
    if (selected_.get() == object) return;
    selected_ = object;
    // Selection is stored first, so an onEndEdit handler run by Focus(nullptr) already sees the
    // new one.
    if (InputField* f = focused_.get(); f && f->gameObject() != object) Focus(nullptr);
}

// Focusing a field also selects its object, but dropping focus leaves the selection as it is. The
// old field's onEndEdit comes last, when focused_ already names the new field, so its handler sees
// the final state. Refocusing the same field raises nothing.
void UiSystem::Focus(InputField* field) {
    InputField* old = focused_.get();
    if (old == field) return;
    focused_ = field;
    if (field) {
        field->selectAll_ = !field->text.empty();
        selected_ = field->gameObject();
    }
    if (old) {
        old->selectAll_ = false;
        old->onEndEdit.Invoke(old->text);
    }
}

// ---------------------------------------------------------------- scene-object presses
void UiSystem::PressSceneObject(glm::vec2 p) {
    Camera* camera = Camera::main();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(p, screenSize());
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, hit) || !hit.collider) return;
    GameObject* g = hit.collider->gameObject();
    if (!g) return;
    // Held as references because one OnMouseDown may destroy components that are still waiting.
    std::vector<Ref<Component>> receivers;
    for (Component* c : g->GetComponents<Component>()) receivers.emplace_back(c);
    for (const Ref<Component>& r : receivers)
        if (Component* c = r.get()) world_.Guard(c, "OnMouseDown", [&] { c->OnMouseDown(); });
}

// ---------------------------------------------------------------- queries and console helpers
std::optional<Rect> UiSystem::ScreenRectOf(GameObject& object) {
    // Lets controls place their rects first, so a slider handle is reported where its current
    // value puts it.
    UpdateControls();
    auto f = ui_layout::FrameOf(object, screenSize());
    if (!f) return std::nullopt;
    return f->rect;
}

std::optional<glm::vec2> UiSystem::ScreenPointOf(GameObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    if (ui_layout::RootCanvasOf(object)) {
        UpdateControls();
        auto f = ui_layout::FrameOf(object, screenSize());
        if (!f) return std::nullopt;
        Rect r = f->rect;
        if (f->clipped) {
            // Aims at the middle of the visible part: a rect spanning x 0 to 100 and clipped to 0
            // to 40 gives x = 20. If nothing is visible, the centre of the full rect is used.
            const Rect visible = Intersect(r, f->clip);
            if (visible.width > 0 && visible.height > 0) r = visible;
        }
        return glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    Collider* collider = nullptr;
    // Outside a canvas, the object is located by its first enabled collider; without one, or
    // without a main camera, there is no point to give.
    for (Collider* c : object.GetComponents<Collider>())
        if (c->enabled()) {
            collider = c;
            break;
        }
    Camera* camera = Camera::main();
    if (!collider || !camera) return std::nullopt;
    const glm::vec3 centre = object.transform()->TransformPoint(collider->Shape().centre);
    const glm::vec3 s = camera->WorldToScreenPoint(centre, screenSize());
    // A depth of zero or less means the centre is not in front of the camera, so its x and y would
    // mislead.
    if (s.z <= 0) return std::nullopt;
    return glm::vec2(s.x, s.y);
}

// True means the control accepted the request, not that the value changed: it may have been
// clamped, or equal to the old one.
bool UiSystem::SetSliderValue(Slider& slider, float value) {
    if (!slider.IsInteractable()) return false;
    slider.SetValue(value);
    return true;
}

bool UiSystem::SetScrollbarValue(Scrollbar& scrollbar, float value) {
    if (!scrollbar.IsInteractable()) return false;
    scrollbar.SetValue(value);
    return true;
}

// As with the slider, true does not promise the state asked for, since the toggle's group rules
// still apply.
bool UiSystem::SetToggle(Toggle& toggle, bool isOn) {
    if (!toggle.IsInteractable()) return false;
    toggle.SetIsOn(isOn);
    return true;
}

bool UiSystem::TypeText(InputField& field, std::string_view text) {
    if (!field.IsInteractable() || field.readOnly) return false;
    // Selecting first ends an edit in another field, whose onEndEdit thus comes before the typing.
    SetSelected(field.gameObject());
    Focus(&field);
    // Set again because Focus returns early when this field already had focus.
    field.selectAll_ = !field.text.empty();
    if (text.empty()) {
        if (!field.text.empty()) field.Backspace();
    } else {
        field.Type(text);
    }
    // Closes the edit and raises onEndEdit, unless a handler has already moved the focus
    // elsewhere.
    if (focused_.get() == &field) Focus(nullptr);
    return true;
}

// ---------------------------------------------------------------- drawing
void UiSystem::BuildUiCommands(std::vector<UiCommand>& out, glm::vec2 screen) {
    // Lays out for the given size, which may differ from screenSize(); input handling rebuilds
    // with its own.
    Rebuild(glm::max(screen, glm::vec2(1.0f)));
    InputField* focused = focused_.get();
    const Text* caretText = focused ? focused->textComponent.get() : nullptr;
    for (const Layer& layer : layers_)
        for (const DrawItem& item : layer.items) {
            // A graphic that no control tinted has no entry and gets plain white.
            auto it = tints_.find(item.graphic->id().Packed());
            const glm::vec4 tint = it == tints_.end() ? glm::vec4(1.0f) : it->second;
            item.graphic->Emit(item.frame, tint, out);
            // Emitted straight after its text, so graphics drawn later can still cover the caret.
            if (item.graphic == caretText) EmitCaret(*caretText, item.frame, out);
        }
}

void UiSystem::EmitCaret(const Text& text, const UiFrame& frame, std::vector<UiCommand>& out) const {
    const float size = float(text.fontSize);
    const glm::vec2 scale = glm::abs(frame.scale);
    // An estimate from the character count and an average width, not a measured line.
    const float width = float(Utf8Length(text.text)) * kApproxCharWidth * size * scale.x;
    const float height = size * kApproxLineHeight * scale.y;
    const glm::vec2 shares = AnchorShares(text.alignment);
    const Rect& r = frame.rect;
    // The aligned start of the text plus its width. With r.x = 100, r.width = 200, a text width of
    // 50 and a centre share of 0.5, this is 100 + 75 + 50 = 225. Text wider than the rect is held
    // one pixel inside the right edge.
    const float x = std::min(r.x + (r.width - width) * shares.x + width, r.x + r.width - 1.0f);
    // Here y grows upwards while the share counts from the top: in a rect 60 high with a caret of
    // 20, share 0 gives r.y + 40 and share 1 gives r.y.
    const float y = r.y + r.height - height - (r.height - height) * shares.y;
    UiCommand caret = UiRect(Rect{std::max(x, r.x), y, std::max(1.0f, scale.x * 1.5f), height},
                             text.FinalColor(frame, glm::vec4(1.0f)));
    if (frame.clipped) {
        caret.clip = true;
        caret.clipRect = frame.clip;
    }
    out.push_back(std::move(caret));
}

}  // namespace tw
