// Animator states: values at given times, once and looping, enable and disable, data loading.
#include "platform/ui/animator.h"
#include "platform/data/loader.h"
#include "ui_fixture.h"

namespace pv::test {
namespace {

// Plays two small animations on a UI object and compares its scale, alpha and rotation, and a
// child's position, with values worked out from the keys. Check runs once and Spin loops;
// AnimScene parses both straight from this JSON, and the last test passes the same text through
// the data loader. The tests step the world by chosen amounts of time and then read the objects.
const char* kStates = R"([
  {"name": "Check", "tracks": [
     {"property": "scale", "keys": [[0, 0], [0.2, 1.2], [0.4, 1]]},
     {"property": "alpha", "keys": [[0, 0], [0.2, 1]]}]},
  {"name": "Spin", "loop": true, "tracks": [
     {"property": "rotation", "keys": [[0, 0], [1, -360]]},
     {"property": "position", "path": "Ribbon", "keys": [[0, [0, 0]], [0.5, [0, 40]], [1, [0, 0]]]}]}
])";

struct AnimScene : UiWorld {
    Object* canvas = MakeCanvas();
    Object* obj = Box("Mark", canvas, {0, 0}, {100, 100});
    Object* ribbon = Box("Ribbon", obj, {0, -50}, {80, 20});
    Animator* anim = nullptr;
    explicit AnimScene(const std::string& defaultState = "") {
        // The object stays inactive until the states and the default state are set, because the
        // animator starts its default state when it is enabled and would otherwise find no states.
        obj->SetActive(false);
        anim = obj->AddComponent<Animator>();
        from_json(nlohmann::json::parse(kStates)[0], anim->states.emplace_back());
        from_json(nlohmann::json::parse(kStates)[1], anim->states.emplace_back());
        anim->defaultState = defaultState;
        obj->SetActive(true);
        world.Step(0.0);
    }
};

TEST(Animator, OnceStateValuesAtTimesAndHoldsTheEnd) {
    AnimScene s;
    s.anim->Play("Check");
    struct Sample {
        double until;
        float scale, alpha;
    };
    // Values lie on straight lines between keys: at 0.1 s scale is halfway from 0 to 1.2, and at
    // 0.3 s halfway from 1.2 to 1. At 1.0 s both tracks are past their last key and keep its
    // value.
    const Sample samples[] = {{0.0, 0, 0}, {0.1, 0.6f, 0.5f}, {0.2, 1.2f, 1}, {0.3, 1.1f, 1}, {1.0, 1, 1}};
    double t = 0;
    for (const Sample& smp : samples) {
        s.StepSeconds(smp.until - t);
        t = smp.until;
        EXPECT_NEAR(s.obj->transform().localScale().x, smp.scale, 1e-3f) << t;
        EXPECT_NEAR(s.obj->GetComponent<CanvasGroup>()->alpha, smp.alpha, 1e-3f) << t;
    }
    EXPECT_TRUE(s.anim->finished());
    s.anim->Play("Check");  // already there: not restarted
    EXPECT_NEAR(s.obj->transform().localScale().x, 1, 1e-3f);
    s.anim->Play("Check", 0);  // from the start
    EXPECT_NEAR(s.obj->transform().localScale().x, 0, 1e-3f);
}

TEST(Animator, LoopingStateWrapsAndDrivesAChildByPath) {
    AnimScene s("Spin");
    EXPECT_EQ(s.anim->currentState(), "Spin");  // the default state starts on enable
    // In a loop of one second, 1.25 s wraps to 0.25 s: a quarter of -360 is -90, and the ribbon is
    // halfway to its key at 0.5 s, so y is 20.
    s.StepSeconds(1.25);
    EXPECT_NEAR(s.obj->transform().localRotation(), -90, 0.05f);
    EXPECT_NEAR(s.ribbon->GetComponent<RectTransform>()->anchoredPosition().y, 20, 0.05f);
    EXPECT_FALSE(s.anim->finished());
}

TEST(Animator, DisabledFreezesAndAPlayWhileHiddenStartsWhenShown) {
    AnimScene s;
    s.anim->Play("Spin");
    s.StepSeconds(0.25);
    s.anim->SetEnabled(false);
    s.StepSeconds(0.5);
    // Still the angle reached at 0.25 s; had time gone on while disabled, 0.75 s would give -270.
    EXPECT_NEAR(s.obj->transform().localRotation(), -90, 0.05f);
    s.anim->SetEnabled(true);
    s.obj->SetActive(false);
    // A request made while the object is inactive is held back: the current state stays Spin until
    // activation, which starts Check at its first key, scale 0, without a step.
    s.anim->Play("Check");
    EXPECT_EQ(s.anim->currentState(), "Spin");
    s.obj->SetActive(true);
    EXPECT_EQ(s.anim->currentState(), "Check");
    EXPECT_NEAR(s.obj->transform().localScale().x, 0, 1e-3f);
    s.anim->Play("Nope");  // unknown: logged, nothing changes
    EXPECT_EQ(s.anim->currentState(), "Check");
}

TEST(Animator, LoadsFromSceneDataAndRejectsBadTracks) {
    UiWorld w;
    DataLoader loader(w.world, PV_TEST_DATA_DIR);
    // kStates is spliced in as the value of "states". The first part is made a std::string because
    // two plain literals cannot be joined with +.
    auto doc = nlohmann::json::parse(std::string(R"({"objects": [{"name": "A", "components": [
        {"type": "RectTransform"}, {"type": "Animator", "defaultState": "Spin", "states": )") +
                                     kStates + "}]}]}");
    LoadedScene scene;
    std::string error;
    ASSERT_TRUE(loader.Build(doc, "test", scene, error)) << error;
    auto* anim = scene.roots[0]->GetComponent<Animator>();
    ASSERT_EQ(anim->states.size(), 2u);
    EXPECT_TRUE(anim->states[1].loop);
    EXPECT_FLOAT_EQ(anim->states[1].length(), 1.0f);

    auto bad = nlohmann::json::parse(R"({"objects": [{"name": "A", "components": [{"type": "Animator",
        "states": [{"name": "X", "tracks": [{"property": "colour", "keys": [[0, 1]]}]}]}]}]})");
    LoadedScene none;
    EXPECT_FALSE(loader.Build(bad, "test", none, error));
    EXPECT_NE(error.find("colour"), std::string::npos) << error;
}

}  // namespace
}  // namespace pv::test
