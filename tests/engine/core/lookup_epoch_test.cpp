// The lookup epoch: what moves it (an object's death, a watched transform's move, itself or through an
// ancestor, any change or assignment of a shared list) and what leaves it alone (reads, unwatched moves).
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/shared_list.h"
#include "probe.h"

namespace tw::test {
namespace {

TEST_F(WorldTest, LookupEpochMovesOnEverythingACachedLookupRestsOn) {
    GameObject* block = world.CreateGameObject("block");
    GameObject* waypoint = world.CreateGameObject("waypoint", block->transform());
    GameObject* train = world.CreateGameObject("train");
    GameObject* doomed = world.CreateGameObject("doomed");
    waypoint->transform()->Watch();
    SharedList<int> list{1, 2};
    SharedList<int> other{3};

    struct Case {
        const char* what;
        std::function<void()> act;
        bool moves;
    };
    const Case cases[] = {
        {"watched transform moved",
         [&] {
             waypoint->transform()->SetPosition({1, 0, 0});
         },
         true},
        {"its parent turned",
         [&] {
             block->transform()->SetRotation(EulerToQuat({0, 90, 0}));
         },
         true},
        {"its parent moved again",
         [&] {
             block->transform()->SetPosition({2, 0, 0});
         },
         true},
        {"an unwatched transform moved",
         [&] {
             train->transform()->SetPosition({0, 0, 5});
         },
         false},
        {"a watched transform read", [&] { (void)waypoint->transform()->position(); }, false},
        {"an object died", [&] { world.DestroyImmediate(doomed); }, true},
        {"list element set", [&] { list.Set(0, 7); }, true},
        {"list copy-assigned", [&] { list = other; }, true},
        {"list move-assigned",
         [&] {
             list = SharedList<int>{4, 5};
         },
         true},
        {"list cleared", [&] { list.clear(); }, true},
        {"list read", [&] { (void)list.size(), (void)other[0]; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading first makes the watched transform clean, as a cache that read it would have left it.
        (void)waypoint->transform()->position();
        const std::uint64_t before = LookupEpoch();
        c.act();
        EXPECT_EQ(LookupEpoch() != before, c.moves);
    }
}

}  // namespace
}  // namespace tw::test
