/*
 * Gives the automation console something to inspect, call and watch over time. Starting a probe
 * launches a coroutine that raises its counter and moves its mode from Running to Done, while the
 * callable methods change or report the same public fields. The registration blocks at the end
 * bind names to those members, so a new field or method also needs an entry there.
 */
#include "support/testbed_components.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace tw {
// This specialisation has to stand before the probe's registration, whose "settings" field has
// this type.
template <>
struct TypeTraits<testbed::ProbeSettings> {
    static TypeDesc Make() {
        using S = testbed::ProbeSettings;
        return StructDesc<S>("ProbeSettings")
            .Field("level", &S::level)
            .Field("gain", &S::gain)
            .Field("offset", &S::offset)
            .Done();
    }
};
}  // namespace tw

namespace tw::testbed {

void ConsoleProbe::Start() {
    StartCoroutine(Count());
}

void ConsoleProbe::OnMouseDown() {
    Click();
}

void ConsoleProbe::OnApplicationQuit() {
    Log::Info("ConsoleProbe: " + name() + " quit");
}

Coroutine ConsoleProbe::Count() {
    mode = ProbeMode::Running;
    // Limit and interval are read afresh on each pass, so changing them during a run takes effect
    // from the next check or wait. With the defaults there are ten waits of 0.5 seconds; a counter
    // already at the limit goes straight to Done.
    while (counter < limit) {
        co_await WaitForSeconds(interval);
        ++counter;
    }
    mode = ProbeMode::Done;
    Log::Info("ConsoleProbe: " + name() + " counted to " + std::to_string(counter));
}

void ConsoleProbe::Click() {
    ++clicks;
    Log::Info("ConsoleProbe: " + name() + " clicked");
}

int ConsoleProbe::Add(int a) {
    return counter + a;
}
int ConsoleProbe::Add(int a, int b) {
    return a + b;
}

std::string ConsoleProbe::Describe() const {
    return label + ":" + std::to_string(counter);
}

void ConsoleProbe::Aim(GameObject* object) {
    target = object;
}

int ConsoleProbe::Roll() {
    return Random::Range(0, 1000000);
}

void ConsoleProbe::Restart() {
    // The running count must stop first. Otherwise the old and the new coroutine would both raise
    // the same counter, and it would climb twice as fast.
    StopAllCoroutines();
    counter = 0;
    StartCoroutine(Count());
}

void ConsoleProbe::Fail() {
    throw std::runtime_error("ConsoleProbe.Fail was called");
}

void ConsoleMover::Update() {
    glm::vec3 p = transform()->localPosition();
    // Scaling by the frame's duration keeps the distance per second the same at any frame rate; y
    // and z are written back unchanged.
    p.x += speed * Time::deltaTime();
    transform()->SetLocalPosition(p);
}

TW_COMPONENT(ConsoleProbe, Component) {
    r.Field("counter", &ConsoleProbe::counter);
    r.Field("interval", &ConsoleProbe::interval);
    r.Field("limit", &ConsoleProbe::limit);
    r.Field("clicks", &ConsoleProbe::clicks);
    r.Field("speed", &ConsoleProbe::speed);
    r.Field("precise", &ConsoleProbe::precise);
    r.Field("flag", &ConsoleProbe::flag);
    r.Field("label", &ConsoleProbe::label);
    r.Field("offset", &ConsoleProbe::offset);
    r.Field("tint", &ConsoleProbe::tint);
    r.Field("mode", &ConsoleProbe::mode);
    r.Field("target", &ConsoleProbe::target);
    r.Field("peer", &ConsoleProbe::peer);
    r.Field("values", &ConsoleProbe::values);
    r.Field("nodes", &ConsoleProbe::nodes);
    r.Field("settings", &ConsoleProbe::settings);
    r.Method("Click", &ConsoleProbe::Click);
    // Add is overloaded, so its bare address is ambiguous; each cast selects the signature to
    // register under the shared name.
    r.Method("Add", static_cast<int (ConsoleProbe::*)(int)>(&ConsoleProbe::Add));
    r.Method("Add", static_cast<int (ConsoleProbe::*)(int, int)>(&ConsoleProbe::Add));
    r.Method("Scale", &ConsoleProbe::Scale);
    r.Method("Describe", &ConsoleProbe::Describe);
    r.Method("SetMode", &ConsoleProbe::SetMode);
    r.Method("SetSpeed", &ConsoleProbe::SetSpeed);
    r.Method("SetFlag", &ConsoleProbe::SetFlag);
    r.Method("SetLabel", &ConsoleProbe::SetLabel);
    r.Method("Aim", &ConsoleProbe::Aim);
    r.Method("Roll", &ConsoleProbe::Roll);
    r.Method("Restart", &ConsoleProbe::Restart);
    r.Method("Fail", &ConsoleProbe::Fail);
}

TW_COMPONENT(ConsoleMover, Component) {
    r.Field("speed", &ConsoleMover::speed);
}

}  // namespace tw::testbed
