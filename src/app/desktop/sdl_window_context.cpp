// SDL2 window driver: a resizable, HiDPI-aware window with a GL 3.3 core context drawing into its
// back buffer.
#include <SDL2/SDL.h>

#include <string>

#include "app/desktop/gl_api.h"
#include "app/desktop/gl_context.h"
#include "engine/core/log.h"

namespace app::desktop {
using namespace tw;

namespace {

// Owns the window, its GL context and one reference on SDL's video subsystem. Open acquires them
// in the order subsystem, window, context, and the members record how far it got.
class SdlWindowContext final : public GlContext {
public:
    // Releases in reverse order of creation. Each step is guarded, so an object whose Open failed
    // halfway frees just what it had acquired.
    ~SdlWindowContext() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // On failure it logs the reason and returns false without undoing anything; the destructor
    // does that.
    bool Open(const std::string& title, int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("SDL: no video: ") + SDL_GetError());
            return false;
        }
        videoStarted_ = true;
        // SDL uses these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // No stencil: nothing draws with one, and a software rasteriser tests depth much faster without.
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        // Anti-aliasing is the renderer's own multisample framebuffer, so the window needs none.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        window_ =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            Log::Error(std::string("SDL: cannot open a window: ") + SDL_GetError());
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            Log::Error(std::string("SDL: no OpenGL 3.3 core context: ") + SDL_GetError());
            return false;
        }
        return MakeCurrent();
    }

    bool MakeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    void Present() override { SDL_GL_SwapWindow(window_); }

    // Size in pixels, the one to use for the GL viewport. On a HiDPI display it can exceed
    // WindowSize: a 1280x720 window at scale 2 has 2560x1440 pixels.
    glm::ivec2 DrawableSize() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {w, h};
    }
    glm::ivec2 WindowSize() const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {w, h};
    }
    // Framebuffer 0 is the window's own back buffer in GL.
    unsigned TargetFramebuffer() const override { return 0; }

    // Returns whether some interval was accepted, not necessarily the one asked for: a refused 2
    // may end as 1, while a refused 1 or 0 is simply false.
    bool SetVSync(int interval) override {
        if (SDL_GL_SetSwapInterval(interval) == 0) return true;
        // Some drivers refuse intervals above 1; fall back to plain vsync.
        return interval > 1 && SDL_GL_SetSwapInterval(1) == 0;
    }

    // Always refuses, leaving the window's size unchanged.
    bool Resize(int /*width*/, int /*height*/) override { return false; }
    bool IsOffscreen() const override { return false; }

    bool SetFullscreen(bool fullscreen) override {
        // The desktop variant keeps the display's current mode and scales the window to it; 0
        // returns to a normal window.
        return SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    }
    bool IsFullscreen() const override {
        // Tests the bits of both full-screen kinds, so either one counts.
        return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    }
    SDL_Window* Window() const override { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
};

}  // namespace

// Gives null when any step of Open fails; dropping `ctx` then cleans up the partly opened window.
std::unique_ptr<GlContext> CreateWindowContext(const std::string& title, int width, int height) {
    auto ctx = std::make_unique<SdlWindowContext>();
    if (!ctx->Open(title, width, height)) return nullptr;
    return ctx;
}

}  // namespace app::desktop
