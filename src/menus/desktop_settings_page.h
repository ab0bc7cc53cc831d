// DesktopSettingsPage: the settings page of the desktop game, opened from the menu's settings dialog —
// the window (size, full screen), vertical sync or a frame cap, the UI scale, the driving keys (each
// action's two keys, rebound by pressing a key) and the game controller's fixed buttons. Changes are
// stored and take effect at once (state/display_settings.h, state/key_bindings.h); the level reads the
// keys when it starts.
//
// Scene contract: the key rows under `keyRows` are named by action id ("horn"), each with the texts
// "Label", "Key1/Text" and "Key2/Text"; the key buttons call rebind(action index x 2 + slot).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "state/display_settings.h"
#include "state/key_bindings.h"

namespace game {

class DesktopSettingsPage : public tw::Component {
public:
    tw::Ref<tw::Text> windowSizeText, fullscreenText, vsyncText, frameCapText, uiScaleText;
    tw::Ref<tw::Text> statusText, controllerText, windowNote;
    tw::Ref<tw::GameObject> keyRows;
    // Where the page returns to when it closes (the settings dialog).
    tw::Ref<tw::GameObject> returnTo;

    void open();
    void close();
    // Steps through the offered window sizes, frame caps and UI scales (-1 / +1).
    void windowSize(int step);
    void frameCap(int step);
    void uiScale(int step);
    void toggleFullscreen();
    void toggleVsync();
    // Waits for the next key pressed to bind it to slot code % 2 of action code / 2.
    void rebind(int code);
    void resetKeys();
    // The back key while the page is open: ends a wait for a key, else closes the page. False when the
    // page is closed (the key is someone else's).
    bool TakeBack();

    void Update() override;

    // The action being rebound and its slot, or -1 when no key is awaited.
    int awaitedCode() const { return awaiting_; }
    const DisplaySettings& settings() const { return settings_; }

private:
    void Change();
    void Refresh();
    void RefreshKeys();
    void Say(const std::string& text);

    DisplaySettings settings_;
    int awaiting_ = -1;
};

}  // namespace game
