// A live rig: the pose of one rig data set, its one animation track, and the world placement of its parts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rig/rig_data.h"

namespace pv {

// 2-D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine FromTRS(float x, float y, float degrees, float sx, float sy);
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const;  // this after o
};

// A skeleton data set as scenes name it: a rig file and the skin worn, "dog:3" (rig "dog", skin "3").
struct RigDataSet {
    std::shared_ptr<const RigData> data;
    std::string skin;
    std::string name;  // as written, for dumps and copies
    explicit operator bool() const { return data != nullptr; }
    bool operator==(const RigDataSet& o) const { return data == o.data && skin == o.skin; }
};

struct RigDrawItem {
    const RigAttachment* attachment = nullptr;
    Affine world;  // attachment space to rig space (the rig's object transform comes on top)
    Color color;
    int slot = 0;
};

class Skeleton {
public:
    // Replaces the data set; the pose becomes the set-up pose with no animation.
    void SetData(const RigDataSet& set);
    const RigDataSet& data() const { return set_; }

    void SetToSetupPose();
    // Plays `name` on the one track from its start. An empty name clears the track; an unknown name
    // clears it too and returns false so the caller can warn. The pose is applied at once.
    bool SetAnimation(const std::string& name, bool loop);
    void ClearTrack();
    // Advances the track by `dt` seconds and applies the pose; events passed over are appended to `fired`.
    void Update(float dt, std::vector<std::string>* fired = nullptr);
    // Poses the current animation at the current track time.
    void Apply();

    const RigAnimation* animation() const { return anim_; }
    const std::string& animationName() const { return animName_; }
    float trackTime() const { return time_; }
    bool loop() const { return loop_; }
    bool complete() const { return complete_; }
    const std::string& activeSkin() const;

    // Bone values after the last Apply.
    struct BonePose {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        Affine world;
    };
    const std::vector<BonePose>& bones() const { return bones_; }
    const Affine* BoneWorld(const std::string& bone) const;
    // The attachment name each slot shows after the last Apply (empty: hidden) and its colour.
    const std::string& SlotAttachment(int slot) const { return slotAttachment_[slot]; }
    Color SlotColor(int slot) const { return slotColor_[slot]; }

    // The visible attachments in draw order.
    void CollectDraws(std::vector<RigDrawItem>& out) const;
    // Axis-aligned bounds of the visible attachments in rig space; false when nothing is visible.
    bool Bounds(Vec2& min, Vec2& max) const;

private:
    void ComputeWorld();
    RigDataSet set_;
    const RigAnimation* anim_ = nullptr;
    std::string animName_;
    float time_ = 0;
    bool loop_ = true;
    bool complete_ = false;
    std::vector<BonePose> bones_;
    std::vector<std::string> slotAttachment_;
    std::vector<Color> slotColor_;
};

}  // namespace pv
