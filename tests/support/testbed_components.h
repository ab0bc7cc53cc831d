// Test fixtures of the automation console: small components that the console's own tests and the
// engine scenario files (tests/scenarios) drive. They live in the test-support library, which only the
// tests and the program's test build (trackwright_testbed) link; the game itself never sees them.
//
//   ConsoleProbe  fields of every kind the console prints (numbers, text, vectors, colours, an enum,
//                 references, lists, a struct), a timed sequence that counts `counter` up every
//                 `interval` scaled seconds until `limit`, methods to call (overloads included) and
//                 to bind controls to; a press on its collider counts as a click
//   ConsoleMover  moves its object along +X at `speed` units per second, every frame
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace tw {
class GameObject;
}

namespace tw::testbed {

enum class ProbeMode { Idle, Running, Done };
TW_ENUM(ProbeMode, "Idle", "Running", "Done")

struct ProbeSettings {
    int level = 1;
    float gain = 0.5f;
    glm::vec3 offset{0.0f};
};

class ConsoleProbe : public Component {
public:
    int counter = 0;
    float interval = 0.5f;  // scaled seconds between counts
    int limit = 10;
    int clicks = 0;
    float speed = 0.3f;
    double precise = 0.1;
    bool flag = false;
    std::string label = "probe";
    glm::vec3 offset{1.0f, 2.0f, 3.0f};
    glm::vec4 tint{1.0f, 0.5f, 0.25f, 1.0f};
    ProbeMode mode = ProbeMode::Idle;
    Ref<GameObject> target;
    Ref<ConsoleProbe> peer;
    std::vector<int> values;
    std::vector<Ref<GameObject>> nodes;
    ProbeSettings settings;

    void Start() override;
    void OnMouseDown() override;
    // Logs "ConsoleProbe: <name> quit", so a run's end shows the hook raised.
    void OnApplicationQuit() override;

    // Counts a click (a binding target) and logs "ConsoleProbe: <name> clicked".
    void Click();
    // counter + a; and the two-argument overload a + b.
    int Add(int a);
    int Add(int a, int b);
    float Scale(float factor) { return speed * factor; }
    std::string Describe() const;
    void SetMode(ProbeMode m) { mode = m; }
    // Targets of control bindings (slider, toggle, input field).
    void SetSpeed(float value) { speed = value; }
    void SetFlag(bool value) { flag = value; }
    void SetLabel(std::string value) { label = std::move(value); }
    void Aim(GameObject* object);
    // A number from the run's seeded random source, for checks of determinism.
    int Roll();
    // Starts counting again from 0.
    void Restart();
    // Throws, for checks that a failing call is reported and nothing else breaks.
    void Fail();

private:
    Coroutine Count();
};

class ConsoleMover : public Component {
public:
    float speed = 1.0f;
    void Update() override;
};

}  // namespace tw::testbed
