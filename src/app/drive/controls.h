// The driver bot's hands: what it decided, given to the game as a player gives it. The throttle is a touch
// on the slider, the brake, the junction lever and the horn are the keys the desktop front end feeds
// (held or pressed), and the dialog and door buttons get a pointer click at their place on the screen.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/slider.h"

namespace tw {
class World;
class UiSystem;
}  // namespace tw

namespace app::drive {

enum class Button { None, ObjectiveOk, OpenDoor, OtherDoor };

struct Commands {
    float throttle = 0.0f;  // where the throttle handle should be, 0..1
    bool brake = false;     // hold the brake
    int lever = 0;          // -1 hold left, 1 hold right, 0 let go (straight on)
    bool horn = false;      // sound the horn
    Button press = Button::None;
};

class Controls {
public:
    Controls() = default;
    // Lets go of everything, so that no key stays held into the next run.
    ~Controls() { Release(); }
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // Finds the controls in the loaded scene; false with `error` when one is missing.
    bool Bind(tw::World& world, std::string& error);
    // Gives the commands for the frame that runs next. A click takes two frames (press, release); a
    // click asked for meanwhile waits.
    void Apply(const Commands& c);
    // Lets go of every key and of the pointer.
    void Release();

private:
    void Hold(const char* key, bool down, bool& held);
    void Click(tw::GameObject* button);

    tw::UiSystem* ui_ = nullptr;
    tw::Ref<tw::Slider> throttle_;
    tw::Ref<tw::GameObject> objectiveOk_, openDoor_, otherDoor_;
    bool brakeHeld_ = false, leftHeld_ = false, rightHeld_ = false, hornHeld_ = false;
    std::optional<glm::vec2> pointerDown_;
};

}  // namespace app::drive
