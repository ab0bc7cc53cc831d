// HideRunSoundSettings: keeps the run's own volume sliders (the sound manager's "SoundSettings", a
// corner overlay) out of a scene that has no place for them, such as the track builder's, and gives them
// back as they were when the scene goes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class HideRunSoundSettings : public tw::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    tw::Ref<tw::GameObject> sliders_;
    bool wereShown_ = false;
};

}  // namespace game
