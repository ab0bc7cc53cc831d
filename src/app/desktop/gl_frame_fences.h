// A fence per frame drawn, so that the driver never holds more than a frame or two queued. A software
// driver bins a frame's triangles and rasterises them on its own threads; where nothing waits for the
// result (a frame drawn and not shown, an offscreen target not read back), queued frames and the buffers
// they use would pile up without bound.
#pragma once

#include <cstddef>
#include <vector>

#include "app/desktop/gl_api.h"

namespace app::desktop {

class GlFrameFences {
public:
    // Frames the driver may hold queued.
    static constexpr std::size_t kFramesInFlight = 2;

    // Before drawing a frame: waits until at most kFramesInFlight - 1 earlier frames are still queued
    // (each for a second at most, so a lost fence cannot hang the game).
    void WaitForEarlierFrames();
    // After drawing a frame: sets its fence.
    void FrameDrawn();
    // Deletes the fences (with the context current).
    void Release();

private:
    std::vector<GLsync> fences_;  // oldest first
};

}  // namespace app::desktop
