/*
 * Null-tolerant helpers for visibility, labels and sound sources.
 */
#include "level/level_util.h"

#include <cmath>
#include <cstdio>

#include "engine/core/transform.h"
#include "motion/train_sound.h"

namespace game::level_util {

void Show(tw::GameObject* object, bool on) {
    // Compares the object's own flag, not its parents' state, and skips SetActive when nothing
    // would change.
    if (object && object->activeSelf() != on) object->SetActive(on);
}

void SetText(tw::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

std::string F0(float value) {
    const double r = std::round(double(value));
    char buf[32];
    // Rounding beforehand makes 2.5 print "3", where printf alone would usually give "2". Negative
    // zero equals 0.0, so -0.3 prints "0" and not "-0".
    std::snprintf(buf, sizeof buf, "%.0f", r == 0.0 ? 0.0 : r);
    return buf;
}

tw::AudioSource* EngineSource(tw::GameObject* locomotive) {
    if (!locomotive) return nullptr;
    // A controller without a running source falls through to the locomotive's own AudioSource.
    if (auto* sound = locomotive->GetComponent<Vantor::Trackwright::KXTrainSoundController>())
        if (tw::AudioSource* running = sound->_audioBackground.get()) return running;
    return locomotive->GetComponent<tw::AudioSource>();
}

void EnableSound(tw::GameObject* object, bool on) {
    if (!object) return;
    if (auto* own = object->GetComponent<tw::AudioSource>()) own->SetEnabled(on);
    // With no controller source this is the same AudioSource as above, and setting it twice
    // changes nothing.
    if (tw::AudioSource* engine = EngineSource(object)) engine->SetEnabled(on);
}

void EnableOwnSounds(const std::vector<tw::Ref<tw::GameObject>>& objects, bool on) {
    for (const auto& object : objects)
        if (object)
            if (auto* src = object->GetComponent<tw::AudioSource>()) src->SetEnabled(on);
}

}  // namespace game::level_util
