// Sprites of the driving display and its dialogs, drawn in code with signed distances so edges are smooth:
// "Sprites/UI/" + panel, disc, ring, limitSign, knob, horn, camera, pause, doorOpen, doorClosed,
// arrowLeft, arrowRight, skip, coin, brake, glow, headlightOn, headlightOff. Shapes are white (tinted by the
// image colour) unless their colours are part of the picture (limit sign, coin).
#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"

namespace game {
namespace {

using Shade = std::function<glm::vec4(glm::vec2)>;  // point in -1..1 (y up) -> colour

// Calls `shade` once per pixel, at its centre, with y = 0 as the bottom row. Both axes are scaled
// to -1..1 separately, so on a picture that is not square a shape must correct its own aspect or
// it comes out stretched.
tw::SpriteRef Paint(const std::string& name, int w, int h, const Shade& shade) {
    auto texture = std::make_shared<tw::Texture>(name, w, h, glm::vec4(0.0f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const glm::vec2 p((x + 0.5f) / w * 2.0f - 1.0f, (y + 0.5f) / h * 2.0f - 1.0f);
            texture->SetPixel(x, y, shade(p));
        }
    texture->filter = tw::TextureFilter::Linear;
    return tw::MakeSprite(name, texture);
}

// Coverage of a shape from its signed distance (negative inside), with an edge `aa` wide.
float Cover(float d, float aa = 0.03f) {
    // The edge is centred on the outline: with aa = 0.03, a distance of -0.015 gives 1, 0 gives
    // 0.5 and 0.015 gives 0. On a 128-pixel picture that fade is about two pixels wide.
    return std::clamp(0.5f - d / aa, 0.0f, 1.0f);
}

// Signed distance to a rounded box. `half` is the full half-size with the rounding included, so r
// should not exceed its smaller side. For half (0.2, 0.62) and r 0.05, the point (0.2, 0) gives
// q.x = 0.05 and a distance of 0.
float Box(glm::vec2 p, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

// A triangle given by three corners (counter-clockwise), as a signed distance.
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto edge = [&](glm::vec2 u, glm::vec2 v) {
        const glm::vec2 e = v - u;
        // With counter-clockwise corners this normal points outward, so a point inside is negative
        // for all three edges and the largest value is the nearest edge. Clockwise corners would
        // turn the normals inward, and no point would count as inside.
        const glm::vec2 n = glm::normalize(glm::vec2(e.y, -e.x));
        return glm::dot(p - u, n);
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

glm::vec4 White(float a) {
    return {1.0f, 1.0f, 1.0f, a};
}

// Blends `top` over `under` with alpha that is not premultiplied, which is why the weighted colour
// is divided by the resulting alpha. The early return avoids dividing by zero where both are
// transparent.
glm::vec4 Over(glm::vec4 under, glm::vec4 top) {
    const float a = top.a + under.a * (1.0f - top.a);
    if (a <= 0.0f) return glm::vec4(0.0f);
    const glm::vec3 c = (glm::vec3(top) * top.a + glm::vec3(under) * under.a * (1.0f - top.a)) / a;
    return {c, a};
}

// The asset path is "Sprites/UI/" plus the name, while the sprite and texture are called "ui_"
// plus the name. The factory captures copies, as it can be called after the arguments are gone.
void Register(const std::string& name, int w, int h, Shade shade) {
    tw::Assets::Register<const tw::Sprite>("Sprites/UI/" + name,
                                           [name, w, h, shade] { return Paint("ui_" + name, w, h, shade); });
}

// Panels, discs and the signs and coin of the readouts.
void RegisterShapes() {
    // Rounded panel: aspect 2:1, corners about a fifth of the height.
    Register("panel", 192, 96, [](glm::vec2 p) {
        const glm::vec2 q(p.x * 2.0f, p.y);
        return White(Cover(Box(q, {1.96f, 0.96f}, 0.36f), 0.04f));
    });
    Register("disc", 128, 128, [](glm::vec2 p) { return White(Cover(Circle(p, {0, 0}, 0.96f))); });
    Register("ring", 128, 128, [](glm::vec2 p) {
        return White(Cover(std::abs(Circle(p, {0, 0}, 0.86f)) - 0.1f));
    });
    Register("glow", 128, 128, [](glm::vec2 p) {
        const float r = glm::length(p);
        return White(std::clamp(1.0f - r, 0.0f, 1.0f) * std::clamp(1.0f - r, 0.0f, 1.0f));
    });
    Register("limitSign", 128, 128, [](glm::vec2 p) {
        const float d = Circle(p, {0, 0}, 0.95f);
        const glm::vec4 red(0.86f, 0.1f, 0.1f, Cover(d));
        const glm::vec4 white(1.0f, 1.0f, 1.0f, Cover(Circle(p, {0, 0}, 0.72f)));
        return Over(red, white);
    });
    Register("coin", 96, 96, [](glm::vec2 p) {
        const glm::vec4 gold(0.98f, 0.76f, 0.16f, Cover(Circle(p, {0, 0}, 0.95f)));
        const glm::vec4 rim(0.78f, 0.52f, 0.05f, Cover(std::abs(Circle(p, {0, 0}, 0.72f)) - 0.06f));
        const glm::vec4 shine(1.0f, 0.95f, 0.7f, 0.8f * Cover(Circle(p, {-0.3f, 0.35f}, 0.18f)));
        return Over(Over(gold, rim), shine);
    });
    // Throttle lever knob: a rounded bar with three grip grooves.
    Register("knob", 128, 64, [](glm::vec2 p) {
        const glm::vec2 q(p.x * 2.0f, p.y);
        float a = Cover(Box(q, {1.9f, 0.85f}, 0.5f), 0.05f);
        for (float gy : {-0.35f, 0.0f, 0.35f})
            if (std::abs(p.y - gy) < 0.07f && std::abs(p.x) < 0.6f) a *= 0.35f;
        return White(a);
    });
}

// The icons of the driving buttons.
void RegisterButtonIcons() {
    // Horn: a flared bell on a short pipe.
    Register("horn", 128, 128, [](glm::vec2 p) {
        const float bell = Triangle(p, {-0.2f, 0.0f}, {0.75f, -0.62f}, {0.75f, 0.62f});
        const float mouth = Box(p - glm::vec2(0.78f, 0.0f), {0.08f, 0.66f}, 0.06f);
        const float pipe = Box(p - glm::vec2(-0.45f, 0.0f), {0.4f, 0.16f}, 0.08f);
        const float cap = Circle(p, {-0.82f, 0.0f}, 0.2f);
        return White(Cover(std::min({bell, mouth, pipe, cap})));
    });
    // Camera: body, lens and a viewfinder bump.
    Register("camera", 128, 128, [](glm::vec2 p) {
        const float body = Box(p - glm::vec2(0, -0.08f), {0.85f, 0.55f}, 0.15f);
        const float bump = Box(p - glm::vec2(-0.3f, 0.52f), {0.28f, 0.14f}, 0.06f);
        const float lens = std::abs(Circle(p, {0.0f, -0.08f}, 0.32f)) - 0.08f;
        const float inside = Circle(p, {0.0f, -0.08f}, 0.42f);
        const float shape = std::max(std::min(body, bump), -inside);
        return White(std::max(Cover(shape), Cover(lens)));
    });
    Register("pause", 128, 128, [](glm::vec2 p) {
        const float a = Box(p - glm::vec2(-0.32f, 0), {0.16f, 0.62f}, 0.06f);
        const float b = Box(p - glm::vec2(0.32f, 0), {0.16f, 0.62f}, 0.06f);
        return White(Cover(std::min(a, b)));
    });
    // Doors: two leaves apart with arrows outward (open) or together with arrows inward (closed).
    auto doorIcon = [](bool open) {
        return [open](glm::vec2 p) {
            const float gap = open ? 0.34f : 0.04f;
            const float l = Box(p - glm::vec2(-gap - 0.22f, 0.05f), {0.2f, 0.62f}, 0.05f);
            const float r = Box(p - glm::vec2(gap + 0.22f, 0.05f), {0.2f, 0.62f}, 0.05f);
            const float frame = std::abs(Box(p - glm::vec2(0, 0.05f), {0.9f, 0.82f}, 0.1f)) - 0.05f;
            float arrows;
            if (open)
                arrows = std::min(Triangle(p, {-0.08f, -0.86f}, {-0.3f, -0.74f}, {-0.08f, -0.62f}) + 0.0f,
                                  Triangle(p, {0.08f, -0.62f}, {0.3f, -0.74f}, {0.08f, -0.86f}));
            else
                arrows = std::min(Triangle(p, {-0.34f, -0.62f}, {-0.34f, -0.86f}, {-0.12f, -0.74f}),
                                  Triangle(p, {0.34f, -0.86f}, {0.34f, -0.62f}, {0.12f, -0.74f}));
            return White(Cover(std::min({l, r, frame, arrows})));
        };
    };
    Register("doorOpen", 128, 128, doorIcon(true));
    Register("doorClosed", 128, 128, doorIcon(false));
    Register("arrowLeft", 128, 128, [](glm::vec2 p) {
        const float head = Triangle(p, {-0.8f, 0.0f}, {-0.1f, -0.6f}, {-0.1f, 0.6f});
        const float shaft = Box(p - glm::vec2(0.3f, 0.0f), {0.45f, 0.2f}, 0.06f);
        return White(Cover(std::min(head, shaft)));
    });
    Register("arrowRight", 128, 128, [](glm::vec2 p) {
        const glm::vec2 q(-p.x, p.y);
        const float head = Triangle(q, {-0.8f, 0.0f}, {-0.1f, -0.6f}, {-0.1f, 0.6f});
        const float shaft = Box(q - glm::vec2(0.3f, 0.0f), {0.45f, 0.2f}, 0.06f);
        return White(Cover(std::min(head, shaft)));
    });
    Register("skip", 128, 128, [](glm::vec2 p) {
        const float a = Triangle(p, {-0.75f, -0.55f}, {0.0f, 0.0f}, {-0.75f, 0.55f});
        const float b = Triangle(p, {-0.05f, -0.55f}, {0.7f, 0.0f}, {-0.05f, 0.55f});
        const float bar = Box(p - glm::vec2(0.78f, 0), {0.08f, 0.55f}, 0.03f);
        return White(Cover(std::min({a, b, bar})));
    });
    // Brake: a brake disc with its caliper.
    Register("brake", 128, 128, [](glm::vec2 p) {
        const float disc = std::abs(Circle(p, {0, 0}, 0.62f)) - 0.14f;
        const float hub = Circle(p, {0, 0}, 0.18f);
        const float caliper = Box(p - glm::vec2(0.0f, 0.7f), {0.34f, 0.16f}, 0.08f);
        return White(Cover(std::min({disc, hub, caliper})));
    });
}

// Head lights: a lamp seen from the side, with its beams (on) or without them (off).
void RegisterLampIcons() {
    auto lampIcon = [](bool on) {
        return [on](glm::vec2 p) {
            const float lamp = std::max(Circle(p, {-0.2f, 0.0f}, 0.5f), -(p.x + 0.2f));
            const float back = Box(p - glm::vec2(-0.3f, 0.0f), {0.12f, 0.5f}, 0.05f);
            float shape = std::min(lamp, back);
            if (on)
                for (float y : {-0.42f, 0.0f, 0.42f})
                    shape = std::min(shape, Box(p - glm::vec2(0.62f, y * 1.1f), {0.22f, 0.06f}, 0.05f));
            return White(Cover(shape));
        };
    };
    Register("headlightOn", 128, 128, lampIcon(true));
    Register("headlightOff", 128, 128, lampIcon(false));
}

void RegisterHudSprites() {
    RegisterShapes();
    RegisterButtonIcons();
    RegisterLampIcons();
}

}  // namespace

TW_BOOT_HOOK(HudSprites) {
    (void)rt;
    // A local static is initialised once per process, so running the hook again does not register
    // the sprites a second time.
    static const bool done = [] {
        RegisterHudSprites();
        return true;
    }();
    (void)done;
}

}  // namespace game
