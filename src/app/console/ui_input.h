// The console's pointer, control and key commands, fed through the same event system a player's pointer
// and keyboard use: pointer events are injected at the object's screen point and processed in the input
// phase of the next frame; controls are set through the toolkit's own setters so that their change
// events fire; keys go to the platform services' keyboard state.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace tw {
class Component;
class GameObject;
class Runtime;
class World;
}  // namespace tw

namespace app::console {

// Plugs a user-interface system into the runtime when it has none yet.
void EnsureUiSystem(tw::Runtime& runtime);

// Runs one frame of the console's clock.
using FrameRunner = std::function<void()>;

enum class PointerAction { Click, Down, Up };

// A click (press and release), a press or a release over `target` (a user-interface element or a scene
// object with a collider). Runs the frames that deliver it. False with `error` when it cannot be done.
bool PointerOn(tw::World& world, PointerAction action, tw::GameObject& target, const FrameRunner& frame,
               std::string& error);
// Presses on `from`, moves onto `to` and releases there (begin drag, drag, drop, end drag).
bool DragOnto(tw::World& world, tw::GameObject& from, tw::GameObject& to, const FrameRunner& frame,
              std::string& error);

// The same at points of the screen given as fractions of its size: x from the left edge, y from the top
// edge (as on a screenshot), each 0 to 1. Whatever is there gets the pointer, as a player's would.
bool PointerAt(tw::World& world, PointerAction action, glm::vec2 fraction, const FrameRunner& frame,
               std::string& error);
bool DragBetween(tw::World& world, glm::vec2 fromFraction, glm::vec2 toFraction, const FrameRunner& frame,
                 std::string& error);

enum class ControlKind { Slider, Scrollbar, Toggle, InputField };
// Sets a control as a user would, raising its change events; `component` is the control when the
// object form named one. `text` is the value as written (a number, true/false, or the text to type).
bool SetControl(tw::World& world, ControlKind kind, tw::GameObject& object, tw::Component* component,
                std::string_view text, const FrameRunner& frame, std::string& error);

// A key press and release (`edge` 0), or only the press (1) or release (-1); runs a frame per edge.
bool KeyPress(std::string_view name, int edge, const FrameRunner& frame, std::string& error);

}  // namespace app::console
