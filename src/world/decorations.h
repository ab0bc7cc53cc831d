// Small decorations: blinking boards, a turning windmill rotor, and the locomotive's head-light button.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace game {

// Shows Boards, boards2 and boards3 for 0.6 s, hides them for 0.6 s, and again, while active.
class lightseffect : public tw::Component {
public:
    tw::Ref<tw::GameObject> Boards;
    tw::Ref<tw::GameObject> boards2;
    tw::Ref<tw::GameObject> boards3;
    void OnEnable() override;

private:
    tw::Coroutine Blink();
    tw::CoroutineId running_;
};

// The same with one board.
class lightseffect1 : public tw::Component {
public:
    tw::Ref<tw::GameObject> Boards;
    void OnEnable() override;

private:
    tw::Coroutine Blink();
    tw::CoroutineId running_;
};

// Turns its object about the local x axis at 50 degrees per second.
class windmill : public tw::Component {
public:
    void Update() override;
};

// The head-light button: flips its image and the head light (child 0 of the object tagged "HeadLight").
class Lightson : public tw::Component {
public:
    tw::Ref<tw::UiImage> _lightsonimage;
    tw::Ref<tw::UiImage> _lightsoffimage;
    bool _islights_On = false;
    tw::Ref<tw::Button> _Onoffbutton;

    void Start() override;
    void lights_onoff();

private:
    void Show(tw::UiImage* image);
};

}  // namespace game
