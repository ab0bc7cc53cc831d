// DesktopSettingsPage: the driving keys — each action's row with its two keys, a key button that waits
// for the next key pressed, and the way back to the defaults.
#include <string_view>

#include "engine/platform/services.h"
#include "menus/desktop_settings_page.h"
#include "menus/menu_widgets.h"

namespace game {

namespace {

// A missing row, child or text component gives null, which the callers skip.
tw::Text* TextAt(tw::GameObject* row, const char* path) {
    tw::Transform* t = row ? row->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<tw::Text>() : nullptr;
}

// The keys a binding never takes: the back key (it ends the wait) and the controller's buttons.
bool Candidate(std::string_view id) {
    return key_bindings::Bindable(id) && !id.starts_with("pad");
}

}  // namespace

// The code packs action and slot: with two slots, code 5 is action 2, slot 1. A code out of range
// is ignored and leaves a running wait as it was.
void DesktopSettingsPage::rebind(int code) {
    if (code < 0 || code >= kDriveActionCount * kKeySlots) return;
    awaiting_ = code;
    // The label is looked up by list position while Update casts the same number to DriveAction,
    // so DriveActions() must keep the order of the enum.
    const DriveActionInfo& info = DriveActions()[std::size_t(code / kKeySlots)];
    Say("Press a key for " + std::string(info.label) + " (Escape: no change)");
    RefreshKeys();
}

void DesktopSettingsPage::resetKeys() {
    // Ends a running wait first, or the next key pressed would change the defaults just restored.
    awaiting_ = -1;
    key_bindings::ResetAll();
    Say("Every key is back to its default.");
    RefreshKeys();
}

// Keys that cannot be bound are passed over and the wait goes on. The first suitable key ends it,
// and others pressed in the same frame are ignored.
void DesktopSettingsPage::Update() {
    if (awaiting_ < 0) return;
    for (const std::string& id : tw::Platform().KeysDownThisFrame()) {
        if (!Candidate(id)) continue;
        const DriveAction action = DriveAction(awaiting_ / kKeySlots);
        const key_bindings::Taken taken = key_bindings::Bind(action, awaiting_ % kKeySlots, id);
        // Cleared after action and slot are taken from it, and before RefreshKeys, which would
        // otherwise still show "press a key".
        awaiting_ = -1;
        std::string said = std::string(Info(action).label) + ": " + key_bindings::KeysText(action);
        // A key that belonged to another action moves here, so the message also tells what that
        // action has left.
        if (taken.fromOther)
            said += ". " + key_bindings::DisplayName(id) + " was " + std::string(Info(taken.action).label) +
                    "'s; it now has " + key_bindings::KeysText(taken.action) + ".";
        Say(said);
        RefreshKeys();
        return;
    }
}

void DesktopSettingsPage::RefreshKeys() {
    tw::GameObject* rows = keyRows.get();
    if (!rows) return;
    for (const DriveActionInfo& info : DriveActions()) {
        tw::Transform* t = rows->transform()->Find(std::string(info.id));
        tw::GameObject* row = t ? t->gameObject() : nullptr;
        if (tw::Text* label = TextAt(row, "Label")) label->SetText(std::string(info.label));
        const auto keys = key_bindings::Keys(info.action);
        for (int slot = 0; slot < kKeySlots; ++slot) {
            tw::Text* text = TextAt(row, slot == 0 ? "Key1/Text" : "Key2/Text");
            if (!text) continue;
            // The same packing as in rebind; -1 matches no slot, as codes start at 0.
            const bool waiting = awaiting_ == int(info.action) * kKeySlots + slot;
            const std::string& key = keys[std::size_t(slot)];
            text->SetText(waiting ? "press a key" : key.empty() ? "-" : key_bindings::DisplayName(key));
        }
    }
}

}  // namespace game
