// SplashVideo: the first scene's one component. It plays the publisher video of the first flag that is
// set, full screen, ending on a touch, and then loads the menu scene (build index 1); with no flag set
// the menu loads at once.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class SplashVideo : public tw::Component {
public:
    bool morvaneSplash = false;
    bool quellisSplash = false;
    bool bravortSplash = false;
    bool sendrickSplash = false;
    bool pallorySplash = false;

    static constexpr int kMenuScene = 1;

    // The file of the first flag set, or empty.
    std::string ChosenVideo() const;
    void Start() override;
};

}  // namespace game
