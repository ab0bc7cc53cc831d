/*
 * Enabling looks up the overlay under the sound manager, notes whether it was active and hides it,
 * and disabling puts that noted state back.
 */
#include "state/hide_run_sound_settings.h"

#include "engine/core/transform.h"
#include "state/sound_manager_script.h"

namespace game {

void HideRunSoundSettings::OnEnable() {
    SoundManager_Script* sound = SoundManager_Script::_instance.get();
    tw::Transform* t = sound ? sound->transform()->Find("SoundSettings") : nullptr;
    if (!t) return;
    sliders_ = t->gameObject();
    wereShown_ = t->gameObject()->activeSelf();
    t->gameObject()->SetActive(false);
}

void HideRunSoundSettings::OnDisable() {
    // Null when OnEnable found no overlay, so nothing is restored.
    if (tw::GameObject* g = sliders_.get()) g->SetActive(wereShown_);
    sliders_ = nullptr;
}

TW_COMPONENT(HideRunSoundSettings, tw::Component) {}

}  // namespace game
