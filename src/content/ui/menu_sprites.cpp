// The menu screens' painted art, shared with the track builder's screens so that both look alike:
// button faces in five colours, the quality buttons' selected and unselected faces, the coin, the lock,
// the round arrows and the backdrop gradient, registered by path ("MenuSprites/...") for scene data.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"

namespace game {
namespace {

using Shader = std::function<glm::vec4(float x, float y)>;  // x, y in 0..1 from the top left

// The shade function is sampled at pixel centres, so a 64 pixel wide image passes x from 0.5/64,
// about 0.008, to 63.5/64, about 0.992, and never exactly 0 or 1.
tw::SpriteRef Paint(const std::string& name, int w, int h, const Shader& shade) {
    auto texture = std::make_shared<tw::Texture>(name, w, h, glm::vec4(0.0f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) texture->SetPixel(x, y, shade((x + 0.5f) / w, (y + 0.5f) / h));
    return tw::MakeSprite(name, texture);
}

// Coverage of a rounded rectangle filling the unit square, with a soft one-pixel edge.
float RoundedRect(float x, float y, float radius, float pixel) {
    // dx and dy measure how far the point lies beyond the straight part of each side. With radius
    // 0.2 they stay 0 within 0.3 of the centre, so only the corner regions get a curved distance.
    float dx = std::max(std::abs(x - 0.5f) - (0.5f - radius), 0.0f);
    float dy = std::max(std::abs(y - 0.5f) - (0.5f - radius), 0.0f);
    float d = std::sqrt(dx * dx + dy * dy) - radius;
    // Coverage is 0.5 exactly on the outline (d = 0) and reaches 1 half a `pixel` inside it and 0
    // half a `pixel` outside.
    return std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
}

// A button face: a vertical gradient in a rounded rectangle with a lighter rim.
tw::SpriteRef ButtonFace(const std::string& name, glm::vec4 top, glm::vec4 bottom) {
    return Paint(name, 96, 48, [=](float x, float y) {
        float a = RoundedRect(x, y, 0.2f, 1.0f / 48);
        // Scaling the coordinates about the centre shrinks the shape that is tested. The inner
        // face ends at 0.5/1.06, about 0.472 from the centre sideways, and at 0.5/1.12, about
        // 0.446 vertically, which leaves a rim of roughly 2.7 pixels on the sides and 2.6 at top
        // and bottom.
        float inner = RoundedRect((x - 0.5f) * 1.06f + 0.5f, (y - 0.5f) * 1.12f + 0.5f, 0.2f, 1.0f / 48);
        glm::vec4 c = glm::mix(top, bottom, y);
        glm::vec4 rim = glm::mix(c, glm::vec4(1.0f), 0.45f);
        glm::vec4 out = glm::mix(rim, c, inner);
        // The mixed colour is opaque right up to the image corners, because the gradient colours
        // and the white all have alpha 1. The outline comes only from this line.
        out.a = a;
        return out;
    });
}

tw::SpriteRef Coin() {
    return Paint("menuCoin", 64, 64, [](float x, float y) {
        float d = std::hypot(x - 0.5f, y - 0.5f);
        // Multiplying by 64 turns the distance into pixels of this 64 pixel image, so the edge
        // fades over one pixel: alpha is 1 up to d = 0.464 and 0 from d = 0.48.
        float a = std::clamp((0.48f - d) * 64.0f, 0.0f, 1.0f);
        glm::vec4 gold(0.98f, 0.78f, 0.16f, a), dark(0.80f, 0.52f, 0.06f, a);
        glm::vec4 c = d > 0.38f ? dark : gold;
        // A raised "C" mark in the middle.
        float r = std::hypot(x - 0.5f, y - 0.5f);
        float angle = std::atan2(y - 0.5f, x - 0.5f);
        // The angle is 0 towards +x, so dropping angles within 0.8 radians (about 46 degrees) of
        // it leaves the ring's gap on the right.
        if (r > 0.17f && r < 0.26f && std::abs(angle) > 0.8f) c = glm::vec4(0.86f, 0.58f, 0.08f, a);
        // The highlight colour carries the same alpha as c, so the mix brightens the upper face
        // without changing the coin's soft edge.
        if (y < 0.35f && d < 0.38f) c = glm::mix(c, glm::vec4(1, 1, 0.85f, a), 0.25f);
        return c;
    });
}

// Pixels here are either fully opaque or fully clear. The order of the tests decides overlaps: the
// shackle wins over the body.
tw::SpriteRef Lock() {
    return Paint("menuLock", 64, 64, [](float x, float y) {
        glm::vec4 clear(0.0f);
        glm::vec4 body(0.93f, 0.93f, 0.95f, 1.0f);
        // Shackle: a ring's upper half.
        float r = std::hypot(x - 0.5f, (y - 0.42f) * 1.0f);
        // y runs downwards, so small y is the upper half. The ring goes on to 0.45 while the body
        // starts at 0.42, an overlap that keeps the two joined.
        if (y < 0.45f && r > 0.16f && r < 0.25f) return body;
        // Body with a keyhole.
        if (x > 0.2f && x < 0.8f && y > 0.42f && y < 0.92f) {
            // The keyhole is a circle with a slot 0.06 wide running down from its centre to y =
            // 0.8.
            bool hole = (std::hypot(x - 0.5f, y - 0.60f) < 0.07f) ||
                        (std::abs(x - 0.5f) < 0.03f && y > 0.6f && y < 0.8f);
            return hole ? glm::vec4(0.15f, 0.15f, 0.2f, 1.0f) : body;
        }
        return clear;
    });
}

tw::SpriteRef Arrow(const std::string& name, bool right) {
    return Paint(name, 64, 64, [right](float x, float y) {
        float d = std::hypot(x - 0.5f, y - 0.5f);
        float disc = std::clamp((0.48f - d) * 64.0f, 0.0f, 1.0f);
        // Mirroring x lets one chevron, drawn pointing right, serve both directions.
        float u = right ? x : 1.0f - x;
        // The first bound is a wedge with its tip at u = 0.66, the second cuts out the same wedge
        // moved back by 0.16. At u = 0.40 the arms cover 0.095 to 0.247 from the middle row;
        // beyond u = 0.50 the cut vanishes and the tip is solid.
        bool chevron = u > 0.36f && u < 0.66f && std::abs(y - 0.5f) < (0.66f - u) * 0.95f &&
                       std::abs(y - 0.5f) > (0.50f - u) * 0.95f;
        glm::vec4 c = chevron ? glm::vec4(1.0f) : glm::vec4(0.10f, 0.45f, 0.85f, 1.0f);
        c.a = disc;
        return c;
    });
}

// A soft vertical gradient for the menu's backdrops.
tw::SpriteRef Backdrop() {
    // The colour depends on y alone, so 8 columns are enough for any stretched width.
    return Paint("menuBackdrop", 8, 128, [](float, float y) {
        glm::vec4 top(0.06f, 0.13f, 0.26f, 0.92f), bottom(0.02f, 0.05f, 0.10f, 0.96f);
        return glm::mix(top, bottom, y);
    });
}

void RegisterSprite(const std::string& path, std::function<tw::SpriteRef()> make) {
    tw::Assets::Register<const tw::Sprite>(path, [make] { return make(); });
}

void RegisterMenuSprites() {
    RegisterSprite("MenuSprites/ButtonGreen", [] {
        return ButtonFace("btnGreen", {0.36f, 0.80f, 0.30f, 1}, {0.14f, 0.52f, 0.14f, 1});
    });
    RegisterSprite("MenuSprites/ButtonBlue", [] {
        return ButtonFace("btnBlue", {0.30f, 0.62f, 0.96f, 1}, {0.10f, 0.34f, 0.72f, 1});
    });
    RegisterSprite("MenuSprites/ButtonOrange", [] {
        return ButtonFace("btnOrange", {1.0f, 0.70f, 0.22f, 1}, {0.88f, 0.40f, 0.06f, 1});
    });
    RegisterSprite("MenuSprites/ButtonGrey", [] {
        return ButtonFace("btnGrey", {0.55f, 0.58f, 0.63f, 1}, {0.32f, 0.35f, 0.40f, 1});
    });
    RegisterSprite("MenuSprites/ButtonRed", [] {
        return ButtonFace("btnRed", {0.95f, 0.36f, 0.30f, 1}, {0.68f, 0.12f, 0.10f, 1});
    });
    // `level` is captured as a pointer, which stays valid after the loop because it points to a
    // string literal. "Low" gives the path "MenuSprites/QualityLowSelected" with the texture name
    // "qLowOn".
    for (const char* level : {"Low", "Medium", "High"}) {
        RegisterSprite(std::string("MenuSprites/Quality") + level + "Selected", [level] {
            return ButtonFace(std::string("q") + level + "On", {1.0f, 0.80f, 0.25f, 1},
                              {0.90f, 0.52f, 0.06f, 1});
        });
        RegisterSprite(std::string("MenuSprites/Quality") + level + "Unselected", [level] {
            return ButtonFace(std::string("q") + level + "Off", {0.45f, 0.48f, 0.54f, 1},
                              {0.26f, 0.28f, 0.33f, 1});
        });
    }
    RegisterSprite("MenuSprites/Coin", &Coin);
    RegisterSprite("MenuSprites/Lock", &Lock);
    RegisterSprite("MenuSprites/ArrowLeft", [] { return Arrow("arrowLeft", false); });
    RegisterSprite("MenuSprites/ArrowRight", [] { return Arrow("arrowRight", true); });
    RegisterSprite("MenuSprites/Backdrop", &Backdrop);
}

}  // namespace

TW_BOOT_HOOK(MenuSprites) {
    (void)rt;
    // The initialiser of a local static runs once, so entering the hook again does not register
    // the sprites twice.
    static const bool done = [] {
        RegisterMenuSprites();
        return true;
    }();
    (void)done;
}

}  // namespace game
