// The player's display settings (window size, full screen, vertical sync, frame cap, UI scale): kept in
// the preference store and put in force here. The UI scale and vertical sync are the engine's; the
// window itself belongs to the desktop front end, which installs a DisplayBackend to resize it, switch
// full screen and hold the frame rate. A run without one (headless) keeps only the engine's part.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace game {

struct DisplaySettings {
    int width = 1280;  // the window's size in window units, when not full screen
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Frames per second the front end holds to when vertical sync is off; 0 for no hold.
    int frameCap = 60;
    float uiScale = 1.0f;
    bool operator==(const DisplaySettings&) const = default;
};

struct WindowSize {
    int width, height;
};
// The sizes and frame caps the settings page steps through.
inline constexpr std::array<WindowSize, 5> kWindowSizes = {
    {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}}};
inline constexpr std::array<int, 5> kFrameCaps = {30, 60, 120, 144, 0};
inline constexpr float kUiScaleStep = 0.05f;

// The stored settings; a value missing or out of range reads as its default (sizes within 640 x 360 ..
// 7680 x 4320, caps 0 or 15..500).
DisplaySettings LoadDisplaySettings();
void SaveDisplaySettings(const DisplaySettings& settings);
// Whether the player has chosen any yet (saved once by the settings page).
bool DisplaySettingsStored();

// What the window shows now, as the front end reports it.
struct DisplayStatus {
    int width = 0, height = 0;  // window units
    bool fullscreen = false;
    std::vector<std::string> controllers;  // names of the game controllers connected
};

struct DisplayBackend {
    std::function<void(const DisplaySettings&)> apply;
    std::function<DisplayStatus()> status;
};
// Installed by the front end for its lifetime (an empty backend removes it).
void SetDisplayBackend(DisplayBackend backend);
bool HasDisplayBackend();
// The backend's report; without a backend the stored settings, no controllers.
DisplayStatus CurrentDisplayStatus();

// Stores `settings` and puts them in force.
void ApplyDisplaySettings(const DisplaySettings& settings);
// Puts `settings` in force without storing them (the stored ones at start; command-line overrides).
void PutInForce(const DisplaySettings& settings);

}  // namespace game
