// Small helpers shared by the level's components: showing and hiding through weak references, labels,
// and the trains' sound sources. (Finding and adding children: motion/object_helpers.h.)
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace game::level_util {

// Shows or hides `object` when it exists.
void Show(tw::GameObject* object, bool on);
inline void Show(const tw::Ref<tw::GameObject>& object, bool on) {
    Show(object.get(), on);
}
// Sets the label when it exists.
void SetText(tw::Text* text, std::string value);
inline void SetText(const tw::Ref<tw::Text>& text, std::string value) {
    SetText(text.get(), std::move(value));
}
// A float as a whole number, rounded half away from zero ("F0").
std::string F0(float value);
// The locomotive's engine sound: its running-sound source when it has a sound controller, else the
// AudioSource on the locomotive itself; nullptr when neither exists.
tw::AudioSource* EngineSource(tw::GameObject* locomotive);
// Enables or disables the AudioSource on `object` (and its engine sound when it is a locomotive).
void EnableSound(tw::GameObject* object, bool on);

// Enables or disables the AudioSource on each object of `objects` that has one (the objects' own only).
void EnableOwnSounds(const std::vector<tw::Ref<tw::GameObject>>& objects, bool on);

}  // namespace game::level_util
