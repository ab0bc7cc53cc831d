/*
 * Switches trains between paths from trigger volumes. A branch volume compares its own tag with
 * the junction control, and on a match gives its path to the locomotive and its wagons together. A
 * second kind of trigger fires once and, after a short delay, advances the walker that entered by
 * one waypoint.
 */
#include "world/junction.h"

#include "engine/physics/collider.h"
#include "motion/spline_walker.h"
#include "world/level_access.h"
#include "world/missing_reference.h"

namespace game {

using Vantor::Trackwright::SplineWalker;

bool TurningSlider_Access::ChoiceMatches(std::string_view tag, float value) {
    if (tag == "Turn Right") return value > 0.5f;
    if (tag == "Turn Left") return value < 0.5f;
    // Only exactly 0.5 counts as straight, and neither turn accepts it, so a control value never
    // matches two tags.
    if (tag == "Straight") return value == 0.5f;
    return false;
}

void TurningSlider_Access::OnTriggerEnter(tw::Collider& other) {
    const std::string& tag = gameObject()->tag();
    if (tag != "Turn Right" && tag != "Turn Left" && tag != "Straight") return;
    auto* loco = other.gameObject()->GetComponent<SplineWalker>();
    if (!loco || !loco->isLocomotor) return;
    HUD* hud = SceneHud();
    tw::Scrollbar* control = hud ? hud->leftRight_scroll.get() : nullptr;
    if (!control) {
        MissingReference(*this, "TurningSlider_Access", "leftRight_scroll", missingHud_);
        return;
    }
    if (!ChoiceMatches(tag, control->value)) return;
    if (!newPath) {
        MissingReference(*this, "TurningSlider_Access", "newPath", missingPath_);
        return;
    }
    newPath->gameObject()->SetActive(true);
    // Replaces only the first path entry and restarts from its first waypoint; later entries stay
    // in the list.
    auto put = [&](SplineWalker& w) {
        if (w._pathNodes.empty())
            w._pathNodes.push_back(newPath);
        else
            w._pathNodes.Set(0, newPath);
        w.currentWayPoint = 0;
        w.currentPathNode = 0;
    };
    put(*loco);
    for (const auto& wagon : loco->allLocomotorVagonsList)
        if (wagon)
            if (auto* w = wagon->GetComponent<SplineWalker>()) put(*w);
    loco->tmpPN = newPath;
}

void Node_Path_Adder::OnTriggerEnter(tw::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || once) return;
    // Set before the wait, so a second entry during the delay cannot start another step.
    once = true;
    if (auto* box = GetComponent<tw::BoxCollider>()) box->SetEnabled(false);
    StartCoroutine(delayedAdder(other.gameObject()));
}

tw::Coroutine Node_Path_Adder::delayedAdder(tw::Ref<tw::GameObject> temp) {
    co_await tw::WaitForSeconds(0.5f);
    // The object may be destroyed during the wait, so the reference is tested again here.
    if (temp)
        if (auto* w = temp->GetComponent<SplineWalker>()) w->currentWayPoint += 1;
}

TW_COMPONENT(TurningSlider_Access, tw::Component) {
    r.Field("newPath", &TurningSlider_Access::newPath);
}
TW_COMPONENT(Node_Path_Adder, tw::Component) {
    r.Field("once", &Node_Path_Adder::once);
}

}  // namespace game
