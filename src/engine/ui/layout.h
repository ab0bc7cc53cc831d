// Private to the user-interface toolkit: where every object of a canvas lands on the screen.
//
// The same functions serve the full pass of the UiSystem (drawing, hit testing) and the on-demand
// queries of single objects (RectTransform::rect, ScreenPointOf, sliders mapping the pointer), so both
// always agree. An object without a RectTransform under a canvas takes its parent's rectangle, moved
// by its Transform's localPosition and scaled by its localScale.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/render/texture.h"

namespace tw {

class Canvas;
class GameObject;
class RectTransform;
class World;

// One object's placement, plus what it inherits from its ancestors.
struct UiFrame {
    Rect rect;                   // screen pixels, origin bottom-left
    glm::vec2 pivotPx{0.0f};     // screen position of the pivot (the Transform's origin)
    glm::vec2 scale{1.0f};       // screen pixels per local unit, per axis
    glm::vec2 size{0.0f};        // local size
    glm::vec2 pivot{0.5f};       // normalised pivot
    float alpha = 1.0f;          // product of the CanvasGroup alphas
    bool blocksRaycasts = true;  // every CanvasGroup above blocks
    bool interactable = true;    // every CanvasGroup above allows interaction
    bool clipped = false;        // inside a RectMask2D
    Rect clip;                   // the intersection of the masks' rects, when clipped
    Canvas* canvas = nullptr;    // the root canvas

    // The point at normalised coordinates (0..1) of the rect.
    glm::vec2 PointAt(glm::vec2 normalised) const {
        return {rect.x + rect.width * normalised.x, rect.y + rect.height * normalised.y};
    }
    // Whether `p` is inside the rect and the clip.
    bool Hits(glm::vec2 p) const { return rect.Contains(p) && (!clipped || clip.Contains(p)); }
};

namespace ui_layout {

// Screen size of the world's user interface (its UiSystem's, else the platform screen).
glm::vec2 ScreenSizeOf(const World* world);
// The outermost canvas above or on `object` (enabled or not); nullptr when there is none.
Canvas* RootCanvasOf(const GameObject& object);
// The frame of a root canvas; drives the canvas object's Transform and RectTransform.
UiFrame RootFrame(Canvas& canvas, glm::vec2 screen);
// The frame of `child` inside its parent's frame (size fitting, anchors, groups and masks included).
UiFrame ChildFrame(const UiFrame& parent, GameObject& child);
// Places the children of `parent` when it has an enabled layout group.
void ArrangeChildren(GameObject& parent, const UiFrame& frame);
// The frame of any object under a canvas, computed from the root canvas down; nullopt elsewhere.
std::optional<UiFrame> FrameOf(GameObject& object, glm::vec2 screen);
std::optional<UiFrame> FrameOf(GameObject& object);

}  // namespace ui_layout

// Intersection of two rects (an empty rect at a's corner when they do not overlap).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace tw
