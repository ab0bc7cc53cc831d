/*
 * Null-tolerant lookups and setters for level objects, plus the choice of which audio source
 * counts as a locomotive's engine sound; each works only on its arguments.
 */
#include "level/level_util.h"

#include <cmath>
#include <cstdio>

#include "engine/core/transform.h"
#include "motion/train_sound.h"

namespace game::level_util {

tw::GameObject* Child(tw::GameObject* object, int index) {
    if (!object) return nullptr;
    tw::Transform* t = object->transform()->GetChild(index);
    return t ? t->gameObject() : nullptr;
}

void Show(tw::GameObject* object, bool on) {
    if (object && object->activeSelf() != on) object->SetActive(on);
}

void SetText(tw::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

std::string F0(float value) {
    const double r = std::round(double(value));
    char buf[32];
    // Rounding -0.3 gives negative zero, which would print as "-0"; the comparison with 0.0 also
    // holds for it and puts plain zero in its place.
    std::snprintf(buf, sizeof buf, "%.0f", r == 0.0 ? 0.0 : r);
    return buf;
}

tw::AudioSource* EngineSource(tw::GameObject* locomotive) {
    if (!locomotive) return nullptr;
    if (auto* sound = locomotive->GetComponent<Vantor::Trackwright::KXTrainSoundController>())
        if (tw::AudioSource* running = sound->_audioBackground.get()) return running;
    return locomotive->GetComponent<tw::AudioSource>();
}

void EnableSound(tw::GameObject* object, bool on) {
    if (!object) return;
    if (auto* own = object->GetComponent<tw::AudioSource>()) own->SetEnabled(on);
    // This may be the same source as `own`, when no running source was found; setting it twice to
    // the same value changes nothing.
    if (tw::AudioSource* engine = EngineSource(object)) engine->SetEnabled(on);
}

}  // namespace game::level_util
