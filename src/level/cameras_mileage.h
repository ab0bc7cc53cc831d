// Trackside cameras and the odometer.
//   followcamera (trigger volume with a camera below it): a "Player" entering shows the camera for 5 s.
//   LookAtTrain: keeps its forward pointed at the locomotive.
//   CalculateMileage (on the locomotive): distance driven x 0.05, shown on the controller's mileageText.
//   getRotation: logs its world rotation before the first frame.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"

namespace game {

class followcamera : public tw::Component {
public:
    void OnTriggerEnter(tw::Collider& other) override;
    tw::Coroutine HideLater();
};

class LookAtTrain : public tw::Component {
public:
    // The object faced (its transform); the locomotive when one exists before the first frame.
    tw::Ref<tw::GameObject> target;
    void Start() override;
    void LateUpdate() override;
};

class CalculateMileage : public tw::Component {
public:
    float mileageCalculated = 0.0f;
    glm::vec3 lastPosition{0.0f};
    void Start() override;
    void FixedUpdate() override;
};

class getRotation : public tw::Component {
public:
    void Start() override;
};

}  // namespace game
