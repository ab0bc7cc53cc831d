// Light component: a directional sun or a point lamp; a directional light shines along its forward.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/render_frame.h"

namespace tw {

TW_ENUM(LightType, "Directional", "Point")

class Light : public Component {
public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;

    LightData Data() const;
};

}  // namespace tw
