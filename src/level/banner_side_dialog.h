// BannerSideDialog: on a dialog panel that the large banner may show beside (the pause and outcome
// dialogs: the ad step puts the banner at the right of the screen). While that banner shows, the panel
// moves into the screen left of it, and shrinks where it would not fit there, so that none of its buttons
// lies under the ad; once the banner goes, the panel returns to its own place and size.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace game {

class BannerSideDialog : public tw::Component {
public:
    // Room kept free at the screen's left edge and beside the banner, in the canvas's units.
    float margin = 16.0f;

    void Update() override;
    void OnDisable() override;

    bool besideBanner() const { return beside_; }

private:
    void GoHome();

    bool known_ = false;
    bool beside_ = false;
    glm::vec2 homePosition_{0.0f};
    glm::vec3 homeScale_{1.0f};
};

}  // namespace game
