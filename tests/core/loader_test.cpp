// Scene and template files: building objects, references by path and template, and clear load errors.
#include <gtest/gtest.h>

#include "platform/data/loader.h"

using namespace pv;

namespace {

// Test component whose Fields covers a scalar, a list and three references, so one type exercises
// path, component and template lookups. The keys passed to the visitor are the names the JSON in
// these tests spells, and the expected error texts quote them, so renaming one means changing the
// documents too.
class Spring : public Component {
public:
    float stiffness = 1;
    std::vector<int> steps;
    Ref<Object> anchor;
    Ref<Spring> partner;
    Ref<Object> prefab;
    void Fields(FieldVisitor& f) override {
        f("stiffness", stiffness);
        f("steps", steps);
        f("anchor", anchor);
        f("partner", partner);
        f("prefab", prefab);
    }
};

// The loader is built from `world`, so `world` has to stay declared above it: members are
// constructed in declaration order and destroyed in reverse.
struct LoaderTest : ::testing::Test {
    World world;
    DataLoader loader{world, PV_TEST_DATA_DIR};
    // Registration comes before any document is built, because a component's "type" is looked up
    // by its registered name; an unregistered one such as "Gear" ends in the unknown component
    // type error.
    void SetUp() override {
        world.types().Add<Spring>("Spring");
        world.SetSceneLoader(&loader);
    }
    // Builds a document that has to fail and hands back the message. The check is EXPECT_FALSE
    // because gtest's ASSERT macros return without a value and cannot be used in a function that
    // returns a string.
    std::string BuildError(const char* text) {
        LoadedScene out;
        std::string error;
        EXPECT_FALSE(loader.Build(nlohmann::json::parse(text), "inline.json", out, error));
        return error;
    }
};

TEST_F(LoaderTest, BuildsObjectsFieldsAndReferences) {
    // "partner" names an object listed after Root, and "anchor" one nested in Root's own children,
    // so references can only be resolved once the objects exist. Paths are written from the root
    // object down.
    auto doc = nlohmann::json::parse(R"({"objects": [
      {"name": "Root", "tag": "Dogs", "layer": "Drawing", "position": [1, 2, 0], "rotation": 30,
       "components": [{"type": "Spring", "stiffness": 2.5, "steps": [1, 2], "anchor": "Root/Arm/Hand",
                       "partner": "Other", "prefab": "template:ball"}],
       "children": [{"name": "Arm", "active": false, "children": [{"name": "Hand"}]}]},
      {"name": "Other", "components": [{"type": "Spring"}]}]})");
    LoadedScene out;
    std::string error;
    ASSERT_TRUE(loader.Build(doc, "inline.json", out, error)) << error;
    // Two roots: Arm and Hand hang below Root, and the template behind "prefab" is reachable
    // through its reference without becoming a root.
    ASSERT_EQ(out.roots.size(), 2u);
    Object* root = out.roots[0].get();
    auto* s = root->GetComponent<Spring>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->stiffness, 2.5f);
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(s->anchor->name, "Hand");
    // `partner` is a Ref to a component, yet the document gives an object path; the loader has to
    // pick the Spring on that object.
    EXPECT_EQ(s->partner.Get(), out.roots[1]->GetComponent<Spring>());
    ASSERT_TRUE(s->prefab);
    EXPECT_EQ(s->prefab->name, "Ball");
    EXPECT_EQ(root->tag(), "Dogs");
    EXPECT_EQ(world.LayerName(root->layer()), "Drawing");
    EXPECT_FALSE(root->transform().Find("Arm")->gameObject().activeSelf());
}

TEST_F(LoaderTest, ErrorsNameFileObjectAndField) {
    struct Case {
        const char* doc;
        const char* expected;
    };
    // Messages run from the outside in: file, object path, component, field. A failing child
    // reports its whole path, "A/B", while a template that cannot be opened reports an empty path,
    // hence "inline.json: : template".
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Spring", "anchor": "A/Nope"}]}]}]})",
         "inline.json: A/B: Spring: field 'anchor': no object 'A/Nope' in this file"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Spring", "stiffness": "soft"}]}]})",
         "inline.json: A: Spring: field 'stiffness':"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Spring", "springiness": 1}]}]})",
         "inline.json: A: Spring: field 'springiness': no such field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gear"}]}]})",
         "inline.json: A: unknown component type 'Gear'"},
        {R"({"objects": [{"name": "A", "template": "missing"}]})", "inline.json: : template: cannot open"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Spring", "prefab": "template:../../etc/x"}]}]})",
         "leaves the data folder"},
    };
    for (const auto& c : cases) {
        std::string error = BuildError(c.doc);
        // A substring match, so an expected text may stop early, as the "stiffness" one does
        // before the detail of the type mismatch.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

TEST_F(LoaderTest, BrokenOrMissingSceneFailsCleanlyAndKeepsTheCurrentScene) {
    // A scene has to be current first, otherwise the failed loads would have nothing to keep.
    ASSERT_TRUE(world.LoadSceneNow("Empty"));
    EXPECT_FALSE(world.LoadSceneNow("Broken"));
    EXPECT_FALSE(world.LoadSceneNow("NoSuchScene"));
    EXPECT_EQ(world.sceneName(), "Empty");
    // The scene name alone could survive a load that had already torn down the objects, so an
    // object of the scene is checked as well.
    ASSERT_NE(world.Find("Marker"), nullptr);
}

TEST_F(LoaderTest, TemplateInstancesTakeOverrides) {
    auto doc = nlohmann::json::parse(R"({"objects": [
      {"name": "Red ball", "template": "ball", "position": [3, 0, 0],
       "components": [{"type": "Spring", "stiffness": 9}]}]})");
    LoadedScene out;
    std::string error;
    ASSERT_TRUE(loader.Build(doc, "inline.json", out, error)) << error;
    Object* o = out.roots[0].get();
    EXPECT_EQ(o->name, "Red ball");
    // One component in total: the document's Spring entry has not ended up beside another
    // component.
    ASSERT_EQ(o->components().size(), 1u);
    EXPECT_FLOAT_EQ(o->GetComponent<Spring>()->stiffness, 9);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 3);
    EXPECT_EQ(o->transform().childCount(), 1);  // the template's child came along
}

// The load spans two steps: the request itself finishes nothing, the first step shows partial
// progress, and the second completes the load and switches the scene.
TEST_F(LoaderTest, AsyncLoadReportsProgressOverFrames) {
    auto op = world.LoadSceneAsync("Empty");
    EXPECT_FALSE(op->isDone);
    world.Step(1.0 / 60);
    EXPECT_FALSE(op->isDone);
    EXPECT_GT(op->progress, 0.0f);
    world.Step(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.sceneName(), "Empty");
}

TEST_F(LoaderTest, PersistentObjectsSurviveSceneLoads) {
    ASSERT_TRUE(world.LoadSceneNow("Empty"));
    Object* keep = world.CreateObject("Keep");
    // Held through a Ref because the second load destroys this object; a raw pointer would dangle,
    // while the Ref can still be tested.
    Ref<Object> marker(world.Find("Marker"));
    world.DontDestroyOnLoad(keep);
    ASSERT_TRUE(world.LoadSceneNow("Empty"));
    // Comparing pointers shows that the same object came through, not a new one with the same
    // name.
    EXPECT_EQ(world.Find("Keep"), keep);
    EXPECT_FALSE(marker);  // the old scene's object died with it
    EXPECT_NE(world.Find("Marker"), nullptr);
}

}  // namespace
