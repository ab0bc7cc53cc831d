#include "world/tutorial.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "state/pref_keys.h"
#include "world/level_access.h"
#include "world/missing_reference.h"

namespace game {

tw::Ref<TutorailHandlerScript> TutorailHandlerScript::THS;
bool Hint_Populate_Data::enableHints = false;

tw::Scrollbar* TutorailHandlerScript::Control() const {
    if (leftRight_scroll)
        if (auto* s = leftRight_scroll->GetComponent<tw::Scrollbar>()) return s;
    HUD* hud = SceneHud();
    return hud ? hud->leftRight_scroll.get() : nullptr;
}

void TutorailHandlerScript::Start() {
    isRight = false;
    isBrake = false;
    Listen();
}

void TutorailHandlerScript::Listen() {
    if (listener_) return;
    // The scene binds the control's value change to checkIfIsRight; a volume built from a route listens
    // itself, since its template cannot name the scene's control.
    tw::Scrollbar* control = Control();
    if (!control) return;
    bool bound = false;
    for (const tw::UiBinding& b : control->onValueChanged.bindings)
        if (b.method == "checkIfIsRight" && b.target.get() == gameObject()) bound = true;
    if (bound) {
        listener_ = -1;
        return;
    }
    tw::Ref<TutorailHandlerScript> self(this);
    listener_ = control->onValueChanged.AddListener([self](float) {
        if (TutorailHandlerScript* me = self.get()) me->checkIfIsRight();
    });
    listenedTo_ = control;
}

void TutorailHandlerScript::OnDestroy() {
    if (listener_ > 0 && listenedTo_) listenedTo_->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void TutorailHandlerScript::OnTriggerEnter(tw::Collider& other) {
    if (keys::kSelectedLevel.Get() != 1) return;
    tw::Log::Info("TRIGGERED");
    if (!other.gameObject()->CompareTag("Player")) return;
    Listen();
    Gameplay_Script_Handler* controller = ControllerOr(Gameplay_Handler);
    if (!controller && !turnLeft) {
        MissingReference(*this, "TutorailHandlerScript", "Gameplay_Handler", missingController_);
        return;
    }
    tw::Time::SetTimeScale(kFrozen);
    if (turnLeft) return;
    if (turnRight) {
        controller->HandleTurnRightTutorial(true);
        isRight = true;
        // A player who already holds the lever fully right has done what the prompt asks: without a
        // change of value to answer, the game would stay frozen until the lever is let go and pushed again.
        checkIfIsRight();
    } else if (brake) {
        isBrake = true;
        controller->HandleBreakTutorial(true);
    }
}

void TutorailHandlerScript::checkIfIsRight() {
    tw::Scrollbar* control = Control();
    if (!isRight || !control || control->value != 1.0f || keys::kSelectedLevel.Get() != 1) return;
    tw::Time::SetTimeScale(1.0f);
    if (Gameplay_Script_Handler* controller = ControllerOr(Gameplay_Handler))
        controller->HandleTurnRightTutorial(false);
    isRight = false;
}

void Hint_Populate_Data::Start() {
    if (!enableHints) return;
    previousHint = -1;
    // With a single hint there is nothing to cycle through: it is shown once; with none the label keeps
    // its text.
    if (hint_data.size() == 1) {
        display_hintNumber = 0;
        Show(0);
        return;
    }
    if (hint_data.size() >= 2) StartCoroutine(HintCycle());
}

void Hint_Populate_Data::Show(int index) {
    if (auto* label = GetComponent<tw::Text>()) label->SetText("Hint: " + hint_data[std::size_t(index)]);
    previousHint = index;
}

tw::Coroutine Hint_Populate_Data::HintCycle() {
    for (;;) {
        int n = int(hint_data.size());
        if (n < 2) co_return;
        do display_hintNumber = tw::Random::Range(0, n);
        while (display_hintNumber == previousHint);
        Show(display_hintNumber);
        co_await tw::WaitForSeconds(2);
    }
}

TW_COMPONENT(TutorailHandlerScript, tw::Component) {
    r.Field("turnRight", &TutorailHandlerScript::turnRight);
    r.Field("isRight", &TutorailHandlerScript::isRight);
    r.Field("turnLeft", &TutorailHandlerScript::turnLeft);
    r.Field("brake", &TutorailHandlerScript::brake);
    r.Field("isBrake", &TutorailHandlerScript::isBrake);
    r.Field("leftRight_scroll", &TutorailHandlerScript::leftRight_scroll);
    r.Field("Gameplay_Handler", &TutorailHandlerScript::Gameplay_Handler);
    r.Method("checkIfIsRight", &TutorailHandlerScript::checkIfIsRight);
}

TW_COMPONENT(Hint_Populate_Data, tw::Component) {
    r.Field("hint_data", &Hint_Populate_Data::hint_data);
    r.Field("display_hintNumber", &Hint_Populate_Data::display_hintNumber);
    r.Field("previousHint", &Hint_Populate_Data::previousHint);
}

}  // namespace game
