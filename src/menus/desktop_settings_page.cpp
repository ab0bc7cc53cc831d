// DesktopSettingsPage: the window, frame rate and UI scale half; the keys are in
// desktop_settings_keys.cpp.
#include "menus/desktop_settings_page.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "menus/menu_ads.h"
#include "menus/menu_widgets.h"

namespace game {

namespace {

std::string Size(int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

}  // namespace

void DesktopSettingsPage::open() {
    settings_ = LoadDisplaySettings();
    // What is in force wins over what was stored: F11, the command line and the quality buttons (which
    // switch vertical sync off) change the run without a word to the store.
    const DisplayStatus now = CurrentDisplayStatus();
    if (HasDisplayBackend()) settings_.fullscreen = now.fullscreen;
    settings_.vsync = tw::GraphicsQuality::vSyncCount() > 0;
    settings_.uiScale = tw::UiScale();
    awaiting_ = -1;
    Show(returnTo, false);
    // The page fills the screen: the menu's banner would cover its top.
    menu_ads::HideBanner();
    gameObject()->SetActive(true);
    Say("");
    Refresh();
}

void DesktopSettingsPage::close() {
    awaiting_ = -1;
    gameObject()->SetActive(false);
    Show(returnTo, true);
    menu_ads::ShowBanner();
}

bool DesktopSettingsPage::TakeBack() {
    if (!gameObject()->activeInHierarchy()) return false;
    if (awaiting_ >= 0) {
        awaiting_ = -1;
        Say("No key changed.");
        RefreshKeys();
    } else {
        close();
    }
    return true;
}

void DesktopSettingsPage::Change() {
    ApplyDisplaySettings(settings_);
    Refresh();
}

void DesktopSettingsPage::windowSize(int step) {
    // The offered size nearest the window's now, then the next one up or down.
    int at = 0;
    for (int i = 0; i < int(kWindowSizes.size()); ++i)
        if (std::abs(kWindowSizes[std::size_t(i)].width - settings_.width) <
            std::abs(kWindowSizes[std::size_t(at)].width - settings_.width))
            at = i;
    // A size the player dragged the window to snaps to the nearest offered one first.
    const bool offered = kWindowSizes[std::size_t(at)].width == settings_.width &&
                         kWindowSizes[std::size_t(at)].height == settings_.height;
    if (offered) at = std::clamp(at + step, 0, int(kWindowSizes.size()) - 1);
    settings_.width = kWindowSizes[std::size_t(at)].width;
    settings_.height = kWindowSizes[std::size_t(at)].height;
    Change();
}

void DesktopSettingsPage::frameCap(int step) {
    auto at = std::find(kFrameCaps.begin(), kFrameCaps.end(), settings_.frameCap);
    int i = at == kFrameCaps.end() ? 1 : int(at - kFrameCaps.begin());
    i = std::clamp(i + step, 0, int(kFrameCaps.size()) - 1);
    settings_.frameCap = kFrameCaps[std::size_t(i)];
    Change();
}

void DesktopSettingsPage::uiScale(int step) {
    const float next = std::round((settings_.uiScale + step * kUiScaleStep) * 100.0f) / 100.0f;
    settings_.uiScale = std::clamp(next, tw::kMinUiScale, tw::kMaxUiScale);
    Change();
}

void DesktopSettingsPage::toggleFullscreen() {
    settings_.fullscreen = !settings_.fullscreen;
    Change();
}

void DesktopSettingsPage::toggleVsync() {
    settings_.vsync = !settings_.vsync;
    Change();
}

void DesktopSettingsPage::Refresh() {
    SetLabel(windowSizeText, Size(settings_.width, settings_.height));
    SetLabel(fullscreenText, settings_.fullscreen ? "On" : "Off");
    SetLabel(vsyncText, settings_.vsync ? "On" : "Off");
    SetLabel(frameCapText, settings_.frameCap > 0 ? std::to_string(settings_.frameCap) + " fps" : "No cap");
    SetLabel(uiScaleText, std::to_string(int(std::lround(settings_.uiScale * 100.0f))) + "%");
    const DisplayStatus now = CurrentDisplayStatus();
    std::string note;
    if (!HasDisplayBackend())
        note = "The window settings take effect in the game window.";
    else if (settings_.fullscreen)
        note = "Full screen; in a window it is " + Size(settings_.width, settings_.height) + ".";
    else
        note = "The window is " + Size(now.width, now.height) + ".";
    // Under vertical sync the display sets the pace; the cap holds the frames without it.
    if (settings_.vsync) note += " The frame cap applies with vertical sync off.";
    SetLabel(windowNote, note);
    std::string pads = now.controllers.empty() ? "No game controller connected." : "Connected: ";
    for (std::size_t i = 0; i < now.controllers.size(); ++i) pads += (i ? ", " : "") + now.controllers[i];
    pads += "\n";
    for (const DriveActionInfo& info : DriveActions())
        pads += std::string(info.label) + ": " + std::string(info.padText) + "\n";
    pads += "Back (pause, leave a screen): Back";
    SetLabel(controllerText, pads);
    RefreshKeys();
}

void DesktopSettingsPage::Say(const std::string& text) {
    SetLabel(statusText, text);
}

TW_COMPONENT(DesktopSettingsPage, tw::Component) {
    using P = DesktopSettingsPage;
    r.Field("windowSizeText", &P::windowSizeText);
    r.Field("fullscreenText", &P::fullscreenText);
    r.Field("vsyncText", &P::vsyncText);
    r.Field("frameCapText", &P::frameCapText);
    r.Field("uiScaleText", &P::uiScaleText);
    r.Field("statusText", &P::statusText);
    r.Field("controllerText", &P::controllerText);
    r.Field("windowNote", &P::windowNote);
    r.Field("keyRows", &P::keyRows);
    r.Field("returnTo", &P::returnTo);
    r.Method("open", &P::open);
    r.Method("close", &P::close);
    r.Method("windowSize", &P::windowSize);
    r.Method("frameCap", &P::frameCap);
    r.Method("uiScale", &P::uiScale);
    r.Method("toggleFullscreen", &P::toggleFullscreen);
    r.Method("toggleVsync", &P::toggleVsync);
    r.Method("rebind", &P::rebind);
    r.Method("resetKeys", &P::resetKeys);
    r.Method("awaitedCode", &P::awaitedCode);
}

}  // namespace game
