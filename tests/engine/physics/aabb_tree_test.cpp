#include "engine/physics/aabb_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace {

using namespace tw::physics_detail;

Aabb BoxAt(glm::vec3 centre, glm::vec3 half) {
    return {centre - half, centre + half};
}

// What a brute-force pass over the fat bounds of the present leaves finds: the leaves a box overlaps
// and those a ray enters.
struct Reference {
    const AabbTree& tree;
    const std::vector<bool>& present;

    std::set<int32_t> Overlapping(const Aabb& box) const {
        std::set<int32_t> out;
        for (int32_t p = 0; p < static_cast<int32_t>(present.size()); ++p)
            if (present[p] && Overlaps(tree.FatAabb(p), box)) out.insert(p);
        return out;
    }
    std::set<int32_t> Entered(const Ray& ray) const {
        glm::vec3 invDir;
        for (int i = 0; i < 3; ++i) {
            const float d = ray.direction[i];
            invDir[i] = 1.0f / (std::fabs(d) < 1.0e-20f ? (d < 0.0f ? -1.0e-20f : 1.0e-20f) : d);
        }
        std::set<int32_t> out;
        for (int32_t p = 0; p < static_cast<int32_t>(present.size()); ++p)
            if (present[p] && RayEnterAabb(ray, invDir, ray.maxDistance, tree.FatAabb(p)) >= 0.0f)
                out.insert(p);
        return out;
    }
};

// Random creations, removals, small moves, jumps and rebuilds, in scenes spread out, packed together and
// stacked on one spot (which makes the top-down build split at the median). After every round the tree
// must be sound and answer queries and rays as the brute-force pass does.
TEST(AabbTree, StaysSoundAndAgreesWithBruteForceUnderChurn) {
    struct Scene {
        const char* name;
        float spread;   // centres lie within this many units of the origin on x and z
        bool sameSpot;  // every centre on a coarse grid, many exactly shared
        float margin;
    };
    const Scene scenes[] = {
        {"spread", 60.0f, false, kAabbMargin},
        {"packed", 4.0f, false, kAabbMargin},
        {"stacked", 30.0f, true, kAabbMargin},
        {"tight", 60.0f, false, 0.0f},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> unit(0, 1);
        auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
        auto centre = [&] {
            glm::vec3 c(range(-scene.spread, scene.spread), range(-2, 2), range(-scene.spread, scene.spread));
            if (scene.sameSpot) c = glm::vec3(std::floor(c.x / 10.0f) * 10.0f, 0.0f, 0.0f);
            return c;
        };
        constexpr int kProxies = 400;
        AabbTree tree(scene.margin);
        std::vector<bool> present(kProxies, false);
        std::vector<Aabb> tight(kProxies);
        const Reference reference{tree, present};
        int count = 0;
        for (int round = 0; round < 120; ++round) {
            for (int k = 0; k < 60; ++k) {
                const int32_t p = static_cast<int32_t>(unit(rng) * kProxies) % kProxies;
                const float roll = unit(rng);
                if (!present[p]) {
                    tight[p] = BoxAt(centre(), {range(0.1f, 2), range(0.1f, 2), range(0.1f, 2)});
                    tree.Create(p, tight[p]);
                    present[p] = true;
                    ++count;
                } else if (roll < 0.15f) {
                    tree.Destroy(p);
                    present[p] = false;
                    --count;
                } else {
                    const glm::vec3 d = roll < 0.2f ? glm::vec3(range(-40, 40), 0, range(-40, 40))
                                                    : glm::vec3(range(-0.3f, 0.3f), 0, range(-0.3f, 0.3f));
                    tight[p].min += d;
                    tight[p].max += d;
                    tree.Move(p, tight[p], d);
                    EXPECT_TRUE(Contains(tree.FatAabb(p), tight[p]));
                }
            }
            if (round % 25 == 24) tree.Rebuild();
            ASSERT_TRUE(tree.Valid()) << "round " << round;
            ASSERT_EQ(tree.LeafCount(), count);

            for (int q = 0; q < 8; ++q) {
                const Aabb box = BoxAt(centre(), glm::vec3(range(0.5f, 8)));
                std::set<int32_t> found;
                tree.Query(box, [&](int32_t p) { EXPECT_TRUE(found.insert(p).second) << "visited twice"; });
                ASSERT_EQ(found, reference.Overlapping(box)) << "round " << round;

                Ray ray;
                ray.origin = centre();
                ray.direction = glm::normalize(glm::vec3(range(-1, 1), range(-0.2f, 0.2f), range(-1, 1)));
                ray.maxDistance = q % 2 ? tw::kInfiniteDistance : range(1, 50);
                std::set<int32_t> entered;
                tree.Raycast(ray, [&](int32_t p, float&) { entered.insert(p); });
                ASSERT_EQ(entered, reference.Entered(ray)) << "round " << round;
            }
        }
    }
}

// The two-box slab test of the descent gives the single-box test's entry distances bit for bit, misses
// included: rays along an axis, starting on a face or inside, boxes shared or touching. The plain C++
// path of the vector code (what an ARM build runs) must agree as exactly as the build's own path.
TEST(AabbTree, BothChildrenSlabTestMatchesTheSingleBoxOne) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-10, 10);
    for (int i = 0; i < 20000; ++i) {
        Ray ray;
        ray.origin = {u(rng), u(rng), u(rng)};
        glm::vec3 d(u(rng), u(rng), u(rng));
        if (i % 5 == 1) d.y = 0;
        if (i % 7 == 2) d.x = d.z = 0;
        ray.direction = glm::normalize(d);
        ray.maxDistance = i % 3 ? tw::kInfiniteDistance : std::fabs(u(rng)) * 3;
        glm::vec3 inv;
        for (int k = 0; k < 3; ++k) {
            const float dk = ray.direction[k];
            inv[k] = 1.0f / (std::fabs(dk) < 1.0e-20f ? (dk < 0.0f ? -1.0e-20f : 1.0e-20f) : dk);
        }
        Aabb a = BoxAt({u(rng), u(rng), u(rng)}, glm::abs(glm::vec3(u(rng), u(rng), u(rng))) * 0.3f);
        Aabb b = BoxAt({u(rng), u(rng), u(rng)}, glm::abs(glm::vec3(u(rng), u(rng), u(rng))) * 0.3f);
        if (i % 11 == 3) a.min.x = ray.origin.x;
        if (i % 13 == 4) b = a;
        if (i % 17 == 5) a = BoxAt(ray.origin, glm::vec3(1));
        float t1, t2, s1, s2;
        RaySlabs(ray, inv).EnterBoth(a, b, ray.maxDistance, t1, t2);
        BasicRaySlabs<tw::simd::scalar::Float4>(ray, inv).EnterBoth(a, b, ray.maxDistance, s1, s2);
        const float r1 = RayEnterAabb(ray, inv, ray.maxDistance, a);
        const float r2 = RayEnterAabb(ray, inv, ray.maxDistance, b);
        for (const float got1 : {t1, s1}) {
            ASSERT_EQ(std::signbit(got1), std::signbit(r1)) << i;
            ASSERT_EQ(got1, r1) << i;
        }
        for (const float got2 : {t2, s2}) {
            ASSERT_EQ(std::signbit(got2), std::signbit(r2)) << i;
            ASSERT_EQ(got2, r2) << i;
        }
    }
}

// The smallest trees: a lone leaf is the root, and taking the last but one away makes the other the root
// again, through moves and rebuilds.
TEST(AabbTree, SmallTreesKeepTheirRoot) {
    AabbTree tree(kAabbMargin);
    tree.Rebuild();
    EXPECT_TRUE(tree.Valid());
    tree.Create(7, BoxAt({0, 0, 0}, glm::vec3(1)));
    EXPECT_TRUE(tree.Valid());
    EXPECT_EQ(tree.Height(), 0);
    EXPECT_TRUE(tree.Move(7, BoxAt({20, 0, 0}, glm::vec3(1)), {20, 0, 0}));  // a lone leaf reinserts
    EXPECT_TRUE(tree.Valid());
    tree.Create(3, BoxAt({-5, 0, 0}, glm::vec3(1)));
    tree.Rebuild();
    EXPECT_TRUE(tree.Valid());
    EXPECT_EQ(tree.Height(), 1);
    tree.Destroy(7);
    EXPECT_TRUE(tree.Valid());
    EXPECT_TRUE(tree.Holds(3));
    EXPECT_FALSE(tree.Holds(7));
    std::vector<int32_t> hits;
    tree.Query(BoxAt({-5, 0, 0}, glm::vec3(0.1f)), [&](int32_t p) { hits.push_back(p); });
    EXPECT_EQ(hits, std::vector<int32_t>{3});
    tree.Destroy(3);
    EXPECT_TRUE(tree.Valid());
    EXPECT_EQ(tree.LeafCount(), 0);
    tree.Query(BoxAt({-5, 0, 0}, glm::vec3(100)), [&](int32_t) { ADD_FAILURE() << "empty tree visited"; });
}

}  // namespace
