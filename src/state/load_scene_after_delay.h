// LoadSceneAfterDelay: loads a scene by build index once a few seconds of real time have passed after its
// first frame. It stands in for a scene's own controller where all a scene does is hand over to the next
// one (the splash scene before its video player exists).
#pragma once

#include "engine/core/component.h"

namespace game {

class LoadSceneAfterDelay : public tw::Component {
public:
    int buildIndex = 1;  // scene to load
    float delay = 1.0f;  // real seconds after the first frame; a freeze does not hold it up

    void Start() override;

private:
    tw::Coroutine LoadLater();
};

}  // namespace game
