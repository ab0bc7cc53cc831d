/*
 * Turns the authored waypoint children of a rail container into the ordered list that walkers
 * follow, and holds the single link between rail motion and the level. The list is built on Awake
 * by exact child name; setYValue later brings the container to the trains' height.
 */
#include "motion/path_nodes.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "motion/level_link.h"

namespace Vantor::Trackwright {

std::string NodeName(int i) {
    return "node (" + std::to_string(i) + ")";
}

void pathNodes::Awake() {
    // The count takes in markers at any depth, but entries are looked up among direct children
    // only. With 3 markers and only nodes 0 and 1 as direct children, the list ends at 2 entries
    // and an error is logged.
    const std::size_t n = gameObject()->GetComponentsInChildren<bNode>().size();
    std::vector<tw::Ref<tw::GameObject>> built;
    built.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        tw::Transform* child = nullptr;
        for (tw::Transform* c : transform()->children())
            if (c->gameObject()->name == NodeName(int(i))) {
                child = c;
                break;
            }
        if (!child) {
            tw::Log::Error("pathNodes: " + name() + " has " + std::to_string(n) +
                           " waypoints but no child \"" + NodeName(int(i)) + "\"; its route ends before it");
            break;
        }
        if (auto* r = child->gameObject()->GetComponent<tw::MeshRenderer>()) r->SetEnabled(false);
        built.emplace_back(child->gameObject());
    }
    nodes = tw::SharedList<tw::Ref<tw::GameObject>>(std::move(built));
}

void pathNodes::setYValue() {
    for (tw::GameObject* g : world()->FindGameObjectsWithTag("Player")) {
        if (g->name.find("train") == std::string::npos) continue;
        glm::vec3 p = transform()->position();
        transform()->SetPosition({p.x, g->transform()->position().y, p.z});
    }
}

TW_COMPONENT(bNode, tw::Component) {
    r.Field("switchBlockSwitchSideType", &bNode::switchBlockSwitchSideType);
    r.Field("crossStrightRailDirection", &bNode::crossStrightRailDirection);
}

TW_COMPONENT(pathNodes, tw::Component) {
    r.Field("nodes", &pathNodes::nodes);
    r.Field("idx", &pathNodes::idx);
    r.Field("isRailEndBlock", &pathNodes::isRailEndBlock);
    r.Field("isRoadCrossBlock", &pathNodes::isRoadCrossBlock);
    r.Field("isRailStation", &pathNodes::isRailStation);
    r.Field("_nodeSwitchMode", &pathNodes::_nodeSwitchMode);
    r.Method("setYValue", &pathNodes::setYValue);
}

// Made on the first call and shared by the whole program, so a level must clear it when its
// controller goes.
LevelLink& CurrentLevel() {
    static LevelLink link;
    return link;
}

}  // namespace Vantor::Trackwright
