/*
 * Turns the preference store's save problem into a banner, asking anew on each call so that it
 * disappears once the store reports none.
 */
#include "engine/render/save_notice.h"

#include <algorithm>
#include <memory>

#include "engine/platform/prefs.h"
#include "engine/render/font.h"

namespace tw {

std::string SaveNoticeText() {
    const std::string problem = Prefs().SaveProblem();
    return problem.empty() ? std::string() : "Progress cannot be saved: " + problem;
}

void AppendSaveNotice(std::vector<UiCommand>& out, glm::vec2 screen) {
    const std::string text = SaveNoticeText();
    if (text.empty()) return;
    // A height of 720 gives about 20 pixels; 400 would give 11.2 and is raised to 12.
    const float size = std::clamp(screen.y * 0.028f, 12.0f, 28.0f);
    const float pad = size * 0.6f;
    std::shared_ptr<Font> font = Font::Default();
    // Without a font the width is estimated at 0.6 of the size per byte of text.
    const float textWidth = font ? font->Measure(text, size).x : 0.6f * size * float(text.size());
    // Long text cannot push the box past the side margins; the clip rectangle below cuts off the
    // rest.
    const float w = std::min(screen.x - 2 * pad, textWidth + 4 * pad);
    const float h = size * 2.0f;
    // Top centre; the UI's y axis points up.
    Rect box{(screen.x - w) * 0.5f, screen.y - pad - h, w, h};
    out.push_back(UiRect(box, {0.55f, 0.08f, 0.06f, 0.9f}));
    UiCommand line = UiText(box, text, size, {1.0f, 0.96f, 0.9f, 1.0f}, TextAlign::MiddleCentre);
    line.clip = true;
    line.clipRect = box;
    out.push_back(line);
}

}  // namespace tw
