// PathMover: moves its object along an authored path while the component is enabled.
//
// The path is either `points` (positions in the space of the object's parent, so a template that carries
// its movers can be copied anywhere) or, when `pathRoot` is set, the world positions of that object's
// children in child order. The object travels at `speed` units per second of scaled game time, faces the
// way it goes (turning at most `turnSpeed` degrees per second, 0 = at once) when `orientToPath` is set,
// and at the last point stops, loops back to the first point or turns round (`endMode`).
//
// Enabling is the only operation the game relies on: a disabled mover holds its object where it is, and
// enabling it again carries on from there. The first time it is enabled with `snapToStart` set the object
// (or, when it had no path yet, the first step after it got one) is put on the first point.
//
// Used by road cars at level crossings and by passengers walking to the train.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace tw {

enum class PathEndMode { Stop, Loop, PingPong };
TW_ENUM(PathEndMode, "Stop", "Loop", "PingPong")

class PathMover : public Component {
public:
    // The path in the parent's space (ignored while `pathRoot` is set).
    std::vector<glm::vec3> points;
    // When set: the path is the world positions of this object's children.
    Ref<GameObject> pathRoot;
    // World units per second; 0 holds the object still.
    float speed = 2.0f;
    bool orientToPath = true;
    // Degrees per second; 0 turns at once.
    float turnSpeed = 0.0f;
    PathEndMode endMode = PathEndMode::Stop;
    bool snapToStart = true;

    // Index of the point being approached; the end when `finished`.
    int targetPoint = 1;
    // Set when a Stop path has reached its last point.
    bool finished = false;
    // Distance travelled since the start (for tests and the console).
    float distanceTravelled = 0.0f;

    void OnEnable() override;
    void Update() override;

    // One movement step of `dt` scaled seconds (Update uses the frame's time).
    void Step(float dt);
    // Number of points of the path as it stands now.
    int PointCount() const;
    // Point i of the path, in the parent's space.
    glm::vec3 PointInParentSpace(int i) const;

private:
    void Place();
    void Face(glm::vec3 direction, float dt);

    bool placed_ = false;
    int stepDirection_ = 1;  // -1 while a PingPong path runs back
};

}  // namespace tw
