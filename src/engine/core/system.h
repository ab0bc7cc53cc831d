// Engine systems (physics, input and user interface, audio, rendering) plug into the frame loop here,
// so that the World dispatches the whole frame from one place in its written order.
#pragma once

namespace tw {

class GameObject;
class Component;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After the FixedUpdate of every component in a fixed step (physics moves colliders and raises
    // trigger events here).
    virtual void AfterFixedUpdate() {}
    // Once a frame after the fixed steps: input and user-interface events.
    virtual void ProcessInput() {}
    // After LateUpdate: gather what to draw, advance audio.
    virtual void Render() {}
    // A component is about to be destroyed, or an object deactivated: drop anything held for it.
    virtual void OnComponentRemoved(Component&) {}
    virtual void OnObjectDeactivated(GameObject&) {}
    // The scene was replaced.
    virtual void OnSceneLoaded() {}
};

}  // namespace tw
