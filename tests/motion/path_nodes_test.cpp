/*
 * Checks how a pathNodes container gathers its waypoints, reverses them and takes over a train's
 * height. Containers come either from a block template or from Route, which creates the waypoint
 * children before it adds the component, because the list is built as the component is added.
 * Reversal is driven through a SplineWalker, and it changes both the order of the list and the
 * names of the objects in it.
 */
#include "engine/render/mesh_renderer.h"
#include "motion_fixture.h"

namespace motiontest {
namespace {

using PathNodesTest = MotionTest;

// A dead or empty entry becomes "(null)", so a comparison fails with a readable list and not with
// a crash.
std::vector<std::string> Names(const pathNodes& p) {
    std::vector<std::string> out;
    for (const auto& n : p.nodes) out.push_back(n ? n->name : "(null)");
    return out;
}

TEST_F(PathNodesTest, BuildsNodesInNameOrderAndHidesTheirMarkers) {
    GameObject* block = Lay(parts::kRailCurve_2, 0, 0);
    pathNodes* p = block->GetComponentInChildren<pathNodes>();
    ASSERT_EQ(p->nodes.size(), 9u);
    for (std::size_t i = 0; i < p->nodes.size(); ++i) {
        EXPECT_EQ(p->nodes[i]->name, NodeName(int(i)));
        EXPECT_FALSE(p->nodes[i]->GetComponent<tw::MeshRenderer>()->enabled());
    }
    EXPECT_EQ(p->idx, -1) << "no locomotive has numbered it";
}

TEST_F(PathNodesTest, ReversingTwiceRestoresOrderAndNamesAndKeepsMarkers) {
    pathNodes* p = Route({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
    // An arbitrary value other than the default -1, to show that reversing leaves the container's
    // number alone.
    p->idx = 7;
    p->nodes[3]->GetComponent<bNode>()->switchBlockSwitchSideType =
        bNode::SwitchBlockSwitchSideType::aloneTurn;
    // Raw pointers record identity, since the names are reassigned and cannot tell the waypoints
    // apart.
    std::vector<GameObject*> original;
    for (auto& n : p->nodes) original.push_back(n.get());
    auto* walker = world().CreateGameObject("w")->AddComponent<SplineWalker>();

    // The former node (3) now comes first and is renamed "node (0)", so names still follow list
    // order. The marker set on it above moves to index 0 with it.
    walker->checkForNodesOrder(p);
    ASSERT_EQ(p->nodes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(p->nodes[i].get(), original[3 - i]);
    EXPECT_EQ(Names(*p), (std::vector<std::string>{"node (0)", "node (1)", "node (2)", "node (3)"}));
    EXPECT_EQ(p->nodes[0]->GetComponent<bNode>()->switchBlockSwitchSideType,
              bNode::SwitchBlockSwitchSideType::aloneTurn)
        << "a marker belongs to its place on the track";
    EXPECT_EQ(p->idx, 7);

    walker->checkForNodesOrder(p);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(p->nodes[i].get(), original[i]);
    EXPECT_EQ(original[0]->name, "node (0)");
    EXPECT_EQ(original[3]->name, "node (3)");
}

TEST_F(PathNodesTest, EmptyAndGappedContainers) {
    EXPECT_TRUE(Route({})->nodes.empty());
    // Three markers but no "node (1)": the route ends at the gap, and says so.
    GameObject* c = world().CreateGameObject("gapped");
    for (const char* n : {"node (0)", "node (2)", "extra"})
        world().CreateGameObject(n, c->transform())->AddComponent<bNode>();
    auto* p = c->AddComponent<pathNodes>();
    EXPECT_EQ(Names(*p), (std::vector<std::string>{"node (0)"}));
    EXPECT_EQ(tw::Log::CountContaining("no child \"node (1)\""), 1u);
}

TEST_F(PathNodesTest, SetYValueTakesTheLastTrainsHeightOnly) {
    pathNodes* p = Route({{1, 0, 2}});
    p->transform()->SetPosition({4, 0.5f, 6});
    // All three objects carry the "Player" tag, so only the name separates trains from the car.
    // The expected height is 2.5, not 1.0 or 9.0, and the x and z of 100 must not be copied.
    auto player = [&](const char* name, float y) {
        GameObject* g = world().CreateGameObject(name);
        g->SetTag("Player");
        g->transform()->SetPosition({100, y, 100});
    };
    p->setYValue();
    EXPECT_EQ(p->transform()->position(), glm::vec3(4, 0.5f, 6)) << "no train: stays";
    player("trainLocomotor_1", 1.0f);
    player("trainLocomotor_2", 2.5f);
    player("roadCar", 9.0f);
    p->setYValue();
    EXPECT_EQ(p->transform()->position(), glm::vec3(4, 2.5f, 6));
}

}  // namespace
}  // namespace motiontest
