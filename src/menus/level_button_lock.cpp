/*
 * Each late update compares the icon's active state with the button's interactable flag and
 * switches the icon only when the two are equal.
 */
#include "menus/level_button_lock.h"

#include "engine/core/world.h"
#include "engine/ui/selectable.h"

namespace game {

void LevelButtonLock::LateUpdate() {
    tw::GameObject* lock = lockIcon.get();
    auto* button = GetComponent<tw::Button>();
    if (!lock || !button) return;
    if (lock->activeSelf() == button->interactable) lock->SetActive(!button->interactable);
}

TW_COMPONENT(LevelButtonLock, tw::Component) {
    r.Field("lockIcon", &LevelButtonLock::lockIcon);
}

}  // namespace game
