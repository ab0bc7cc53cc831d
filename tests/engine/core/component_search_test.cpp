// Component searches for final types pass over objects that never held one; they must still find every
// component of the type however it arrived (added, loaded, copied) and none that was destroyed.
#include <gtest/gtest.h>

#include "probe.h"

namespace tw::test {
namespace {

class SearchMarker final : public Component {};
TW_COMPONENT(SearchMarker, tw::Component) {}

class SearchOther final : public Component {};
TW_COMPONENT(SearchOther, tw::Component) {}

TEST_F(WorldTest, SearchesForFinalTypesFindAddedCopiedAndLoadedComponentsOnly) {
    GameObject* block = world.CreateTemplateObject("Block");
    GameObject* path = world.CreateTemplateObject("Path", block->transform());
    GameObject* node = world.CreateTemplateObject("Node", path->transform());
    path->AddComponent<SearchMarker>();
    node->AddComponent<SearchOther>();
    node->AddComponent(*TypeRegistry::Get().Find("SearchMarker"));

    GameObject* copy = world.Instantiate(*block, glm::vec3(0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->GetComponentsInChildren<SearchMarker>().size(), 2u);
    EXPECT_EQ(copy->GetComponentsInChildren<SearchOther>().size(), 1u);
    EXPECT_EQ(copy->GetComponent<SearchMarker>(), nullptr);
    GameObject* copyNode = copy->transform()->Find("Path/Node")->gameObject();
    ASSERT_NE(copyNode->GetComponent<SearchMarker>(), nullptr);

    world.Destroy(copyNode->GetComponent<SearchMarker>());
    world.Frame(0.02);
    EXPECT_EQ(copyNode->GetComponent<SearchMarker>(), nullptr);
    EXPECT_NE(copyNode->GetComponent<SearchOther>(), nullptr);
    EXPECT_EQ(copy->GetComponentsInChildren<SearchMarker>().size(), 1u);
}

// Searches for a type with subclasses remember the answer per exact type: it must stay right for every
// exact type met, in any order, many times over.
class SearchBase : public Component {};
TW_COMPONENT(SearchBase, tw::Component) {}
class SearchLeft : public SearchBase {};
TW_COMPONENT(SearchLeft, SearchBase) {}
class SearchRight : public SearchBase {};
TW_COMPONENT(SearchRight, SearchBase) {}

TEST_F(WorldTest, SearchesForATypeWithSubclassesFindExactlyItsInstancesEveryTime) {
    GameObject* root = world.CreateGameObject("Root");
    for (int i = 0; i < 40; ++i) {
        GameObject* g = world.CreateGameObject("G" + std::to_string(i), root->transform());
        if (i % 4 == 0) g->AddComponent<SearchLeft>();
        if (i % 4 == 1) g->AddComponent<SearchRight>();
        if (i % 4 == 2) g->AddComponent<SearchOther>();
        if (i % 4 == 3) g->AddComponent<SearchBase>();
    }
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(root->GetComponentsInChildren<SearchBase>().size(), 30u);
        EXPECT_EQ(root->GetComponentsInChildren<SearchLeft>().size(), 10u);
        EXPECT_EQ(root->GetComponentsInChildren<Component>().size(), 40u);
        EXPECT_EQ(root->transform()->GetChild(2)->gameObject()->GetComponent<SearchBase>(), nullptr);
    }
}

// The tag stamp moves for every change that can alter what the tag's objects are or hold, and for
// nothing else.
TEST_F(WorldTest, ATagsStampMovesWhenItsObjectsOrWhatTheyHoldChange) {
    GameObject* block = world.CreateGameObject("Block");
    block->SetTag("railBlock");
    GameObject* child = world.CreateGameObject("Child", block->transform());
    GameObject* other = world.CreateGameObject("Other");
    std::uint64_t stamp = world.TagRevision("railBlock");
    auto moved = [&] {
        const std::uint64_t now = world.TagRevision("railBlock");
        const bool changed = now != stamp;
        stamp = now;
        return changed;
    };
    other->SetActive(false);
    other->AddComponent<SearchOther>();
    EXPECT_FALSE(moved()) << "an object outside the tag's trees";
    child->AddComponent<SearchMarker>();
    EXPECT_TRUE(moved()) << "a component below";
    child->SetActive(false);
    EXPECT_TRUE(moved()) << "a child deactivated";
    other->transform()->SetParent(child->transform());
    EXPECT_TRUE(moved()) << "an object moved in below";
    block->SetActive(false);
    EXPECT_TRUE(moved());
    block->SetActive(true);
    EXPECT_TRUE(moved());
    world.DestroyImmediate(other);
    EXPECT_TRUE(moved()) << "an object below destroyed";
    GameObject* second = world.CreateGameObject("Second");
    EXPECT_FALSE(moved());
    second->SetTag("railBlock");
    EXPECT_TRUE(moved()) << "a new object with the tag";
    World elsewhere;
    EXPECT_NE(elsewhere.TagRevision("railBlock"), stamp) << "stamps are never shared between worlds";
}

}  // namespace
}  // namespace tw::test
