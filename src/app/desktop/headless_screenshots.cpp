// The console's `screenshot` for headless runs: the runtime's frame drawn offscreen on demand.
//
// The EGL context and the renderer are made at the first screenshot, so runs that take none pay
// nothing; between screenshots the render system has no renderer and frames draw nothing.
#include <string>

#include "app/console/screenshot.h"
#include "app/desktop/gl_context.h"
#include "app/desktop/gl_renderer.h"
#include "app/desktop_entry.h"
#include "engine/assets/image.h"
#include "engine/platform/services.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"

namespace app {
using namespace tw;

struct HeadlessScreenshots::Impl {
    explicit Impl(Runtime& rt) : runtime(rt) {}

    bool Take(const std::filesystem::path& file, std::string& error) {
        RenderSystem& render = runtime.render();
        const glm::ivec2 size = render.screenSize();
        if (!context) {
            context = desktop::CreateOffscreenContext(size.x, size.y);
            if (!context) {
                error = "no offscreen OpenGL context (EGL surfaceless) on this machine";
                return false;
            }
            renderer = std::make_unique<desktop::GlRenderer>(*context);
        }
        if (!renderer->Ok()) {
            error = "the renderer did not start: " + renderer->Error();
            return false;
        }
        context->MakeCurrent();
        if (context->DrawableSize() != size && !context->Resize(size.x, size.y)) {
            error = "no offscreen framebuffer of " + std::to_string(size.x) + "x" + std::to_string(size.y);
            return false;
        }
        Renderer* before = render.renderer();
        render.SetRenderer(renderer.get());
        std::optional<Image> picture = render.Capture();
        render.SetRenderer(before);
        if (!picture) {
            error = "the frame could not be read back";
            return false;
        }
        if (!SavePng(file, *picture, &error)) return false;
        Platform().NoteScreenshot(file);
        return true;
    }

    Runtime& runtime;
    std::unique_ptr<desktop::GlContext> context;
    std::unique_ptr<desktop::GlRenderer> renderer;
};

HeadlessScreenshots::HeadlessScreenshots(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) {
    console::SetScreenshotHook([impl = impl_.get()](const std::filesystem::path& file, std::string& error) {
        return impl->Take(file, error);
    });
}

HeadlessScreenshots::~HeadlessScreenshots() {
    console::SetScreenshotHook({});
    if (impl_->context) {
        // The renderer frees its GL objects in its own context.
        impl_->context->MakeCurrent();
        impl_->renderer.reset();
        impl_->context.reset();
    }
}

}  // namespace app
