// LevelButtonLock: shows a level button's lock icon while the button is not interactable, so the level
// passes of the menu, which only enable buttons, also take the locks off.
#pragma once

#include "engine/core/component.h"

namespace game {

class LevelButtonLock : public tw::Component {
public:
    tw::Ref<tw::GameObject> lockIcon;
    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

}  // namespace game
