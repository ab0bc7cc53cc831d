// BannerSideDialog: on a dialog panel that the large banner may show beside (the pause and outcome
// dialogs: the ad step puts the banner at the right of the screen). When the dialog opens while that
// banner shows, or while this scene's ad step may still bring it, the panel stands in the screen left of
// the banner's place (shrunk where it would not fit there), so that none of its buttons lies under the
// ad; otherwise it keeps its own place. Either way it stays where it opened until it closes: a dialog
// never moves under the player's finger when the banner comes or goes.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace game {

class BannerSideDialog : public tw::Component {
public:
    // Room kept free at the screen's left edge and beside the banner, in the canvas's units.
    float margin = 16.0f;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    bool besideBanner() const { return beside_; }

private:
    void GoHome();

    // The place of this showing is chosen; it holds until the dialog closes.
    bool placed_ = false;
    bool known_ = false;
    bool beside_ = false;
    glm::vec2 homePosition_{0.0f};
    glm::vec3 homeScale_{1.0f};
};

}  // namespace game
