/*
 * Stands in for a drawing backend by counting what each frame holds and answering captures with a
 * plain picture.
 */
#include "engine/render/renderer.h"

#include <algorithm>

namespace tw {

void NullRenderer::Render(const RenderFrame& frame, int /*width*/, int /*height*/) {
    ++frames_;
    stats_ = RenderStats{};
    stats_.cameras = static_cast<int>(frame.cameras.size());
    stats_.itemsSubmitted = static_cast<int>(frame.items.size());
    stats_.uiCommands = static_cast<int>(frame.ui.size());
}

std::vector<std::uint8_t> NullRenderer::CaptureRGBA(int width, int height) {
    std::size_t n = static_cast<std::size_t>(std::max(0, width)) * std::max(0, height);
    std::vector<std::uint8_t> out(n * 4, 0);
    // The zeroed bytes are already black; only each pixel's fourth byte, the alpha, must become
    // 255.
    for (std::size_t i = 0; i < n; ++i) out[i * 4 + 3] = 255;
    return out;
}

}  // namespace tw
