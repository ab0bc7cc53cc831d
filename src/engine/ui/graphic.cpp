/*
 * Turns graphics into drawing commands. Each Emit computes the final colour, stops early if
 * nothing would show, builds one command from the frame's rectangle and hands it to Finish, which
 * adds the clip and appends it. Emit keeps no state between calls, so a changed field takes effect
 * the next time it runs.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout.h"

namespace tw {
namespace {

// Moves the command into the list, so callers must set every field, as Text does with wrap, before
// calling this.
void Finish(UiCommand& cmd, const UiFrame& frame, std::vector<UiCommand>& out) {
    if (frame.clipped) {
        cmd.clip = true;
        cmd.clipRect = frame.clip;
    }
    out.push_back(std::move(cmd));
}

}  // namespace

// The group alpha scales only the alpha channel: colour alpha 0.8, tint alpha 0.5 and group alpha
// 0.5 give 0.2.
glm::vec4 Graphic::FinalColor(const UiFrame& frame, glm::vec4 tint) const {
    glm::vec4 c = color * tint;
    c.a *= frame.alpha;
    return c;
}

void UiImage::Emit(const UiFrame& frame, glm::vec4 tint, std::vector<UiCommand>& out) const {
    const glm::vec4 c = FinalColor(frame, tint);
    if (c.a <= 0.0f) return;
    Rect r = frame.rect;
    Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
    // The size checks keep both divisions below away from zero; a degenerate sprite or rectangle
    // is simply not fitted.
    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && r.height > 0) {
        const float want = sprite->rect.width / sprite->rect.height;
        // A rectangle wider than the sprite's proportions loses width, otherwise it loses height.
        // A square sprite in a 300 by 100 rectangle becomes 100 wide and moves right by 100.
        if (r.width / r.height > want) {
            const float w = r.height * want;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / want;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // Cuts the rectangle and the texture window by the same share, so the picture is cropped, not
    // squeezed. With width 200, fillAmount 0.25 and fillOrigin 1, x moves by 150, the width
    // becomes 50 and the window starts at three quarters. This follows the aspect fit, so the
    // share is of the fitted image.
    if (type == Type::Filled) {
        const float a = std::clamp(fillAmount, 0.0f, 1.0f);
        if (a <= 0.0f) return;
        const bool fromEnd = fillOrigin == 1;
        if (fillMethod == FillMethod::Horizontal) {
            if (fromEnd) {
                r.x += r.width * (1.0f - a);
                uv.x += uv.width * (1.0f - a);
            }
            r.width *= a;
            uv.width *= a;
        } else {
            if (fromEnd) {
                r.y += r.height * (1.0f - a);
                uv.y += uv.height * (1.0f - a);
            }
            r.height *= a;
            uv.height *= a;
        }
    }
    UiCommand cmd = UiRect(r, c, sprite ? sprite->texture : nullptr, uv);
    Finish(cmd, frame, out);
}

void RawImage::Emit(const UiFrame& frame, glm::vec4 tint, std::vector<UiCommand>& out) const {
    const glm::vec4 c = FinalColor(frame, tint);
    if (c.a <= 0.0f) return;
    UiCommand cmd = UiRect(frame.rect, c, texture, Rect{uvRect.x, uvRect.y, uvRect.z, uvRect.w});
    Finish(cmd, frame, out);
}

// Takes the longest line and the number of line breaks; wrapping is not considered. "Play\nQuit!"
// at size 20 gives 5 * 0.55 * 20 = 55 by 2 * 1.17 * 20 = 46.8, and an empty text still has the
// height of one line.
glm::vec2 Text::PreferredSize() const {
    std::size_t lines = 1, longest = 0, current = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        // UTF-8 continuation bytes are not counted, so a multi-byte character adds one to the
        // length.
        if ((ch & 0xC0) != 0x80) longest = std::max(longest, ++current);
    }
    return {float(longest) * kApproxCharWidth * float(fontSize),
            float(lines) * kApproxLineHeight * float(fontSize)};
}

void Text::Emit(const UiFrame& frame, glm::vec4 tint, std::vector<UiCommand>& out) const {
    const glm::vec4 c = FinalColor(frame, tint);
    if (c.a <= 0.0f || text.empty()) return;
    // The absolute value keeps the font size positive when the object is mirrored vertically.
    UiCommand cmd =
        UiText(frame.rect, text, float(fontSize) * std::abs(frame.scale.y), c, ToTextAlign(alignment));
    cmd.wrap = wrap;
    Finish(cmd, frame, out);
}

TW_COMPONENT(Graphic, tw::Component) {
    r.Field("color", &Graphic::color);
    r.Field("raycastTarget", &Graphic::raycastTarget);
}

TW_COMPONENT(UiImage, tw::Graphic) {
    r.Field("sprite", &UiImage::sprite);
    r.Field("type", &UiImage::type);
    r.Field("fillMethod", &UiImage::fillMethod);
    r.Field("fillOrigin", &UiImage::fillOrigin);
    r.Field("fillAmount", &UiImage::fillAmount);
    r.Field("preserveAspect", &UiImage::preserveAspect);
}

TW_COMPONENT(RawImage, tw::Graphic) {
    r.Field("texture", &RawImage::texture);
    r.Field("uvRect", &RawImage::uvRect);
}

TW_COMPONENT(Text, tw::Graphic) {
    r.Field("text", &Text::text);
    r.Field("fontSize", &Text::fontSize);
    r.Field("alignment", &Text::alignment);
    r.Field("wrap", &Text::wrap);
    // Registered as a method so that a binding can call it, for example a dynamic one on an event
    // that carries a string.
    r.Method("SetText", &Text::SetText);
}

}  // namespace tw
