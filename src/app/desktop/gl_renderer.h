// GlRenderer: draws a RenderFrame with OpenGL 3.3 core (the GLES 3.0 subset).
//
// What it implements: lit, fogged meshes (directional suns per vertex, point lights per pixel,
// exponential-squared fog), the procedural sky, textures, several cameras by order with every clear mode
// (including "do not clear" overlays) and orthographic projection, frustum culling against mesh bounds,
// static batching, transparent items back to front, the UI pass (rects, text), MSAA resolved into the
// context's framebuffer, and vsync through the context.
//
// The context must be current whenever the renderer is created, used or destroyed.
#pragma once

#include <memory>
#include <string>

#include "app/desktop/gl_context.h"
#include "engine/render/renderer.h"

namespace app::desktop {

class GlRenderer final : public tw::Renderer {
public:
    // Builds the programs in `context` (which must outlive the renderer); check Ok() after.
    explicit GlRenderer(GlContext& context);
    ~GlRenderer() override;

    // False when the shaders did not build; Error() says why. Render then only clears.
    bool Ok() const;
    const std::string& Error() const;

    void Render(const tw::RenderFrame& frame, int width, int height) override;
    std::vector<std::uint8_t> CaptureRGBA(int width, int height) override;
    const char* Name() const override { return "opengl"; }

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace app::desktop
