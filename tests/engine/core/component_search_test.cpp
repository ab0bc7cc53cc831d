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

}  // namespace
}  // namespace tw::test
