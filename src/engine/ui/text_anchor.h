// TextAnchor: where text sits in its rectangle, and where a layout group puts its children.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/reflection.h"
#include "engine/render/render_frame.h"

namespace tw {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
TW_ENUM(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
        "LowerLeft", "LowerCenter", "LowerRight")

static_assert(static_cast<int>(TextAlign::MiddleCentre) == 4 && static_cast<int>(TextAlign::LowerRight) == 8,
              "TextAnchor and TextAlign list the same nine placements in the same order");

// The renderer's alignment for an anchor.
inline TextAlign ToTextAlign(TextAnchor a) {
    return static_cast<TextAlign>(static_cast<int>(a));
}

// Horizontal share (0 left, 0.5 centre, 1 right) and vertical share from the top (0 upper, 1 lower).
inline glm::vec2 AnchorShares(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

}  // namespace tw
