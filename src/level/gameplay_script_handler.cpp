#include "level/gameplay_script_handler.h"

#include "motion/level_link.h"

namespace game {

tw::Ref<Gameplay_Script_Handler> Gameplay_Script_Handler::gsh;

void Gameplay_Script_Handler::Awake() {
    gsh = this;
    Vantor::Trackwright::LevelLink& link = Vantor::Trackwright::CurrentLevel();
    link.controller = tw::Ref<tw::Component>(this);
    link.route = [this] { return pathN; };
    link.displaySpeed = [this](float speed) { displaySpeed(speed); };
}

void Gameplay_Script_Handler::OnDestroy() {
    if (gsh.get() == this) gsh = nullptr;
    Vantor::Trackwright::LevelLink& link = Vantor::Trackwright::CurrentLevel();
    if (link.controller.get() == this) link = {};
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
