// The render system: turns the scene's cameras, mesh renderers and lights, the render settings and the
// user interface into a RenderFrame and hands it to the renderer. Headless runs have no renderer and
// build nothing per frame; a capture (screenshot) builds and draws one frame on demand.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/assets/image.h"
#include "engine/core/system.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"

namespace tw {

class World;

class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    static RenderSystem* Current();

    // The backend that draws each frame (not owned); nullptr draws nothing.
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    // Drawable size in pixels.
    void SetScreenSize(int width, int height);
    glm::ivec2 screenSize() const { return screen_; }
    // The user interface's drawing commands, added over the 3D picture.
    using UiBuilder = std::function<void(std::vector<UiCommand>& out, glm::vec2 screenSize)>;
    void SetUiBuilder(UiBuilder builder) { uiBuilder_ = std::move(builder); }

    void Render() override;
    // Builds the frame as it stands now.
    void BuildFrame(RenderFrame& frame);
    // Draws one frame with the renderer and reads it back; nullopt without a renderer.
    std::optional<Image> Capture();

    Environment environment;
    QualitySettings quality;
    int qualityLevel = 3;
    RenderStats lastStats;
    double lastFrameSeconds = 0;

private:
    World& world_;
    Renderer* renderer_ = nullptr;
    glm::ivec2 screen_{1280, 720};
    UiBuilder uiBuilder_;
    RenderFrame frame_;
};

}  // namespace tw
