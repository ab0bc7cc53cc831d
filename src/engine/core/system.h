// Engine systems (physics, input and user interface, audio, rendering) plug into the frame loop here,
// so that the World dispatches the whole frame from one place in its written order.
#pragma once

namespace tw {

class GameObject;
class Component;
class World;

// A system may outlive its world or die before it: whichever goes first unhooks the other.
class EngineSystem {
public:
    EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;
    virtual ~EngineSystem();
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

private:
    friend class World;
    World* attachedTo_ = nullptr;
};

}  // namespace tw
