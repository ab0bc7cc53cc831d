// Junctions: one trigger volume per branch, tagged with the choice of the junction control that leads
// there ("Turn Right", "Turn Left", "Straight"); the volume whose choice matches the control when the
// locomotive arrives puts the whole train on its branch. Node_Path_Adder moves the locomotive on by one
// waypoint once, shortly after it passes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "motion/path_nodes.h"

namespace game {

class TurningSlider_Access : public tw::Component {
public:
    // The branch's container; its object may start inactive.
    tw::Ref<Vantor::Trackwright::pathNodes> newPath;

    void OnTriggerEnter(tw::Collider& other) override;

    // Whether a volume tagged `tag` switches the train with the control at `value` (0.5 at rest).
    static bool ChoiceMatches(std::string_view tag, float value);

private:
    bool missingPath_ = false;
    bool missingHud_ = false;
};

class Node_Path_Adder : public tw::Component {
public:
    // Set when the trigger has fired; it never fires again.
    bool once = false;

    void OnTriggerEnter(tw::Collider& other) override;
    tw::Coroutine delayedAdder(tw::Ref<tw::GameObject> temp);
};

}  // namespace game
