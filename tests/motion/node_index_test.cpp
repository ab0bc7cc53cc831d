// The walker's indexed nearest-waypoint search gives exactly the plain scan's answers.
#include "motion/node_index.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "motion_fixture.h"

namespace motiontest {
namespace {

using NodeIndexTest = MotionTest;

TEST_F(NodeIndexTest, MatchesTheScanOnGridLayoutsWithTiesOwnBlocksAndDeadEntries) {
    tw::Pcg32 rng(11);
    auto range = [&](int lo, int hi) { return lo + int(rng.Next() % std::uint32_t(hi - lo)); };
    std::vector<tw::Ref<GameObject>> nodes;
    std::vector<GameObject*> blocks;
    // Blocks on a 30 x 30 grid; each with up to three waypoints, many on shared tile edges (exact ties).
    for (int i = 0; i < 400; ++i) {
        GameObject* block = world().CreateGameObject(i % 7 == 0 ? "twin" : "block_" + std::to_string(i));
        glm::vec3 centre(float(range(0, 30)) * 10.0f, 0.0f, float(range(0, 30)) * 10.0f);
        block->transform()->SetPosition(centre);
        blocks.push_back(block);
        const glm::vec3 edges[] = {{0, 0.37f, -5}, {0, 0.37f, 5}, {5, 0.37f, 0}, {-5, 0.37f, 0}};
        int count = range(1, 4);
        for (int k = 0; k < count; ++k) {
            GameObject* c = world().CreateGameObject("railPath", block->transform());
            GameObject* n = world().CreateGameObject(NodeName(k), c->transform());
            glm::vec3 local = edges[range(0, 4)];
            if (range(0, 5) == 0) local += glm::vec3(range(-100, 100) * 0.01f, range(0, 3) * 0.5f, 0);
            n->transform()->SetLocalPosition(local);
            nodes.emplace_back(n);
        }
    }
    world().DestroyImmediate(nodes[5].get());
    world().DestroyImmediate(nodes[77].get());

    detail::NodeIndex index(nodes);
    auto compareAll = [&] {
        int compared = 0;
        for (const auto& r : nodes) {
            GameObject* from = r.get();
            if (!from) continue;
            bool stale = false;
            GameObject* fast = index.Closest(nodes, from, stale);
            EXPECT_FALSE(stale);
            EXPECT_EQ(fast, detail::ClosestByScan(nodes, from))
                << "from " << from->transform()->root()->gameObject()->name;
            ++compared;
        }
        return compared;
    };
    // Nothing has moved or died since the index was built: it answers from its own entries.
    EXPECT_TRUE(index.exact());
    EXPECT_GT(compareAll(), 700);

    // A waypoint raised within its bucket and another destroyed: the index reads live positions and skips
    // the dead, and still agrees with the scan.
    nodes[20]->transform()->SetPosition(nodes[20]->transform()->position() + glm::vec3(0, 2, 0));
    world().DestroyImmediate(nodes[30].get());
    EXPECT_FALSE(index.exact());
    EXPECT_GT(compareAll(), 700);
    EXPECT_TRUE(index.worn()) << "hundreds of live searches: a rebuild is due";

    // A waypoint moved off its bucket is noticed when the search meets it.
    GameObject* moved = nodes[10].get();
    glm::vec3 p = moved->transform()->position();
    moved->transform()->SetPosition(p + glm::vec3(35, 0, 0));
    GameObject* from = world().CreateGameObject("probe");
    from->transform()->SetPosition(p);
    bool stale = false;
    index.Closest(nodes, from, stale);
    EXPECT_TRUE(stale);
}

// Walkers that share a worn index replace it once between them: the second to ask gets the first one's
// replacement rather than another rebuild.
TEST_F(NodeIndexTest, AWornSharedIndexIsReplacedOnce) {
    std::vector<tw::Ref<GameObject>> nodes;
    for (int i = 0; i < 4; ++i) {
        GameObject* block = world().CreateGameObject("block_" + std::to_string(i));
        nodes.emplace_back(world().CreateGameObject(NodeName(0), block->transform()));
        nodes.back()->transform()->SetPosition({10.0f * float(i), 0, 0});
    }
    const std::uint64_t fingerprint = detail::FingerprintOf(nodes);
    auto first = detail::SharedNodeIndex(nodes, fingerprint);
    auto second = first;  // another walker's hold on the same index
    EXPECT_EQ(detail::SharedNodeIndex(nodes, fingerprint), first);

    auto replaced = detail::SharedNodeIndex(nodes, fingerprint, first.get());
    EXPECT_NE(replaced, first);
    EXPECT_EQ(detail::SharedNodeIndex(nodes, fingerprint, second.get()), replaced);
}

}  // namespace
}  // namespace motiontest
