// Small helpers the menu's components share for showing objects and labels through weak references:
// an empty reference (an object the scene does not have) is skipped, not an error.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace game {

inline void Show(const tw::Ref<tw::GameObject>& object, bool shown) {
    if (tw::GameObject* o = object.get()) o->SetActive(shown);
}

inline void ShowAll(const std::vector<tw::Ref<tw::GameObject>>& objects, bool shown) {
    for (const auto& o : objects) Show(o, shown);
}

inline void SetLabel(const tw::Ref<tw::Text>& label, const std::string& text) {
    if (tw::Text* t = label.get()) t->SetText(text);
}

inline void SetLabel(const tw::Ref<tw::Text>& label, int value) {
    SetLabel(label, std::to_string(value));
}

}  // namespace game
