/*
 * Tests a list whose copies share one buffer until one of them changes. The first case uses plain
 * ints; the other two keep object references in a component field and change them through
 * reflection and through Instantiate. Each time one copy is changed and another is read back to
 * show that it kept its elements.
 */
#include "engine/core/shared_list.h"

#include <gtest/gtest.h>

#include "probe.h"

namespace tw::test {
namespace {

TEST(SharedListTest, CopiesShareUntilOneChangesAndThenDiffer) {
    SharedList<int> a{1, 2, 3};
    SharedList<int> b = a;
    EXPECT_TRUE(b.SharesWith(a));
    EXPECT_EQ(b, a);

    // Every kind of change leaves the other copies as they were.
    b.Set(0, 9);
    EXPECT_FALSE(b.SharesWith(a));
    EXPECT_EQ(a.items(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(b.items(), (std::vector<int>{9, 2, 3}));

    // Three fresh copies of a, each changed in a different way; the size of a is checked after all
    // of them.
    SharedList<int> c = a;
    c.push_back(4);
    SharedList<int> d = a;
    d.resize(1);
    SharedList<int> e = a;
    e.clear();
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(c.size(), 4u);
    EXPECT_EQ(d.size(), 1u);
    EXPECT_TRUE(e.empty());
    EXPECT_EQ(e.begin(), e.end());

    // A list that holds its buffer alone changes in place.
    const int* before = &b[0];
    // b has owned its buffer since the earlier Set, so the address of its first element must not
    // move.
    b.Set(1, 8);
    EXPECT_EQ(&b[0], before);
}

class Gathering : public Component {
public:
    SharedList<Ref<GameObject>> seen;
};
TW_COMPONENT(Gathering, tw::Component) {
    r.Field("seen", &Gathering::seen);
}

TEST_F(WorldTest, ElementsReachedThroughReflectionBelongToThatCopyAlone) {
    GameObject* x = world.CreateGameObject("x");
    GameObject* y = world.CreateGameObject("y");
    auto* first = world.CreateGameObject("first")->AddComponent<Gathering>();
    auto* second = world.CreateGameObject("second")->AddComponent<Gathering>();
    first->seen = SharedList<Ref<GameObject>>{Ref<GameObject>(x)};
    second->seen = first->seen;

    const TypeDesc& list = TypeOf<SharedList<Ref<GameObject>>>();
    ASSERT_EQ(list.kind, Kind::List);
    EXPECT_EQ(list.size(&second->seen), 1u);
    // Asking for an element's address must already separate second from first, because the write
    // then goes straight to that address. The reference is set from the object's id.
    EXPECT_TRUE(list.element->set(list.at(&second->seen, 0), Value(y->id())));
    EXPECT_EQ(second->seen[0].get(), y);
    EXPECT_EQ(first->seen[0].get(), x);
}

TEST_F(WorldTest, InstantiateRemapsASharedListWithoutTouchingTheTemplates) {
    GameObject* train = world.CreateTemplateObject("Train");
    GameObject* wagon = world.CreateTemplateObject("Wagon", train->transform());
    auto* gathering = train->AddComponent<Gathering>();
    gathering->seen = SharedList<Ref<GameObject>>{Ref<GameObject>(wagon)};

    GameObject* copy = world.Instantiate(*train, glm::vec3(0), glm::quat(1, 0, 0, 0));
    GameObject* copyWagon = copy->transform()->Find("Wagon")->gameObject();
    // The copied list first refers to the template's wagon, and must end up at the wagon inside
    // the copy while the template's list still names its own.
    EXPECT_EQ(copy->GetComponent<Gathering>()->seen[0].get(), copyWagon);
    EXPECT_EQ(gathering->seen[0].get(), wagon);
}

}  // namespace
}  // namespace tw::test
