/*
 * Works out poses along a level's track. AlongLine projects an item's own point onto the waypoints
 * from MainLine, turns it into a distance from the start, shifts that by the wanted metres and
 * converts it back into a pose. The waypoints are read from the scene on each call, so route and
 * branches must already be in place.
 */
#include "world/trackside_helpers.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/core/transform.h"
#include "level/level_layout.h"
#include "motion/object_helpers.h"

namespace game::trackside {

using route::ItemPlacement;
using route::RouteItem;

tw::MeshRef Shared(const std::string& path, tw::Mesh (*make)()) {
    // The first registration of a path wins: a later caller with another `make` still gets the
    // first mesh.
    if (!tw::Assets::Has<const tw::Mesh>(path))
        tw::Assets::Register<const tw::Mesh>(path, [make] { return tw::ShareMesh(make()); });
    return tw::Assets::Get<const tw::Mesh>(path);
}

void PlaceWorld(tw::GameObject* g, glm::vec3 position, glm::quat rotation) {
    g->transform()->SetPosition(position);
    g->transform()->SetRotation(rotation);
}

std::vector<glm::vec3> MainLine(tw::GameObject* level) {
    std::vector<glm::vec3> line;
    if (!level) return line;
    auto add = [&](tw::Transform* container) {
        if (!container) return;
        for (tw::Transform* node : container->children()) line.push_back(node->position());
    };
    auto transformOf = [](tw::GameObject* g) { return g ? g->transform() : nullptr; };
    add(transformOf(level_layout::Find(level, level_layout::Role::Route)));
    if (tw::GameObject* branches = level_layout::Find(level, level_layout::Role::Branches))
        for (int j = 1; j < 100; ++j) {
            tw::GameObject* b = FindChild(branches, level_layout::CorrectBranchName(j));
            // A gap in the branch numbers ends the line there, even if higher numbers exist.
            if (!b) break;
            add(b->transform());
        }
    return line;
}

LinePose AlongLine(tw::GameObject* level, const ItemPlacement& p, float metres) {
    std::vector<glm::vec3> line = MainLine(level);
    LinePose straight{p.linePoint + p.forward * metres, p.rotation};
    if (line.size() < 2) return straight;
    // Where the item stands on the line: the nearest point of the nearest segment, as a distance along it.
    float best = 1e30f, at = 0, run = 0;
    std::vector<float> startOf(line.size(), 0.0f);
    for (std::size_t i = 1; i < line.size(); ++i) {
        glm::vec3 a = line[i - 1], ab = line[i] - a;
        float len = glm::length(ab);
        startOf[i - 1] = run;
        // Two equal waypoints would divide by zero, so such a segment counts as its start point.
        float t = len > 1e-6f ? std::clamp(glm::dot(p.linePoint - a, ab) / (len * len), 0.0f, 1.0f) : 0.0f;
        glm::vec3 q = a + ab * t;
        float d = glm::dot(q - p.linePoint, q - p.linePoint);
        if (d < best) {
            best = d;
            at = run + t * len;
        }
        run += len;
    }
    startOf[line.size() - 1] = run;
    // `best` is a squared distance, so 25 means 5 metres.
    if (best > 25.0f) return straight;  // the item is not on this line
    // With waypoints 100 m apart, an item at 90 m and `metres` = 20 give 110: a tenth of the way
    // along the second segment. Past either end the pose stays at the end point.
    float want = std::clamp(at + metres, 0.0f, run);
    for (std::size_t i = 1; i < line.size(); ++i)
        if (want <= startOf[i] || i + 1 == line.size()) {
            glm::vec3 a = line[i - 1], b = line[i];
            float len = std::max(startOf[i] - startOf[i - 1], 1e-6f);
            glm::vec3 dir = b - a;
            // Only the heading is levelled; the position keeps the track's height.
            dir.y = 0;
            glm::quat rot = glm::dot(dir, dir) > 1e-8f
                                ? glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0))
                                : p.rotation;
            return {a + (b - a) * std::clamp((want - startOf[i - 1]) / len, 0.0f, 1.0f), rot};
        }
    return straight;
}

bool Flag(const RouteItem& item, const char* key) {
    std::string v = item.params.Text(key);
    return v == "yes" || v == "true" || v == "1" || v == "on";
}

}  // namespace game::trackside
