#include "level/gameplay_script_handler.h"

namespace game {

tw::Ref<Gameplay_Script_Handler> Gameplay_Script_Handler::gsh;

void Gameplay_Script_Handler::Awake() {
    gsh = this;
}

void Gameplay_Script_Handler::OnDestroy() {
    if (gsh.get() == this) gsh = nullptr;
}

void Gameplay_Script_Handler::displaySpeed(float speed) {
    lastDisplayedSpeed_ = speed;
}

TW_COMPONENT(Gameplay_Script_Handler, tw::Component) {
    r.Field("pathN", &Gameplay_Script_Handler::pathN);
    r.Method("displaySpeed", &Gameplay_Script_Handler::displaySpeed);
    r.Method("lastDisplayedSpeed", &Gameplay_Script_Handler::lastDisplayedSpeed);
}

}  // namespace game
