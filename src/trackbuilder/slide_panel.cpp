/*
 * Turns a toggle into either an animation started at once or a slide spread over fixed steps. In
 * slide mode gotButtonController only raises `open` or `close`; FixedUpdate then measures the
 * panel's edge against a mark, calls Move until the edge reaches it, and settles `isOpen`. Start
 * has to run first, since it prepares the animation names, directions and sizes used later.
 * Opening also toggles the other listed panels that are open, so they close in their own mode.
 */
#include "trackbuilder/slide_panel.h"

#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace Vantor::Trackwright {

void KXUIDragAndHide::Awake() {
    source_ = gameObject()->GetComponent<tw::AudioSource>();
    if (!source_) source_ = gameObject()->AddComponent<tw::AudioSource>();
    if (!tapClip) tapClip = tw::Assets::Get<const tw::AudioClip>("Sounds/tap");
    if (!dragClip) dragClip = tw::Assets::Get<const tw::AudioClip>("Sounds/drag");
    if (!cameraToUse) cameraToUse = tw::Camera::main();
    // Set unconditionally, unlike the clips and camera above: a value given before Awake does not
    // last.
    moveSpeed = 10.0f;
}

void KXUIDragAndHide::Start() {
    if (useAnimations) {
        // Range-checked because the number indexes the name table. Outside 0..3 the name keeps its
        // empty default, and PlayAnimation returns early on that. The null pointer given to
        // TwEnumNames carries nothing but the enum's type.
        const int o = int(moveListClipsOpen), c = int(moveListClipsClose);
        if (o >= 0 && o <= 3)
            currentAniOpen = TwEnumNames(static_cast<MoveListClipsOpen*>(nullptr))[std::size_t(o)];
        if (c >= 0 && c <= 3)
            currentAniClose = TwEnumNames(static_cast<MoveListClipsClose*>(nullptr))[std::size_t(c)];
    } else {
        if (!cameraToUse) cameraToUse = tw::Camera::main();
        if (auto* rect = gameObject()->GetComponent<tw::RectTransform>()) {
            // Fallback sizes for FixedUpdate while the screen rectangle has no width; HValue is
            // also the distance by which setPositionsController shifts the marks.
            WValue = rect->GetWidth();
            HValue = rect->GetHeight();
        }
        // Closing runs opposite to opening. These are unit vectors, which Move scales to the
        // length of one step.
        switch (moveMode) {
            case MoveMode::RightToLeft:
                currentVectorDirectionOnOpen = {-1, 0, 0};
                currentVectorDirectionOnClose = {1, 0, 0};
                break;
            case MoveMode::LeftToRight:
                currentVectorDirectionOnOpen = {1, 0, 0};
                currentVectorDirectionOnClose = {-1, 0, 0};
                break;
            case MoveMode::TopToDown:
                currentVectorDirectionOnOpen = {0, -1, 0};
                currentVectorDirectionOnClose = {0, 1, 0};
                break;
            case MoveMode::BottonToUp:
                currentVectorDirectionOnOpen = {0, 1, 0};
                currentVectorDirectionOnClose = {0, -1, 0};
                break;
        }
        setPositionsController();
    }
    // Comes last because the toggle uses the animation name or the height prepared above.
    if (openAtStart) gotButtonController();
}

// Only BottonToUp panels shift their marks. The offset is added to the mark's present position:
// with HValue 200 the open mark rises by 200 and the close mark drops by 200.
void KXUIDragAndHide::setPositionsController() {
    if (moveMode != MoveMode::BottonToUp) return;
    auto shift = [](tw::GameObject* mark, float dy) {
        if (!mark) return;
        if (auto* rect = mark->GetComponent<tw::RectTransform>()) {
            rect->anchoredPosition.y += dy;
        } else {
            const glm::vec3 p = mark->transform()->localPosition();
            mark->transform()->SetLocalPosition({p.x, p.y + dy, p.z});
        }
    };
    shift(menuBlockerOpen.get(), HValue);
    shift(menuBlockerClose.get(), -HValue);
}

bool KXUIDragAndHide::IsSettingsPanel() const {
    return gameObject()->name.find("Settings") != std::string::npos;
}

void KXUIDragAndHide::TellController(const char* message) {
    if (tw::GameObject* controller = tw::FindWithTag("GameController"))
        controller->SendMessage(message, tw::Value(gameObject()->name));
}

void KXUIDragAndHide::PlayAnimation(const std::string& state) {
    if (state.empty()) return;
    if (auto* anim = gameObject()->GetComponent<tw::Animator>()) {
        anim->Play(state);
        return;
    }
    // A panel without authored animations shows its content while open.
    tw::Transform* t = gameObject()->transform();
    // The activating button is skipped, so hiding the content does not take away the control that
    // opens the panel.
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject() != buttonActivate.get())
            t->GetChild(i)->gameObject()->SetActive(isOpen);
}

void KXUIDragAndHide::gotButtonController() {
    if (useAnimations) {
        gameObject()->BroadcastMessage("resetAlertCol");
        if (!isOpen) {
            if (IsSettingsPanel()) TellController("animatedPanelIsOpen");
            // Set before PlayAnimation, whose fallback copies isOpen into the children's active
            // flags.
            isOpen = true;
            PlayAnimation(currentAniOpen);
            // The closing branches never call closeOthersPanels, so two panels that list each
            // other cannot toggle back and forth.
            closeOthersPanels();
        } else {
            isOpen = false;
            PlayAnimation(currentAniClose);
            if (IsSettingsPanel()) TellController("animatedPanelIsClosed");
        }
        return;
    }
    if (isMoveing) return;
    setPositionsController();
    gameObject()->BroadcastMessage("resetAlertCol");
    if (source_ && tapClip) source_->PlayOneShot(tapClip);
    if (isOpen) {
        close = true;
    } else {
        open = true;
        closeOthersPanels();
    }
    StartCoroutine(playDrag());
}

// Runs on its own timer: the drag clip starts one second after the toggle, even if the slide has
// already ended.
tw::Coroutine KXUIDragAndHide::playDrag() {
    co_await tw::WaitForSeconds(1.0f);
    if (source_ && dragClip) source_->PlayOneShot(dragClip);
}

void KXUIDragAndHide::gotButtonControllerF(bool forceClose) {
    // A repeated call finds isOpen false and returns, so the controller is not told twice about
    // one closing.
    if (!forceClose || !isOpen) return;
    isOpen = false;
    PlayAnimation(currentAniClose);
    if (IsSettingsPanel()) TellController("animatedPanelIsClosed");
}

void KXUIDragAndHide::closeOthersPanels() {
    for (const auto& ref : othersPanelToHide) {
        tw::GameObject* other = ref.get();
        if (!other) continue;
        auto* panel = other->GetComponentInChildren<KXUIDragAndHide>(true);
        // The isOpen test is essential: the call below is a toggle and would open a closed panel.
        if (!panel || !panel->isOpen) continue;
        panel->gotButtonController();
        // Moves the panel to the end of its siblings. Without a rectangle the index is worked out
        // by hand: a parent with five children gives 4.
        if (auto* rect = panel->gameObject()->GetComponent<tw::RectTransform>())
            rect->SetAsLastSibling();
        else if (tw::Transform* parent = panel->gameObject()->transform()->parent())
            panel->gameObject()->world()->SetSiblingIndex(panel->gameObject(), int(parent->childCount()) - 1);
    }
}

namespace {

// Where an object stands for the slide: a user-interface object's rectangle centre on the screen (so panels
// and marks under different anchors compare alike), else its local position.
glm::vec3 SlidePosition(tw::GameObject* g) {
    if (auto* rect = g->GetComponent<tw::RectTransform>()) {
        const tw::Rect r = rect->screenRect();
        // A rectangle at x 100 with width 40 gives centre 120. One with neither width nor height
        // has no useful centre, so the local position is used instead.
        if (r.width > 0.0f || r.height > 0.0f) return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f};
    }
    return g->transform()->localPosition();
}

}  // namespace

// Advances the panel by one fixed step: with moveSpeed 10 and a step of 0.02 s that is 10 * 100 *
// 0.02 = 20 units.
void KXUIDragAndHide::Move(glm::vec3 direction) {
    // The canvas measures in pixels of its reference resolution: one scene unit is a hundred of them.
    const glm::vec3 step = direction * moveSpeed * 100.0f * tw::Time::fixedDeltaTime();
    if (auto* rect = gameObject()->GetComponent<tw::RectTransform>())
        rect->anchoredPosition += glm::vec2(step);
    else
        gameObject()->transform()->SetLocalPosition(gameObject()->transform()->localPosition() + step);
    // Makes gotButtonController refuse toggles until FixedUpdate ends the slide.
    isMoveing = true;
}

void KXUIDragAndHide::FixedUpdate() {
    if (useAnimations || (!open && !close)) return;
    const glm::vec3 p = SlidePosition(gameObject());
    // Sizes must be in the same units as the positions compared below, so the screen rectangle's
    // size replaces the stored one whenever it has a width.
    float W = WValue, H = HValue;
    if (auto* rect = gameObject()->GetComponent<tw::RectTransform>()) {
        const tw::Rect r = rect->screenRect();
        if (r.width > 0.0f) W = r.width, H = r.height;
    }
    if (open) {
        const glm::vec3 m = menuBlockerOpen ? SlidePosition(menuBlockerOpen.get()) : p;
        bool go = false;
        // Opening measures the panel's right or top edge against the mark. For RightToLeft with W
        // 200 and the mark at 900, a centre of 850 puts the right edge at 950 and the slide goes
        // on; at 800 the edge is at 900 and it ends. A step may carry the edge slightly past the
        // mark.
        switch (moveMode) {
            case MoveMode::RightToLeft:
                go = m.x < p.x + W / 2;
                break;
            case MoveMode::LeftToRight:
                go = m.x > p.x + W / 2;
                break;
            case MoveMode::TopToDown:
                go = m.y < p.y + H / 2;
                break;
            case MoveMode::BottonToUp:
                go = p.y + H / 2 < m.y;
                break;
        }
        // Without a mark, m is the panel's own centre and `go` could stay true for good. Testing
        // the mark again makes such a panel count as open on the first step.
        if (go && menuBlockerOpen) {
            Move(currentVectorDirectionOnOpen);
        } else {
            open = false;
            isOpen = true;
            isMoveing = false;
        }
    }
    if (close) {
        const glm::vec3 m = menuBlockerClose ? SlidePosition(menuBlockerClose.get()) : p;
        bool go = false;
        // Closing measures the left or bottom edge instead. For TopToDown with H 100 and the mark
        // at 600, a centre of 620 has its bottom edge at 570 and keeps rising; at 650 the edge is
        // at 600 and it stops.
        switch (moveMode) {
            case MoveMode::RightToLeft:
                go = p.x - W / 2 < m.x;
                break;
            case MoveMode::LeftToRight:
                go = m.x < p.x - W / 2;
                break;
            case MoveMode::TopToDown:
                go = p.y - H / 2 < m.y;
                break;
            case MoveMode::BottonToUp:
                go = m.y < p.y - H / 2;
                break;
        }
        if (go && menuBlockerClose) {
            Move(currentVectorDirectionOnClose);
        } else {
            close = false;
            // The slide itself leaves isOpen true until this point, so a closing panel still
            // counts as open on its way.
            isOpen = false;
            isMoveing = false;
        }
    }
}

TW_COMPONENT(KXUIDragAndHide, tw::Component) {
    using T = KXUIDragAndHide;
    r.Field("moveMode", &T::moveMode);
    r.Field("menuBlockerOpen", &T::menuBlockerOpen);
    r.Field("menuBlockerClose", &T::menuBlockerClose);
    r.Field("buttonActivate", &T::buttonActivate);
    r.Field("moveSpeed", &T::moveSpeed);
    r.Field("close", &T::close);
    r.Field("open", &T::open);
    r.Field("isOpen", &T::isOpen);
    r.Field("isMoveing", &T::isMoveing);
    r.Field("othersPanelToHide", &T::othersPanelToHide);
    r.Field("tapClip", &T::tapClip);
    r.Field("dragClip", &T::dragClip);
    r.Field("cameraToUse", &T::cameraToUse);
    r.Field("openAtStart", &T::openAtStart);
    r.Field("moveListClipsOpen", &T::moveListClipsOpen);
    r.Field("moveListClipsClose", &T::moveListClipsClose);
    r.Field("useAnimations", &T::useAnimations);
    // The cast pins the signature without arguments, so an overload added later would not make
    // this address ambiguous.
    r.Method("gotButtonController", static_cast<void (T::*)()>(&T::gotButtonController));
    r.Method("gotButtonControllerF", &T::gotButtonControllerF);
    r.Method("closeOthersPanels", &T::closeOthersPanels);
    r.Method("setPositionsController", &T::setPositionsController);
}

}  // namespace Vantor::Trackwright
