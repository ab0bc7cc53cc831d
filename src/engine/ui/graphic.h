// Graphics: what a canvas draws — images (sprites), raw images (textures) and text labels. Every graphic
// fills its object's rectangle, is tinted by `color` (times its control's transition colour and the
// CanvasGroup alpha) and, with `raycastTarget`, catches the pointer for the objects above it.
//
// The image class is UiImage (registered as "UiImage"): the engine's `Image` is the in-memory picture
// of engine/assets/image.h.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/render/render_frame.h"
#include "engine/ui/text_anchor.h"

namespace tw {

struct UiFrame;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Appends the drawing commands of this graphic placed at `frame`; `tint` multiplies the colour.
    virtual void Emit(const UiFrame& frame, glm::vec4 tint, std::vector<UiCommand>& out) const = 0;

    // Colour with the tint and the group alpha applied.
    glm::vec4 FinalColor(const UiFrame& frame, glm::vec4 tint) const;

protected:
    Graphic() = default;
};

// A sprite (or, without one, a plain rectangle of `color`). The Filled type shows the part
// `fillAmount` (0..1) of the image, cut horizontally or vertically from `fillOrigin` (0: left or
// bottom, 1: right or top): a progress bar.
class UiImage : public Graphic {
public:
    enum class Type { Simple, Filled };
    TW_NESTED_ENUM(Type, "Simple", "Filled")
    enum class FillMethod { Horizontal, Vertical };
    TW_NESTED_ENUM(FillMethod, "Horizontal", "Vertical")

    SpriteRef sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool preserveAspect = false;  // fit the sprite's proportions inside the rect, centred

    void Emit(const UiFrame& frame, glm::vec4 tint, std::vector<UiCommand>& out) const override;
};

// A texture shown through `uvRect` (x, y, width, height in texture coordinates, origin bottom-left).
class RawImage : public Graphic {
public:
    TextureRef texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Emit(const UiFrame& frame, glm::vec4 tint, std::vector<UiCommand>& out) const override;
};

// A text label. `fontSize` is in canvas units (scaled with the canvas); `wrap` breaks lines at spaces to
// fit the width. Text that does not fit overflows its rect (a RectMask2D above clips it).
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;

    Text() { color = glm::vec4(0.196f, 0.196f, 0.196f, 1.0f); }

    // Approximate extent of `text` at fontSize in canvas units (the backend lays glyphs out itself).
    glm::vec2 PreferredSize() const;
    void SetText(std::string value) { text = std::move(value); }

    void Emit(const UiFrame& frame, glm::vec4 tint, std::vector<UiCommand>& out) const override;
};

// Approximate advance of one character, as a share of the font size.
inline constexpr float kApproxCharWidth = 0.55f;
// Approximate distance between lines, as a share of the font size.
inline constexpr float kApproxLineHeight = 1.17f;

}  // namespace tw
