// The keys that drive a level: every driving action has up to two keyboard keys, which the player may
// change (the settings page) and which are kept in the preference store, and fixed game-controller
// buttons. The level's keyboard input asks here which keys are held or pressed.
//
//   action          default keys      controller
//   throttle up     Up, W             PadUp, PadRT (d-pad or left stick up, right trigger)
//   throttle down   Down, S           PadDown, PadLT
//   brake           Space, B          PadB
//   horn            H                 PadY
//   junction left   Left, A           PadLeft
//   junction right  Right, D          PadRight
//   camera          C                 PadX
//   pause           P                 PadStart
//   confirm         Return, Enter     PadA
//
// Escape is the back key and is never bound; neither are the front end's own keys (F3, F11, F12, `).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class DriveAction {
    ThrottleUp,
    ThrottleDown,
    Brake,
    Horn,
    JunctionLeft,
    JunctionRight,
    Camera,
    Pause,
    Confirm
};
inline constexpr int kDriveActionCount = 9;
// Keyboard keys per action.
inline constexpr int kKeySlots = 2;

struct DriveActionInfo {
    DriveAction action;
    std::string_view id;                                  // the preference key's suffix: "keyBinding." + id
    std::string_view label;                               // as the settings page and the pause dialog name it
    std::array<std::string_view, kKeySlots> defaultKeys;  // empty: no key in that slot
    std::vector<std::string_view> padButtons;
    std::string_view padText;  // the controller's buttons as the player reads them
};

// Every action, in the order above.
const std::vector<DriveActionInfo>& DriveActions();
const DriveActionInfo& Info(DriveAction action);

namespace key_bindings {

// The keys of `action`, slot by slot ("" for an empty slot): the stored ones, else the defaults.
std::array<std::string, kKeySlots> Keys(DriveAction action);
// Binds `key` to slot `slot` of `action` (an empty key clears the slot) and stores it. The key leaves
// any other action or slot that had it; the action it was taken from is returned (or none).
struct Taken {
    bool fromOther = false;
    DriveAction action = DriveAction::ThrottleUp;
};
Taken Bind(DriveAction action, int slot, std::string_view key);
// Every action back to its default keys (the stored bindings are removed).
void ResetAll();
// Whether a key may be bound: not the back key nor empty.
bool Bindable(std::string_view key);
// A key's name as the player reads it ("w" -> "W", "space" -> "Space", "leftshift" -> "Leftshift").
std::string DisplayName(std::string_view key);
// The keys of `action` for a label: "Up / W", "H", or "none".
std::string KeysText(DriveAction action);

}  // namespace key_bindings

// Every action's keys as stored when it was read (once, where a scene starts), with the controller's
// buttons: the per-frame questions cost no store reads.
class KeyMap {
public:
    // The bindings in force now.
    static KeyMap Current();

    // Held, or pressed this frame, by any of the action's keys or controller buttons.
    bool Held(DriveAction action) const;
    bool Pressed(DriveAction action) const;

private:
    std::array<std::array<std::string, kKeySlots>, kDriveActionCount> keys_;
};
}  // namespace game
