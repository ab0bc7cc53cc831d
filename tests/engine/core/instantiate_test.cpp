/*
 * Checks how object trees are copied, searched and re-parented. Template objects are built first
 * and stay inactive; Instantiate turns them into live copies, whose references, poses and hook
 * calls are then compared with the originals. The remaining tests build live objects directly and
 * check that lookups follow the current hierarchy and that transforms keep their world pose when a
 * parent changes. Tests on the WorldTest fixture use its world and read the hook log through
 * Calls().
 */
#include <gtest/gtest.h>

#include "probe.h"

namespace tw::test {
namespace {

// Holds the kinds of member a copy has to treat differently: a reference inside the copied tree,
// one outside it, a list of references, and a plain value.
class Coupling : public Component {
public:
    Ref<GameObject> theLocomotor;
    Ref<GameObject> station;  // outside the train
    std::vector<Ref<Coupling>> others;
    float speed = 4;
};
// The four members registered here are the same four that the copy test sets on the wagon and
// reads back from its copy.
TW_COMPONENT(Coupling, tw::Component) {
    r.Field("theLocomotor", &Coupling::theLocomotor);
    r.Field("station", &Coupling::station);
    r.Field("others", &Coupling::others);
    r.Field("speed", &Coupling::speed);
}

TEST_F(WorldTest, InstantiateNamesTheCopyAndRemapsReferencesInsideIt) {
    GameObject* station = world.CreateGameObject("Station");
    GameObject* train = world.CreateTemplateObject("Train");
    GameObject* loco = world.CreateTemplateObject("Locomotive", train->transform());
    GameObject* wagon = world.CreateTemplateObject("Wagon", train->transform());
    auto* locoC = loco->AddComponent<Coupling>();
    auto* wagonC = wagon->AddComponent<Coupling>();
    wagonC->theLocomotor = loco;
    wagonC->station = station;
    // One entry points at a sibling's component and the other back at the owner itself, so the
    // list must be remapped element by element, self-reference included.
    wagonC->others = {Ref<Coupling>(locoC), Ref<Coupling>(wagonC)};
    // Differs from the default of 4, so a copy that was merely constructed anew would be noticed.
    wagonC->speed = 12;

    GameObject* copy = world.Instantiate(*train, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->name, "Train(Clone)");
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name, "Locomotive");
    EXPECT_EQ(copy->transform()->position(), glm::vec3(5, 0, 0));
    GameObject* copyLoco = copy->transform()->Find("Locomotive")->gameObject();
    auto* copyWagon = copy->transform()->Find("Wagon")->gameObject()->GetComponent<Coupling>();
    EXPECT_EQ(copyWagon->theLocomotor.get(), copyLoco);
    EXPECT_EQ(copyWagon->station.get(), station) << "references outside the copy keep their target";
    EXPECT_EQ(copyWagon->others[0].get(), copyLoco->GetComponent<Coupling>());
    EXPECT_EQ(copyWagon->others[1].get(), copyWagon);
    EXPECT_EQ(copyWagon->speed, 12);
    // Remapping must write to the copy only; a template changed here would hand wrong references
    // to later copies.
    EXPECT_EQ(wagonC->theLocomotor.get(), loco) << "the template is untouched";
    EXPECT_TRUE(copyLoco->activeInHierarchy());
    EXPECT_FALSE(loco->activeInHierarchy());
}

TEST_F(WorldTest, InstantiatedCopyIsAwokenInsideTheCallAndStartedBeforeItsFirstFrame) {
    GameObject* t = world.CreateTemplateObject("T");
    t->AddComponent<Probe>();
    world.Instantiate(*t);
    // Read before any frame has run, so both hooks must have come from within Instantiate.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    world.Frame(1.0 / 60);
    EXPECT_EQ(Calls().back(), "p.Start");
}

TEST_F(WorldTest, LookupsFollowHierarchyOrderAndSkipInactiveObjects) {
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B");
    GameObject* a1 = world.CreateGameObject("A1", a->transform());
    GameObject* a2 = world.CreateGameObject("A2", a->transform());
    for (GameObject* g : {b, a2, a1, a}) g->SetTag("railBlock");  // tagged out of order on purpose
    auto names = [](const std::vector<GameObject*>& v) {
        std::vector<std::string> out;
        for (auto* g : v) out.push_back(g->name);
        return out;
    };
    EXPECT_EQ(names(world.FindGameObjectsWithTag("railBlock")),
              (std::vector<std::string>{"A", "A1", "A2", "B"}));
    EXPECT_EQ(world.FindWithTag("railBlock"), a);
    a1->SetActive(false);
    a->SetTag("");
    // A1 drops out for being inactive and A for having lost its tag. A2 stays, since a parent's
    // tag has no bearing on its children.
    EXPECT_EQ(names(world.FindGameObjectsWithTag("railBlock")), (std::vector<std::string>{"A2", "B"}));
    // Reordering roots changes the order.
    b->transform()->SetSiblingIndex(0);
    // B now comes ahead of A among the roots, so the first match changes although no tag did.
    EXPECT_EQ(world.FindWithTag("railBlock"), b);
    EXPECT_EQ(world.Find("A/A2"), a2);
    EXPECT_EQ(world.Find("A/A1"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(a->transform()->Find("A1")->gameObject(), a1) << "Transform.Find sees inactive ones too";

    // The components are added in an order that differs from the hierarchy's, so a search that
    // returned them in order of creation would fail below.
    a1->AddComponent<Probe>()->label = "first";
    b->AddComponent<Probe>()->label = "second";
    a2->AddComponent<Probe>()->label = "third";
    auto probes = world.FindObjectsOfType<Probe>();
    // Must stop the test on failure, because the next lines index into the result. A1's probe is
    // left out while its object is inactive.
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->label, "second") << "B was moved before A";
    EXPECT_EQ(probes[1]->label, "third");
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 3u);
    EXPECT_EQ(a->GetComponentsInChildren<Probe>(true).front()->label, "first");
}

TEST_F(WorldTest, ReparentKeepsWorldPoseAndFollowsParentActivity) {
    GameObject* p = world.CreateGameObject("P");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetEulerAngles({0, 90, 0});
    GameObject* c = world.CreateGameObject("C");
    c->transform()->SetPosition({10, 0, 5});
    // Keeping the world pose means recomputing the local one: under a parent at x = 10 turned by
    // 90 degrees, C's local position becomes (-5, 0, 0). Had the local values been kept instead, C
    // would jump to (15, 0, -10).
    c->transform()->SetParent(p->transform());
    glm::vec3 pos = c->transform()->position();
    EXPECT_NEAR(pos.x, 10, 1e-4);
    EXPECT_NEAR(pos.z, 5, 1e-4);
    p->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    c->transform()->SetParent(nullptr);
    // Only the parent was switched off. C's own active flag was never cleared, so leaving the
    // parent makes it active again.
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_NEAR(c->transform()->position().z, 5, 1e-4);
}

TEST(Transform, EulerAnglesRoundTripInTheEngineConvention) {
    World world;
    GameObject* g = world.CreateGameObject("g");
    // Three non-zero angles make the result depend on the order in which the rotations are
    // combined. The yaw must read back as 200, not as the equivalent -160.
    g->transform()->SetEulerAngles({30, 200, 10});
    glm::vec3 e = g->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    g->transform()->SetEulerAngles({0, 90, 0});
    glm::vec3 f = g->transform()->forward();
    EXPECT_NEAR(f.x, 1, 1e-5) << "yaw 90 turns +Z forward to +X";
    g->transform()->SetPosition({0, 0, 0});
    g->transform()->LookAt({0, 0, -10});
    EXPECT_NEAR(g->transform()->forward().z, -1, 1e-5);
}

}  // namespace
}  // namespace tw::test
