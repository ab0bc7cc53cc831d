// RouteAhead: distances along the track of a level's correct line, for what the driving display tells the
// player (how far the next stop is, where its stopping window begins and ends, how far the next
// junction is). Straight-line distances lie on a curving line and keep counting after a stop is passed.
//
// The line is the level's route container followed by the correct branch of each junction in turn
// ("branch_<j>_correct" under Branches), joined where each branch leaves the line before it. A point
// along it is its arc length `s` in metres from the line's first waypoint. The level does not change
// while it is played, so the line is built once.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/object.h"

namespace tw {
class GameObject;
}
namespace Vantor::Trackwright {
class SplineWalker;
class pathNodes;
}  // namespace Vantor::Trackwright

namespace game {

class RouteAhead {
public:
    // Builds the line from the level object's route and correct branches; false (and nothing built) when
    // the level has no route.
    bool Build(const tw::GameObject* level);
    bool built() const { return points_.size() >= 2; }
    float length() const { return s_.empty() ? 0.0f : s_.back(); }

    // Arc length of the line's point nearest to `p`.
    float Project(glm::vec3 p) const;
    // Arc length of the vehicle that `walker` moves, measured on the container it runs on; nullopt when
    // that container is not part of the line (a wrong branch).
    std::optional<float> At(const Vantor::Trackwright::SplineWalker& walker, glm::vec3 position) const;

private:
    struct Container {
        tw::ObjectId id;
        std::vector<glm::vec3> nodes;
        // Arc length of each waypoint on the line.
        std::vector<float> nodeS;
    };
    void Append(const Vantor::Trackwright::pathNodes& container);
    // Nearest point of segment [a, b] to `p`, as the share along it (0..1).
    static float Along(glm::vec3 a, glm::vec3 b, glm::vec3 p);

    std::vector<glm::vec3> points_;
    std::vector<float> s_;
    std::vector<Container> containers_;
};

}  // namespace game
