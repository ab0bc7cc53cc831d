/*
 * Drives a PhysicsWorld through its public calls and checks the trigger events returned by Step
 * and the hits returned by the ray casts. In the small scenes proxies carry short user data
 * numbers, which Describe turns into one string, so an expectation covers the type, the pair and
 * the order of events together. Step reports changes since the previous Step, so each test must
 * make its edits first and then call Step exactly as often as it expects events. The last test
 * runs a random scene beside a plain copy of its proxies and compares pairs and rays with a
 * brute-force search built on ResolveShape, ShapesOverlap and RayShape.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/physics/shapes.h"

namespace {

using namespace tw;

// glm::quat takes w first, so this is the rotation that turns nothing.
const glm::quat kIdentity(1, 0, 0, 0);

// Rotation, scale, owner and enabled keep the defaults of ProxyDesc, and the tests count on those
// meaning an unturned, unscaled, enabled proxy.
ProxyDesc SphereAt(glm::vec3 pos, float radius, bool trigger, bool rigidbody, uint64_t userData) {
    ProxyDesc d;
    d.shape.type = ShapeType::Sphere;
    d.shape.radius = radius;
    d.position = pos;
    d.isTrigger = trigger;
    d.hasRigidbody = rigidbody;
    d.userData = userData;
    return d;
}

// The shape type is left alone, so this relies on a box being the default of the descriptor. The
// sizes are halves: {1, 1, 1} spans from -1 to 1 around pos on each axis.
ProxyDesc BoxAt(glm::vec3 pos, glm::vec3 half, bool trigger, bool rigidbody, uint64_t userData) {
    ProxyDesc d;
    d.shape.halfExtents = half;
    d.position = pos;
    d.isTrigger = trigger;
    d.hasRigidbody = rigidbody;
    d.userData = userData;
    return d;
}

// "E:1-2 S:1-3 X:2-4" with the user data of both sides, in the order Step returned them.
std::string Describe(const std::vector<TriggerEvent>& events) {
    // Nothing is sorted here, so comparing the string also checks the order chosen by Step. No
    // events give an empty string.
    std::string out;
    for (const TriggerEvent& e : events) {
        if (!out.empty()) out += ' ';
        out += e.type == TriggerEventType::Enter ? "E:" : e.type == TriggerEventType::Stay ? "S:" : "X:";
        out += std::to_string(e.userDataA) + "-" + std::to_string(e.userDataB);
    }
    return out;
}

// SetPose replaces the whole pose, so this also resets rotation and scale. Use it only for proxies
// that have neither.
void MoveTo(PhysicsWorld& w, ProxyId id, glm::vec3 pos) {
    w.SetPose(id, pos, kIdentity, glm::vec3(1));
}

TEST(PhysicsWorldTriggers, BodyPassingThroughAVolumeEntersStaysAndExits) {
    PhysicsWorld w;
    w.Add(BoxAt({0, 0, 0}, {1, 1, 1}, true, false, 1));
    const ProxyId body = w.Add(SphereAt({-3, 0, 0}, 0.5f, false, true, 2));
    struct StepCase {
        // An empty optional differs from repeating the old position: SetPose is not called at all,
        // so a Stay must come from the pair itself and not from a move.
        std::optional<float> x;  // no value: the step runs without moving anything
        const char* events;
    };
    // The box reaches x = -1 and the sphere has radius 0.5, so they overlap while x is between
    // -1.5 and 1.5. At -1.2 the sphere reaches -0.7 and enters, at 1.2 it is still in, and at 3
    // its near side is at 2.5 and it exits.
    const StepCase steps[] = {{-3.0f, ""},     {-1.2f, "E:1-2"}, {0.0f, "S:1-2"},   {std::nullopt, "S:1-2"},
                              {1.2f, "S:1-2"}, {3.0f, "X:1-2"},  {std::nullopt, ""}};
    int i = 0;
    for (const StepCase& s : steps) {
        if (s.x) MoveTo(w, body, {*s.x, 0, 0});
        EXPECT_EQ(Describe(w.Step()), s.events) << "step " << i++;
    }
}

// Moving leaves are fattened ahead of their proxies; pairs and rays must still follow the exact shapes,
// at steady speed, after a stop, on a reversal and after a jump, whichever side is the trigger.
TEST(PhysicsWorldTriggers, SteadyMotionEntersAndExitsOnTheExactStep) {
    for (const bool bodyIsTrigger : {false, true}) {
        PhysicsWorld w;
        // Exactly one of the two is the trigger and the body always has the rigidbody, so the pair
        // qualifies in both runs and only the side holding the trigger changes.
        const ProxyId volume = w.Add(BoxAt({0, 0, 0}, {1, 1, 1}, !bodyIsTrigger, false, 1));
        const ProxyId body = w.Add(BoxAt({-6, 0, 0}, {0.5f, 0.5f, 0.5f}, bodyIsTrigger, true, 2));
        // The volume never moves, so its exact shape is resolved once. Only the shape of the
        // descriptor is used; the flags passed to BoxAt have no effect here.
        const physics_detail::WorldShape volumeShape = physics_detail::ResolveShape(
            BoxAt({}, {1, 1, 1}, false, false, 0).shape, {0, 0, 0}, kIdentity, glm::vec3(1));
        std::vector<float> path;
        // Contact lies at 1 + 0.5 = 1.5 from the centre. The steps accumulate rounding, so the
        // expectation is computed below from the same floats instead of from a step number worked
        // out by hand.
        for (float x = -6.0f; x < 6.0f; x += 0.2f) path.push_back(x);  // through, at 0.2 a step
        for (int i = 0; i < 5; ++i) path.push_back(path.back());       // rests beyond it
        // The last value above -0.4 is about 6 - 21 * 0.3 = -0.3, well inside the volume, so the
        // rest that follows must give a Stay every step.
        for (float x = 6.0f; x > -0.4f; x -= 0.3f) path.push_back(x);  // back in, and stops inside
        for (int i = 0; i < 5; ++i) path.push_back(path.back());
        path.push_back(40.0f);  // jumps away
        path.push_back(0.0f);   // and back in
        bool inside = false;
        for (size_t i = 0; i < path.size(); ++i) {
            MoveTo(w, body, {path[i], 0, 0});
            const physics_detail::WorldShape bodyShape =
                physics_detail::ResolveShape(BoxAt({}, {0.5f, 0.5f, 0.5f}, false, false, 0).shape,
                                             {path[i], 0, 0}, kIdentity, glm::vec3(1));
            const bool overlap = physics_detail::ShapesOverlap(volumeShape, bodyShape);
            const std::string events = Describe(w.Step());
            // Overlap now and overlap at the previous step give four cases: Stay, Enter, Exit or
            // silence.
            const std::string expected = overlap ? (inside ? "S:1-2" : "E:1-2") : (inside ? "X:1-2" : "");
            ASSERT_EQ(events, expected)
                << "trigger body " << bodyIsTrigger << ", step " << i << " at " << path[i];
            // Updated only after the expectation was built, because until then it must describe
            // the previous step.
            inside = overlap;
            // A ray just past the body's front misses it, however far its leaf reaches.
            const auto hit = w.Raycast({path[i] + 0.6f, 3, 0}, {0, -1, 0});
            // The ray comes down 0.1 beyond the front face at path[i] + 0.5. It may rightly hit
            // the volume when its x lies between -1 and 1, so only a hit on the body counts as a
            // failure.
            EXPECT_FALSE(hit && hit->id == body) << "step " << i;
        }
        EXPECT_TRUE(w.IsValid(volume));
    }
}

TEST(PhysicsWorldTriggers, OnlyPairsWithATriggerAndARigidbodyRaiseEvents) {
    struct Side {
        bool trigger, rigidbody;
    };
    struct Case {
        Side a, b;
        bool raises;
    };
    const Case cases[] = {
        {{true, false}, {false, false}, false},  // static volume, static collider
        {{true, false}, {false, true}, true},    // static volume, moving body
        {{false, true}, {false, true}, false},   // two bodies, no trigger: no collision response either
        {{true, true}, {false, false}, true},    // a moving volume against static scenery
        {{true, false}, {true, false}, false},   // two static volumes
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps pairs from carrying over. The two unit spheres are 0.5
        // apart and always overlap, which leaves the flags alone to decide whether an event is
        // raised.
        PhysicsWorld w;
        w.Add(SphereAt({0, 0, 0}, 1, c.a.trigger, c.a.rigidbody, 1));
        w.Add(SphereAt({0.5f, 0, 0}, 1, c.b.trigger, c.b.rigidbody, 2));
        EXPECT_EQ(Describe(w.Step()), c.raises ? "E:1-2" : "")
            << c.a.trigger << c.a.rigidbody << " vs " << c.b.trigger << c.b.rigidbody;
    }
}

TEST(PhysicsWorldTriggers, DisablingEndsTheOverlapWithExitAndEnablingEntersAgain) {
    PhysicsWorld w;
    w.Add(BoxAt({0, 0, 0}, {1, 1, 1}, true, false, 1));
    const ProxyId body = w.Add(SphereAt({0, 0, 0}, 0.5f, false, true, 2));
    EXPECT_EQ(Describe(w.Step()), "E:1-2");
    w.SetEnabled(body, false);
    EXPECT_EQ(Describe(w.Step()), "X:1-2");
    // The exit is delivered once. From then on the disabled body is silent although its shape
    // still lies inside the volume.
    EXPECT_EQ(Describe(w.Step()), "");
    MoveTo(w, body, {0.2f, 0, 0});  // moving while disabled finds nothing
    EXPECT_EQ(Describe(w.Step()), "");
    w.SetEnabled(body, true);
    EXPECT_EQ(Describe(w.Step()), "E:1-2");
    // The state at the step is what counts: off and on again in between leaves the pair as it was.
    w.SetEnabled(body, false);
    w.SetEnabled(body, true);
    EXPECT_EQ(Describe(w.Step()), "S:1-2");
}

TEST(PhysicsWorldTriggers, RemovalMidOverlapExitsWithTheRemovedSidesUserData) {
    PhysicsWorld w;
    const ProxyId volume = w.Add(BoxAt({0, 0, 0}, {1, 1, 1}, true, false, 1));
    const ProxyId body = w.Add(SphereAt({0, 0, 0}, 0.5f, false, true, 2));
    EXPECT_EQ(Describe(w.Step()), "E:1-2");

    w.Remove(body);
    EXPECT_FALSE(w.IsValid(body));
    // Placed exactly where the removed body was and before any Step, so the old pair must end and
    // a new one begin within the same step.
    const ProxyId replacement = w.Add(SphereAt({0, 0, 0}, 0.5f, false, true, 3));
    EXPECT_NE(replacement.index1, body.index1) << "a slot with pending exits is not reused before the step";

    const std::vector<TriggerEvent> events = w.Step();
    // The exit still carries user data 2 although that proxy is gone, so a receiver can tell who
    // left.
    EXPECT_EQ(Describe(events), "X:1-2 E:1-3");
    EXPECT_EQ(events[0].b, body);  // the id the caller held, now stale
    EXPECT_EQ(events[1].a, volume);
    EXPECT_EQ(Describe(w.Step()), "S:1-3");

    // Once the exit has been delivered the slot is recycled under a new generation.
    const ProxyId reused = w.Add(BoxAt({50, 0, 0}, {1, 1, 1}, false, false, 4));
    EXPECT_EQ(reused.index1, body.index1);
    // The index is the same again, so the generation is all that tells the old id from the new
    // one.
    EXPECT_NE(reused.generation, body.generation);

    // This time the trigger side goes rather than the body. The remaining proxy still gets its
    // exit, once.
    w.Remove(volume);
    EXPECT_EQ(Describe(w.Step()), "X:1-3");
    EXPECT_EQ(Describe(w.Step()), "");
}

TEST(PhysicsWorldTriggers, FlagChangesStartAndEndPairsWithoutMovement) {
    PhysicsWorld w;
    const ProxyId volume = w.Add(BoxAt({0, 0, 0}, {1, 1, 1}, false, false, 1));
    const ProxyId body = w.Add(SphereAt({0, 0, 0}, 0.5f, false, false, 2));
    EXPECT_EQ(Describe(w.Step()), "");
    // Neither proxy moves anywhere in this test, so the pair has to be found from the flag changes
    // alone.
    w.SetTrigger(volume, true);
    EXPECT_EQ(Describe(w.Step()), "") << "still no rigidbody";
    w.SetHasRigidbody(body, true);
    EXPECT_EQ(Describe(w.Step()), "E:1-2");
    // The shapes still overlap; the pair ends because neither side is a trigger any more.
    w.SetTrigger(volume, false);
    EXPECT_EQ(Describe(w.Step()), "X:1-2");
}

TEST(PhysicsWorldTriggers, EventsComeSortedByPairSlots) {
    PhysicsWorld w;
    // Bodies added first so their slots are lower than the volumes they enter.
    const ProxyId b1 = w.Add(SphereAt({100, 0, 0}, 0.5f, false, true, 1));
    const ProxyId b2 = w.Add(SphereAt({100, 0, 0}, 0.5f, false, true, 2));
    w.Add(BoxAt({0, 0, 0}, {1, 1, 1}, true, false, 3));
    w.Add(BoxAt({10, 0, 0}, {1, 1, 1}, true, false, 4));
    // Moved in the reverse of slot order, so events in the order of the calls would come out as
    // 2-3 before 1-4. Nothing has been removed in this world, so user data order and slot order
    // agree.
    MoveTo(w, b2, {0, 0, 0});
    MoveTo(w, b1, {10, 0, 0});
    EXPECT_EQ(Describe(w.Step()), "E:1-4 E:2-3");
    MoveTo(w, b1, {0, 0.5f, 0});
    // The three types are mixed because sorting goes by pair and not by type: the first body swaps
    // volume 4 for volume 3 while the second one stays. The two bodies now overlap each other as
    // well, but neither is a trigger, so no 1-2 appears.
    EXPECT_EQ(Describe(w.Step()), "E:1-3 X:1-4 S:2-3");
}

TEST(PhysicsWorldTriggers, FlatTileIsAThinRectangleInItsLocalXYPlane) {
    PhysicsWorld w;
    ProxyDesc tile;
    tile.shape.type = ShapeType::FlatBox;
    tile.shape.halfExtents = {2, 1, 0};
    // The turn takes local z to world +y and local y to world -z, so the tile covers x from -2 to
    // 2 and z from -1 to 1. The ray at (1.5, 0.5) is inside that, the one at x = 2.5 is not.
    tile.rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));  // lie flat, facing up
    tile.isTrigger = true;
    tile.userData = 1;
    w.Add(tile);
    const auto hit = w.Raycast({1.5f, 10, 0.5f}, {0, -1, 0});
    ASSERT_TRUE(hit);
    // The tolerance is wider than elsewhere because the tile has a small thickness, so the ray
    // meets it slightly before y = 0.
    EXPECT_NEAR(hit->distance, 10, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-5f);
    EXPECT_FALSE(w.Raycast({2.5f, 10, 0}, {0, -1, 0})) << "outside the rectangle";

    // At height 0.3 the ball's lowest point is 0.05 above the tile; at 0.2 it is 0.05 below the
    // plane, which is enough to enter.
    const ProxyId ball = w.Add(SphereAt({0, 0.3f, 0}, 0.25f, false, true, 2));
    EXPECT_EQ(Describe(w.Step()), "");
    MoveTo(w, ball, {0, 0.2f, 0});
    EXPECT_EQ(Describe(w.Step()), "E:1-2");
}

// ---- ray casts ----------------------------------------------------------------------------------

TEST(PhysicsWorldRays, NearestHitHonoursLengthTriggersOwnerAndEnabled) {
    // Along x the scene is: own box -1 to 1, trigger volume 4.5 to 5.5, wagon 9 to 11, house 24 to
    // 26. The wagon shares owner 77 with the first box, so ignoring that owner drops both.
    PhysicsWorld w;
    ProxyDesc own = BoxAt({0, 0, 0}, {1, 1, 1}, false, true, 1);  // the caster's own body
    own.owner = 77;
    w.Add(own);
    const ProxyId volume = w.Add(BoxAt({5, 0, 0}, {0.5f, 2, 2}, true, false, 2));
    ProxyDesc wagonDesc = BoxAt({10, 0, 0}, {1, 1, 1}, false, true, 3);
    wagonDesc.owner = 77;
    const ProxyId wagon = w.Add(wagonDesc);
    const ProxyId house = w.Add(SphereAt({25, 0, 0}, 1, false, false, 4));

    struct Case {
        const char* name;
        float maxDistance;
        bool hitTriggers;
        // Proxies with this owner are skipped; 0 switches the filter off.
        uint64_t ignoreOwner;
        uint64_t expected;  // user data of the nearest hit, 0 for none
    };
    // The origin lies inside the caster's box, which a ray leaving it never reports.
    const Case cases[] = {
        {"trigger volume first", 30, true, 0, 2},    {"triggers ignored", 30, false, 0, 3},
        {"own colliders ignored", 30, false, 77, 4}, {"too short for the house", 23.9f, false, 77, 0},
        {"just long enough", 24.0f, false, 77, 4},   {"infinite", kInfiniteDistance, false, 77, 4},
    };
    for (const Case& c : cases) {
        // The direction has length 2, yet distances count in world units: the near side of the
        // house is at 25 - 1 = 24, so a limit of 23.9 misses it and 24 just reaches it.
        const auto hit = w.Raycast({0, 0, 0}, {2, 0, 0}, c.maxDistance, c.hitTriggers, c.ignoreOwner);
        // User data starts at 1 in this test, which leaves 0 free to mean a miss.
        EXPECT_EQ(hit ? hit->userData : 0, c.expected) << c.name;
    }

    const auto hit = w.Raycast({0, 0, 0}, {1, 0, 0}, 30, false, 0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, wagon);
    EXPECT_NEAR(hit->distance, 9, 1e-5f);
    EXPECT_NEAR(hit->point.x, 9, 1e-5f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-5f);

    w.SetEnabled(wagon, false);
    w.SetEnabled(volume, false);
    EXPECT_EQ(w.Raycast({0, 0, 0}, {1, 0, 0}, 30, true, 0)->id, house) << "disabled proxies never hit";
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 0})) << "zero direction";

    // Starting at x = -10 the ray is outside the first box, so that box now counts as a hit.
    // Volume and wagon are still disabled, which leaves two hits, nearest first.
    const std::vector<ProxyHit> all = w.RaycastAll({-10, 0, 0}, {1, 0, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].userData, 1u);
    EXPECT_EQ(all[1].userData, 4u);
}

TEST(PhysicsWorldRays, RaysFollowPosesAndScaleAtOnce) {
    PhysicsWorld w;
    const ProxyId ball = w.Add(SphereAt({0, 0, 0}, 1, false, false, 1));
    // The ball goes far from where it was added and no Step follows, so the cast finds it only if
    // the new pose is already in use. A sphere takes the largest scale component, here 3, and 40 -
    // 3 = 37.
    w.SetPose(ball, {0, 0, 40}, kIdentity, {1, 3, 2});  // radius 3, no Step needed
    const auto hit = w.Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 37, 1e-4f);
}

TEST(PhysicsWorldIds, StaleAndNullIdsAreIgnored) {
    PhysicsWorld w;
    const ProxyId old = w.Add(SphereAt({0, 0, 0}, 1, true, false, 1));
    w.Remove(old);
    w.Remove(old);  // twice is harmless
    const ProxyId fresh = w.Add(SphereAt({0, 0, 0}, 1, false, true, 2));
    // No overlap was ever reported for the old proxy, so its slot is free at once, without a Step.
    // The checks below mean something only if the slot really is shared, hence the ASSERT.
    ASSERT_EQ(fresh.index1, old.index1);
    EXPECT_FALSE(w.IsValid(old));
    EXPECT_TRUE(w.IsValid(fresh));

    // Calls through the stale id must not reach the proxy now living in its slot.
    MoveTo(w, old, {100, 0, 0});
    w.SetEnabled(old, false);
    w.SetUserData(old, 99);
    w.SetTrigger(old, true);
    w.Remove(old);
    EXPECT_TRUE(w.IsValid(fresh));
    EXPECT_TRUE(w.IsEnabled(fresh));
    EXPECT_FALSE(w.IsTrigger(fresh));
    EXPECT_EQ(w.GetUserData(fresh), 2u);
    EXPECT_EQ(w.GetUserData(old), 0u);
    // Finding the new proxy at the origin shows that the move to x = 100 through the stale id did
    // not reach it.
    EXPECT_EQ(w.Raycast({0, 0, -10}, {0, 0, 1})->id, fresh);
    EXPECT_EQ(w.ProxyCount(), 1);

    // A default-constructed id is the null id. Remove and SetPose must accept it and change
    // nothing, as the unchanged count shows.
    const ProxyId null{};
    EXPECT_TRUE(null.IsNull());
    EXPECT_FALSE(w.IsValid(null));
    w.Remove(null);
    MoveTo(w, null, {1, 1, 1});
    EXPECT_EQ(w.ProxyCount(), 1);
}

// ---- the tree against brute force -------------------------------------------------------------------

// Random scenes with moves (small and far), removals, additions and toggles. After every step the pairs
// the events report as overlapping must be exactly the qualifying overlapping pairs, and every ray must
// find the brute-force nearest hit.
TEST(PhysicsWorldBroadphase, AgreesWithBruteForceOverManySteps) {
    // The fixed seed makes a failing step repeatable with the same build. Every draw shares this
    // generator, so adding or reordering one changes the whole scene after it.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> unit(0, 1);
    auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };

    // The test's own record of a proxy. Each edit must change desc and the world together, or the
    // brute-force side would describe a different scene.
    struct Tracked {
        ProxyDesc desc;
        ProxyId id;
    };
    PhysicsWorld w;
    std::map<uint64_t, Tracked> live;  // by user data
    // Starts at 1 because 0 stands for no hit in the ray comparison.
    uint64_t nextUser = 1;
    auto randomDesc = [&] {
        ProxyDesc d;
        d.shape.type = unit(rng) < 0.5f ? ShapeType::Sphere : ShapeType::Box;
        d.shape.radius = range(0.2f, 2);
        d.shape.halfExtents = {range(0.1f, 2), range(0.1f, 2), range(0.1f, 2)};
        d.position = {range(-30, 30), range(-5, 5), range(-30, 30)};
        // The y part of the axis is fixed at 1, so its length is never zero and normalize is well
        // defined.
        d.rotation = glm::angleAxis(range(-3, 3), glm::normalize(glm::vec3(range(-1, 1), 1, range(-1, 1))));
        // With 0.4 for each flag, a pair has a trigger with chance 1 - 0.6 * 0.6 = 0.64 and a
        // rigidbody with the same chance, so about 41 percent of pairs qualify and both outcomes
        // are common.
        d.isTrigger = unit(rng) < 0.4f;
        d.hasRigidbody = unit(rng) < 0.4f;
        // Truncated to small whole numbers so that ignoreOwner, r % 4 below, finds owners to
        // match.
        d.owner = static_cast<uint64_t>(range(0, 4));
        d.userData = nextUser++;
        return d;
    };
    for (int i = 0; i < 300; ++i) {
        ProxyDesc d = randomDesc();
        live[d.userData] = {d, w.Add(d)};
    }

    // Pairs that overlap according to the events alone, carried from step to step as a listener
    // would keep them.
    std::set<std::pair<uint64_t, uint64_t>> active;
    for (int step = 0; step < 60; ++step) {
        for (auto it = live.begin(); it != live.end();) {
            Tracked& t = it->second;
            const float roll = unit(rng);
            // One roll picks at most one edit: 20 percent small moves, 3 percent jumps with a new
            // scale, 2 percent toggles, 1 percent removals. With 300 proxies that is about 3
            // removals a step, matched by the 3 additions below, so the scene keeps its size.
            if (roll < 0.2f) {
                t.desc.position += glm::vec3(range(-0.4f, 0.4f), range(-0.4f, 0.4f), range(-0.4f, 0.4f));
                w.SetPose(t.id, t.desc.position, t.desc.rotation, t.desc.scale);
            } else if (roll < 0.23f) {
                t.desc.position = {range(-30, 30), range(-5, 5), range(-30, 30)};
                t.desc.scale = glm::vec3(range(0.5f, 2));
                w.SetPose(t.id, t.desc.position, t.desc.rotation, t.desc.scale);
            } else if (roll < 0.25f) {
                t.desc.enabled = !t.desc.enabled;
                w.SetEnabled(t.id, t.desc.enabled);
            } else if (roll < 0.26f) {
                w.Remove(t.id);
                // erase returns the next element, so the increment at the end of the loop must be
                // skipped or one proxy would be passed over.
                it = live.erase(it);
                continue;
            }
            ++it;
        }
        for (int i = 0; i < 3; ++i) {
            ProxyDesc d = randomDesc();
            live[d.userData] = {d, w.Add(d)};
        }

        std::set<std::pair<uint64_t, uint64_t>> reported;
        for (const TriggerEvent& e : w.Step()) {
            // Slots are reused, so side A need not have the smaller user data; ordering the two
            // gives one key per pair. minmax returns references into e, which become values when
            // the key is stored in a set.
            const auto key = std::minmax(e.userDataA, e.userDataB);
            // Read before the sets change, since the checks below ask about the state before this
            // event.
            const bool wasActive = active.count(key) != 0;
            if (e.type == TriggerEventType::Exit) {
                EXPECT_TRUE(wasActive) << "exit of a pair never entered";
                active.erase(key);
            } else {
                EXPECT_EQ(e.type == TriggerEventType::Stay, wasActive);
                reported.insert(key);
                active.insert(key);
            }
        }
        std::set<std::pair<uint64_t, uint64_t>> expected;
        // Exact shapes of the enabled proxies, resolved after all edits of the step and used for
        // both the pairs and the rays.
        std::vector<std::pair<uint64_t, physics_detail::WorldShape>> shapes;
        for (const auto& [user, t] : live) {
            if (t.desc.enabled) {
                shapes.emplace_back(user, physics_detail::ResolveShape(t.desc.shape, t.desc.position,
                                                                       t.desc.rotation, t.desc.scale));
            }
        }
        for (size_t i = 0; i < shapes.size(); ++i) {
            for (size_t j = i + 1; j < shapes.size(); ++j) {
                const ProxyDesc& a = live[shapes[i].first].desc;
                const ProxyDesc& b = live[shapes[j].first].desc;
                // The trigger and the rigidbody may sit on the same side or on different ones; one
                // of each within the pair is enough.
                if ((a.isTrigger || b.isTrigger) && (a.hasRigidbody || b.hasRigidbody) &&
                    physics_detail::ShapesOverlap(shapes[i].second, shapes[j].second)) {
                    expected.insert(std::minmax(shapes[i].first, shapes[j].first));
                }
            }
        }
        ASSERT_EQ(reported, expected) << "step " << step;
        // Catches what the first comparison cannot: a pair that ended without an Exit is absent
        // from reported but would still be in active.
        ASSERT_EQ(active, expected) << "step " << step;

        for (int r = 0; r < 40; ++r) {
            const glm::vec3 origin(range(-35, 35), range(-6, 6), range(-35, 35));
            const glm::vec3 dir(range(-1, 1), range(-0.3f, 0.3f), range(-1, 1));
            // The filters are chosen by remainders of r, so their combinations repeat every 12
            // rays and 40 rays pass through each at least three times.
            const float maxDistance = r % 2 ? kInfiniteDistance : range(1, 40);
            const bool hitTriggers = r % 3 != 0;
            const uint64_t ignoreOwner = static_cast<uint64_t>(r % 4);
            float best = kInfiniteDistance;
            uint64_t bestUser = 0;
            size_t count = 0;
            for (const auto& [user, shape] : shapes) {
                const ProxyDesc& d = live[user].desc;
                if ((!hitTriggers && d.isTrigger) || (ignoreOwner != 0 && d.owner == ignoreOwner)) continue;
                physics_detail::ShapeRayHit h;
                // RayShape is given a unit direction while Raycast below gets the raw vector, so
                // the distances agree only if Raycast also measures in world units.
                if (!physics_detail::RayShape({origin, dir / glm::length(dir), maxDistance}, shape, h))
                    continue;
                ++count;
                if (h.distance < best) best = h.distance, bestUser = user;
            }
            const auto hit = w.Raycast(origin, dir, maxDistance, hitTriggers, ignoreOwner);
            ASSERT_EQ(hit ? hit->userData : 0, bestUser) << "step " << step << " ray " << r;
            if (hit) {
                EXPECT_NEAR(hit->distance, best, 1e-4f);
            }
            const auto all = w.RaycastAll(origin, dir, maxDistance, hitTriggers, ignoreOwner);
            // Pruning too much in the tree shows up here even when the nearest hit happens to be
            // right.
            ASSERT_EQ(all.size(), count);
            EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                                       [](const auto& x, const auto& y) { return x.distance < y.distance; }));
        }
    }
}

}  // namespace
