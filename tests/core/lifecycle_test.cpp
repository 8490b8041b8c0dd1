// Lifecycle order, destruction, weak references and instantiation of the component runtime.
#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace pv;

namespace {

// Records the order in which the component runtime calls its hooks, and checks when objects,
// components and weak references come and go. Probe writes its label and the hook's name to the
// vector behind this pointer, which the LifecycleTest fixture sets before a test and clears after
// it. The tests build objects in a World, step it or change the hierarchy, and then compare the
// trace, the references or the transforms.
std::vector<std::string>* gTrace = nullptr;

class Probe : public Component {
public:
    std::string label = "p";
    Ref<Object> target;
    Ref<Probe> peer;
    int count = 0;
    // The instantiation test expects all four of these fields in the copy, with the references
    // adjusted.
    void Fields(FieldVisitor& f) override {
        f("label", label);
        f("target", target);
        f("peer", peer);
        f("count", count);
    }
    void Say(const char* what) {
        // The fixture's world is destroyed after TearDown has cleared the pointer, so a hook that
        // runs that late has to write nothing.
        if (gTrace) gTrace->push_back(label + ":" + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void FixedUpdate() override { Say("FixedUpdate"); }
    void Update() override { Say("Update"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        gTrace = &trace;
        world.types().Add<Probe>("Probe");
    }
    void TearDown() override { gTrace = nullptr; }
    std::vector<std::string> trace;
    World world;
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartDeferredToFirstStep) {
    Object* o = world.CreateObject("a");
    auto* p = o->AddComponent<Probe>();
    EXPECT_EQ(trace, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    EXPECT_FALSE(p->started());
    // 0.02 s is one whole fixed step, so FixedUpdate runs in this frame, between Start and Update.
    world.Step(0.02);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:FixedUpdate", "p:Update"}));
}

TEST_F(LifecycleTest, ActivatedAndCalledInSameFrameStartsLater) {
    Object* o = world.CreateObject("a");
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>();
    EXPECT_TRUE(trace.empty());  // inactive: no Awake yet
    o->SetActive(true);
    // A direct call from outside, placed to show that code can reach a component after OnEnable
    // but before its Start.
    p->Say("Call");
    world.Step(0.01);  // less than a fixed step: Start comes before Update
    EXPECT_EQ(trace, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Call", "p:Start", "p:Update"}));
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationDoesNotAwakeAgain) {
    Object* parent = world.CreateObject("parent");
    Object* child = world.CreateObject("child", parent);
    child->AddComponent<Probe>()->label = "c";
    // AddComponent ran Awake and OnEnable before the label was set, so both were traced as "p";
    // they are dropped here.
    trace.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched; only its state in the hierarchy follows the parent. That
    // is how it comes back with the parent.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredDestroyImmediateIsNot) {
    Object* a = world.CreateObject("a");
    Ref<Object> ra(a);
    Ref<Probe> rp(a->AddComponent<Probe>());
    world.Destroy(a);
    EXPECT_TRUE(ra);
    // Even a step of no length carries out pending destruction, and the component's reference goes
    // with its object.
    world.Step(0.0);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rp);
    EXPECT_EQ(trace.back(), "p:OnDestroy");

    Object* b = world.CreateObject("b");
    Ref<Object> rb(b);
    world.DestroyImmediate(b);
    EXPECT_FALSE(rb);
    EXPECT_EQ(world.Find("b"), nullptr);
}

TEST_F(LifecycleTest, DestroyingParentKillsChildRefs) {
    Object* a = world.CreateObject("a");
    Object* b = world.CreateObject("b", a);
    Ref<Object> rb(b);
    world.DestroyImmediate(a);
    EXPECT_FALSE(rb);
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnly) {
    Object* a = world.CreateObject("a");
    world.CreateObject("hidden", a)->SetActive(false);
    EXPECT_EQ(world.Find("a"), a);
    EXPECT_EQ(world.Find("hidden"), nullptr);
}

TEST_F(LifecycleTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
    Object* outside = world.CreateObject("outside");
    Object* t = world.CreateObject("template");
    Object* tc = world.CreateObject("inner", t);
    auto* tp = t->AddComponent<Probe>();
    tp->label = "t";
    tp->count = 7;
    auto* innerProbe = tc->AddComponent<Probe>();
    // Three kinds of reference are set up: from inside to an object outside the template, from the
    // root to its child, and from the root to a component on that child. In the copy the first
    // must stay as it is and the other two must point into the copy.
    innerProbe->target.Reset(outside);
    tp->target.Reset(tc);
    tp->peer.Reset(innerProbe);

    Object* copy = world.Instantiate(*t);
    auto* cp = copy->GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->count, 7);
    EXPECT_EQ(cp->label, "t");
    // A missing child gives null here, so the ASSERT below ends the test instead of a null pointer
    // being followed.
    Object* copyInner =
        copy->transform().GetChild(0) ? &copy->transform().GetChild(0)->gameObject() : nullptr;
    ASSERT_NE(copyInner, nullptr);
    EXPECT_EQ(cp->target.Get(), copyInner);
    EXPECT_EQ(cp->peer.Get(), copyInner->GetComponent<Probe>());
    EXPECT_EQ(copyInner->GetComponent<Probe>()->target.Get(), outside);
}

TEST_F(LifecycleTest, HierarchyWorldValuesAndSiblingOrder) {
    Object* p = world.CreateObject("p");
    p->transform().SetLocalPosition({10, 0, 0});
    // The child's local (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by
    // the parent's position to (10, 2).
    p->transform().SetLocalRotation(90);
    p->transform().SetLocalScale({2, 2, 1});
    Object* c = world.CreateObject("c", p);
    c->transform().SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(c->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(c->transform().position().y, 2, 1e-4);
    EXPECT_NEAR(c->transform().rotation(), 90, 1e-4);
    c->transform().SetPosition({10, 4, 0});
    // The same way back: (10, 4) less (10, 0) is (0, 4), turned back it is (4, 0), and halved by
    // the scale it gives 2.
    EXPECT_NEAR(c->transform().localPosition().x, 2, 1e-4);

    Object* d = world.CreateObject("d", p);
    EXPECT_EQ(d->transform().GetSiblingIndex(), 1);
    // Moving d to the front pushes c from index 0 to 1.
    d->transform().SetSiblingIndex(0);
    EXPECT_EQ(p->transform().GetChild(0), &d->transform());
    EXPECT_EQ(c->transform().GetSiblingIndex(), 1);

    // Reparenting keeps the world position.
    c->transform().SetParent(nullptr);
    EXPECT_NEAR(c->transform().position().y, 4, 1e-4);
}

TEST_F(LifecycleTest, AddAndRemoveComponentsAtRunTime) {
    Object* o = world.CreateObject("o");
    auto* p = o->AddComponent<Probe>();
    Ref<Probe> rp(p);
    world.Step(0.02);
    EXPECT_EQ(o->GetComponent<Probe>(), p);
    // Removes the component alone; the object lives on and can still be asked for it.
    world.DestroyImmediate(p);
    EXPECT_FALSE(rp);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    world.Step(0.02);  // no call reaches the removed component
    EXPECT_EQ(trace.back(), "p:OnDestroy");
}

TEST_F(LifecycleTest, GetComponentInParentAndChildren) {
    Object* a = world.CreateObject("a");
    Object* b = world.CreateObject("b", a);
    Object* c = world.CreateObject("c", b);
    auto* pa = a->AddComponent<Probe>();
    auto* pc = c->AddComponent<Probe>();
    // The search starts at the object itself: c finds its own probe, while b has none and goes up
    // to a.
    EXPECT_EQ(c->GetComponentInParent<Probe>(), pc);
    EXPECT_EQ(b->GetComponentInParent<Probe>(), pa);
    EXPECT_EQ(b->GetComponentInChildren<Probe>(), pc);
    c->SetActive(false);
    // Inactive objects are passed over unless the argument asks for them, as the next check does.
    EXPECT_EQ(b->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<Probe>(true), pc);
}

}  // namespace
