// Canvas: the root of a screen-space overlay user interface; CanvasGroup: alpha, interactability and
// ray blocking for a subtree; RectMask2D: clips a subtree to its rectangle.
//
// A canvas covers the whole screen. Its scale factor maps canvas units to pixels: with
// ScaleWithScreenSize (the default) the screen is compared with `referenceResolution` and the factor
// is 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight), so 0 keeps the width in proportion,
// 1 the height, 0.5 a mix; ConstantPixelSize uses `scaleFactor` as is. The layout drives the canvas
// object's Transform (position at the screen centre, uniform scale = the factor) and its RectTransform
// (size = screen / factor). Canvases draw in increasing `sortingOrder`, equal orders in hierarchy order;
// hit testing goes the opposite way. A canvas below another canvas is laid out and drawn as part of its
// parent canvas (its own sortingOrder is not used).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace tw {

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    TW_NESTED_ENUM(ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")

    int sortingOrder = 0;
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    float scaleFactor = 1.0f;         // ConstantPixelSize only

    // Canvas units to pixels for a screen of `screen` pixels (always > 0), the player's UI scale included.
    float ScaleFactorFor(glm::vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

// The player's UI scale, over every canvas of the run (1 = as laid out; the settings page sets it, within
// kMinUiScale..kMaxUiScale): multiplies each canvas's scale factor.
inline constexpr float kMinUiScale = 0.75f;
inline constexpr float kMaxUiScale = 1.5f;
void SetUiScale(float scale);
float UiScale();

// Multiplies down the hierarchy: alpha multiplies, interactable and blocksRaycasts are and-ed, until a
// group with ignoreParentGroups starts afresh. A subtree that does not block raycasts is invisible to
// hit testing (what lies beneath receives the pointer); a non-interactable one keeps its controls from
// reacting (they still catch the pointer).
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips the graphics of its subtree, for drawing and hit testing, to its own screen rectangle.
class RectMask2D : public Component {};

// Whether every enabled CanvasGroup from `object` up (until one that ignores its parents) allows
// interaction.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace tw
