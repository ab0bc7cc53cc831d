// RectTransform: the rectangle of a user-interface object inside its parent's rectangle.
//
// The object's Transform stays the hierarchy (parent, children, sibling order) and supplies localScale;
// rotation is ignored (rectangles stay axis-aligned). The rectangle follows from the parent's:
//
//   anchors  = the points anchorMin and anchorMax of the parent's rect (0..1 on each axis)
//   size     = (anchor span) + sizeDelta
//   pivot    = the point of the own rect (0..1) that sits at anchoredPosition from the anchor
//              reference point (anchors interpolated by the pivot)
//
// The layout writes the resulting pivot position into the Transform's localPosition (x, y), so that
// under a root canvas `transform()->position()` is the pivot in screen pixels. Code that moves the
// Transform instead (a dragged picture following the pointer, Instantiate at a position, SetParent
// keeping the world position) is honoured: at the next layout anchoredPosition is derived from the new
// localPosition. When both were changed since the last layout, anchoredPosition wins. Before its first
// layout an object takes its anchoredPosition unless that is zero and its Transform was placed.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/texture.h"

namespace tw {

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    TW_NESTED_ENUM(Axis, "Horizontal", "Vertical")

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // The rectangle in the object's own units, relative to its pivot (x, y = -pivot * size). Computed
    // now from the canvas down; a zero rect when the object is under no canvas.
    Rect rect();
    // The rectangle in screen pixels (origin bottom-left), exactly as drawing and hit testing use it.
    Rect screenRect();
    // Width and height of rect(), for calls by name.
    float GetWidth() { return rect().width; }
    float GetHeight() { return rect().height; }
    // Sets sizeDelta so that the size along `axis` becomes `size` with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Draw order among siblings: last is drawn on top (and hit first).
    void SetAsLastSibling();
    void SetAsFirstSibling();

private:
    friend struct UiLayoutAccess;
    // Reconciles anchoredPosition with the Transform and writes the pivot position; returns it.
    glm::vec2 SyncLocalPosition(glm::vec2 referencePoint);

    glm::vec2 lastLocal_{0.0f};
    glm::vec2 lastAnchored_{0.0f};
    bool synced_ = false;
};

}  // namespace tw
