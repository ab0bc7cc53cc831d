// EGL surfaceless driver: a GL 3.3 core context with no window system at all, drawing into a
// framebuffer object of its own. Mesa provides it on any machine (llvmpipe when there is no GPU).
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "app/desktop/gl_api.h"
#include "app/desktop/gl_context.h"
#include "engine/core/log.h"

namespace app::desktop {
using namespace tw;

namespace {

// Owns the EGL display, the context and one framebuffer with its colour and depth buffers. Open
// must succeed before the other methods are used; the destructor also cleans up after an Open that
// stopped halfway.
class EglOffscreenContext final : public GlContext {
public:
    ~EglOffscreenContext() override {
        if (display_ == EGL_NO_DISPLAY) return;
        if (context_ != EGL_NO_CONTEXT) {
            // Deleting GL objects needs their context current, so it is bound first, then released
            // before being destroyed.
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
            FreeFramebuffer();
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
        }
        eglTerminate(display_);
    }

    // Each step needs the one before it: display, API, configuration, context, then the
    // framebuffer. A failure logs its reason and returns false, leaving what was created so far to
    // the destructor.
    bool Open(int width, int height) {
        // Asking without a display lists the client extensions; the answer is null where EGL
        // cannot do that, hence the check before strstr.
        const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!clientExts || !std::strstr(clientExts, "EGL_MESA_platform_surfaceless")) {
            Log::Error("EGL: the surfaceless platform (EGL_MESA_platform_surfaceless) is not available");
            return false;
        }
        // An extension entry point, so it is looked up at run time instead of being linked.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            Log::Error("EGL: eglGetPlatformDisplayEXT is missing");
            return false;
        }
        display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
            Log::Error("EGL: cannot initialise the surfaceless display");
            // A display that did not initialise is forgotten, so the destructor returns at once
            // instead of terminating it.
            display_ = EGL_NO_DISPLAY;
            return false;
        }
        // EGL creates OpenGL ES contexts unless told otherwise, so this has to come before
        // eglCreateContext.
        if (!eglBindAPI(EGL_OPENGL_API)) {
            Log::Error("EGL: desktop OpenGL is not available");
            return false;
        }
        // Any surface type: the context never gets a surface, it draws into its own framebuffer.
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                        0,
                                        EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_BIT,
                                        EGL_RED_SIZE,
                                        8,
                                        EGL_GREEN_SIZE,
                                        8,
                                        EGL_BLUE_SIZE,
                                        8,
                                        EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count < 1) {
            Log::Error("EGL: no configuration for OpenGL");
            return false;
        }
        const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                         3,
                                         EGL_CONTEXT_MINOR_VERSION,
                                         3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                         EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
        if (context_ == EGL_NO_CONTEXT) {
            Log::Error("EGL: cannot create an OpenGL 3.3 core context");
            return false;
        }
        // The GL calls in Resize act on the current context, so it is bound before the framebuffer
        // is made.
        if (!MakeCurrent()) {
            Log::Error("EGL: cannot make the context current without a surface");
            return false;
        }
        return Resize(width, height);
    }

    bool MakeCurrent() override {
        return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
    }

    // There are no buffers to swap; waiting for GL to finish means the frame is complete in the
    // framebuffer on return.
    void Present() override { glFinish(); }

    glm::ivec2 DrawableSize() const override { return size_; }
    // Without a surface there is no usable default framebuffer 0, so drawing meant for the screen
    // has to bind this one.
    unsigned TargetFramebuffer() const override { return fbo_; }
    // There is no display to synchronise with; the request is accepted and has no effect.
    bool SetVSync(int /*interval*/) override { return true; }
    bool IsOffscreen() const override { return true; }

    // Builds a new framebuffer instead of resizing the old one: earlier contents are lost, the
    // name from TargetFramebuffer may change, and the new one is left bound. The context must be
    // current.
    bool Resize(int width, int height) override {
        // Sizes below 1 become 1, so 0x600 gives a 1x600 buffer rather than an incomplete
        // framebuffer.
        width = width > 0 ? width : 1;
        height = height > 0 ? height : 1;
        FreeFramebuffer();
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // Depth only: nothing draws with a stencil, and a software rasteriser's depth test is much
        // cheaper on a buffer without stencil bits to keep.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!ok) Log::Error("EGL: the offscreen framebuffer is incomplete");
        // Recorded even when the check failed, so DrawableSize reports the size last asked for,
        // after the clamp.
        size_ = glm::ivec2(width, height);
        return ok;
    }

private:
    // A name of 0 means not created. The first Resize therefore deletes nothing, and resetting the
    // names keeps a later call from deleting them twice.
    void FreeFramebuffer() {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (colour_) glDeleteRenderbuffers(1, &colour_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        fbo_ = colour_ = depth_ = 0;
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    glm::ivec2 size_{0};
};

}  // namespace

// Null when any step of Open fails; the half-opened context is then destroyed on return, which
// releases what it had acquired.
std::unique_ptr<GlContext> CreateOffscreenContext(int width, int height) {
    auto ctx = std::make_unique<EglOffscreenContext>();
    if (!ctx->Open(width, height)) return nullptr;
    return ctx;
}

}  // namespace app::desktop
