// Animator: bool parameters, triggers and named states driving simple authored motions — a barrier arm
// lowering, a door sliding, a prompt pulsing, the rails of a set of points swinging over.
//
// States hold a motion (rotate, move or scale a target from one value to another over a duration, or
// pulse between them); transitions go from a state (or from any state, written "Any") to another when a
// trigger fires or a bool parameter takes a value. A trigger stays set until a transition consumes it.
// Everything is readable by tests: parameters, fired triggers and the current state.
//
// Scene data:
//   { "type": "Animator", "defaultState": "Up",
//     "states": [ { "name": "Up", "motion": "Rotate", "target": "Arm", "from": [0,0,80], "to": [0,0,0],
//                   "duration": 1.5 }, ... ],
//     "transitions": [ { "from": "Any", "to": "Down", "trigger": "goDown" },
//                      { "from": "Idle", "to": "Open", "boolName": "open", "boolValue": true } ] }
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace tw {

enum class MotionKind { None, Rotate, Move, Scale, Pulse };
TW_ENUM(MotionKind, "None", "Rotate", "Move", "Scale", "Pulse")

struct AnimState {
    std::string name;
    MotionKind motion = MotionKind::None;
    std::string target;  // path below the animator's object ("" = the object itself)
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};  // Rotate: local Euler degrees; Move: local position; Scale/Pulse: local scale
    float duration = 1.0f;
    bool loop = false;  // Pulse always loops
};

struct AnimTransition {
    std::string from = "Any";
    std::string to;
    std::string trigger;   // fires on this trigger, or
    std::string boolName;  // when this bool parameter equals boolValue
    bool boolValue = true;
};

class Animator : public Component {
public:
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string defaultState;
    float speed = 1.0f;

    // A stable id of a parameter or state name; the same string always gives the same id.
    static int StringToHash(std::string_view name);

    void SetBool(const std::string& name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    // Jumps to a state and starts its motion from the beginning.
    void Play(const std::string& state);

    const std::string& currentState() const { return current_; }
    bool IsInState(const std::string& state) const { return current_ == state; }
    // Normalised time of the current state's motion: 0 at its start, 1 at its end.
    float normalizedTime() const;
    bool IsTriggerSet(const std::string& name) const;
    // Every trigger set so far, oldest first (for tests and the console).
    const std::vector<std::string>& firedTriggers() const { return fired_; }
    int firedCount(const std::string& trigger) const;

    void Awake() override;
    void Update() override;

    // Advances the state machine and applies the motion by `dt` seconds (Update uses the frame's time).
    void Step(float dt);

private:
    void Enter(const std::string& state);
    void Apply();
    const AnimState* Current() const;

    std::string current_;
    float time_ = 0.0f;
    std::unordered_map<std::string, bool> bools_;
    std::vector<std::string> pendingTriggers_;
    std::vector<std::string> fired_;
};

}  // namespace tw

template <>
struct tw::TypeTraits<tw::AnimState> {
    static TypeDesc Make() {
        return StructDesc<AnimState>("AnimState")
            .Field("name", &AnimState::name)
            .Field("motion", &AnimState::motion)
            .Field("target", &AnimState::target)
            .Field("from", &AnimState::from)
            .Field("to", &AnimState::to)
            .Field("duration", &AnimState::duration)
            .Field("loop", &AnimState::loop)
            .Done();
    }
};

template <>
struct tw::TypeTraits<tw::AnimTransition> {
    static TypeDesc Make() {
        return StructDesc<AnimTransition>("AnimTransition")
            .Field("from", &AnimTransition::from)
            .Field("to", &AnimTransition::to)
            .Field("trigger", &AnimTransition::trigger)
            .Field("boolName", &AnimTransition::boolName)
            .Field("boolValue", &AnimTransition::boolValue)
            .Done();
    }
};
