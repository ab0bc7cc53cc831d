// Console commands that act as the player: pointer, controls and keys (through ui_input.h).
#include "app/console/console_impl.h"
#include "app/console/ui_input.h"
#include "app/console/value_format.h"
#include "engine/core/world.h"

namespace app::console {
using namespace tw;

// Turns pointer, drag, control and key lines into player input. Each command checks its word
// count, resolves objects or parses numbers, then passes them to a helper from ui_input.h together
// with a callback that runs one console frame, so the helper can advance the game during the
// action. A failure at any stage comes back in `error` and becomes the command's outcome.
// ResolveObjectWord hands on only the word's text, so quoting makes no difference to it.
bool Console::Impl::ResolveObjectWord(const Word& w, GameObject*& object, Component*& component,
                                      std::string& error) {
    return resolver.ResolveObject(w.text, object, component, error);
}

Outcome Console::Impl::Pointer(const Words& w) {
    if (w.size() != 2) return Usage(w);
    GameObject* g = nullptr;
    Component* c = nullptr;
    std::string error;
    if (!ResolveObjectWord(w[1], g, c, error)) return Error(error);
    // Any verb other than `down` or `up` clicks, so a new verb routed here needs its own case.
    const PointerAction action = w[0].text == "down" ? PointerAction::Down
                                 : w[0].text == "up" ? PointerAction::Up
                                                     : PointerAction::Click;
    if (!PointerOn(
            world, action, *g, [this] { RunFrame(); }, error))
        return Error(error);
    return Outcome::Done;
}

Outcome Console::Impl::Drag(const Words& w) {
    if (w.size() != 3) return Usage(w);
    GameObject* from = nullptr;
    GameObject* to = nullptr;
    Component* c = nullptr;
    std::string error;
    // Both calls write the same `c`, which is fine because a drag uses only the objects. The first
    // failure stops the check and supplies the reason.
    if (!ResolveObjectWord(w[1], from, c, error) || !ResolveObjectWord(w[2], to, c, error))
        return Error(error);
    if (!DragOnto(
            world, *from, *to, [this] { RunFrame(); }, error))
        return Error(error);
    return Outcome::Done;
}

namespace {

// Words [first, first + count) as screen fractions.
bool Fractions(const Words& w, std::size_t first, std::size_t count, std::vector<float>& out,
               std::string& error) {
    // Indexes words without a bounds check, so callers test the word count first. Values are
    // appended, so `out` must start empty for f[0] to be the first.
    for (std::size_t i = first; i < first + count; ++i) {
        const std::optional<float> f = ParseFloat(w[i].text);
        if (!f) {
            error = "a screen fraction is a number from 0 to 1, not \"" + w[i].text + "\"";
            return false;
        }
        out.push_back(*f);
    }
    return true;
}

}  // namespace

Outcome Console::Impl::PointerAtPoint(const Words& w) {
    if (w.size() != 3) return Usage(w);
    std::vector<float> f;
    std::string error;
    // The order matters: f[0] and f[1] exist only once Fractions has succeeded.
    if (!Fractions(w, 1, 2, f, error) ||
        !PointerAt(
            world, PointerAction::Click, {f[0], f[1]}, [this] { RunFrame(); }, error))
        return Error(error);
    return Outcome::Done;
}

Outcome Console::Impl::DragAtPoints(const Words& w) {
    if (w.size() != 5) return Usage(w);
    std::vector<float> f;
    std::string error;
    // Words 1 and 2 are the start point, 3 and 4 the end point.
    if (!Fractions(w, 1, 4, f, error) ||
        !DragBetween(
            world, {f[0], f[1]}, {f[2], f[3]}, [this] { RunFrame(); }, error))
        return Error(error);
    return Outcome::Done;
}

Outcome Console::Impl::Control(const Words& w) {
    const std::string& verb = w[0].text;
    // Only `type` accepts several value words; they are joined with single blanks below.
    if (w.size() < 3 || (verb != "type" && w.size() != 3)) return Usage(w);
    ControlKind kind = verb == "slider"   ? ControlKind::Slider
                       : verb == "scroll" ? ControlKind::Scrollbar
                       : verb == "toggle" ? ControlKind::Toggle
                                          : ControlKind::InputField;
    GameObject* g = nullptr;
    Component* c = nullptr;
    std::string error;
    if (!ResolveObjectWord(w[1], g, c, error)) return Error(error);
    const std::string value = JoinWords(w, 2);
    // Parsing here only validates; SetControl still receives the value as text.
    if (kind == ControlKind::Slider || kind == ControlKind::Scrollbar) {
        if (!ParseFloat(value)) return Error(verb + " needs a number, not \"" + value + "\"");
    } else if (kind == ControlKind::Toggle && !ParseBool(value)) {
        return Error("toggle needs true or false, not \"" + value + "\"");
    }
    if (!SetControl(
            world, kind, *g, c, value, [this] { RunFrame(); }, error))
        return Error(error);
    return Outcome::Done;
}

Outcome Console::Impl::Key(const Words& w) {
    if (w.size() != 2 && w.size() != 3) return Usage(w);
    // The edge is 1 for `down`, -1 for `up` and 0 when the line names neither.
    int edge = 0;
    if (w.size() == 3) {
        if (w[2].text == "down")
            edge = 1;
        else if (w[2].text == "up")
            edge = -1;
        else
            return Usage(w);
    }
    std::string error;
    if (!KeyPress(
            w[1].text, edge, [this] { RunFrame(); }, error))
        return Error(error);
    return Outcome::Done;
}

}  // namespace app::console
