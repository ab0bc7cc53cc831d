/*
 * Keeps a queue of GL syncs, waiting on and deleting the oldest before another frame.
 */
#include "app/desktop/gl_frame_fences.h"

namespace app::desktop {
namespace {

constexpr GLuint64 kFenceWaitNs = 1'000'000'000;

}  // namespace

void GlFrameFences::WaitForEarlierFrames() {
    while (fences_.size() >= kFramesInFlight) {
        // Flushing submits the fence, which might otherwise never signal; after a timeout it is
        // dropped too.
        glClientWaitSync(fences_.front(), GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNs);
        glDeleteSync(fences_.front());
        fences_.erase(fences_.begin());
    }
}

void GlFrameFences::FrameDrawn() {
    // On failure glFenceSync returns 0, and that frame goes uncounted.
    if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_.push_back(fence);
}

void GlFrameFences::Release() {
    for (GLsync f : fences_) glDeleteSync(f);
    fences_.clear();
}

}  // namespace app::desktop
