/*
 * Strings the waypoints of the main route and its correct branches into one polyline and measures
 * positions on it by arc length. Build hands the containers to Append in order of travel, which
 * matters because each branch cuts back the line laid so far. Points and running distances sit in
 * parallel arrays, and each container also keeps the distances of its own waypoints. Project
 * searches the whole line for a bare position, while At uses the walker's container and waypoint
 * to search just a few segments.
 */
#include "level/route_ahead.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "level/level_layout.h"
#include "motion/object_helpers.h"
#include "motion/path_nodes.h"
#include "motion/spline_walker.h"

namespace game {

using Vantor::Trackwright::pathNodes;
using Vantor::Trackwright::SplineWalker;

namespace {

const pathNodes* ContainerOn(const tw::GameObject* g) {
    return g ? g->GetComponent<pathNodes>() : nullptr;
}

}  // namespace

bool RouteAhead::Build(const tw::GameObject* level) {
    points_.clear();
    s_.clear();
    containers_.clear();
    const pathNodes* route = ContainerOn(level_layout::Find(level, level_layout::Role::Route));
    if (!route) return false;
    Append(*route);
    tw::GameObject* branches = level_layout::Find(level, level_layout::Role::Branches);
    // Branch numbers have to run on from 1 without a gap, since the first number that has no
    // container ends the line.
    for (int j = 1; branches; ++j) {
        const pathNodes* next = ContainerOn(FindChild(branches, level_layout::CorrectBranchName(j)));
        if (!next) break;
        Append(*next);
    }
    if (!built()) {
        points_.clear();
        s_.clear();
        containers_.clear();
        return false;
    }
    return true;
}

void RouteAhead::Append(const pathNodes& container) {
    Container c;
    c.id = container.gameObject()->id();
    for (const auto& node : container.nodes)
        if (node) c.nodes.push_back(node->transform()->position());
    if (c.nodes.empty()) return;
    // A branch begins a little before the points, on the line so far: the line is cut back there.
    if (!points_.empty()) {
        // With points at 0, 10, 20 and 30 m and a branch starting abreast of 14 m, keep stops at
        // 2: the points at 20 and 30 go, and the branch is measured on from the one at 10.
        const float join = Project(c.nodes.front());
        std::size_t keep = 1;
        while (keep < s_.size() && s_[keep] <= join) ++keep;
        points_.resize(keep);
        s_.resize(keep);
    }
    for (const glm::vec3& p : c.nodes) {
        s_.push_back(points_.empty() ? 0.0f : s_.back() + glm::distance(points_.back(), p));
        points_.push_back(p);
        c.nodeS.push_back(s_.back());
    }
    containers_.push_back(std::move(c));
}

float RouteAhead::Along(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // For a segment from x = 0 to x = 10 and a point at x = 4 beside it, this is 40 / 100 = 0.4.
    // Waypoints that coincide give 0 instead of a division by zero.
    return len2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
}

float RouteAhead::Project(glm::vec3 p) const {
    if (points_.size() < 2) return 0.0f;
    float best = std::numeric_limits<float>::max(), bestS = 0.0f;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const float t = Along(points_[i - 1], points_[i], p);
        const glm::vec3 q = glm::mix(points_[i - 1], points_[i], t);
        const float d = glm::distance(q, p);
        if (d < best) {
            best = d;
            bestS = glm::mix(s_[i - 1], s_[i], t);
        }
    }
    return bestS;
}

std::optional<float> RouteAhead::At(const SplineWalker& walker, glm::vec3 position) const {
    const int k = walker.currentPathNode;
    if (k < 0 || k >= int(walker._pathNodes.size()) || !walker._pathNodes[std::size_t(k)])
        return std::nullopt;
    const tw::ObjectId id = walker._pathNodes[std::size_t(k)]->gameObject()->id();
    const auto c =
        std::find_if(containers_.begin(), containers_.end(), [&](const Container& x) { return x.id == id; });
    if (c == containers_.end() || c->nodes.size() < 2) return std::nullopt;
    // Near the waypoint it heads for: the segments just behind and ahead of it (right after a junction the
    // target is the branch's first waypoint, which lies a little behind the vehicle).
    const int n = int(c->nodes.size());
    const int target = std::clamp(walker.currentWayPoint, 0, n - 1);
    float best = std::numeric_limits<float>::max(), bestS = 0.0f;
    // Target 5 of 10 waypoints tests the segments 3-4, 4-5, 5-6 and 6-7. The bounds keep i - 1 and
    // i inside the container at either end.
    for (int i = std::max(1, target - 1); i <= std::min(n - 1, target + 2); ++i) {
        const glm::vec3 a = c->nodes[std::size_t(i - 1)], b = c->nodes[std::size_t(i)];
        const float t = Along(a, b, position);
        const float d = glm::distance(glm::mix(a, b, t), position);
        if (d < best) {
            best = d;
            bestS = glm::mix(c->nodeS[std::size_t(i - 1)], c->nodeS[std::size_t(i)], t);
        }
    }
    return bestS;
}

}  // namespace game
