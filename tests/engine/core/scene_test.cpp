/*
 * Tests how JSON text becomes live objects, how a world switches between named scenes, how prefab
 * templates are copied and how messages reach components. Marker is the component the JSON names
 * by string; its fields cover a number, an enum, an object reference, a list and a nested struct.
 * Several cases parse text with Scene, pass it to BuildObjectsFromJson and read the objects back,
 * while the scene-switching ones store the document through Register and let the world's scene
 * list build it. WorldTest empties the log before each case, which is what lets the exact log
 * counts hold.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "probe.h"

namespace tw::test {
namespace {

enum class Mode { GoAhead, GoTurn };
// The strings pair with the enumerators by position, so both lists must keep the same order:
// "GoTurn" in scene data has to give Mode::GoTurn.
TW_ENUM(Mode, "GoAhead", "GoTurn")

struct Payload {
    int a = 0;
    std::string b;
};

}  // namespace
}  // namespace tw::test

// A specialization of a tw template can't be written inside tw::test, so the namespaces close
// above and reopen below. It has to come before Marker's registration, which is the first use of
// Payload as a reflected field.
template <>
struct tw::TypeTraits<tw::test::Payload> {
    static TypeDesc Make() {
        return StructDesc<tw::test::Payload>("Payload")
            .Field("a", &tw::test::Payload::a)
            .Field("b", &tw::test::Payload::b)
            .Done();
    }
};

namespace tw::test {
namespace {

class Marker : public Component {
public:
    float speed = 4;
    Mode mode = Mode::GoAhead;
    Ref<GameObject> target;
    std::vector<int> values;
    Payload payload;
    // Each handler overwrites this, so it tells which one ran last and with what argument.
    std::string got;
    void Hello(std::string who) { got = who; }
    void Poke() { got = "poked"; }
    void Take(Payload p) { got = p.b; }
};
TW_COMPONENT(Marker, tw::Component) {
    r.Field("speed", &Marker::speed);
    r.Field("mode", &Marker::mode);
    r.Field("target", &Marker::target);
    r.Field("values", &Marker::values);
    r.Field("payload", &Marker::payload);
    r.Method("Hello", &Marker::Hello);
    // Shares its name with the method above but takes no argument. A message sent with a string
    // runs Hello, and one sent without a value runs Poke.
    r.Method("Hello", &Marker::Poke);
    r.Method("Take", &Marker::Take);
}

nlohmann::json Scene(const char* text) {
    return nlohmann::json::parse(text);
}

void Register(World& world, const std::string& name, nlohmann::json doc) {
    // The document is captured by value because the loader runs later, when the caller's temporary
    // is gone. A failed build passes its false result and error text on to whoever runs the
    // loader.
    world.scenes().Register(name, [doc](World& w, std::vector<GameObject*>& roots, std::string& error) {
        return BuildObjectsFromJson(w, doc, "test.json", roots, error);
    });
}

TEST_F(WorldTest, SceneDataSetsFieldsByNameAndResolvesPaths) {
    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(BuildObjectsFromJson(world, Scene(R"J({"objects": [
        {"name": "A", "tag": "railBlock", "position": [1, 2, 3], "children": [{"name": "B"}],
         "components": [{"type": "Marker", "speed": 10, "mode": "GoTurn", "target": "/A/B",
                         "values": [1, 2, 3], "payload": {"a": 7, "b": "x"}}]}]})J"),
                                     "test.json", roots, error))
        << error;
    ASSERT_EQ(roots.size(), 1u);
    world.AdoptTemplate(roots[0]);
    auto* m = world.FindWithTag("railBlock")->GetComponent<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->speed, 10);
    EXPECT_EQ(m->mode, Mode::GoTurn);
    // The reference was written as "/A/B" in the data, while Find takes the path without the
    // leading slash; both must end at the same child.
    EXPECT_EQ(m->target.get(), world.Find("A/B"));
    EXPECT_EQ(m->values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m->payload.a, 7);
}

// Each row holds one fault and the part of the message that must name it. The path in the message
// is the full one, so a fault in child B of A is reported under /A/B.
TEST_F(WorldTest, MalformedSceneDataIsRejectedWithFileObjectAndField) {
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"J({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})J",
         "test.json: /A: NoSuchType: unknown component type"},
        {R"J({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Marker", "sped": 1}]}]}]})J",
         "test.json: /A/B: Marker.sped: unknown field"},
        {R"J({"objects": [{"name": "A", "components": [{"type": "Marker", "speed": "fast"}]}]})J",
         "test.json: /A: Marker.speed: expected a number"},
        {R"J({"objects": [{"name": "A", "components": [{"type": "Marker", "mode": "Sideways"}]}]})J",
         "test.json: /A: Marker.mode: no member \"Sideways\""},
        {R"J({"objects": [{"name": "A", "components": [{"type": "Marker", "target": "/Nowhere"}]}]})J",
         "test.json: /A: Marker.target: no object at \"/Nowhere\""},
        {R"J({"objects": [{"name": "A", "position": [1, 2]}]})J",
         "test.json: /A: position: expected 3 numbers"},
        {R"J({"objects": [{"prefab": "Missing/Thing"}]})J", "no template \"Missing/Thing\""},
        {R"J({"objs": []})J", "a scene file holds a list"},
    };
    for (const Case& c : cases) {
        std::vector<GameObject*> roots;
        std::string error;
        EXPECT_FALSE(BuildObjectsFromJson(world, Scene(c.json), "test.json", roots, error)) << c.json;
        // Matches a substring, so a row may leave out the start or the end of the message, as the
        // last two do.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
    // The cases share one world, so a single object left over from any of them fails this check,
    // even the parent A whose only fault lay in its child.
    EXPECT_TRUE(world.AllObjects().empty()) << "nothing half-built is left behind";
}

// A LoadScene call is followed by a Frame before its result is checked. Index 1 in the build order
// stands for "Second"; "Broken" is outside that order and can still be loaded by name.
TEST_F(WorldTest, SceneLoadKeepsSurvivorsAndDropsTheRest) {
    Register(world, "First", Scene(R"J({"objects": [{"name": "Keeper", "components": [{"type": "Marker"}]},
                                                   {"name": "Scenery"}]})J"));
    Register(world, "Second", Scene(R"J({"objects": [{"name": "Other"}]})J"));
    Register(world, "Broken", Scene(R"J({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})J"));
    world.scenes().SetBuildOrder({"First", "Second"});
    ASSERT_TRUE(world.scenes().LoadScene("First"));
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.scenes().activeName(), "First");
    GameObject* keeper = world.Find("Keeper");
    world.DontDestroyOnLoad(keeper);
    world.scenes().LoadScene(1);
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.scenes().activeName(), "Second");
    EXPECT_EQ(world.scenes().activeIndex(), 1);
    // Compares pointers: the survivor is the same object, not a rebuilt copy.
    EXPECT_EQ(world.Find("Keeper"), keeper);
    EXPECT_EQ(world.Find("Scenery"), nullptr);
    ASSERT_NE(world.Find("Other"), nullptr);

    // The name is registered, so the fault only shows once the document is built. By then the
    // running scene must not have been torn down.
    world.scenes().LoadScene("Broken");
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.scenes().activeName(), "Second") << "a broken scene leaves the running one alone";
    EXPECT_NE(world.Find("Other"), nullptr);
    EXPECT_EQ(Log::CountContaining("Nope: unknown component type"), 1u);
    // An unregistered name is refused by the call itself, with no frame needed.
    EXPECT_FALSE(world.scenes().LoadScene("Unregistered"));
}

// B is a child of A and both carry a Marker, so the two values of got show how far a message
// travels: SendMessage stays on A, BroadcastMessage goes down to B as well.
TEST_F(WorldTest, MessagesReachEveryReceiverAndOnlyWarnWhenRequired) {
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B", a->transform());
    auto* ma = a->AddComponent<Marker>();
    auto* mb = b->AddComponent<Marker>();
    EXPECT_TRUE(a->SendMessage("Hello", Value(std::string("world"))));
    EXPECT_EQ(ma->got, "world");
    EXPECT_EQ(mb->got, "");
    a->BroadcastMessage("Hello");
    EXPECT_EQ(ma->got, "poked");
    EXPECT_EQ(mb->got, "poked");
    a->SendMessage("Take", ToValue(Payload{1, "struct"}));
    EXPECT_EQ(ma->got, "struct");
    EXPECT_FALSE(a->SendMessage("Nobody"));
    // A message without a receiver is silent by default and only returns false. The zero here also
    // makes the later count of one belong to the RequireReceiver call alone.
    EXPECT_EQ(Log::CountContaining("Nobody"), 0u);
    a->SendMessage("Nobody", {}, SendMessageOptions::RequireReceiver);
    EXPECT_EQ(Log::CountContaining("Nobody"), 1u);
}

// The template sets speed to 3, which differs from Marker's default of 4. The first entry gives
// Marker only a target, so reading 3 back proves that the entry was applied on top of the copied
// component instead of a new one.
TEST_F(WorldTest, PrefabEntriesCopyTemplatesAndOverrideFields) {
    world.templates().Register("Parts/Block", [](World& w) {
        GameObject* t = w.CreateTemplateObject("Block");
        t->AddComponent<Marker>()->speed = 3;
        w.CreateTemplateObject("node (0)", t->transform());
        return t;
    });
    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(BuildObjectsFromJson(world, Scene(R"J({"objects": [
        {"prefab": "Parts/Block", "name": "railBlock_1", "components": [{"type": "Marker", "target": "/railBlock_1/node (0)"}]},
        {"prefab": "Parts/Block"}]})J"),
                                     "t.json", roots, error))
        << error;
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name, "railBlock_1");
    // Without a name of its own, an entry keeps the template's name.
    EXPECT_EQ(roots[1]->name, "Block");
    auto* m = roots[0]->GetComponent<Marker>();
    EXPECT_EQ(m->speed, 3);
    // The path uses the entry's new name, railBlock_1, and must lead to the copy's own child, not
    // to the template's node.
    EXPECT_EQ(m->target.get(), roots[0]->transform()->GetChild(0)->gameObject());
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// Records, at Awake, how many objects carry the tag: the whole scene must exist by then.
class Kinded : public Component {
public:
    // Scene data also uses the key "type" to pick the component, so a field of that name has to be
    // written inside a nested "fields" object.
    Mode type = Mode::GoAhead;
};
TW_COMPONENT(Kinded, tw::Component) {
    r.Field("type", &Kinded::type);
}

TEST_F(WorldTest, AFieldNamedTypeIsWrittenThroughFields) {
    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(BuildObjectsFromJson(world, Scene(R"J({"objects": [{"name": "L",
        "components": [{"type": "Kinded", "fields": {"type": "GoTurn"}}]}]})J"),
                                     "t.json", roots, error))
        << error;
    EXPECT_EQ(roots[0]->GetComponent<Kinded>()->type, Mode::GoTurn);
}

class TagCounter : public Component {
public:
    // Stays -1 if Awake never ran, which sets that apart from a count of zero.
    int seen = -1;
    void Awake() override { seen = int(world()->FindGameObjectsWithTag("railBlock").size()); }
};
TW_COMPONENT(TagCounter, tw::Component) {}

// The counting object stands first in the list. If objects woke as they were built, it would count
// 0 blocks; 2 means both later roots existed and had their tags.
TEST_F(WorldTest, EveryRootOfALoadedSceneExistsBeforeTheFirstAwake) {
    Register(world, "Order", Scene(R"J({"objects": [
        {"name": "loco", "components": [{"type": "TagCounter"}]},
        {"name": "block1", "tag": "railBlock"}, {"name": "block2", "tag": "railBlock"}]})J"));
    ASSERT_TRUE(world.scenes().LoadNow("Order"));
    EXPECT_EQ(world.Find("loco")->GetComponent<TagCounter>()->seen, 2);
}

}  // namespace
}  // namespace tw::test
