// The line drawing in a world: when strokes begin and end, which points are taken, the preview pieces and
// the finished line body.
#include <cmath>

#include "drawing/destroy_path.h"
#include "drawing_rig.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "progress/pref_manager.h"

namespace pv::test {
namespace {

using nlohmann::json;

// Overlap handling None: the stroke goes where the finger goes.
json Free(json extra = json::object()) {
    // `extra` is merged last and wins over both defaults, so a test can still choose another
    // overlapHandling or spacing. With 0.1 spacing, steps of 0.4 or more are taken and a final
    // move of 0.05 is not.
    json j = {{"overlapHandling", 2}, {"verticesDistance", 0.1}};
    j.update(extra);
    return j;
}

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// Makes the profile say `mode` for the life of the object (the drawing reads only CurrentMode).
class ModeScope {
public:
    // Publishes a pointer to its own member, so the scope has to outlive the rig that reads it:
    // declare it before the DrawingRig.
    explicit ModeScope(ModePlay mode) {
        pref_.CurrentMode = mode;
        PrefManager::pref = &pref_;
    }
    // Resets to null, not to the previous profile, so scopes cannot be nested. Tests that rely on
    // having no profile depend on this reset.
    ~ModeScope() { PrefManager::pref = nullptr; }

private:
    PrefManager pref_;
};

TEST(DrawingManager, PointsExactlyTheSpacingApartAreNotTaken) {
    DrawingRig rig(Free({{"verticesDistance", 0.25}}));
    rig.Down({0, 0});
    ASSERT_EQ(rig.dm->newVerticies_.size(), 1u);
    ASSERT_EQ(rig.dm->newVerticies_[0], (Vec2{0, 0}));
    // The comparison is strict, and 0.25 is exact in binary, so rounding does not blur the
    // boundary.
    rig.Move({0.25f, 0});
    EXPECT_EQ(rig.dm->newVerticies_.size(), 1u);
    EXPECT_EQ(rig.dm->lineLength, 0);
    // Distance is measured from the last taken point, (0, 0), not from the refused one. The length
    // therefore grows by 0.2501 and not by 0.0001.
    rig.Move({0.2501f, 0});
    EXPECT_EQ(rig.dm->newVerticies_.size(), 2u);
    EXPECT_NEAR(rig.dm->lineLength, 0.2501f, 1e-6f);
    EXPECT_EQ(rig.dm->posCount, 1);
}

// The turn that splits the preview lies between 40 and 50 degrees. The stroke is not lifted, so
// tempLineRenderer is the piece still being drawn.
TEST(DrawingManager, SharpTurnsStartANewPreviewPiece) {
    struct Case {
        float turnDegrees;
        int pieces;
    } cases[] = {{90, 2}, {40, 1}, {50, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turnDegrees);
        DrawingRig rig(Free());
        float a = c.turnDegrees * kDeg2Rad;
        Vec2 corner{2, 0};
        rig.Down({0, 0});
        rig.Move({1, 0});
        rig.Move(corner);
        // One unit onward from the corner, turned by `a` from the +x direction: at 90 degrees the
        // point is (2, 1).
        rig.Move(corner + Vec2{std::cos(a), std::sin(a)});
        EXPECT_EQ(rig.Pieces(), c.pieces);
        // Consecutive pieces share the corner point.
        ASSERT_TRUE(rig.dm->tempLineRenderer);
        if (c.pieces == 2) ExpectNear(rig.dm->tempLineRenderer->GetPosition(0).xy(), corner);
        // Unsplit, the piece holds all four points. After a split, the new one holds just the
        // corner and the last point.
        EXPECT_EQ(rig.dm->tempLineRenderer->positionCount(), c.pieces == 2 ? 2 : 4);
    }
}

TEST(DrawingManager, StraightStrokeBecomesTheThinnedRectangleAndFalls) {
    DrawingRig rig(Free({{"widthStart", 0.2}, {"widthEnd", 0.2}}));
    // The last move is only 0.05 from (3, 0) and is not taken as a point, but the release adds its
    // position whatever the spacing. That makes five: 0, 1, 2, 3 and 3.05.
    rig.Stroke({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3.05f, 0}});

    Object* line = rig.Line(0);
    ASSERT_TRUE(line);
    ASSERT_EQ(rig.gcon->DrewLines.size(), 1u);
    EXPECT_EQ(rig.gcon->DrewLines[0].Get(), line);
    EXPECT_EQ(line->layer(), rig.world->FindLayer("Drawing"));
    EXPECT_EQ(line->tag(), "OnDraw");

    ASSERT_EQ(rig.dm->newVerticies.size(), 5u);
    ExpectNear(rig.dm->newVerticies.back(), {3.05f, 0});
    auto* polygon = line->GetComponent<PolygonCollider2D>();
    ASSERT_TRUE(polygon);
    EXPECT_FALSE(line->GetComponent<EdgeCollider2D>());
    // Half the 0.2 width lies on either side of the centre line. Points along the straight run are
    // dropped, and the outline ends at x = 3 although the release point is at 3.05.
    const std::vector<Vec2> rect{{3, 0.1f}, {0, 0.1f}, {0, -0.1f}, {3, -0.1f}};
    ASSERT_EQ(polygon->points().size(), rect.size());
    for (size_t i = 0; i < rect.size(); ++i)
        ExpectNear(polygon->points()[i], rect[i]);
    EXPECT_GT(polygon->fixtureCount(), 0);

    auto* body = line->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    // Template mass 1 plus one unit per segment (four), times mass scale 1.
    EXPECT_NEAR(body->mass(), 5, 1e-4f);
    // Three weighed segments of equal length: the mean of their midpoints.
    ExpectNear(body->centerOfMass(), {1.5f, 0});
    EXPECT_TRUE(line->GetComponent<FreezeMoving>());
    // The preview pieces stay on as children of the finished line and get the fixed finished
    // width, not the 0.2 set above.
    for (const auto& ch : line->children())
        if (auto* lr = ch->GetComponent<LineRenderer>()) {
            EXPECT_EQ(lr->startWidth, DrawingManager::kFinishedPieceWidth);
        }

    float y0 = line->transform().position().y;
    // 30 frames, half a second of falling, must lower the line by more than 0.5.
    rig.Step(30);
    EXPECT_LT(line->transform().position().y, y0 - 0.5f);
}

// The dynamic part counts segments, not distance. Twelve points make 11 segments, so (1 + 11) *
// 0.5 = 6. Without it, only the template's mass 1 is scaled, giving 0.5 and 1.
TEST(DrawingManager, MassFollowsLengthOnlyWithDynamicMass) {
    struct Case {
        bool dynamicMass;
        float massScale;
        float mass;
    } cases[] = {{true, 0.5f, 6}, {false, 0.5f, 0.5f}, {false, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dynamicMass);
        DrawingRig rig(Free({{"dynamicMass", c.dynamicMass}, {"massScale", c.massScale}}));
        std::vector<Vec2> stroke;
        for (int i = 0; i <= 10; ++i)
            stroke.push_back({0.5f * i, 0});
        rig.Stroke(stroke);
        // The release repeats the position of the last point and is still added, so a zero-length
        // segment counts towards the mass.
        ASSERT_EQ(rig.dm->newVerticies.size(), 12u);  // start, ten points, release
        ASSERT_TRUE(rig.Line(0));
        EXPECT_NEAR(rig.Line(0)->GetComponent<Rigidbody2D>()->mass(), c.mass, 1e-4f);
    }
}

// The box reaches from -1 to 1, so (0.5, 0.2) is still on it and (1.5, 0.2) is the first position
// off it. The line starts there, with nothing kept of the touch-down position.
TEST(DrawingManager, StrokeBegunOnANoDrawObjectStartsWhereTheFingerLeavesIt) {
    DrawingRig rig(Free());
    rig.AddBox("Keep out", {0, 0}, {2, 2}, "NoDraw");
    rig.Down({0, 0});
    EXPECT_TRUE(rig.dm->isStartInObject);
    // Bodies are already held at touch-down, before any line exists.
    EXPECT_TRUE(FreezeMoving::freeze);
    rig.Move({0.5f, 0.2f});
    EXPECT_FALSE(rig.Line(0));
    rig.Move({1.5f, 0.2f});
    ASSERT_TRUE(rig.Line(0));
    EXPECT_FALSE(rig.dm->isStartInObject);
    ASSERT_FALSE(rig.dm->newVerticies_.empty());
    ExpectNear(rig.dm->newVerticies_[0], {1.5f, 0.2f});
}

// The freeze flag is static, so it stays raised beyond this test; DrawingRig's constructor lowers
// it again for the next one.
TEST(DrawingManager, LiftingWhileStillOnANoDrawObjectCreatesNothing) {
    DrawingRig rig(Free());
    rig.AddBox("Keep out", {0, 0}, {2, 2}, "NoDraw");
    rig.Down({0, 0});
    rig.Move({0.5f, 0});
    rig.Up({0.5f, 0});
    rig.Step();
    EXPECT_FALSE(rig.Line(0));
    EXPECT_TRUE(rig.gcon->DrewLines.empty());
    EXPECT_TRUE(FreezeMoving::freeze);            // a discarded stroke leaves it raised
    EXPECT_EQ(rig.probe->Count("PlaySound"), 1);  // "Draw" at touch-down only, never "Draw_Done"
}

TEST(DrawingManager, NoDrawTagsAreSplitAtCommasOnly) {
    // Splitting keeps the space after the comma, so the second entry is " NoDraw". It does not
    // match the box's tag, and drawing can begin on the box.
    DrawingRig rig(Free({{"tagCantDraw", "Dogs, NoDraw"}}));
    EXPECT_EQ(rig.dm->tagsCantdraw, (std::vector<std::string>{"Dogs", " NoDraw"}));
    rig.AddBox("Keep out", {0, 0}, {2, 2}, "NoDraw");
    rig.Down({0, 0});
    EXPECT_FALSE(rig.dm->isStartInObject);
    EXPECT_TRUE(rig.Line(0));
}

TEST(DrawingManager, ALiftWithOnePointDiscardsAndTheNextLineGetsTheNextNumber) {
    DrawingRig rig(Free());
    rig.Down({0, 0});
    ASSERT_TRUE(rig.Line(0));
    // 0.05 is less than the 0.1 spacing, so the stroke still has only its start point when the
    // finger lifts.
    rig.Up({0.05f, 0});
    rig.Step();
    EXPECT_FALSE(rig.Line(0));
    EXPECT_TRUE(rig.gcon->DrewLines.empty());
    EXPECT_EQ(rig.dm->lineLength, 0);
    // A discarded line has already used up its number, so the next stroke is called Drawing1.
    EXPECT_EQ(DrawingManager::cloneNumber, 1);

    rig.Stroke({{1, 1}, {2, 1}, {3, 1}});
    Object* line = rig.Line(1);
    ASSERT_TRUE(line);
    ASSERT_EQ(rig.gcon->DrewLines.size(), 1u);
    EXPECT_EQ(rig.gcon->DrewLines[0].Get(), line);
    // The length starts again from zero with the new stroke: from x = 1 to x = 3 is 2.
    EXPECT_NEAR(rig.dm->lineLength, 2, 1e-5f);
}

TEST(DrawingManager, NormalModeLimitEndsTheStrokeWithoutTheDoneSound) {
    // Also catches a profile left behind by an earlier test, which would change how the limit
    // behaves.
    ASSERT_EQ(PrefManager::pref, nullptr);  // no profile: normal play
    DrawingRig rig(Free({{"lenghLimit", 1}}));
    rig.Down({0, 0});
    rig.Move({0.4f, 0});
    rig.Move({0.8f, 0});
    rig.Move({1.2f, 0});  // taken: the limit is tested before a point is taken
    EXPECT_TRUE(rig.gcon->DrewLines.empty());
    // The length is now 1.2, past the limit of 1, so this move finishes the line instead of adding
    // a point, with the button still down. The later lift must not register a second line.
    rig.Move({1.6f, 0});
    ASSERT_EQ(rig.gcon->DrewLines.size(), 1u);
    EXPECT_TRUE(rig.input->GetMouseButton(0));
    EXPECT_NEAR(rig.dm->lineLength, 1.2f, 1e-5f);
    rig.Up({1.6f, 0});
    rig.Step();
    EXPECT_EQ(rig.gcon->DrewLines.size(), 1u);
    // All recorded calls are searched, since the done sound must be absent from the whole stroke
    // and not merely from its end.
    for (const auto& call : rig.probe->calls)
        if (call.op == "PlaySound") {
            EXPECT_NE(call.value["clip"], "Draw_Done");
        }
}

TEST(DrawingManager, HardModeLimitStopsGrowthUntilTheFingerLifts) {
    // Declared before the rig, so the profile is still there while the rig's world is being
    // destroyed.
    ModeScope hard(ModePlay::Hard);
    DrawingRig rig(Free({{"lenghLimit", 1}}));
    rig.Down({0, 0});
    for (float x : {0.4f, 0.8f, 1.2f})
        rig.Move({x, 0});
    size_t taken = rig.dm->newVerticies_.size();
    // The start plus three moves. The move to 1.2 is taken because the length was 0.8 when the
    // limit was tested.
    EXPECT_EQ(taken, 4u);
    for (float x : {1.6f, 2.0f, 2.4f})
        rig.Move({x, 0});
    EXPECT_EQ(rig.dm->newVerticies_.size(), taken);
    // Unlike normal play, reaching the limit leaves the stroke open; the lift finishes it and
    // plays the done sound.
    EXPECT_TRUE(rig.gcon->DrewLines.empty());
    rig.Up({2.4f, 0});
    ASSERT_EQ(rig.gcon->DrewLines.size(), 1u);
    nlohmann::json last = rig.probe->Last("PlaySound");
    EXPECT_EQ(last["clip"], "Draw_Done");
}

TEST(DrawingManager, UnlimitedWhenTheLimitIsZero) {
    DrawingRig rig(Free({{"lenghLimit", 0}}));
    rig.Down({0, 0});
    for (int i = 1; i <= 30; ++i)
        rig.Move({0.5f * i, 0.0f});
    EXPECT_TRUE(rig.gcon->DrewLines.empty());
    // 30 moves of 0.5 each add up to 15, and no line was finished on the way.
    EXPECT_NEAR(rig.dm->lineLength, 15, 1e-4f);
}

// Two lists are kept: newVerticies_ holds what is drawn, newVerticies what the body is made from.
// The rock spans 1.5 to 2.5, so the body list stops at (1, 0) while the drawn list goes on, even
// after the finger has left the rock.
TEST(DrawingManager, CutAfterCollisionKeepsDrawingButStopsTheBody) {
    DrawingRig rig(Free({{"overlapHandling", 1}}));
    rig.AddBox("Rock", {2, 0}, {1, 1});
    rig.Down({0, 0});
    rig.Move({0.5f, 0});
    rig.Move({1, 0});
    EXPECT_FALSE(rig.dm->mouseHit);
    rig.Move({1.7f, 0});
    EXPECT_TRUE(rig.dm->mouseHit);
    rig.Move({2.2f, 0});
    rig.Move({3, 0});
    EXPECT_EQ(rig.dm->newVerticies_.size(), 6u);
    EXPECT_EQ(rig.dm->newVerticies.size(), 3u);
    // Lifting clears mouseHit and still adds the release point, so the body list goes from (1, 0)
    // directly to (3, 0).
    rig.Up({3, 0});
    EXPECT_FALSE(rig.dm->mouseHit);
    ASSERT_EQ(rig.dm->newVerticies.size(), 4u);
    ExpectNear(rig.dm->newVerticies.back(), {3, 0});
}

// The rock covers the touch-down point, so the whole stroke is cut. A stroke like this still adds
// an entry to DrewLines, an empty reference, so code walking that list has to test its entries. No
// line number is used up.
TEST(DrawingManager, EverythingCutGivesNoLineButPlayStillHasItsEntry) {
    DrawingRig rig(Free({{"overlapHandling", 1}}));
    rig.AddBox("Rock", {0, 0}, {1, 1});
    rig.Stroke({{0, 0}, {1, 0}, {2, 0}});
    rig.Step();
    ASSERT_EQ(rig.gcon->DrewLines.size(), 1u);
    EXPECT_FALSE(rig.gcon->DrewLines[0]);
    EXPECT_FALSE(rig.Line(0));
    EXPECT_EQ(DrawingManager::cloneNumber, 0);
    // With no segments to weigh, a plain mean would be 0/0, which gives NaN.
    EXPECT_TRUE(std::isfinite(rig.dm->centerOfMass.x) && std::isfinite(rig.dm->centerOfMass.y));
}

TEST(DrawingManager, EdgeColliderRunsThroughEveryCentrePoint) {
    DrawingRig rig(Free({{"colliderType", 1}, {"widthStart", 0.3}}));
    rig.Stroke({{0, 0}, {1, 0}, {2, 0}, {2.05f, 0}});
    Object* line = rig.Line(0);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->GetComponent<PolygonCollider2D>());
    auto* edge = line->GetComponent<EdgeCollider2D>();
    ASSERT_TRUE(edge);
    // The edge takes the points as they are, without the thinning the polygon gets: 0, 1, 2 and
    // the release at 2.05. Its radius is half of widthStart.
    EXPECT_EQ(edge->points(), rig.dm->newVerticies);
    EXPECT_EQ(edge->pointCount(), 4);
    EXPECT_FLOAT_EQ(edge->edgeRadius(), 0.15f);
}

TEST(DrawingManager, CombinedKeyMustBeHeldForPointsToBeTaken) {
    DrawingRig rig(Free({{"useCombinedClick", true}, {"combinedKey", "Left Shift"}}));
    rig.Down({0, 0});
    rig.Move({1, 0});
    // The touch-down point is taken even without the key; only the later move is refused. The lift
    // then finds a single point and discards the line, which used number 0, so the next is
    // Line(1).
    EXPECT_EQ(rig.dm->newVerticies_.size(), 1u);
    rig.Up({1, 0});
    rig.Step();
    EXPECT_FALSE(rig.Line(0));

    rig.input->InjectKey("Left Shift", true);
    rig.Stroke({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(rig.Line(1));
    EXPECT_EQ(rig.gcon->DrewLines.size(), 1u);
}

TEST(DrawingManager, FixedPositionLineHangsWhereDrawn) {
    DrawingRig rig(Free({{"fixedPosition", true}}));
    rig.Stroke({{0, 0}, {1, 0}, {2, 0}});
    Object* line = rig.Line(0);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Static);
    EXPECT_FALSE(line->GetComponent<FreezeMoving>());
    rig.Step(60);
    // Compared exactly, because a static body is not moved by the simulation even after a full
    // second.
    EXPECT_EQ(line->transform().position(), (Vec3{0, 0, 0}));
}

TEST(DrawingManager, LifeTimeRemovesANonPermanentLineAfterTheLift) {
    DrawingRig rig(Free({{"isPermanent", false}, {"lifeTime", 0.5}}));
    rig.Stroke({{0, 0}, {1, 0}, {2, 0}});
    Object* line = rig.Line(0);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->GetComponent<DestroyPath>()->canDestroy);
    // The life time of 0.5 s is 30 frames. 24 frames leave the line alive; the 12 after them bring
    // the total to 36, or 0.6 s.
    rig.Step(24);  // 0.4 s
    EXPECT_TRUE(rig.Line(0));
    rig.Step(12);
    EXPECT_FALSE(rig.Line(0));
    // The entry stays in DrewLines after the line is gone, but its reference is now empty.
    EXPECT_FALSE(rig.gcon->DrewLines[0]);
}

TEST(DrawingManager, PermanentLineStays) {
    DrawingRig rig(Free({{"isPermanent", true}, {"lifeTime", 0.5}}));
    rig.Stroke({{0, 0}, {1, 0}, {2, 0}});
    // One second, twice the life time, which has no effect on a permanent line.
    rig.Step(60);
    EXPECT_TRUE(rig.Line(0));
}

TEST(DrawingManager, NothingIsDrawnOutsideTheReadyState) {
    DrawingRig rig(Free());
    // The stroke made while playing is ignored entirely and uses no number, so the first real one
    // is still Line(0).
    rig.gcon->playing = true;
    rig.Stroke({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_FALSE(rig.Line(0));
    rig.gcon->playing = false;
    rig.Stroke({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(rig.Line(0));
    // Once a line exists the next stroke is ignored.
    rig.Stroke({{0, 2}, {1, 2}, {2, 2}});
    EXPECT_FALSE(rig.Line(1));
}

// With freezing on, the component makes the body Dynamic before the stroke and Static from
// touch-down; with it off, the body type is left alone. Starting from Kinematic tells the two
// apart, since a Dynamic start would look the same as being set to Dynamic.
TEST(FreezeMoving, HoldsBodiesFromTouchDownAndLeavesThemHeld) {
    struct Case {
        bool freezeWhileDrawing;
        RigidbodyType2D before, whileDrawing;
    } cases[] = {{true, RigidbodyType2D::Dynamic, RigidbodyType2D::Static},
                 {false, RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freezeWhileDrawing);
        DrawingRig rig(Free({{"freezeWhileDrawing", c.freezeWhileDrawing}}));
        Object* block = rig.world->CreateObject("Block");
        block->transform().SetPosition({-4, 5, 0});
        auto* body = block->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        block->AddComponent<BoxCollider2D>();
        block->AddComponent<FreezeMoving>();
        rig.Step(2);
        EXPECT_EQ(body->bodyType(), c.before);
        rig.Down({0, 0});
        rig.Move({1, 0});  // the flag is raised at touch-down, whichever component runs first
        EXPECT_EQ(body->bodyType(), c.whileDrawing);
        rig.Move({2, 0});
        rig.Up({2, 0});
        EXPECT_FALSE(FreezeMoving::freeze);
        // Lowering the flag does not release the bodies: five frames later they still have the
        // type they had during the stroke.
        rig.Step(5);
        EXPECT_EQ(body->bodyType(), c.whileDrawing);
    }
}

}  // namespace
}  // namespace pv::test
