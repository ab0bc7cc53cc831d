// Material: how a mesh's surface is shaded.
//
// The drawn colour is `colour` x vertex colour x texture sample; lit materials take the frame's ambient,
// sun and point lights, unlit ones show that colour as is. `emissive` adds light of its own (lamp bulbs,
// lit windows) on top and is not dimmed by the lights or the night; fog applies to both.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/render/texture.h"

namespace tw {

struct Material {
    glm::vec4 colour{1.0f};
    TextureRef texture;
    bool unlit = false;
    glm::vec3 emissive{0.0f};
    // Alpha below 1 (in colour, vertices or texture) blends when true; otherwise alpha is ignored.
    bool transparent = false;

    bool operator==(const Material& o) const {
        return colour == o.colour && texture == o.texture && unlit == o.unlit && emissive == o.emissive &&
               transparent == o.transparent;
    }
};

// A lit material of one colour.
inline Material ColourMaterial(glm::vec4 colour) {
    Material m;
    m.colour = colour;
    return m;
}

}  // namespace tw
