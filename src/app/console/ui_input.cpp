// Pointer events are injected at the target's screen point (UiSystem::ScreenPointOf: the centre of a
// user-interface rect, or a collider's centre seen through the main camera) and handled in the input
// phase of the frame that follows, so they reach whatever a player's pointer at that point would reach.
#include "app/console/ui_input.h"

#include <cctype>

#include "app/console/value_format.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace app::console {
using namespace tw;
namespace {

// Number of moves between press and release in a drag, each followed by a frame of its own.
constexpr int kDragSteps = 4;

// Sets `error` when it returns null, so callers can test the pointer and leave at once.
UiSystem* Ui(World& world, std::string& error) {
    UiSystem* ui = UiSystem::Of(&world);
    if (!ui) error = "no user interface system";
    return ui;
}

// Leaves `point` untouched on failure; callers use it only after a true result.
bool PointOf(UiSystem& ui, GameObject& target, glm::vec2& point, std::string& error) {
    auto p = ui.ScreenPointOf(target);
    if (!p) {
        error = ObjectPath(target) +
                " cannot be pointed at (inactive, off screen, or neither a user-interface "
                "object nor an object with a collider seen by the main camera)";
        return false;
    }
    point = *p;
    return true;
}

// The control of type T: the component the object form named, else the first one on the object.
template <class T>
T* ControlOf(GameObject& object, Component* named) {
    // dynamic_cast gives null both for a null `named` and for a component of another type, so in
    // either case the search falls back to the object.
    if (auto* t = dynamic_cast<T*>(named)) return t;
    return object.GetComponent<T>();
}

// Always returns false, which lets a caller report and fail in one return statement.
bool NotInteractable(GameObject& object, std::string& error) {
    error = ObjectPath(object) + " is not interactable";
    return false;
}

}  // namespace

void EnsureUiSystem(Runtime& runtime) {
    // Adds a system only when the world has none, so repeated calls do not stack up a second one.
    if (!UiSystem::Of(&runtime.world())) runtime.AddSystem(std::make_unique<UiSystem>(runtime.world()));
}

// Click passes both blocks below and runs two frames; Down takes only the first block and Up only
// the second. The point is worked out once, before the press, so a click is released where it was
// pressed even if the target moves or disappears in the frame between.
bool PointerOn(World& world, PointerAction action, GameObject& target, const FrameRunner& frame,
               std::string& error) {
    UiSystem* ui = Ui(world, error);
    glm::vec2 p;
    if (!ui || !PointOf(*ui, target, p, error)) return false;
    if (action != PointerAction::Up) {
        ui->PointerMove(p);
        ui->PointerDown(p);
        frame();
    }
    if (action != PointerAction::Down) {
        ui->PointerUp(p);
        frame();
    }
    return true;
}

namespace {

// Runs six frames: one for the press, four for the moves and one for the release. From (100, 100)
// to (300, 100) the moves go to x = 150, 200, 250 and 300, so the pointer has already spent a
// frame at the destination when it is released.
void Drag(UiSystem& ui, glm::vec2 a, glm::vec2 b, const FrameRunner& frame) {
    ui.PointerMove(a);
    ui.PointerDown(a);
    frame();
    for (int k = 1; k <= kDragSteps; ++k) {
        // The cast matters: in integer division k / kDragSteps would be 0 until the last step.
        ui.PointerMove(a + (b - a) * (float(k) / kDragSteps));
        frame();
    }
    ui.PointerUp(b);
    frame();
}

bool ScreenPoint(UiSystem& ui, glm::vec2 fraction, glm::vec2& point, std::string& error) {
    // Stated as what must hold and then negated, so that NaN fractions are refused along with
    // those outside the range.
    if (!(fraction.x >= 0.0f && fraction.x <= 1.0f && fraction.y >= 0.0f && fraction.y <= 1.0f)) {
        error = "screen fractions run from 0 to 1";
        return false;
    }
    // On a 1920 x 1080 screen the fractions (0.25, 0.25) become the point (480, 810).
    const glm::vec2 size = ui.screenSize();
    // The console counts from the top (as a screenshot does), the pointer from the bottom.
    point = {fraction.x * size.x, (1.0f - fraction.y) * size.y};
    return true;
}

}  // namespace

// Works like PointerOn, but with a point taken from the screen and no target, so it does not fail
// when nothing is there.
bool PointerAt(World& world, PointerAction action, glm::vec2 fraction, const FrameRunner& frame,
               std::string& error) {
    UiSystem* ui = Ui(world, error);
    glm::vec2 p;
    if (!ui || !ScreenPoint(*ui, fraction, p, error)) return false;
    if (action != PointerAction::Up) {
        ui->PointerMove(p);
        ui->PointerDown(p);
        frame();
    }
    if (action != PointerAction::Down) {
        ui->PointerUp(p);
        frame();
    }
    return true;
}

bool DragBetween(World& world, glm::vec2 fromFraction, glm::vec2 toFraction, const FrameRunner& frame,
                 std::string& error) {
    UiSystem* ui = Ui(world, error);
    glm::vec2 a, b;
    // Both ends are converted before the drag starts, so a bad destination is reported without
    // leaving the pointer pressed.
    if (!ui || !ScreenPoint(*ui, fromFraction, a, error) || !ScreenPoint(*ui, toFraction, b, error))
        return false;
    Drag(*ui, a, b, frame);
    return true;
}

bool DragOnto(World& world, GameObject& from, GameObject& to, const FrameRunner& frame, std::string& error) {
    UiSystem* ui = Ui(world, error);
    glm::vec2 a, b;
    // Both points are fixed before the press; a destination that moves during the drag is not
    // followed.
    if (!ui || !PointOf(*ui, from, a, error) || !PointOf(*ui, to, b, error)) return false;
    Drag(*ui, a, b, frame);
    return true;
}

// Each case finds its control and passes the value to the system's setter. `done` takes the
// setter's answer, and false is reported as not interactable. A frame runs only after a successful
// change.
bool SetControl(World& world, ControlKind kind, GameObject& object, Component* component,
                std::string_view text, const FrameRunner& frame, std::string& error) {
    UiSystem* ui = Ui(world, error);
    if (!ui) return false;
    bool done = false;
    switch (kind) {
        case ControlKind::Slider: {
            Slider* s = ControlOf<Slider>(object, component);
            if (!s) return error = ObjectPath(object) + " has no Slider", false;
            done = ui->SetSliderValue(*s, *ParseFloat(text));
            break;
        }
        case ControlKind::Scrollbar: {
            // A scroll view is moved through its vertical (else horizontal) bar, as a user drags it.
            Scrollbar* s = ControlOf<Scrollbar>(object, component);
            // A Scrollbar found directly wins over one reached through a ScrollRect. A view with
            // neither bar leaves `s` null and gets the error below.
            if (!s)
                if (ScrollRect* r = ControlOf<ScrollRect>(object, component))
                    s = r->verticalScrollbar ? r->verticalScrollbar.get() : r->horizontalScrollbar.get();
            if (!s) return error = ObjectPath(object) + " has no Scrollbar", false;
            done = ui->SetScrollbarValue(*s, *ParseFloat(text));
            break;
        }
        case ControlKind::Toggle: {
            Toggle* t = ControlOf<Toggle>(object, component);
            if (!t) return error = ObjectPath(object) + " has no Toggle", false;
            done = ui->SetToggle(*t, *ParseBool(text));
            break;
        }
        case ControlKind::InputField: {
            InputField* f = ControlOf<InputField>(object, component);
            if (!f) return error = ObjectPath(object) + " has no InputField", false;
            // The text goes in exactly as written, without the trimming that the number and
            // true/false parsers do.
            done = ui->TypeText(*f, text);
            break;
        }
    }
    if (!done) return NotInteractable(object, error);
    frame();
    return true;
}

bool KeyPress(std::string_view name, int edge, const FrameRunner& frame, std::string& error) {
    if (name.empty() || name.size() > 32) {
        error = "a key name is needed (Back, J, Q, E, letters, digits...)";
        return false;
    }
    // The whole name is checked before any key changes state. The cast is needed because isalnum
    // is undefined for negative char values.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            error = "unknown key \"" + std::string(name) + "\"";
            return false;
        }
    // An `edge` of 0 meets this condition and the next one, giving a press, a frame, a release and
    // another frame, so the key is seen held for one frame.
    if (edge >= 0) {
        Platform().SetKey(name, true);
        frame();
    }
    if (edge <= 0) {
        Platform().SetKey(name, false);
        frame();
    }
    return true;
}

}  // namespace app::console
