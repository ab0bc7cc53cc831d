// The lookup epochs: what moves them (an object's death, a watched transform's move, itself or through an
// ancestor, any change or assignment of a shared list) and what leaves them alone (reads, unwatched
// moves); the placement epoch ignores list changes, and a list's revision follows its own changes only.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/shared_list.h"
#include "probe.h"

namespace tw::test {
namespace {

TEST_F(WorldTest, LookupEpochsMoveOnEverythingACachedLookupRestsOn) {
    GameObject* block = world.CreateGameObject("block");
    GameObject* waypoint = world.CreateGameObject("waypoint", block->transform());
    GameObject* train = world.CreateGameObject("train");
    GameObject* doomed = world.CreateGameObject("doomed");
    waypoint->transform()->BumpEpochOnMove();
    SharedList<int> list{1, 2};
    SharedList<int> other{3};

    enum Moves { none, lookupOnly, both };
    struct Case {
        const char* what;
        std::function<void()> act;
        Moves moves;
    };
    // clang-format off
    const Case cases[] = {
        {"watched transform moved",      [&] { waypoint->transform()->SetPosition({1, 0, 0}); }, both},
        {"its parent turned",            [&] { block->transform()->SetRotation(EulerToQuat({0, 90, 0})); }, both},
        {"its parent moved again",       [&] { block->transform()->SetPosition({2, 0, 0}); }, both},
        {"an unwatched transform moved", [&] { train->transform()->SetPosition({0, 0, 5}); }, none},
        {"a watched transform read",     [&] { (void)waypoint->transform()->position(); }, none},
        {"an object died",               [&] { world.DestroyImmediate(doomed); }, both},
        {"list element set",             [&] { list.Set(0, 7); }, lookupOnly},
        {"list copy-assigned",           [&] { list = other; }, lookupOnly},
        {"list move-assigned",           [&] { list = SharedList<int>{4, 5}; }, lookupOnly},
        {"list cleared",                 [&] { list.clear(); }, lookupOnly},
        {"list read",                    [&] { (void)list.size(), (void)other[0]; }, none},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading first makes the watched transform clean, as a cache that read it would have left it.
        (void)waypoint->transform()->position();
        const std::uint64_t lookup = LookupEpoch(), placement = PlacementEpoch(), revision = list.revision();
        c.act();
        EXPECT_EQ(LookupEpoch() != lookup, c.moves != none);
        EXPECT_EQ(PlacementEpoch() != placement, c.moves == both);
        EXPECT_EQ(list.revision() != revision, c.moves == lookupOnly);
    }

    // A copy keeps the revision until one of the two changes.
    SharedList<int> copy = other;
    EXPECT_EQ(copy.revision(), other.revision());
    copy.push_back(1);
    EXPECT_NE(copy.revision(), other.revision());
}

}  // namespace
}  // namespace tw::test
