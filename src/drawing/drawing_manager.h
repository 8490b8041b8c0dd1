// The line drawing of the level scene: takes the one stroke the player draws before play, previews it as
// a chain of line pieces, builds the line body from it and drops that body into the level.
//
// Scene values and why they are what they are: data/templates/path.md.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_material2d.h"

namespace pv {

class Collider2D;
class CircleCollider2D;
class EdgeCollider2D;
class LineRenderer;
class Object;
class PolygonCollider2D;
class Rigidbody2D;
class TargetJoint2D;

enum class ColliderTypeChoices { Polygon_Collider = 0, Edge_Collider = 1 };
enum class overlapHandlingChoices { Follow_The_Edge = 0, Cut_After_Collision = 1, None = 2 };

class DrawingManager : public Component {
public:
    static DrawingManager* instance;
    static int cloneNumber;

    // A turn sharper than this (the angle at the corner below it) starts a new preview piece.
    static constexpr float kPieceCornerAngle = 135;
    // Thinning tolerance of the finished outline, degrees.
    static constexpr float kOutlineErrorAllow = 2;
    // Width of every preview piece once the stroke is finished.
    static constexpr float kFinishedPieceWidth = 0.15f;

    // True while a line may be drawn: the level is ready (not preparing, playing, paused or won) and no
    // line has been drawn yet. Without a level controller nothing may be drawn.
    static bool InDrawingPhase();

    // --- fields, in declaration order (scene-set ones are listed in Fields)
    Ref<LineRenderer> pathLineRenderer;
    Ref<EdgeCollider2D> pathEdgeCollider;
    Ref<PolygonCollider2D> pathPolygonCollider;
    Ref<Rigidbody2D> pathRigidbody;
    int posCount = 0;
    Ref<Object> storeLines;
    float colliderAngle = 0;
    std::vector<Vec2> newVerticies;
    std::vector<Vec2> newVerticies2;
    std::vector<Vec2> newVerticies_;
    std::vector<Vec2> newErorVerticies_;
    Ref<Object> path;
    Ref<Object> supportLinePrefab;
    Ref<Object> massCenter;
    Ref<Object> mousePointer;
    Vec2 mousePosition;
    Ref<Object> massCenterClone;
    Ref<Object> clone;
    Vec2 centerOfMass;
    int centerOfMassCount = 0;
    Ref<Collider2D> hit;
    std::vector<Ref<Collider2D>> mouseRay;
    std::vector<std::string> layerMask;  // layer names seen by the finger probes
    bool mouseHit = false;
    bool canDraw = true;
    bool isStartInObject = false;
    Ref<LineRenderer> tempLineRenderer;
    Color colorStart;
    Color colorEnd;
    std::optional<PhysicsMaterial2D> material;  // null: the body's material
    float widthStart = 0;
    float widthEnd = 0;
    float offsetX = 0;
    float offsetY = 0;
    float verticesDistance = 0;
    bool fixedPosition = false;
    bool isPermanent = false;
    float lifeTime = 0;
    ColliderTypeChoices colliderType = ColliderTypeChoices::Polygon_Collider;
    bool showMassCenter = false;
    int massCenterPrecision = 0;
    bool dynamicMass = false;
    float massScale = 1;
    float gravityScale = 0;
    overlapHandlingChoices overlapHandling = overlapHandlingChoices::Follow_The_Edge;
    bool freezeWhileDrawing = false;
    std::string tagCantDraw = "";
    std::vector<std::string> tagsCantdraw;
    float lenghLimit = 0;
    float lineLength = 0;
    bool useCombinedClick = false;
    std::string combinedKey;  // key name, as the input module names keys
    Ref<TargetJoint2D> _mousePointerTargetJoint2D;
    int tempPosCount = 0;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void DrawVisibleLine();
    void CreateNewTempLine(Vec3 startPosition);
    static float AngleOf3Points(Vec2 p1, Vec2 p2, Vec2 p3);

    void StarPrefab();
    void EndDrawing();
    static std::vector<Vec2> OptimizeLine(const std::vector<Vec2>& listPoints, float errorAllow);
    void CalculatesPrevCenterOfMassAndMass(float width);

private:
    void BeginStroke(Vec2 finger);
    bool UnderNoDrawTag() const;
    void UpdateLiveCollider(Vec2 point);
    void BuildCollider(size_t centreCount);
    Vec2 PointerLocal() const;  // the pointer's position relative to the line object
    CircleCollider2D* PointerCircle() const;

    int layerBits_ = 0;  // layerMask as collision bits, resolved at start
};

}  // namespace pv
