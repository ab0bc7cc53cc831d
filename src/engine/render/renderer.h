// Renderer: the backend interface that draws a RenderFrame, and NullRenderer, the headless default.
//
// The engine builds one RenderFrame per frame and hands it to whichever backend the program chose at
// start: NullRenderer for tests and headless runs, an OpenGL one in the desktop front end.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/render_frame.h"

namespace tw {

// What the last Render call did, for tests and the frame statistics overlay.
struct RenderStats {
    int cameras = 0;
    int itemsSubmitted = 0;
    // Item draws that passed culling, summed over cameras (static items count one each).
    int itemsDrawn = 0;
    // Item draws dropped by the culling mask or the frustum, summed over cameras.
    int itemsCulled = 0;
    // Mesh draw calls issued (a static batch is one call).
    int drawCalls = 0;
    int staticBatches = 0;
    int uiCommands = 0;
    int triangles = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws `frame` into the current target of width x height drawable pixels. Call once per frame,
    // on the thread that owns the backend.
    virtual void Render(const RenderFrame& frame, int width, int height) = 0;
    // The last rendered picture as width * height * 4 bytes RGBA, top row first (black where nothing
    // was drawn). Call after Render, before the next frame is presented.
    virtual std::vector<std::uint8_t> CaptureRGBA(int width, int height) = 0;
    // Counters of the last Render call.
    virtual RenderStats LastStats() const { return stats_; }
    // Short backend name for logs ("null", "opengl").
    virtual const char* Name() const = 0;

protected:
    RenderStats stats_;
};

// Draws nothing; counts what it was given so headless runs can still be inspected.
class NullRenderer final : public Renderer {
public:
    void Render(const RenderFrame& frame, int width, int height) override;
    // Opaque black of the asked size.
    std::vector<std::uint8_t> CaptureRGBA(int width, int height) override;
    const char* Name() const override { return "null"; }
    // Frames given to Render so far.
    long FrameCount() const { return frames_; }

private:
    long frames_ = 0;
};

}  // namespace tw
