// Rig components: SkeletonAnimation (a rig in the scene) and SkeletonGraphic (a rig on a UI canvas).
// Both carry the same player (RigControl); they differ only in where they are drawn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/renderer.h"
#include "platform/rig/rig_module.h"
#include "platform/rig/skeleton.h"

namespace pv {

class Painter;

class RigControl {
public:
    virtual ~RigControl() = default;

    // Scene-set values.
    RigDataSet skeletonDataAsset;
    std::string AnimationName;  // the starting animation; empty: the set-up pose
    bool loop = true;
    float timeScale = 1;
    bool unscaledTime = false;
    Color color = Color::White();
    bool visible = true;

    // --- the operations the game uses
    void SetSkeletonDataAsset(const RigDataSet& set) { skeletonDataAsset = set; }
    // Drops the live pose and tracks; nothing shows until Initialize.
    void ClearState();
    void ClearTracks();
    void SetStartingAnimation(const std::string& name) { AnimationName = name; }
    // Builds the rig from the data set (anew when `overwrite`) and poses the starting animation at once,
    // so a reload shows its new picture in the same frame.
    void Initialize(bool overwrite);
    // The whole reload: new data set, cleared state and tracks, starting animation, initialised now.
    void Reload(const RigDataSet& set, const std::string& animationName);
    // Plays on track 0 (the only track); false for an unknown name, which shows the set-up pose.
    bool SetAnimation(int track, const std::string& name, bool loopIt);
    void SetVisible(bool on) { visible = on; }

    // Events keyed in the playing animation, delivered after the frame's advance.
    int AddEventListener(std::function<void(const std::string&)> fn);
    void RemoveEventListener(int id);

    const Skeleton& skeleton() const { return skeleton_; }
    bool initialized() const { return initialized_; }
    // Advances the track (the rig module calls this once a frame).
    void Advance(float dt);
    // Draws the pose with `rigToTarget` mapping rig units to target pixels (y down).
    void DrawPose(Painter& painter, const Affine& rigToTarget, Color tint) const;

protected:
    void RigFields(FieldVisitor& f);
    void RigAwake();
    void RigEnable(World& w, const Lived& self);
    void RigDisable(World& w);
    virtual const std::string& rigObjectName() const = 0;

private:
    bool Play(const std::string& name, bool loopIt);
    Skeleton skeleton_;
    bool initialized_ = false;
    bool registered_ = false;
    std::string warnedFor_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
    int nextListener_ = 1;
};

class SkeletonAnimation : public Renderer, public RigControl {
public:
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    void Fields(FieldVisitor& f) override;
    void Awake() override { RigAwake(); }
    void OnEnable() override { RigEnable(world(), *this); }
    void OnDisable() override { RigDisable(world()); }
    void OnDestroy() override { RigDisable(world()); }

    void SetSortingOrder(int order) { sortingOrder = order; }
    void SetMaskInteraction(SpriteMaskInteraction m) { maskInteraction = m; }
    // The rig's world placement: its object's position, rotation and scale.
    Affine RigToWorld() const;

    void Draw(Painter& painter) override;
    Bounds2D bounds() const override;

protected:
    const std::string& rigObjectName() const override { return gameObject()->name; }
};

// A UI rig. The canvas draws it in UI order, as if it were a graphic on its object, through Draw: the
// rig's origin at the object's pivot, `pixelsPerUnit` canvas units per rig unit times the object's scale.
// It never takes the pointer; sortingOrder only matters where a rig is drawn outside a canvas.
class SkeletonGraphic : public Component, public RigControl {
public:
    float pixelsPerUnit = 100;
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    void Fields(FieldVisitor& f) override;
    void Awake() override { RigAwake(); }
    void OnEnable() override { RigEnable(world(), *this); }
    void OnDisable() override { RigDisable(world()); }
    void OnDestroy() override { RigDisable(world()); }

    void SetSortingOrder(int order) { sortingOrder = order; }
    void SetMaskInteraction(SpriteMaskInteraction m) { maskInteraction = m; }
    // Draws with the rig origin at `originTarget` (target px) and `scale` target px per rig unit.
    void Draw(Painter& painter, Vec2 originTarget, float scale, float rotation = 0,
              Color tint = Color::White());

protected:
    const std::string& rigObjectName() const override { return gameObject()->name; }
};

}  // namespace pv
