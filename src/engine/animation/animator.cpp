/*
 * Runs a small state machine that holds one named state at a time and writes that state's motion
 * onto a transform. The setters store bools and queue triggers; Step tests the transitions in list
 * order, enters at most one new state, advances the state's clock and has Apply turn the clock
 * into a pose. Update feeds Step the frame time, while SetTrigger calls it with zero time so that
 * a trigger can act at once. Integer ids go through a name table shared by all animators, so an id
 * works only after StringToHash has seen its name.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/trig.h"
#include "engine/core/world.h"

namespace tw {
namespace {

std::unordered_map<int, std::string>& HashNames() {
    static std::unordered_map<int, std::string> names;
    return names;
}

// An unknown id yields the static empty string, so the returned reference stays valid either way;
// SetTrigger ignores such a name.
const std::string& NameOf(int id) {
    static const std::string none;
    auto it = HashNames().find(id);
    return it == HashNames().end() ? none : it->second;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    // FNV-1a, folded to a signed int as such ids usually are.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    int id = int(h);
    // emplace keeps an existing entry, so if two names ever hash alike, the id goes on resolving
    // to the first one.
    HashNames().emplace(id, std::string(name));
    return id;
}

void Animator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
}
void Animator::SetBool(int id, bool value) {
    SetBool(NameOf(id), value);
}
// A bool that was never set reads as false and is not inserted, so a transition waiting for false
// can fire without any SetBool.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) {
    if (name.empty()) return;
    // The history records every call, while the pending list holds a name once: two calls before a
    // transition consumes it count as two in firedCount but cause one transition.
    fired_.push_back(name);
    if (std::find(pendingTriggers_.begin(), pendingTriggers_.end(), name) == pendingTriggers_.end())
        pendingTriggers_.push_back(name);
    // A trigger set on a disabled or inactive animator waits until it runs again.
    if (isActiveAndEnabled()) Step(0.0f);
}
void Animator::SetTrigger(int id) {
    SetTrigger(NameOf(id));
}

void Animator::ResetTrigger(const std::string& name) {
    pendingTriggers_.erase(std::remove(pendingTriggers_.begin(), pendingTriggers_.end(), name),
                           pendingTriggers_.end());
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(pendingTriggers_.begin(), pendingTriggers_.end(), name) != pendingTriggers_.end();
}

int Animator::firedCount(const std::string& trigger) const {
    return int(std::count(fired_.begin(), fired_.end(), trigger));
}

// The name is not checked against `states`. An unknown one becomes current, and Apply then leaves
// the transform as it was.
void Animator::Play(const std::string& state) {
    Enter(state);
    Apply();
}

const AnimState* Animator::Current() const {
    for (const AnimState& s : states)
        if (s.name == current_) return &s;
    return nullptr;
}

// The result is not clamped: 3 seconds into a 1.5 second state it is 2. A missing state or one
// without duration reports 1, as if ended.
float Animator::normalizedTime() const {
    const AnimState* s = Current();
    if (!s || s->duration <= 0) return 1.0f;
    return time_ / s->duration;
}

void Animator::Enter(const std::string& state) {
    current_ = state;
    time_ = 0.0f;
}

void Animator::Awake() {
    // A state chosen by Play before Awake is kept.
    if (current_.empty()) {
        if (!defaultState.empty())
            current_ = defaultState;
        else if (!states.empty())
            current_ = states.front().name;
        // The default state's pose holds at its end from the start, so arms begin where they rest.
        if (const AnimState* s = Current()) time_ = s->motion == MotionKind::Pulse ? 0.0f : s->duration;
        Apply();
    }
}

void Animator::Update() {
    Step(Time::deltaTime());
}

void Animator::Step(float dt) {
    // One transition per step at most; triggers are consumed by the transition they fire.
    for (const AnimTransition& t : transitions) {
        if (t.from != "Any" && t.from != current_) continue;
        // A bool transition from "Any" must not re-enter its own target, but a trigger may, which
        // restarts the current state's motion.
        if (t.from == "Any" && t.to == current_ && t.trigger.empty()) continue;
        bool fire = false;
        // A transition that names a trigger ignores its boolName.
        if (!t.trigger.empty()) {
            auto it = std::find(pendingTriggers_.begin(), pendingTriggers_.end(), t.trigger);
            if (it != pendingTriggers_.end()) {
                pendingTriggers_.erase(it);
                fire = true;
            }
        } else if (!t.boolName.empty()) {
            // The bool keeps its value after firing, so without the check on current_ the state
            // would restart in every step.
            fire = GetBool(t.boolName) == t.boolValue && current_ != t.to;
        }
        if (fire) {
            Enter(t.to);
            break;
        }
    }
    // A state entered above already receives this step's time: with dt 0.1 and speed 2 it starts
    // at 0.2.
    time_ += dt * speed;
    Apply();
}

void Animator::Apply() {
    const AnimState* s = Current();
    if (!s || s->motion == MotionKind::None) return;
    Transform* target = s->target.empty() ? transform() : transform()->Find(s->target);
    if (!target) return;
    float k;
    if (s->motion == MotionKind::Pulse) {
        float period = s->duration > 0 ? s->duration : 1.0f;
        // The cosine takes k from 0 to 1 at half the period and back, so the pulse returns to
        // `from` without a jump.
        k = 0.5f - 0.5f * tw::Cos(time_ / period * 6.2831853f);
    } else if (s->duration <= 0) {
        k = 1.0f;
    } else if (s->loop) {
        // The motion restarts at `from` each time the duration is passed: at 2 seconds of a 1.5
        // second loop, k is 0.5/1.5, about 0.33.
        k = std::fmod(time_, s->duration) / s->duration;
    } else {
        k = std::clamp(time_ / s->duration, 0.0f, 1.0f);
    }
    // Ease in and out, as authored motions usually are.
    float e = k * k * (3.0f - 2.0f * k);
    // For k = 0.25 the eased value is 0.0625 * 2.5, about 0.156. Rotations are blended as Euler
    // angles, so going from 0 to 270 turns the full 270 degrees rather than the short way.
    glm::vec3 v = s->from + (s->to - s->from) * e;
    switch (s->motion) {
        case MotionKind::Rotate:
            target->SetLocalRotation(EulerToQuat(v));
            break;
        case MotionKind::Move:
            target->SetLocalPosition(v);
            break;
        case MotionKind::Scale:
        case MotionKind::Pulse:
            target->SetLocalScale(v);
            break;
        case MotionKind::None:
            break;
    }
}

TW_COMPONENT(Animator, tw::Component) {
    r.Field("states", &Animator::states);
    r.Field("transitions", &Animator::transitions);
    r.Field("defaultState", &Animator::defaultState);
    r.Field("speed", &Animator::speed);
    // The casts pick the overloads that take names, since the plain member address would be
    // ambiguous.
    r.Method("SetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger));
    r.Method("SetBool", static_cast<void (Animator::*)(const std::string&, bool)>(&Animator::SetBool));
    r.Method("GetBool", &Animator::GetBool);
    r.Method("Play", &Animator::Play);
    r.Method("currentState", &Animator::currentState);
    r.Method("firedCount", &Animator::firedCount);
}

}  // namespace tw
