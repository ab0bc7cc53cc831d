/*
 * Chooses the label's words once, in Start, so a later change of the selected level leaves them
 * alone; 10 still picks passengerText, 11 cargoText.
 */
#include "level/mode_text.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "state/pref_keys.h"

namespace game {

void ModeText::Start() {
    const std::string& words = keys::kSelectedLevel.Get() > 10 ? cargoText : passengerText;
    if (words.empty()) return;
    if (auto* label = GetComponent<tw::Text>()) label->SetText(words);
}

TW_COMPONENT(ModeText, tw::Component) {
    r.Field("passengerText", &ModeText::passengerText);
    r.Field("cargoText", &ModeText::cargoText);
}

}  // namespace game
