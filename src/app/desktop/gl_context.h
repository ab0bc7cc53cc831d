// GlContext: an OpenGL 3.3 core context plus the framebuffer the renderer draws into.
//
// Two drivers implement it: an EGL surfaceless context (Mesa; needs no display at all) that renders into
// an offscreen framebuffer, and an SDL2 window with its GL context. The program picks one at start.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace app::desktop {

class GlContext {
public:
    virtual ~GlContext() = default;

    // Makes this context current on the calling thread; false when the driver refuses.
    virtual bool MakeCurrent() = 0;
    // Shows the finished frame: swaps the window's buffers, or waits for offscreen drawing to finish.
    virtual void Present() = 0;
    // Size of the drawable in pixels (HiDPI windows have more pixels than window units).
    virtual glm::ivec2 DrawableSize() const = 0;
    // The framebuffer object frames are drawn into (0 for a window's own back buffer).
    virtual unsigned TargetFramebuffer() const = 0;
    // Swap interval in vertical blanks (0 off); false when the driver cannot set it.
    virtual bool SetVSync(int interval) = 0;
    // Offscreen: reallocates the framebuffer to width x height. Windows resize by the user; false there.
    virtual bool Resize(int width, int height) = 0;
    virtual bool IsOffscreen() const = 0;
    // Renderer and version strings of the driver, for the log.
    std::string Description() const;

    // Window only: switches between a desktop-sized full screen and the window; false offscreen.
    virtual bool SetFullscreen(bool /*fullscreen*/) { return false; }
    virtual bool IsFullscreen() const { return false; }
    // Window size in window units (equals DrawableSize offscreen).
    virtual glm::ivec2 WindowSize() const { return DrawableSize(); }
    // The SDL window for input and events, or null offscreen.
    virtual SDL_Window* Window() const { return nullptr; }
};

// EGL surfaceless context rendering into a width x height framebuffer; null (and an error in the log)
// when EGL or the surfaceless platform is unavailable. The context is current on return.
std::unique_ptr<GlContext> CreateOffscreenContext(int width, int height);

// A resizable, HiDPI-aware SDL2 window of width x height window units with a GL context, current on
// return; null (and an error in the log) when there is no display or no GL 3.3.
std::unique_ptr<GlContext> CreateWindowContext(const std::string& title, int width, int height);

}  // namespace app::desktop
