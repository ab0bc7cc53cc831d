/*
 * Builds one small scene and drives Resolver through it with the names a console user types. A
 * name is first resolved to a Place, which is then read into a Reading and formatted, or written
 * from text; the helpers fold success and failure into one string, so each expectation covers the
 * whole path, error wording included. Expected paths and indexes depend on the order in which
 * SetUp creates the objects. Tests change the scene as they go, so later expectations in a test
 * often rely on earlier writes.
 */
#include "app/console/resolve.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "support/testbed_components.h"

namespace app::console {
using namespace tw;
namespace {

using testbed::ConsoleProbe;

// /Rack[0] { Slot, Slot (inactive), Slot @Marker, "node (3)", "v1.2" { Leaf }, Probe2 [ConsoleProbe] }
// /Probe @Player [ConsoleProbe, ConsoleProbe] { Cab }
// /Rack[1] (inactive)
class ResolveTest : public ::testing::Test {
protected:
    // Creation order fixes the sibling positions the tests use: under the first Rack the Slots are
    // #0 to #2, "node (3)" is #3, "v1.2" is #4 and Probe2 is #5. Inserting an object in between
    // shifts these numbers. The second Rack comes last so that plain /Rack means the first one.
    void SetUp() override {
        Log::SetEcho(false);
        rack = world.CreateGameObject("Rack");
        slot0 = world.CreateGameObject("Slot", rack->transform());
        slot1 = world.CreateGameObject("Slot", rack->transform());
        slot1->SetActive(false);
        slot2 = world.CreateGameObject("Slot", rack->transform());
        slot2->SetTag("Marker");
        node3 = world.CreateGameObject("node (3)", rack->transform());
        dotted = world.CreateGameObject("v1.2", rack->transform());
        leaf = world.CreateGameObject("Leaf", dotted->transform());
        GameObject* p2 = world.CreateGameObject("Probe2", rack->transform());
        probe2 = p2->AddComponent<ConsoleProbe>();
        probe = world.CreateGameObject("Probe");
        probe->SetTag("Player");
        cab = world.CreateGameObject("Cab", probe->transform());
        first = probe->AddComponent<ConsoleProbe>();
        second = probe->AddComponent<ConsoleProbe>();
        second->label = "second";
        first->target = slot2;
        first->peer = probe2;
        first->values = {3, 1, 4};
        first->nodes = {Ref<GameObject>(rack), Ref<GameObject>(cab)};
        rack1 = world.CreateGameObject("Rack");
        rack1->SetActive(false);
    }

    // Stops at the first step that fails and returns its message behind "error: ", so a test can
    // compare a value or a failure with the same call. Read runs only on a Place that was
    // resolved.
    std::string Get(const std::string& expr) {
        Place p;
        Reading r;
        std::string error;
        if (!resolver.Resolve(expr, p, error) || !resolver.Read(p, r, error)) return "error: " + error;
        return Format(r);
    }
    // Writes through the same resolved Place that Get reads. It returns "ok" rather than the new
    // value, so tests check the effect on the object itself.
    std::string Set(const std::string& expr, const std::string& value) {
        Place p;
        std::string error;
        if (!resolver.Resolve(expr, p, error) || !resolver.Write(p, value, false, error))
            return "error: " + error;
        return "ok";
    }
    // Drops the component and the error text: a name that does not resolve gives null, whatever
    // the reason.
    GameObject* Object(const std::string& expr) {
        GameObject* g = nullptr;
        Component* c = nullptr;
        std::string error;
        return resolver.ResolveObject(expr, g, c, error) ? g : nullptr;
    }

    World world;
    // Built from world, so it must stay declared after it: members are constructed in declaration
    // order and destroyed in reverse.
    Resolver resolver{world};
    // Not owned here and unset until SetUp runs; they point into world.
    GameObject *rack, *slot0, *slot1, *slot2, *node3, *dotted, *leaf, *probe, *cab, *rack1;
    ConsoleProbe *first, *second, *probe2;
};

TEST_F(ResolveTest, PathsTakeTheFirstOfDuplicatesAndIndexTheRest) {
    EXPECT_EQ(Object("/Rack/Slot"), slot0);
    EXPECT_EQ(Object("/Rack/Slot[0]"), slot0);
    EXPECT_EQ(Object("/Rack/Slot[1]"), slot1);  // inactive objects count too
    EXPECT_EQ(Object("/Rack/Slot[2]"), slot2);
    EXPECT_EQ(Object("/Rack/Slot[3]"), nullptr);
    EXPECT_EQ(Object("/Rack"), rack);
    EXPECT_EQ(Object("/Rack[1]"), rack1);
    // A # step counts children by position and ignores their names, unlike Slot[1], which counts
    // only children called Slot.
    EXPECT_EQ(Object("/Rack/#3"), node3);
    EXPECT_EQ(Object("/Rack/#9"), nullptr);
    EXPECT_EQ(Object("/Rack/node (3)"), node3);
    EXPECT_EQ(Object("/Rack/v1.2/Leaf"), leaf);  // a dot inside a name
    // The name itself holds a dot, so the split cannot be made at the first one: "v1.2" is the
    // object and "name" the property.
    EXPECT_EQ(Get("/Rack/v1.2.name"), "v1.2");
    EXPECT_EQ(Get("/Rack/Slot[1].active"), "false");
    EXPECT_EQ(Get("/Rack/#5.name"), "Probe2");
    // Printed paths name the object they came from.
    for (GameObject* g : {slot0, slot1, slot2, node3, leaf, rack1})
        EXPECT_EQ(Object(ObjectPath(*g)), g) << ObjectPath(*g);
}

TEST_F(ResolveTest, TagsTypesAndStepsAfterThem) {
    EXPECT_EQ(Object("@Player"), probe);
    EXPECT_EQ(Object("@Player/Cab"), cab);
    EXPECT_EQ(Object("@Marker"), slot2);
    EXPECT_EQ(Object("~ConsoleProbe"), rack->transform()->GetChild(5)->gameObject());  // hierarchy order
    EXPECT_EQ(Object("~ConsoleProbe/#0"), nullptr);                                    // Probe2 has no child
    // Switching off Probe2's component moves the ~ConsoleProbe lookup on to /Probe, which has a
    // child, so the same "/#0" step that failed above now finds Cab.
    probe2->SetEnabled(false);
    EXPECT_EQ(Object("~ConsoleProbe"), probe);  // the first *enabled* one
    EXPECT_EQ(Object("~ConsoleProbe/#0"), cab);
    EXPECT_EQ(Get("~ConsoleProbe.label"), "probe");  // ~Type.field is ~Type:Type.field
    EXPECT_EQ(Get("@Player:ConsoleProbe[1].label"), "second");
    EXPECT_EQ(Get("@Nobody"), "error: no active object tagged \"Nobody\"");
    EXPECT_EQ(Get("~NoSuchType"), "error: unknown component type \"NoSuchType\"");
    // /Probe carries two ConsoleProbes, so 1 is the last valid index.
    EXPECT_EQ(Get("/Probe:ConsoleProbe[2].label"), "error: /Probe has no ConsoleProbe[2]");
}

TEST_F(ResolveTest, FieldChainsThroughStructsListsAndReferences) {
    EXPECT_EQ(Get("/Probe:ConsoleProbe.speed"), "0.3");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.precise"), "0.1");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.offset"), "(1, 2, 3)");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.offset.y"), "2");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.tint"), "(1, 0.5, 0.25, 1)");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.tint.a"), "1");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.mode"), "Idle");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.values"), "[3, 1, 4]");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.values.count"), "3");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.values.2"), "4");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.values.3"), "error: index 3 out of range (count 3)");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.settings"), "{level: 1, gain: 0.5, offset: (0, 0, 0)}");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.settings.gain"), "0.5");
    // The reference prints as a full path: Rack needs its index because a second root has that
    // name, and slot2 is the third Slot.
    EXPECT_EQ(Get("/Probe:ConsoleProbe.target"), "/Rack[0]/Slot[2]");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.target.tag"), "Marker");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.peer.label"), "probe");  // a component reference, then its field
    EXPECT_EQ(Get("/Probe:ConsoleProbe.peer.name"), "Probe2");  // ... then its object's property
    // Element 1 of nodes is Cab, so the chain goes from list to object to parent. In the next line
    // element 0 is the first Rack, and a child step follows the field chain.
    EXPECT_EQ(Get("/Probe:ConsoleProbe.nodes.1.parent"), "/Probe");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.nodes.0/#0.name"), "Slot");
    // SetUp gives the second component no target. Reading an empty reference is a valid "null";
    // only stepping through it is an error.
    EXPECT_EQ(Get("/Probe:ConsoleProbe[1].target"), "null");
    EXPECT_EQ(Get("/Probe:ConsoleProbe[1].target.name"), "error: the reference is empty (null)");
    EXPECT_EQ(Get("/Probe:ConsoleProbe.nothing"), "error: ConsoleProbe has no field \"nothing\"");
    EXPECT_EQ(Get("/Probe.speed"), "error: unknown property \"speed\" of /Probe (a field needs :Type.speed)");
}

TEST_F(ResolveTest, ObjectPropertiesAndEnabled) {
    probe->transform()->SetLocalPosition({1, 2, 3});
    probe->transform()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_EQ(Get("/Probe.name"), "Probe");
    EXPECT_EQ(Get("/Probe.tag"), "Player");
    EXPECT_EQ(Get("/Probe.childCount"), "1");
    EXPECT_EQ(Get("/Probe/Cab.parent"), "/Probe");
    EXPECT_EQ(Get("/Probe.parent"), "null");
    EXPECT_EQ(Get("/Probe.position"), "(1, 2, 3)");
    // Cab's local position stays zero although its parent was moved just above.
    EXPECT_EQ(Get("/Probe/Cab.localPosition"), "(0, 0, 0)");
    EXPECT_EQ(Get("/Probe.localScale"), "(1, 1, 1)");
    EXPECT_EQ(Set("/Probe.eulerAngles", "(0, 270, 0)"), "ok");
    Place p;
    Reading r;
    std::string error;
    // Read directly instead of through Get, because the angle may not come back exactly as 270 and
    // formatted text would allow no tolerance.
    ASSERT_TRUE(resolver.Resolve("/Probe.eulerAngles.y", p, error) && resolver.Read(p, r, error));
    EXPECT_NEAR(std::get<double>(r.value), 270.0, 1e-3);
    EXPECT_EQ(Get("/Rack/Slot[1].activeInHierarchy"), "false");
    EXPECT_EQ(Get("/Probe:ConsoleProbe[1].enabled"), "true");
    EXPECT_EQ(Set("/Probe:ConsoleProbe[1].enabled", "false"), "ok");
    EXPECT_FALSE(second->enabled());
    // The enabled flag belongs to components, so on a bare object it is an unknown property and
    // the message points to the :Type form.
    EXPECT_EQ(Get("/Probe.enabled"),
              "error: unknown property \"enabled\" of /Probe (a field needs :Type.enabled)");
}

TEST_F(ResolveTest, WritesFieldsPropertiesAndCounts) {
    EXPECT_EQ(Set("/Probe:ConsoleProbe.speed", "2.5"), "ok");
    EXPECT_EQ(first->speed, 2.5f);
    EXPECT_EQ(Set("/Probe:ConsoleProbe.counter", "7"), "ok");
    EXPECT_EQ(first->counter, 7);
    EXPECT_EQ(Set("/Probe:ConsoleProbe.counter", "7.5"), "error: expected a whole number, not \"7.5\"");
    EXPECT_EQ(Set("/Probe:ConsoleProbe.mode", "Done"), "ok");
    EXPECT_EQ(first->mode, testbed::ProbeMode::Done);
    EXPECT_EQ(Set("/Probe:ConsoleProbe.mode", "Asleep"), "error: no member \"Asleep\" (Idle, Running, Done)");
    EXPECT_EQ(Set("/Probe:ConsoleProbe.offset", "(4, 5, 6)"), "ok");
    EXPECT_EQ(first->offset, glm::vec3(4, 5, 6));
    // Writing one part keeps the others: x and y are still 4 and 5 from the write before.
    EXPECT_EQ(Set("/Probe:ConsoleProbe.offset.z", "9"), "ok");
    EXPECT_EQ(first->offset, glm::vec3(4, 5, 9));
    EXPECT_EQ(Set("/Probe:ConsoleProbe.label", "two words"), "ok");
    EXPECT_EQ(first->label, "two words");
    EXPECT_EQ(Set("/Probe:ConsoleProbe.target", "@Player/Cab"), "ok");
    EXPECT_EQ(first->target.get(), cab);
    EXPECT_EQ(Set("/Probe:ConsoleProbe.target", "null"), "ok");
    EXPECT_EQ(first->target.get(), nullptr);
    EXPECT_EQ(Set("/Probe:ConsoleProbe.peer", "/Probe"), "ok");  // the object's first ConsoleProbe
    EXPECT_EQ(first->peer.get(), first);
    EXPECT_EQ(Set("/Probe:ConsoleProbe.peer", "/Probe/Cab"),
              "error: /Probe/Cab has no component of the type needed here");
    // Writing count resizes the list from 3 to 5 elements. Index 4 exists only after this, so the
    // next write depends on the order.
    EXPECT_EQ(Set("/Probe:ConsoleProbe.values.count", "5"), "ok");
    EXPECT_EQ(first->values.size(), 5u);
    EXPECT_EQ(Set("/Probe:ConsoleProbe.values.4", "8"), "ok");
    EXPECT_EQ(first->values[4], 8);
    EXPECT_EQ(Set("/Probe:ConsoleProbe.settings.level", "3"), "ok");
    EXPECT_EQ(first->settings.level, 3);
    EXPECT_EQ(Set("/Probe.active", "false"), "ok");
    EXPECT_FALSE(probe->activeSelf());
    // Renaming takes effect at once for lookups, so the lines below must say /Renamed. The object
    // was also made inactive above, which does not hide it from paths.
    EXPECT_EQ(Set("/Probe.name", "Renamed"), "ok");
    EXPECT_EQ(Object("/Renamed"), probe);
    EXPECT_EQ(Set("/Renamed.childCount", "3"), "error: read-only");
    EXPECT_EQ(Set("/Renamed", "3"), "error: an object cannot be set; name a field or property");
}

TEST_F(ResolveTest, EngineValuesAndMalformedNames) {
    EXPECT_EQ(Get("time.timeScale"), "1");
    // Tiny positive scales are accepted, while the negative one below is refused, as is 1000.
    EXPECT_EQ(Set("time.timeScale", "0.00001"), "ok");
    EXPECT_EQ(Get("time.timeScale"), "1e-05");
    EXPECT_EQ(Set("time.timeScale", "1000"), "error: value refused");  // would stall the frame loop
    EXPECT_EQ(Set("time.timeScale", "-1"), "error: value refused");
    EXPECT_EQ(Set("scene.name", "x"), "error: read-only");
    EXPECT_EQ(Get("render.fogColor.a"), "1");
    EXPECT_EQ(Get("time.nothing"), "error: unknown engine value \"time.nothing\"");
    EXPECT_EQ(Get("Probe"), "error: unknown name \"Probe\" (objects are named /Path, @Tag or ~Type)");
    // Only the "error: " prefix is checked, since the point is that each of these fails cleanly
    // with a message. They cover empty steps, unclosed or non-numeric indexes, steps past a plain
    // value such as name or count, and an index too large for a signed 64-bit integer.
    for (const char* bad :
         {"", "/", "//", "/Probe/", "/Probe:", "/Probe:.x", "/Probe..name", "/Probe:ConsoleProbe[",
          "/Probe:ConsoleProbe[x].label", "@", "~", "/Probe.name.x", "/Probe:ConsoleProbe.values.count.x",
          "/Probe$", "/Rack/#", "/Rack/#99999999999999999999"})
        EXPECT_EQ(Get(bad).rfind("error: ", 0), 0u) << bad;
}

}  // namespace
}  // namespace app::console
