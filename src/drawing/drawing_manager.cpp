// The line drawing: the input side (when a stroke may begin, the pointer, point acceptance, the preview
// pieces, the length limit and the end of the stroke) and the line body (its object, live collider,
// outline, mass and the finishing step).
#include "drawing/drawing_manager.h"

#include "drawing/freeze_moving.h"
#include "drawing/line_geometry.h"
#include "level/game_controller.h"
#include "level/level_services.h"
#include "level/ui_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_module.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/target_joint2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "progress/pref_manager.h"

namespace pv {

// Turns one held press into a physics body. Update reads the finger and steers the pointer object;
// BeginStroke and StarPrefab create the line object, DrawVisibleLine samples the pointer into
// points, and EndDrawing weighs the body and releases it. The point lists differ: newVerticies_
// holds every accepted point, newVerticies the centre points of the collider, and newVerticies2
// the outline built around them. EndDrawing adds the line to DrewLines, which closes the phase
// tested by InDrawingPhase and so stops Update from starting another stroke.
DrawingManager* DrawingManager::instance = nullptr;
int DrawingManager::cloneNumber = 0;

namespace {

// Nothing is trimmed or dropped: "a,,b" gives "a", "" and "b", and a text without commas comes
// back as one part. On the last part comma is npos, so the length passed to substr is huge and
// substr stops at the end of the text.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

}  // namespace

bool DrawingManager::InDrawingPhase() {
    GameController* gcon = GameController::gcon;
    if (!gcon) return false;
    if (gcon->playing || gcon->pausing || gcon->victory || gcon->prepare) return false;
    return gcon->DrewLines.empty();
}

float DrawingManager::AngleOf3Points(Vec2 p1, Vec2 p2, Vec2 p3) {
    // The pv:: prefix is needed here and in OptimizeLine below: without it the name would find
    // this member first and the call would recurse.
    return pv::AngleOf3Points(p1, p2, p3);
}

std::vector<Vec2> DrawingManager::OptimizeLine(const std::vector<Vec2>& listPoints, float errorAllow) {
    return pv::OptimizeLine(listPoints, errorAllow);
}

// Runtime state such as posCount, lineLength and the point lists is not visited; Awake, Start and
// the stroke itself set it up.
void DrawingManager::Fields(FieldVisitor& f) {
    f("storeLines", storeLines);
    f("path", path);
    f("supportLinePrefab", supportLinePrefab);
    f("massCenter", massCenter);
    f("mousePointer", mousePointer);
    f("layerMask", layerMask);
    f("colorStart", colorStart);
    f("colorEnd", colorEnd);
    f("material", material);
    f("widthStart", widthStart);
    f("widthEnd", widthEnd);
    f("offsetX", offsetX);
    f("offsetY", offsetY);
    f("verticesDistance", verticesDistance);
    f("fixedPosition", fixedPosition);
    f("isPermanent", isPermanent);
    f("lifeTime", lifeTime);
    f("colliderType", colliderType);
    f("showMassCenter", showMassCenter);
    f("massCenterPrecision", massCenterPrecision);
    f("dynamicMass", dynamicMass);
    f("massScale", massScale);
    f("gravityScale", gravityScale);
    f("overlapHandling", overlapHandling);
    f("freezeWhileDrawing", freezeWhileDrawing);
    f("tagCantDraw", tagCantDraw);
    f("lenghLimit", lenghLimit);
    f("useCombinedClick", useCombinedClick);
    f("combinedKey", combinedKey);
}

void DrawingManager::Awake() {
    instance = this;
    newVerticies.clear();
    newVerticies2.clear();
    newVerticies_.clear();
    newErorVerticies_.clear();
    newErorVerticies_.reserve(2);
    centerOfMass = {0, 0};
    canDraw = true;
}

void DrawingManager::OnDestroy() {
    // The check keeps a manager that goes away late from clearing the pointer to a newer one whose
    // Awake has already run.
    if (instance == this) instance = nullptr;
}

void DrawingManager::Start() {
    cloneNumber = 0;
    tagsCantdraw = SplitAtCommas(tagCantDraw);
    _mousePointerTargetJoint2D.Reset(mousePointer ? mousePointer->GetComponent<TargetJoint2D>() : nullptr);
    // The template is a shared prototype: every line object made from it inherits these looks.
    pathLineRenderer.Reset(path ? path->GetComponent<LineRenderer>() : nullptr);
    // The renderer takes its points in the line object's own space, the same space PointerLocal
    // returns.
    if (pathLineRenderer) {
        pathLineRenderer->useWorldSpace = false;
        pathLineRenderer->startColor = colorStart;
        pathLineRenderer->endColor = colorEnd;
        pathLineRenderer->startWidth = widthStart;
        pathLineRenderer->endWidth = widthEnd;
    }
    // Packs the named layers into one mask for the finger probes: layers 3 and 5 give 8 | 32 = 40.
    // A name that resolves to a negative number is skipped, since shifting by it would be
    // undefined.
    layerBits_ = 0;
    for (const std::string& name : layerMask) {
        int layer = world().LayerFromName(name);
        if (layer >= 0) layerBits_ |= static_cast<int>(1u << layer);
    }
    posCount = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Input.

void DrawingManager::Update() {
    if (!InDrawingPhase()) return;
    auto* input = world().GetModule<InputModule>();
    Camera* cam = Camera::Main(world());
    if (!input || !cam) return;

    Vec2 finger = cam->ScreenToWorldPoint(input->mousePosition());
    mousePosition = finger;
    // This is the only mode that refreshes hit; DrawVisibleLine later stops feeding the collider
    // once a hit has been noted in mouseHit.
    if (overlapHandling == overlapHandlingChoices::Cut_After_Collision)
        hit.Reset(OverlapPoint(world(), finger, layerBits_));
    // Must be rebuilt before the press handling below, because UnderNoDrawTag looks only at this
    // list.
    mouseRay.clear();
    for (Collider2D* c : OverlapPointAll(world(), finger, layerBits_))
        mouseRay.emplace_back(c);
    // The pointer is pulled by its joint instead of being placed under the finger. Points are
    // sampled from the pointer, so the line follows where the pointer really got to.
    if (_mousePointerTargetJoint2D) _mousePointerTargetJoint2D->SetTarget(finger + Vec2{offsetX, offsetY});

    if (input->GetMouseButtonDown(0)) {
        svc::PlaySound(world(), "Draw", 1, 1.0f);
        FreezeMoving::freeze = true;
        canDraw = true;
        // A press that lands on a forbidden object does not start a stroke yet; the held branch
        // below starts it once the finger has left the object.
        isStartInObject = UnderNoDrawTag();
        if (!isStartInObject) BeginStroke(finger);
    }

    // A limit of 0 means no limit. The length is tested before a point is added, so a line can
    // pass the limit by one step: with a limit of 10, a line of 9.9 may still take a step of 0.5
    // and end at 10.4.
    if (input->GetMouseButton(0) && (lenghLimit == 0 || lineLength < lenghLimit)) {
        if (isStartInObject) {
            if (!UnderNoDrawTag()) {
                isStartInObject = false;
                canDraw = true;
                BeginStroke(finger);
            }
        } else {
            svc::PlaySound(world(), "Draw", 1, 1.0f);
            if ((!useCombinedClick || input->GetKey(combinedKey)) && canDraw) {
                if (hit) mouseHit = true;
                DrawVisibleLine();
            }
        }
    } else {
        // Reaching the limit finishes the line without waiting for release, but only in Normal
        // mode; a missing PrefManager counts as Normal. In other modes the line stops growing and
        // waits for the finger to lift.
        PrefManager* pref = PrefManager::pref;
        bool normal = !pref || pref->CurrentMode == ModePlay::Normal;
        if (normal && lenghLimit != 0 && lineLength >= lenghLimit && !newVerticies_.empty()) {
            EndDrawing();
            // Without this return, a finger lifted in the same frame would reach the release test
            // below and finish the same line twice.
            return;
        }
    }

    if (input->GetMouseButtonUp(0)) {
        // Two preview points mean the start and at least one accepted step. Anything less is a
        // tap: its line object is destroyed and nothing goes into DrewLines, so the player can
        // press again.
        if (tempLineRenderer && tempLineRenderer->positionCount() >= 2) {
            svc::PlaySound(world(), "Draw_Done", 1, 1.0f);
            EndDrawing();
            return;
        }
        if (clone) world().Destroy(clone.Get());
        clone.Reset();
        tempLineRenderer.Reset();
        mouseHit = false;
    }
}

// One matching tag on any collider under the finger is enough. Entries are references that may
// have become empty, hence the null test.
bool DrawingManager::UnderNoDrawTag() const {
    for (const auto& c : mouseRay) {
        if (!c) continue;
        for (const std::string& t : tagsCantdraw)
            if (c->tag() == t) return true;
    }
    return false;
}

// Moves the pointer to the start before StarPrefab runs, because StarPrefab reads the first point
// from the pointer's transform. The body is moved along with the transform and its velocity
// cleared, so speed left from earlier steering does not carry into the stroke.
void DrawingManager::BeginStroke(Vec2 finger) {
    if (!mousePointer) return;
    Camera* cam = Camera::Main(world());
    float camZ = cam ? cam->transform().position().z : 0;
    Vec2 at = finger + Vec2{offsetX, offsetY};
    if (auto* body = mousePointer->GetComponent<Rigidbody2D>()) {
        body->SetPosition(at);
        body->SetVelocity({0, 0});
    }
    mousePointer->transform().SetPosition({at.x, at.y, camZ});
    // A solid circle lets colliders hold the pointer back, so the line runs along an edge instead
    // of through it. EndDrawing turns it into a trigger again.
    if (overlapHandling == overlapHandlingChoices::Follow_The_Edge)
        if (CircleCollider2D* circle = PointerCircle()) circle->SetTrigger(false);
    mousePointer->transform().SetLocalScale({widthEnd, widthEnd, widthEnd});
    StarPrefab();
    // CalculatesPrevCenterOfMassAndMass adds to these totals, so they must start from zero for
    // each stroke.
    centerOfMassCount = 0;
    centerOfMass = {0, 0};
}

CircleCollider2D* DrawingManager::PointerCircle() const {
    return mousePointer ? mousePointer->GetComponent<CircleCollider2D>() : nullptr;
}

// StarPrefab moves the line object to the origin, so during a stroke this equals the pointer's
// world position. A missing object counts as standing at the origin.
Vec2 DrawingManager::PointerLocal() const {
    Vec2 p = mousePointer ? mousePointer->transform().position().xy() : Vec2{};
    Vec2 origin = clone ? clone->transform().position().xy() : Vec2{};
    return p - origin;
}

// posCount is the index of the last accepted point in newVerticies_. The pointer must move more
// than verticesDistance from it: with a spacing of 0.2 and the last point at (0, 0), a pointer at
// (0.3, 0.4) is 0.5 away, so it is accepted and adds 0.5 to lineLength.
void DrawingManager::DrawVisibleLine() {
    if (newVerticies_.empty() || !clone) return;
    if (posCount < 0 || posCount >= static_cast<int>(newVerticies_.size())) return;
    Vec2 point = PointerLocal();
    float d = Vec2::Distance(newVerticies_[posCount], point);
    if (d <= verticesDistance) return;

    lineLength += d;
    if (UIController::uicon) UIController::uicon->_CheckLineLength(lineLength);
    posCount += 1;

    // The angle is measured at the last point, so going straight on gives 180. After (0, 0) and
    // (1, 0), a step to (1, 1) gives 90, below 135, and a new piece starts at (1, 0). Both pieces
    // share that corner, which leaves no gap. A piece with a single point has no direction to
    // compare yet.
    if (tempLineRenderer && tempPosCount > 1) {
        Vec3 last = tempLineRenderer->GetPosition(tempPosCount - 1);
        Vec3 before = tempLineRenderer->GetPosition(tempPosCount - 2);
        if (pv::AngleOf3Points(last.xy(), before.xy(), point) < kPieceCornerAngle) CreateNewTempLine(last);
    }
    if (tempLineRenderer) {
        tempPosCount += 1;
        tempLineRenderer->SetPositionCount(tempPosCount);
        tempLineRenderer->SetPosition(tempPosCount - 1, {point.x, point.y, 0});
    }
    newVerticies_.push_back(point);
    // After a hit the point still joins the preview and newVerticies_, but no longer the
    // collider's centre points.
    if (mouseHit) return;
    UpdateLiveCollider(point);
}

// The piece becomes a child of the line object at local zero, so its points use the line's
// coordinates and EndDrawing can find it among the children. tempPosCount has to match the
// renderer's position count, since DrawVisibleLine writes at tempPosCount - 1.
void DrawingManager::CreateNewTempLine(Vec3 startPosition) {
    if (!supportLinePrefab || !clone) return;
    Object* piece = world().Instantiate(*supportLinePrefab, clone.Get());
    piece->transform().SetLocalPosition({0, 0, 0});
    tempLineRenderer.Reset(piece->GetComponent<LineRenderer>());
    tempPosCount = 1;
    if (!tempLineRenderer) return;
    tempLineRenderer->SetPositionCount(1);
    tempLineRenderer->SetPosition(0, startPosition);
}

// ---------------------------------------------------------------------------------------------------------
// The line body.

void DrawingManager::StarPrefab() {
    if (!path || !mousePointer) return;
    Vec3 pointer = mousePointer->transform().position();
    Object* line = world().Instantiate(*path, pointer, 0, storeLines.Get());
    clone.Reset(line);
    line->name = Format("Drawing{}", cloneNumber);
    cloneNumber += 1;

    pathLineRenderer.Reset(line->GetComponent<LineRenderer>());
    pathRigidbody.Reset(line->GetComponent<Rigidbody2D>());
    // Kinematic keeps gravity from pulling the line down while it is being drawn; EndDrawing
    // changes the type.
    if (pathRigidbody) {
        pathRigidbody->SetBodyType(RigidbodyType2D::Kinematic);
        pathRigidbody->SetGravityScale(gravityScale);
    }
    // The object is created at the pointer and then moved to the origin, so that local and world
    // points agree. This has to happen before PointerLocal is read for the start point below.
    line->transform().SetPosition({0, 0, 0});
    line->transform().SetRotation(0);
    if (pathRigidbody) {
        pathRigidbody->SetPosition({0, 0});
        pathRigidbody->SetRotation(0);
        // Discrete while it is drawn: a kinematic body that only grows in place needs nothing more.
        pathRigidbody->SetCollisionDetectionMode(CollisionDetectionMode2D::Discrete);
        pathRigidbody->SetCenterOfMass({0, 0});
    }
    if (pathLineRenderer) {
        pathLineRenderer->startColor = colorStart;
        pathLineRenderer->endColor = colorEnd;
        pathLineRenderer->startWidth = widthStart;
        pathLineRenderer->endWidth = widthEnd;
    }
    // Drops the points of an earlier, discarded stroke; the start point below must be at index 0,
    // where posCount points.
    newVerticies.clear();
    newVerticies_.clear();
    newVerticies2.clear();
    if (pathLineRenderer) pathLineRenderer->SetPositionCount(0);

    Camera* cam = Camera::Main(world());
    float camZ = cam ? cam->transform().position().z : 0;
    Vec2 start = PointerLocal();
    CreateNewTempLine({start.x, start.y, pointer.z - camZ});
    newVerticies.push_back(start);
    newVerticies_.push_back(start);

    auto* edge = line->GetComponent<EdgeCollider2D>();
    auto* polygon = line->GetComponent<PolygonCollider2D>();
    // The template may carry both colliders; the one not chosen is removed at once, so only one
    // shape describes the line.
    if (colliderType == ColliderTypeChoices::Edge_Collider) {
        if (polygon) world().DestroyImmediate(polygon);
        pathPolygonCollider.Reset();
        pathEdgeCollider.Reset(edge);
        if (edge) {
            // An edge has no thickness of its own, so half the line width becomes its radius: a
            // width of 0.2 gives 0.1.
            edge->SetEdgeRadius(widthStart * 0.5f);
            edge->SetPoints(newVerticies);
        }
    } else {
        if (edge) world().DestroyImmediate(edge);
        pathEdgeCollider.Reset();
        pathPolygonCollider.Reset(polygon);
        if (polygon) polygon->SetPoints(newVerticies);
    }
}

void DrawingManager::UpdateLiveCollider(Vec2 point) {
    newVerticies.push_back(point);
    if (colliderType == ColliderTypeChoices::Edge_Collider) {
        // The edge is first updated at the third centre point; EndDrawing sets its points whatever
        // their number.
        if (pathEdgeCollider && newVerticies.size() >= 3) pathEdgeCollider->SetPoints(newVerticies);
        if (pathEdgeCollider) pathEdgeCollider->SetSharedMaterial(material);
        return;
    }
    // The whole outline is rebuilt for each point, because the width runs from start to end over
    // the full length and a new point shifts the width at the earlier ones.
    BuildCollider(newVerticies.size());
}

// centreCount may be smaller than the list, which lets EndDrawing keep the release point out of
// the outline.
void DrawingManager::BuildCollider(size_t centreCount) {
    BuildOutline(newVerticies, centreCount, widthStart, widthEnd, newVerticies2, colliderAngle);
    if (!pathPolygonCollider) return;
    pathPolygonCollider->SetPoints(newVerticies2);
    pathPolygonCollider->SetSharedMaterial(material);
}

void DrawingManager::CalculatesPrevCenterOfMassAndMass(float width) {
    const int n = static_cast<int>(newVerticies.size());
    // n points make n - 1 segments, and the last one, which leads to the release point, is left
    // out: 6 points have 5 segments, of which 4 are weighed.
    MassSample s = WeighSegments(newVerticies, n - 2, massCenterPrecision);
    centerOfMass += s.sum;
    centerOfMassCount += s.count;
    // EndDrawing passes n - 1 as width, so with dynamicMass the body gains one unit of mass per
    // segment.
    if (dynamicMass && n >= 3 && pathRigidbody) pathRigidbody->SetMass(pathRigidbody->mass() + width);
}

void DrawingManager::EndDrawing() {
    if (newVerticies_.empty() || !clone) return;
    if (CircleCollider2D* circle = PointerCircle()) circle->SetTrigger(true);
    mouseHit = false;
    // From here on InDrawingPhase returns false, so the input side takes no further stroke.
    if (GameController::gcon) GameController::gcon->DrewLines.emplace_back(clone.Get());

    Vec2 release = PointerLocal();
    // The release point is added however close it is to the last one. The edge collider uses it,
    // while the polygon is built from the n - 1 points before it.
    newVerticies.push_back(release);
    const int n = static_cast<int>(newVerticies.size());
    if (colliderType == ColliderTypeChoices::Polygon_Collider) BuildCollider(static_cast<size_t>(n - 1));

    CalculatesPrevCenterOfMassAndMass(static_cast<float>(n - 1));
    clone->SetLayer(world().LayerFromName("Drawing"));

    if (colliderType == ColliderTypeChoices::Edge_Collider) {
        if (pathPolygonCollider) world().DestroyImmediate(pathPolygonCollider.Get());
        if (pathEdgeCollider) {
            pathEdgeCollider->SetEdgeRadius(widthStart * 0.5f);
            pathEdgeCollider->SetPoints(newVerticies);
        }
    } else {
        if (pathEdgeCollider) world().DestroyImmediate(pathEdgeCollider.Get());
        // Thinning runs once, on the finished outline, and not at each new point.
        if (pathPolygonCollider)
            pathPolygonCollider->SetPoints(
                pv::OptimizeLine(pathPolygonCollider->points(), kOutlineErrorAllow));
    }

    // Must follow the weighing above, which has already added the segment count. With dynamicMass,
    // a template mass of 1, n = 6 and a scale of 0.5 this gives (1 + 5) * 0.5 = 3; otherwise
    // massScale is the mass itself.
    if (pathRigidbody) pathRigidbody->SetMass(dynamicMass ? pathRigidbody->mass() * massScale : massScale);
    // Nothing weighed (fewer than two segments, or a negative precision) leaves the sum as it is: dividing
    // by zero would put the centre of mass, and the marker, at infinity.
    if (centerOfMassCount > 0) centerOfMass = centerOfMass / static_cast<float>(centerOfMassCount);
    bool hasWidth = !(widthStart == 0 && widthEnd == 0);
    if (n >= 3 && hasWidth && centerOfMassCount > 0 && pathRigidbody)
        pathRigidbody->SetCenterOfMass(centerOfMass);

    if (showMassCenter && massCenter) {
        Object* marker = world().Instantiate(*massCenter, transform().position(), 0, nullptr);
        // The parent is set first because the centre of mass is given in the line's local
        // coordinates.
        marker->transform().SetParent(&clone->transform());
        marker->transform().SetLocalPosition({centerOfMass.x, centerOfMass.y, 0});
        massCenterClone.Reset(marker);
    }

    if (pathRigidbody) {
        // A thin falling line must not pass through thin scenery or a fast bee between two steps.
        pathRigidbody->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
        pathRigidbody->SetBodyType(RigidbodyType2D::Dynamic);
    }
    posCount = 0;

    std::vector<LineRenderer*> pieces;
    for (const auto& child : clone->children())
        child->GetComponents<LineRenderer>(pieces);
    // The line object's own renderer has had no points since StarPrefab, so these pieces are what
    // the player sees of the finished line.
    for (LineRenderer* piece : pieces) {
        piece->startWidth = kFinishedPieceWidth;
        piece->endWidth = kFinishedPieceWidth;
    }

    Object* finished = clone.Get();
    // n includes the release point, so the start, one accepted step and the release make 3 and are
    // enough. A line removed here gives its number back for the next name.
    if (n < 3 || !hasWidth) {
        cloneNumber -= 1;
        world().Destroy(finished);
    }
    if (GameController::gcon && !GameController::gcon->DrewLines.empty() && UIController::uicon)
        UIController::uicon->StartGame();
    FreezeMoving::freeze = false;
    if (!fixedPosition) {
        finished->AddComponent<FreezeMoving>();
    } else if (pathRigidbody) {
        // Overrides the Dynamic type set above: a fixed line stays where it was drawn.
        pathRigidbody->SetBodyType(RigidbodyType2D::Static);
    }
}

}  // namespace pv
