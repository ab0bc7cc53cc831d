// A probe component that records every hook it receives, for lifecycle tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw::test {

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Probe : public Component {
public:
    std::string label = "p";
    int updates = 0, fixedUpdates = 0;
    void Awake() override { Calls().push_back(label + ".Awake"); }
    void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
    void Start() override { Calls().push_back(label + ".Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }
    void OnDisable() override { Calls().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }
};

// Starts each test with a fresh world and an empty call list.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Calls().clear();
    }
    World world;
};

}  // namespace tw::test
