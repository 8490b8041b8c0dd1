// Rig playback: keyed channels at given times, once and loop, events, reloads and unknown names.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/rig/register.h"
#include "platform/rig/rig_module.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {
namespace {

using nlohmann::json;

// Two bones, two slots; "swing" keys every channel kind, "pose" is a short one-shot.
const char* kRig = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "y": 0, "rotation": 10}],
  "slots": [{"name": "hand", "bone": "arm", "attachment": "open", "color": "#ffffffff"},
            {"name": "badge", "bone": "root"}],
  "skins": {"default": {"hand": {"open": {"shape": "circle", "radius": 0.5},
                                 "fist": {"shape": "rect", "width": 1, "height": 1}},
                        "badge": {"star": {"shape": "circle", "radius": 0.2}}},
            "blue": {"attachments": {"hand": {"open": {"shape": "circle", "radius": 0.7}}},
                     "colors": {"hand": "#0000ffff"}}},
  "animations": {
    "swing": {"duration": 2,
      "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90, "curve": "stepped"},
                                   {"time": 2, "value": 0}],
                        "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 2, "y": -4}],
                        "scale": [{"time": 0, "x": 1, "y": 1, "curve": "smooth"}, {"time": 2, "x": 3, "y": 1}]}},
      "slots": {"hand": {"attachment": [{"time": 0.5, "name": "fist"}, {"time": 1.5, "name": null}],
                         "color": [{"time": 0, "color": "#ffffffff"}, {"time": 2, "color": "#ffffff00"}]}},
      "events": [{"time": 0.25, "name": "tick"}, {"time": 1.75, "name": "tock"}]},
    "pose": {"duration": 0.5, "skin": "blue",
      "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": -40}]}},
      "slots": {"badge": {"attachment": [{"time": 0, "name": "star"}]}}}
  }
})";

// Parses kRig anew on each call, so every skeleton gets data of its own. The tests pass no skin,
// which leaves an animation such as "pose" to bring in the skin it names.
RigDataSet MakeSet(const std::string& skin = "") {
    RigData d;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns one.
    EXPECT_TRUE(ParseRigData(json::parse(kRig), d, error)) << error;
    return {std::make_shared<const RigData>(std::move(d)), skin, "test"};
}

// The expected pose of the arm and the hand slot at one time. The numbers are final local values,
// set-up pose included, not the raw keys: at 0.5 s the rotate track is halfway to 90, so rotation
// is 10 + 45 = 55.
struct Sample {
    float time;
    float rotation, x, y, scaleX;
    std::string hand;
    float alpha;
};

// The times fall on keys and between them. At 1.5 the stepped key from 1 s still holds 90, giving
// 100, while translate has run three quarters of its way: x = 1 + 1.5, y = -3. The last row stops
// just short of 2 s, where the closing rotate key would end the hold.
TEST(RigPlayback, KeysAtGivenTimes) {
    // Offsets add to the set-up pose (rotation 10, x 1), scale multiplies; stepped holds; smooth eases.
    const Sample table[] = {
        {0.0f, 10, 1.0f, 0.0f, 1.0f, "open", 1.0f},
        {0.5f, 55, 1.5f, -1.0f, 1.0f + 2 * 0.15625f, "fist", 0.75f},
        {1.0f, 100, 2.0f, -2.0f, 2.0f, "fist", 0.5f},
        {1.5f, 100, 2.5f, -3.0f, 1.0f + 2 * 0.84375f, "", 0.25f},
        {1.99f, 100, 2.99f, -3.98f, 2.9997f, "", 0.005f},
    };
    // Each sample gets a new skeleton and reaches its time in a single Update from 0, so no row
    // depends on the one before it.
    for (const Sample& s : table) {
        Skeleton sk;
        sk.SetData(MakeSet());
        ASSERT_TRUE(sk.SetAnimation("swing", false));
        sk.Update(s.time);
        const auto& arm = sk.bones()[1];
        EXPECT_NEAR(arm.rotation, s.rotation, 1e-3) << "t=" << s.time;
        EXPECT_NEAR(arm.x, s.x, 1e-3) << "t=" << s.time;
        EXPECT_NEAR(arm.y, s.y, 1e-3) << "t=" << s.time;
        // Wider tolerance than the others, since the table rounds the eased value: at 1.99 s the
        // smooth curve gives about 2.99985 against the 2.9997 listed.
        EXPECT_NEAR(arm.scaleX, s.scaleX, 2e-3) << "t=" << s.time;
        // A null attachment key empties the slot, which reads back as an empty name. Keys at
        // exactly 0.5 and 1.5 already count at those times.
        EXPECT_EQ(sk.SlotAttachment(0), s.hand) << "t=" << s.time;
        EXPECT_NEAR(sk.SlotColor(0).a, s.alpha, 1e-3) << "t=" << s.time;
    }
}

TEST(RigPlayback, WorldPlacementFollowsTheParentChain) {
    Skeleton sk;
    // Neither an animation nor an Update follows, so SetData alone has to leave the world
    // transforms ready to use.
    sk.SetData(MakeSet());
    // Set-up pose: the arm sits 1 unit right of the root, turned 10 degrees; its point (1, 0) lands there.
    Vec2 p = sk.bones()[1].world.Apply({1, 0});
    // The root adds nothing, so the point is the arm's offset plus the unit vector turned by 10
    // degrees: about (1.985, 0.174).
    EXPECT_NEAR(p.x, 1 + std::cos(10 * kDeg2Rad), 1e-4);
    EXPECT_NEAR(p.y, std::sin(10 * kDeg2Rad), 1e-4);
}

// Both skeletons take the same frames past the 2 s end of "swing", so only the loop flag can make
// their results differ.
TEST(RigPlayback, OnceHoldsTheLastFrameLoopWraps) {
    Skeleton once, looped;
    once.SetData(MakeSet());
    looped.SetData(MakeSet());
    once.SetAnimation("swing", false);
    looped.SetAnimation("swing", true);
    for (int i = 0; i < 25; ++i) {  // 2.5 s in 0.1 s frames
        once.Update(0.1f);
        looped.Update(0.1f);
    }
    EXPECT_TRUE(once.complete());
    // Time is clamped to the duration, not merely stopped near it. At 2 s the translate track adds
    // its full 2 to the set-up x of 1.
    EXPECT_NEAR(once.trackTime(), 2.0f, 1e-5);
    EXPECT_NEAR(once.bones()[1].x, 3.0f, 1e-3);
    EXPECT_FALSE(looped.complete());
    // 2.5 s wraps to 0.5 s, where x = 1 + 0.5. The tolerance leaves room for the rounding that 25
    // additions of 0.1 gather.
    EXPECT_NEAR(looped.trackTime(), 0.5f, 1e-3);
    EXPECT_NEAR(looped.bones()[1].x, 1.5f, 1e-3);
}

// "swing" has tick at 0.25 and tock at 1.75. A step that crosses the end must report the rest of
// the old pass first, then the start of the new one.
TEST(RigPlayback, EventsFireOncePerPassAlsoAcrossTheWrap) {
    Skeleton sk;
    sk.SetData(MakeSet());
    sk.SetAnimation("swing", true);
    // Update appends to this list and does not clear it, so the final comparison covers the order
    // over all three steps.
    std::vector<std::string> fired;
    sk.Update(1.0f, &fired);  // 0 -> 1: tick
    sk.Update(1.5f, &fired);  // 1 -> 2.5 (wraps): tock, then tick again
    sk.Update(0.1f, &fired);  // 0.5 -> 0.6: nothing
    EXPECT_EQ(fired, (std::vector<std::string>{"tick", "tock", "tick"}));
}

// The data set names no skin, but "pose" names "blue". No Update is made: SetAnimation must switch
// the skin, recolour the slots and apply the keys at time 0 by itself.
TEST(RigPlayback, AnimationSkinAndSkinColours) {
    Skeleton sk;
    sk.SetData(MakeSet());
    ASSERT_TRUE(sk.SetAnimation("pose", false));
    EXPECT_EQ(sk.activeSkin(), "blue");
    EXPECT_EQ(sk.SlotColor(0), (Color{0, 0, 1, 1}));
    std::vector<RigDrawItem> items;
    sk.CollectDraws(items);
    // The badge has no attachment in the set-up pose, so the second item exists only because
    // "pose" keys "star" at time 0. The size is asserted first because the items are indexed
    // below.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[0].attachment->radius, 0.7f);  // the skin's own attachment wins
    EXPECT_FLOAT_EQ(items[1].attachment->radius, 0.2f);  // the default skin fills in
}

// Runs the component inside a real world, with the rig module installed and the log captured as
// world events so that warnings can be counted.
class RigComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformConfig config;
        // No rig can be read from this folder, so the only rig available is the one added in
        // memory under "test".
        config.dataDir = "/nonexistent";
        InstallRig(world, config);
        RegisterRigTypes(world.types());
        world.events().SetRecording(true);
        // Sends log lines to this world's events, which SetRecording keeps for Warnings() to
        // search.
        SetLogEvents(&world.events());
        world.GetModule<RigModule>()->library().Add("test", ParsedData());
        std::string error;
        ASSERT_TRUE(world.GetModule<RigModule>()->library().Resolve("test", set, error)) << error;
        rig = world.CreateObject("Dog")->AddComponent<SkeletonAnimation>();
    }
    // The log would otherwise keep a pointer to the events of a world that is destroyed together
    // with the fixture.
    void TearDown() override { SetLogEvents(nullptr); }

    static RigData ParsedData() {
        RigData d;
        std::string error;
        ParseRigData(json::parse(kRig), d, error);
        return d;
    }
    // Counts recorded log events that mention "no animation". It searches the whole serialised
    // event, so it does not depend on the field that carries the message, and other log lines do
    // not disturb the count.
    int Warnings() {
        int n = 0;
        for (const auto& line : world.events().recorded())
            if (line.value("kind", "") == "log" && line.dump().find("no animation") != std::string::npos) ++n;
        return n;
    }

    World world;
    RigDataSet set;
    SkeletonAnimation* rig = nullptr;
};

// Reload must replace data, skin, animation and pose at once, without waiting for a world step.
TEST_F(RigComponentTest, ReloadShowsTheNewAnimationInTheSameFrame) {
    rig->Reload(set, "swing");
    rig->SetAnimation(0, "swing", true);
    world.Step(0.5);
    EXPECT_NEAR(rig->skeleton().trackTime(), 0.5f, 1e-4);
    EXPECT_EQ(rig->skeleton().SlotAttachment(0), "fist");

    // Mid-animation, a new data set (another skin) and a new starting animation: the pose changes now,
    // before any further frame, and the old track is gone.
    RigDataSet blue;
    std::string error;
    ASSERT_TRUE(world.GetModule<RigModule>()->library().Resolve("test:blue", blue, error)) << error;
    rig->Reload(blue, "pose");
    EXPECT_EQ(rig->skeleton().animationName(), "pose");
    EXPECT_FLOAT_EQ(rig->skeleton().trackTime(), 0.0f);
    // "pose" has no key for the hand, so "open" can only come from a reset to the set-up pose; the
    // "fist" left by "swing" would otherwise stay.
    EXPECT_EQ(rig->skeleton().SlotAttachment(0), "open");
    EXPECT_EQ(rig->skeleton().SlotAttachment(1), "star");
    // The rotate key at time 0 is 0, so the arm is back at its set-up 10 degrees instead of the 55
    // that "swing" had reached.
    EXPECT_NEAR(rig->skeleton().bones()[1].rotation, 10.0f, 1e-4);
    EXPECT_TRUE(rig->loop);  // looping stays the rig's own setting
}

// Starts from a moved pose, so falling back to the set-up pose is a visible change and not just
// the initial state.
TEST_F(RigComponentTest, UnknownNameShowsTheSetupPoseAndWarnsOnce) {
    rig->Reload(set, "swing");
    world.Step(0.5);
    rig->Reload(set, "no such thing");
    EXPECT_EQ(rig->skeleton().animation(), nullptr);
    EXPECT_EQ(rig->skeleton().SlotAttachment(0), "open");
    EXPECT_NEAR(rig->skeleton().bones()[1].rotation, 10.0f, 1e-4);
    // The same unknown name is now asked for through the other entry point. It is refused, yet
    // both requests together leave one warning.
    EXPECT_FALSE(rig->SetAnimation(0, "no such thing", false));
    EXPECT_EQ(Warnings(), 1);

    // An empty name means "no animation": the set-up pose without a warning.
    rig->Reload(set, "");
    EXPECT_EQ(rig->skeleton().animation(), nullptr);
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(RigComponentTest, OnceOnTrackZeroAndEventsReachListeners) {
    rig->Reload(set, "");
    std::vector<std::string> heard;
    rig->AddEventListener([&](const std::string& e) { heard.push_back(e); });
    ASSERT_TRUE(rig->SetAnimation(0, "swing", false));
    // 180 frames make 3 s, one second more than "swing" lasts. Were it looping, a second tick
    // would be heard at 2.25 s.
    for (int i = 0; i < 180; ++i)
        world.Step(1.0 / 60);
    EXPECT_TRUE(rig->skeleton().complete());
    EXPECT_EQ(heard, (std::vector<std::string>{"tick", "tock"}));
    // The name is known and was accepted on track 0, so the refusal is due to the track number
    // alone.
    EXPECT_FALSE(rig->SetAnimation(1, "swing", false));
}

// A rig field is written as "rig" or "rig:skin" and looked up by name through the world.
TEST_F(RigComponentTest, RigFieldsLoadByNameAndRejectUnknownSkins) {
    struct Resolver : RefResolver {
        World* w;
        // Always fails, so a rig name that loads cannot have been resolved as an object reference.
        Object* ResolveObject(const std::string&, std::string& e) override {
            e = "none";
            return nullptr;
        }
        World* GetWorld() override { return w; }
    } resolver;
    resolver.w = &world;
    RigDataSet v;
    std::string error;
    EXPECT_TRUE(FieldTraits<RigDataSet>::FromJson(v, "test:blue", resolver, error)) << error;
    EXPECT_EQ(v.skin, "blue");
    EXPECT_FALSE(FieldTraits<RigDataSet>::FromJson(v, "test:green", resolver, error));
    EXPECT_FALSE(FieldTraits<RigDataSet>::FromJson(v, "../secrets", resolver, error));
}

// Each case pairs a document holding one bad reference or shape with a fragment the error must
// contain. Only the fragment is fixed, so the rest of the wording may change.
TEST(RigData, BrokenFilesNameTheirFault) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"bones": [{"name": "a", "parent": "b"}]})", "parent"},
        {R"({"slots": [{"name": "s", "bone": "nope"}]})", "slot 's'"},
        {R"({"animations": {"x": {"bones": {"ghost": {}}}}})", "ghost"},
        {R"({"slots": [{"name": "s"}], "skins": {"default": {"s": {"a": {"shape": "blob"}}}}})", "blob"},
        {R"({"animations": {"x": {"skin": "missing"}}})", "missing"},
    };
    for (auto [text, needle] : cases) {
        RigData d;
        std::string error;
        EXPECT_FALSE(ParseRigData(json::parse(text), d, error)) << text;
        EXPECT_NE(error.find(needle), std::string::npos) << error;
    }
}

// The shipped rigs carry every animation name the game asks for.
TEST(ShippedRigs, HaveTheAnimationsTheGameNames) {
    RigLibrary lib(std::filesystem::path(PV_DATA_DIR) / "rigs");
    // The ASSERT inside leaves only this lambda, so a rig that fails to load is reported and the
    // remaining rigs are still checked.
    auto require = [&](const std::string& rig, const std::vector<std::string>& names) {
        std::string error;
        auto d = lib.Get(rig, error);
        ASSERT_TRUE(d) << error;
        for (const auto& n : names)
            EXPECT_TRUE(d->FindAnimation(n)) << rig << ": " << n;
    };
    require("dog",
            {"idle 1", "idle 2", "idle 3", "idle 4", "idle 5", "Hurt 1", "Hurt 2", "Die", "Win", "Drown"});
    // "1" to "14" serve twice: as animation names in "dog_alert" and, further down, as skin names
    // in "dog".
    std::vector<std::string> ids;
    for (int i = 1; i <= 14; ++i)
        ids.push_back(std::to_string(i));
    require("dog_alert", ids);
    require("dog_bomb", {"dog", "black cat", "小熊猫", "frog", "jerry", "seal water", "pig", "black dog",
                         "poppy", "doremon", "mommy", "skin 10", "skin 11", "skin 12"});
    require("dog_poison", {"Smoke"});
    require("bee", {"idle 1", "idle 2"});
    require("smoke", {"Smoke"});
    require("explosion", {"Smoke"});
    require("stinger_burst", {"animation"});
    require("falling_stone", {"animation"});
    require("hedgehog", {"idle 1", "idle 2"});
    require("flames", {"animation"});
    require("crocodile", {"walk"});
    std::string error;
    auto dog = lib.Get("dog", error);
    for (const auto& id : ids)
        EXPECT_TRUE(dog->skins.count(id)) << "dog skin " << id;
    for (const char* s : {"normal", "hard", "king", "red", "shooting"})
        EXPECT_TRUE(lib.Get("bee", error)->skins.count(s));
}

}  // namespace
}  // namespace pv
