/*
 * Keeps the player's display choices in the preferences and puts them in force. Loading checks
 * each stored value by itself, so one bad entry falls back to its default without losing the rest;
 * saving writes values unchecked. Resolution and fullscreen take effect through a replaceable
 * backend, while UI scale and vsync are set directly and work without one.
 */
#include "state/display_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/prefs.h"
#include "engine/render/render_settings.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/canvas.h"

namespace game {
namespace {

constexpr const char* kWidth = "display.width";
constexpr const char* kHeight = "display.height";
constexpr const char* kFullscreen = "display.fullscreen";
constexpr const char* kVsync = "display.vsync";
constexpr const char* kFrameCap = "display.frameCap";
constexpr const char* kUiScale = "display.uiScale";

// Built on the first call, so boot code can install a backend whatever the order of static
// initialisation.
DisplayBackend& Backend() {
    static DisplayBackend backend;
    return backend;
}

// A value outside lo..hi gives the default, not the nearest bound: a stored width of 100 loads as
// the default width, not 640.
int IntIn(const char* key, int def, int lo, int hi) {
    const int v = tw::Prefs().GetInt(key, def);
    return v >= lo && v <= hi ? v : def;
}

}  // namespace

DisplaySettings LoadDisplaySettings() {
    const DisplaySettings d;
    DisplaySettings s;
    s.width = IntIn(kWidth, d.width, 640, 7680);
    s.height = IntIn(kHeight, d.height, 360, 4320);
    s.fullscreen = IntIn(kFullscreen, d.fullscreen, 0, 1) != 0;
    s.vsync = IntIn(kVsync, d.vsync, 0, 1) != 0;
    s.frameCap = IntIn(kFrameCap, d.frameCap, 0, 500);
    // 0 is kept, but 1 to 14 pass the range check above and are replaced here.
    if (s.frameCap > 0 && s.frameCap < 15) s.frameCap = d.frameCap;
    const float scale = tw::Prefs().GetFloat(kUiScale, d.uiScale);
    s.uiScale =
        std::isfinite(scale) && scale >= tw::kMinUiScale && scale <= tw::kMaxUiScale ? scale : d.uiScale;
    return s;
}

void SaveDisplaySettings(const DisplaySettings& s) {
    tw::PrefsStore& prefs = tw::Prefs();
    prefs.SetInt(kWidth, s.width);
    prefs.SetInt(kHeight, s.height);
    prefs.SetInt(kFullscreen, s.fullscreen ? 1 : 0);
    prefs.SetInt(kVsync, s.vsync ? 1 : 0);
    prefs.SetInt(kFrameCap, s.frameCap);
    prefs.SetFloat(kUiScale, s.uiScale);
}

// Width stands for the whole set, since saving writes all the keys together.
bool DisplaySettingsStored() {
    return tw::Prefs().HasKey(kWidth);
}

void SetDisplayBackend(DisplayBackend backend) {
    Backend() = std::move(backend);
}

bool HasDisplayBackend() {
    return static_cast<bool>(Backend().apply);
}

DisplayStatus CurrentDisplayStatus() {
    if (Backend().status) return Backend().status();
    const DisplaySettings s = LoadDisplaySettings();
    return {s.width, s.height, s.fullscreen, {}};
}

// Stores nothing, so a later load still returns the settings saved before.
void PutInForce(const DisplaySettings& settings) {
    tw::SetUiScale(settings.uiScale);
    tw::GraphicsQuality::SetVSyncCount(settings.vsync ? 1 : 0);
    if (Backend().apply) Backend().apply(settings);
}

void ApplyDisplaySettings(const DisplaySettings& settings) {
    SaveDisplaySettings(settings);
    PutInForce(settings);
}

}  // namespace game

// Every run starts at the UI scale as laid out; the front end puts the player's choice in force after.
TW_BOOT_HOOK(DisplaySettingsFresh) {
    (void)rt;
    tw::SetUiScale(1.0f);
}
