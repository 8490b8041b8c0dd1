// The level assembly: bees over hives, ids and directions, the special bee, and the fixed moving parts.
#include <gtest/gtest.h>

#include "actors/hazards/hazards.h"
#include "level_fixture.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace pv::test {
namespace {

// The counts are per hive and need not add up to the number of bees: 5 over 2 gives 3 + 3 = 6, and
// 12 over 4 gives 9 + 6 + 4 + 3 = 22. Where the counts differ, the larger ones come first. With no
// hives, or with more hives than the table covers (6 over 8), the list is empty, so a caller can't
// index it by hive without checking its size.
TEST(Assembly, BeeDistribution) {
    struct Case {
        int bees, hives;
        std::vector<int> perHive;
    } cases[] = {
        {6, 2, {3, 3}},    {5, 2, {3, 3}}, {6, 3, {4, 2, 2}}, {9, 3, {6, 3, 3}}, {12, 4, {9, 6, 4, 3}},
        {2, 3, {2, 2, 2}}, {7, 1, {7}},    {6, 0, {}},        {6, 8, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelContainter::BeeDistribution(c.bees, c.hives), c.perHive)
            << c.bees << " over " << c.hives;
}

TEST(Assembly, BeeIdsRestartPerHiveWithDirectionAndSide) {
    LevelWorld lw;
    lw.StartProfile();
    lw.BuildScene();
    // One frame is enough for the level to be built and its bees to be registered; the checks
    // below read that state before any line is drawn.
    lw.Step(1.0 / 60);
    ASSERT_EQ(lw.gcon->Enemies.size(), 6u);
    std::vector<int> ids, directions;
    std::vector<bool> left;
    for (auto& b : lw.gcon->Enemies) {
        auto* c = b->GetComponent<BeeController>();
        ids.push_back(c->_idBee);
        directions.push_back(c->direction);
        left.push_back(c->left);
        // _idBee starts at 1 in each hive while _idInBox starts at 0, so bee 3 of a hive has index
        // 2.
        EXPECT_EQ(c->_idInBox, c->_idBee - 1);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(directions, (std::vector<int>{0, 0, 1, 0, 0, 1}));  // ids from 6/2 on fly the other way
    EXPECT_EQ(left, (std::vector<bool>{true, true, true, false, false, false}));  // hive A is mirrored
    EXPECT_EQ(lw.gcon->Enemies[0]->parent()->name, "Hive A");
    EXPECT_EQ(lw.probe->Count("SetCapsuleTrigger"), 6);
    ASSERT_EQ(lw.gcon->targets.size(), 1u);
    EXPECT_EQ(lw.gcon->targets[0]->parent()->name, "Spot");
    EXPECT_EQ(lw.gcon->targets[0]->transform().localScale().x, 1);
}

// A maxLength of 0 stands for "no limit" here, not for "no ink": a line of 30 still starts play
// and wakes the bees.
TEST(Assembly, HardTemplatesHaveNoLengthLimitAndSleepingHardBees) {
    LevelWorld lw({{"plain", PlainLevel({{"hardMode", true}, {"numberOfBees", 4}})}});
    PrefManager* p = lw.StartProfile();
    p->CurrentMode = ModePlay::Hard;
    lw.BuildScene();
    lw.Step(1.0 / 60);
    EXPECT_EQ(lw.lcon->maxLength, 0);
    EXPECT_TRUE(lw.lcon->HardBee);
    ASSERT_EQ(lw.gcon->Enemies.size(), 4u);
    for (auto& b : lw.gcon->Enemies)
        EXPECT_NE(b->GetComponent<BeeController2>(), nullptr);
    // One recorded call per bee, made while the level is built, before play has begun.
    EXPECT_EQ(lw.probe->Count("SetBodySimulated"), 4);
    // The line only counts once the preparing phase is over, so 0.1 s has to pass between the
    // build and DrawLine.
    lw.Step(0.1);
    lw.DrawLine(30);
    for (auto& b : lw.gcon->Enemies)
        EXPECT_TRUE(b->GetComponent<BeeController2>()->inAttack);
}

TEST(Assembly, TheSpecialBeeIsChosenByTheTemplateFlags) {
    using SB = LevelContainter::SpecialBee;
    // The flags overlap on purpose. With all three set the shot bee wins, without shootBee the red
    // one does, and the king bee appears only when kingBee stands alone. Reordering the checks in
    // the level code would change which bee a template with several flags gets.
    struct Case {
        nlohmann::json flags;
        SB special;
        const char* bee;
        Vec3 at;
    } cases[] = {
        {{{"shootBee", true}, {"largeBee", true}, {"kingBee", true}},
         SB::Shot,
         "Shot Bee",
         {-0.57f, -0.37f, 0}},
        {{{"largeBee", true}, {"kingBee", true}}, SB::Red, "Red Bee", {-0.51f, -0.09f, 0}},
        {{{"kingBee", true}}, SB::King, "King Bee", {0, 0, 0}},
        {nlohmann::json::object(), SB::None, nullptr, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        nlohmann::json flags = c.flags;
        // The holder is set in every case, the one without flags included, so a holder alone must
        // not produce a bee. The copy is needed because the case is const.
        flags["beeHardHolder"] = "Level/Box";
        LevelWorld lw({{"plain", PlainLevel(flags)}});
        lw.StartProfile();
        lw.BuildScene();
        lw.Step(1.0 / 60);
        EXPECT_EQ(lw.lcon->specialBee, c.special);
        Object* special = lw.gcon->SpecialEnemies.Get();
        // Without a flag there is no object at all; the rest of the loop body would dereference
        // null.
        if (!c.bee) {
            EXPECT_EQ(special, nullptr);
            continue;
        }
        // A failed ASSERT returns from the whole test, so the cases after this one would not run
        // either.
        ASSERT_NE(special, nullptr) << c.bee;
        EXPECT_EQ(special->name, c.bee);
        EXPECT_EQ(special->parent()->name, "Box");
        // The position is local to the box, which is the bee's parent, and does not depend on
        // where the box stands in the level.
        Vec3 pos = special->transform().localPosition();
        EXPECT_NEAR(pos.x, c.at.x, 1e-6);
        EXPECT_NEAR(pos.y, c.at.y, 1e-6);
        // The box's scale y is positive: x of the bee is mirrored, y stays upright.
        EXPECT_FLOAT_EQ(special->transform().localScale().x, -0.8f);
        EXPECT_FLOAT_EQ(special->transform().localScale().y, 0.6f);
        // The controller type differs between special bees, so these fields are checked only where
        // a HardBeeController is present. The later checks go through BeeBase, which each of the
        // special bees must have.
        if (auto* hb = special->GetComponent<HardBeeController>()) {
            EXPECT_TRUE(hb->specialBee);
            EXPECT_TRUE(hb->left);  // the box's sprite is mirrored
            EXPECT_EQ(hb->_idBee, 0);
        }
        // Only the shot bee is checked for move points. The first one, M1, lies exactly where the
        // bee starts, at (-0.57, -0.37).
        if (c.special == SB::Shot) {
            ASSERT_EQ(lw.lcon->posMoveBee.size(), 2u);
            EXPECT_EQ(lw.lcon->posMoveBee[0]->name, "M1");
            Vec3 first = lw.lcon->posMoveBee[0]->transform().localPosition();
            EXPECT_NEAR(first.x, -0.57f, 1e-6);
            EXPECT_NEAR(first.y, -0.37f, 1e-6);
        }
        lw.Step(0.1);
        lw.DrawLine(5);
        EXPECT_TRUE(special->GetComponent<BeeBase>()->inAttack);
        // 7.5 s outlasts the countdown, and the attack must have ended with it.
        lw.Step(7.5);
        EXPECT_FALSE(special->GetComponent<BeeBase>()->inAttack);
    }
}

nlohmann::json BlockLevel() {
    // Each entry is a path from the level's root, so "Level/Block" must match the name of a child
    // added below. Renaming a child without its path would leave that part unlisted.
    nlohmann::json level = PlainLevel({{"blocksCanFall", {"Level/Block"}},
                                       {"hedgehog", {"Level/Hedgehog"}},
                                       {"BanRange", {"Level/No Draw"}},
                                       {"spiders", {"Level/Spider"}},
                                       {"bombsInMap", {"Level/Bomb"}}});
    auto& children = level["object"]["children"];
    // The extra pair of braces around a component matters: it makes "components" an array holding
    // one object, where one pair less would make it a single object. Mass and gravity scale
    // differ, so swapping them while saving would show.
    children.push_back({{"name", "Block"},
                        {"position", {0, 2, 0}},
                        {"components",
                         {{{"type", "Rigidbody2D"}, {"mass", 3.5}, {"gravityScale", 0.25}},
                          {{"type", "BoxCollider2D"}, {"size", {1, 1}}}}}});
    children.push_back({{"name", "Hedgehog"}, {"components", {{{"type", "Rigidbody2D"}}}}});
    // It starts inactive, so the test can tell that building the level switches it on.
    children.push_back({{"name", "No Draw"}, {"active", false}});
    children.push_back({{"name", "Spider"}, {"components", {{{"type", "SpiderController"}}}}});
    children.push_back({{"name", "Bomb"}, {"components", {{{"type", "BombController"}}}}});
    return level;
}

// Building the level takes the bodies off the listed parts and keeps the block's mass and gravity
// in blockStats; starting play adds new bodies from those values. The hedgehog loses its body too
// but gets no entry, which is why blockStats has size 1.
TEST(Assembly, LooseBlocksStayFixedUntilPlayAndFallWithTheirSavedBody) {
    LevelWorld lw({{"plain", BlockLevel()}});
    lw.StartProfile();
    lw.BuildScene();
    lw.Step(1.0 / 60);
    Object* level = lw.container->children().front().get();
    Object* block = level->FindInChildren("Block");
    Object* hedgehog = level->FindInChildren("Hedgehog");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(hedgehog->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_TRUE(level->FindInChildren("No Draw")->activeSelf());
    ASSERT_EQ(lw.lcon->blockStats.size(), 1u);
    EXPECT_FLOAT_EQ(lw.lcon->blockStats[0].mass, 3.5f);
    EXPECT_FLOAT_EQ(lw.lcon->blockStats[0].gravity, 0.25f);
    // Half a second without a line: a block that still had a body would have dropped below y = 2
    // by now.
    lw.Step(0.5);
    EXPECT_FLOAT_EQ(block->transform().position().y, 2);  // held where the template put it
    EXPECT_FALSE(level->FindInChildren("Spider")->GetComponent<SpiderController>()->moving);
    EXPECT_EQ(level->FindInChildren("Bomb")->GetComponent<Rigidbody2D>(), nullptr);

    lw.DrawLine(5);
    // This is a new component, so it has to be fetched after the line is drawn. A pointer to the
    // body from before the build would not refer to it.
    auto* body = block->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 3.5f);
    EXPECT_FLOAT_EQ(body->gravityScale(), 0.25f);
    EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    ASSERT_NE(hedgehog->GetComponent<Rigidbody2D>(), nullptr);
    // The no-draw area is the reverse of the other parts: on while the player can draw, off once
    // play starts.
    EXPECT_FALSE(level->FindInChildren("No Draw")->activeSelf());
    EXPECT_TRUE(level->FindInChildren("Spider")->GetComponent<SpiderController>()->moving);
    EXPECT_NE(level->FindInChildren("Bomb")->GetComponent<Rigidbody2D>(), nullptr);
    lw.Step(0.5);
    EXPECT_LT(block->transform().position().y, 2);
}

TEST(Assembly, WaterInTheLevelLetsTheDogsSwim) {
    nlohmann::json level = PlainLevel();
    // The pond is a bare child with a name and a tag. It has no component, and no template field
    // lists it, unlike the blocks and spiders above.
    level["object"]["children"].push_back({{"name", "Pond"}, {"tag", "Water"}});
    for (bool water : {false, true}) {
        LevelWorld lw({{"plain", water ? level : PlainLevel()}});
        lw.StartProfile();
        lw.BuildScene();
        lw.Step(1.0 / 60);
        EXPECT_EQ(lw.lcon->waterFlow, water);
        EXPECT_EQ(lw.gcon->targets.at(0)->GetComponent<DogController>()->canSwim, water);
    }
}

// ResetAll empties the container within the call, with no frame in between. Enemies keeps its
// entries, but their handles test false once the bees are gone, so code that walks the list after
// a reset must check each handle.
TEST(Assembly, ReplayRemovesTheBuiltLevel) {
    LevelWorld lw;
    lw.StartProfile();
    lw.BuildScene();
    lw.Step(1.0 / 60);
    ASSERT_EQ(lw.container->children().size(), 1u);
    lw.lcon->ResetAll();
    EXPECT_TRUE(lw.container->children().empty());
    EXPECT_FALSE(lw.gcon->Enemies[0]);
}

}  // namespace
}  // namespace pv::test
