// Posing a rig: set-up pose, keyed channels at the track time, bone world maps and the draw list.
#include "platform/rig/skeleton.h"

#include <cmath>

namespace pv {

// Computes a rig's pose in layers: SetToSetupPose rebuilds bones and slots from the data, Apply
// puts the animation's keyed values on top, and ComputeWorld turns the local bone values into
// world maps. Update moves the track time, gathers the events passed and then calls Apply.
// CollectDraws joins the posed slots with the active skin's attachments, and Bounds measures that
// same list. bones_ runs parallel to the data's bones, and the two slot vectors run parallel to
// its slots.
Affine Affine::FromTRS(float x, float y, float degrees, float sx, float sy) {
    float r = degrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

// The offset of `o` goes through this map's linear part before this offset is added: scale 2 at x
// = 10 applied to a child at x = 1 gives 2 * 1 + 10 = 12.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

void Skeleton::SetData(const RigDataSet& set) {
    set_ = set;
    // anim_ points into the previous data set, and activeSkin reads it, so it must be dropped
    // before the pose is rebuilt.
    anim_ = nullptr;
    animName_.clear();
    time_ = 0;
    complete_ = false;
    SetToSetupPose();
}

// An animation that names a skin overrides the worn one while it is on the track, for slot colours
// as well as attachments.
const std::string& Skeleton::activeSkin() const {
    return (anim_ && !anim_->skin.empty()) ? anim_->skin : set_.skin;
}

// Rebuilds from scratch because Apply adds to and multiplies these values; without the reset,
// offsets would pile up frame after frame.
void Skeleton::SetToSetupPose() {
    bones_.clear();
    slotAttachment_.clear();
    slotColor_.clear();
    if (!set_.data) return;
    const RigData& d = *set_.data;
    for (const RigBone& b : d.bones)
        bones_.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY, {}});
    const std::string& skin = activeSkin();
    auto sk = d.skins.find(skin);
    for (const RigSlot& s : d.slots) {
        slotAttachment_.push_back(s.attachment);
        Color c = s.color;
        // A colour the skin gives for this slot's name replaces the slot's own; an unknown skin
        // leaves the slot colours as they are.
        if (sk != d.skins.end())
            if (auto it = sk->second.colors.find(s.name); it != sk->second.colors.end()) c = it->second;
        slotColor_.push_back(c);
    }
    ComputeWorld();
}

bool Skeleton::SetAnimation(const std::string& name, bool loop) {
    ClearTrack();
    // An empty name is a successful clear; a real name without data is a failure.
    if (name.empty() || !set_.data) return name.empty();
    const RigAnimation* a = set_.data->FindAnimation(name);
    if (!a) return false;
    anim_ = a;
    animName_ = name;
    loop_ = loop;
    Apply();
    return true;
}

void Skeleton::ClearTrack() {
    anim_ = nullptr;
    animName_.clear();
    time_ = 0;
    complete_ = false;
    SetToSetupPose();
}

void Skeleton::Update(float dt, std::vector<std::string>* fired) {
    if (!anim_) return;
    const float before = time_;
    const float dur = anim_->duration;
    float after = before + dt;
    // The start is normally left out because the previous update has already covered it;
    // includeFrom lets an event keyed at 0 be reported.
    auto fireBetween = [&](float from, float to, bool includeFrom) {
        if (!fired) return;
        for (const RigEvent& e : anim_->events)
            if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to) fired->push_back(e.name);
    };
    // A looping animation without length also takes this branch, since the wrap below would never
    // end when subtracting 0.
    if (!loop_ || dur <= 0) {
        if (complete_) return;
        if (after >= dur) {
            after = dur;
            complete_ = true;
        }
        fireBetween(before, after, before == 0);
        time_ = after;
    } else {
        // Events on a loop fire once per pass, also when one frame spans the wrap.
        fireBetween(before, std::min(after, dur), before == 0);
        // With duration 1, a step of 0.3 from 0.9 reaches 1.2: events after 0.9 up to 1 come
        // first, then those from 0 to 0.2, and the track rests at 0.2.
        float t = after;
        while (t >= dur) {
            t -= dur;
            fireBetween(0, std::min(t, dur), true);
        }
        time_ = t;
    }
    Apply();
}

void Skeleton::Apply() {
    SetToSetupPose();
    if (!anim_ || !set_.data) return;
    const float t = time_;
    // Rotation and translation keys are offsets from the set-up pose and scale keys are factors,
    // while the slot colours below replace what was there.
    for (const auto& [bi, tl] : anim_->bones) {
        BonePose& p = bones_[bi];
        if (!tl.rotate.empty()) p.rotation += SampleKeys(tl.rotate, t);
        if (!tl.translate.empty()) {
            Vec2 v = SampleKeys(tl.translate, t);
            p.x += v.x;
            p.y += v.y;
        }
        if (!tl.scale.empty()) {
            Vec2 v = SampleKeys(tl.scale, t);
            p.scaleX *= v.x;
            p.scaleY *= v.y;
        }
    }
    for (const auto& [si, tl] : anim_->slots) {
        if (!tl.color.empty()) slotColor_[si] = SampleKeys(tl.color, t);
        if (!tl.attachment.empty()) {
            // Attachment keys always hold: before the first key the set-up attachment shows.
            int k = KeyAt(tl.attachment, t);
            // A key without a value stores an empty name, which hides the slot.
            if (k >= 0) slotAttachment_[si] = tl.attachment[k].value.value_or("");
        }
    }
    ComputeWorld();
}

void Skeleton::ComputeWorld() {
    if (!set_.data) return;
    const auto& defs = set_.data->bones;
    for (size_t i = 0; i < bones_.size(); ++i) {
        BonePose& p = bones_[i];
        Affine local = Affine::FromTRS(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
        // Reads the parent's map from this same pass, so the data must list a parent before its
        // children.
        p.world = defs[i].parent >= 0 ? bones_[defs[i].parent].world * local : local;
    }
}

// The result points into bones_, which is rebuilt whenever the rig is posed, so use it at once
// rather than keep it.
const Affine* Skeleton::BoneWorld(const std::string& bone) const {
    if (!set_.data) return nullptr;
    int i = set_.data->FindBone(bone);
    return i >= 0 ? &bones_[i].world : nullptr;
}

// Appends in slot order without clearing `out`; slots with no attachment or no opacity are left
// out.
void Skeleton::CollectDraws(std::vector<RigDrawItem>& out) const {
    if (!set_.data) return;
    const RigData& d = *set_.data;
    const std::string& skin = activeSkin();
    for (size_t s = 0; s < d.slots.size(); ++s) {
        const RigAttachment* a = d.FindAttachment(skin, static_cast<int>(s), slotAttachment_[s]);
        if (!a || slotColor_[s].a <= 0) continue;
        Affine local = Affine::FromTRS(a->x, a->y, a->rotation, a->scaleX, a->scaleY);
        out.push_back({a, bones_[d.slots[s].bone].world * local, slotColor_[s], static_cast<int>(s)});
    }
}

bool Skeleton::Bounds(Vec2& mn, Vec2& mx) const {
    std::vector<RigDrawItem> items;
    CollectDraws(items);
    bool any = false;
    for (const auto& it : items) {
        const RigAttachment& a = *it.attachment;
        std::vector<Vec2> corners;
        if (a.shape == RigShape::Polygon) {
            corners = a.points;
        } else {
            float hw = a.width / 2, hh = a.height / 2;
            corners = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        }
        for (Vec2 c : corners) {
            Vec2 w = it.world.Apply(c);
            // The first corner seeds both limits, so whatever the caller passed in has no
            // influence.
            if (!any) mn = mx = w;
            mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
            mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
            any = true;
        }
    }
    return any;
}

}  // namespace pv
