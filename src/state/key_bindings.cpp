/*
 * Turns stored key choices into answers about what the player is holding or has just pressed. A
 * fixed table gives each action its id, default keys and controller buttons; Keys reads an
 * action's stored pair or falls back to that table, and Bind rewrites the pairs so that a key it
 * assigns leaves its other slots. KeyMap::Current copies all the pairs into a snapshot, which Held
 * and Pressed then test along with the table's buttons. A binding changed later shows only in a
 * KeyMap made after the change.
 */
#include "state/key_bindings.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/prefs.h"
#include "engine/platform/services.h"

namespace game {
namespace {

constexpr std::string_view kPrefPrefix = "keyBinding.";

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast through unsigned char matters: tolower is undefined for a negative char, which a
    // non-ASCII byte can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string PrefKey(DriveAction action) {
    return std::string(kPrefPrefix) + std::string(Info(action).id);
}

// The stored form: the slots joined by ",", empty slots kept ("h," is H and nothing).
std::string Join(const std::array<std::string, kKeySlots>& keys) {
    std::string out;
    for (int i = 0; i < kKeySlots; ++i) out += (i ? "," : "") + keys[std::size_t(i)];
    return out;
}

void Store(DriveAction action, const std::array<std::string, kKeySlots>& keys) {
    tw::Prefs().SetString(PrefKey(action), Join(keys));
}

}  // namespace

const std::vector<DriveActionInfo>& DriveActions() {
    using A = DriveAction;
    // Entries must stand in the enum's order, because Info uses the action's value as an index.
    // The ids are part of the stored keys, so changing one orphans the bindings players have saved
    // under it.
    static const std::vector<DriveActionInfo> actions = {
        {A::ThrottleUp,
         "throttleUp",
         "Throttle up",
         {"Up", "W"},
         {"PadUp", "PadRT"},
         "D-pad / left stick up, right trigger"},
        {A::ThrottleDown,
         "throttleDown",
         "Throttle down",
         {"Down", "S"},
         {"PadDown", "PadLT"},
         "D-pad / left stick down, left trigger"},
        {A::Brake, "brake", "Brake", {"Space", "B"}, {"PadB"}, "B"},
        {A::Horn, "horn", "Horn", {"H", ""}, {"PadY"}, "Y"},
        {A::JunctionLeft,
         "junctionLeft",
         "Junction left",
         {"Left", "A"},
         {"PadLeft"},
         "D-pad / left stick left"},
        {A::JunctionRight,
         "junctionRight",
         "Junction right",
         {"Right", "D"},
         {"PadRight"},
         "D-pad / left stick right"},
        {A::Camera, "camera", "Camera", {"C", ""}, {"PadX"}, "X"},
        {A::Pause, "pause", "Pause / resume", {"P", ""}, {"PadStart"}, "Start"},
        {A::Confirm, "confirm", "Dialog button", {"Return", "Enter"}, {"PadA"}, "A"},
    };
    return actions;
}

const DriveActionInfo& Info(DriveAction action) {
    return DriveActions()[std::size_t(action)];
}

namespace key_bindings {

std::array<std::string, kKeySlots> Keys(DriveAction action) {
    const DriveActionInfo& info = Info(action);
    std::array<std::string, kKeySlots> out;
    const std::string key = PrefKey(action);
    // Presence is tested apart from content: an action with both slots cleared is stored as ","
    // and must stay without keys instead of regaining its defaults.
    if (!tw::Prefs().HasKey(key)) {
        for (int i = 0; i < kKeySlots; ++i)
            out[std::size_t(i)] = std::string(info.defaultKeys[std::size_t(i)]);
        return out;
    }
    // A hand-edited value with more fields than slots keeps the first ones; an unbindable key is dropped.
    const std::string stored = tw::Prefs().GetString(key, "");
    std::size_t from = 0;
    // For "h," the first pass takes "h" and moves `from` to 2, equal to the size, so a second pass
    // reads the empty field. For plain "h" `from` passes the size and the loop ends, since substr
    // would throw there. Slots not reached stay empty.
    for (int i = 0; i < kKeySlots && from <= stored.size(); ++i) {
        const std::size_t comma = std::min(stored.find(',', from), stored.size());
        const std::string field = stored.substr(from, comma - from);
        // A dropped field leaves its own slot empty; later keys don't move up.
        if (Bindable(field)) out[std::size_t(i)] = field;
        from = comma + 1;
    }
    return out;
}

bool Bindable(std::string_view key) {
    const std::string id = Lower(key);
    // A comma is refused because it separates the slots in the stored form.
    return !id.empty() && id != "back" && id != "escape" && id.find(',') == std::string::npos;
}

// A slot out of range or an unbindable key changes nothing and returns the same "none taken" as an
// ordinary bind. With the default keys, binding "w" to the horn's slot 1 stores "Up," for throttle
// up and "H,W" for the horn, and reports throttle up.
Taken Bind(DriveAction action, int slot, std::string_view key) {
    Taken taken;
    if (slot < 0 || slot >= kKeySlots) return taken;
    const std::string id = Lower(key);
    if (!id.empty() && !Bindable(id)) return taken;
    if (!id.empty())
        for (const DriveActionInfo& other : DriveActions()) {
            std::array<std::string, kKeySlots> keys = Keys(other.action);
            bool changed = false;
            for (int i = 0; i < kKeySlots; ++i) {
                // Only the target slot is skipped. The same action's other slot is cleared like
                // any other, but is not reported as taken from another action.
                if (other.action == action && i == slot) continue;
                if (Lower(keys[std::size_t(i)]) != id) continue;
                keys[std::size_t(i)].clear();
                changed = true;
                if (other.action != action) taken = {true, other.action};
            }
            if (changed) Store(other.action, keys);
        }
    // Read again after the loop, which may have just cleared this action's other slot in the
    // store; an earlier copy would bring the duplicate back.
    std::array<std::string, kKeySlots> keys = Keys(action);
    // An empty id passes through DisplayName as an empty string, which is how a slot is cleared.
    keys[std::size_t(slot)] = DisplayName(id);
    Store(action, keys);
    return taken;
}

void ResetAll() {
    // Deleting, not writing the defaults, lets Keys fall back to the table.
    for (const DriveActionInfo& info : DriveActions()) tw::Prefs().DeleteKey(PrefKey(info.action));
}

std::string DisplayName(std::string_view key) {
    // The defaults' spelling where a key is one of them; else the first letter raised.
    for (const DriveActionInfo& info : DriveActions())
        for (std::string_view d : info.defaultKeys)
            if (!d.empty() && Lower(d) == Lower(key)) return std::string(d);
    std::string out = Lower(key);
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

std::string KeysText(DriveAction action) {
    std::string out;
    for (const std::string& k : Keys(action))
        if (!k.empty()) out += (out.empty() ? "" : " / ") + DisplayName(k);
    return out.empty() ? "none" : out;
}

}  // namespace key_bindings

KeyMap KeyMap::Current() {
    KeyMap map;
    for (const DriveActionInfo& info : DriveActions())
        map.keys_[std::size_t(info.action)] = key_bindings::Keys(info.action);
    return map;
}

bool KeyMap::Held(DriveAction action) const {
    // Empty slots are skipped so that the platform is never asked about a key with no name.
    for (const std::string& k : keys_[std::size_t(action)])
        if (!k.empty() && tw::Platform().GetKey(k)) return true;
    for (std::string_view pad : Info(action).padButtons)
        if (tw::Platform().GetKey(pad)) return true;
    return false;
}

bool KeyMap::Pressed(DriveAction action) const {
    for (const std::string& k : keys_[std::size_t(action)])
        if (!k.empty() && tw::Platform().GetKeyDown(k)) return true;
    for (std::string_view pad : Info(action).padButtons)
        if (tw::Platform().GetKeyDown(pad)) return true;
    return false;
}

}  // namespace game
