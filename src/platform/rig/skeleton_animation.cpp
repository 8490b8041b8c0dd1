// Rig components: the reload sequence, track 0, events, the per-frame advance and drawing.
#include "platform/rig/skeleton_animation.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/painter.h"

namespace pv {

// Plays and draws rigs for two kinds of component. RigControl holds the shared player: Initialize
// loads the data set into the skeleton and starts the animation, Advance moves it on and hands out
// events, and DrawPose paints the result through a map to target pixels. SkeletonAnimation builds
// that map from its transform and the view, SkeletonGraphic from an origin, scale and rotation
// given by its caller. Until Initialize has succeeded with a data set, advancing and drawing do
// nothing.
void RigControl::RigFields(FieldVisitor& f) {
    f("skeletonDataAsset", skeletonDataAsset);
    f("AnimationName", AnimationName);
    f("loop", loop);
    f("timeScale", timeScale);
    f("unscaledTime", unscaledTime);
    f("color", color);
    f("visible", visible);
}

// Passing false keeps a rig that was set up before it awoke, along with its running animation.
void RigControl::RigAwake() {
    Initialize(false);
}

void RigControl::RigEnable(World& w, const Lived& self) {
    if (RigModule* m = w.GetModule<RigModule>()) {
        m->Register(this, self.Life());
        registered_ = true;
    }
}

// Runs on disable and again on destroy; clearing registered_ makes the second call harmless.
void RigControl::RigDisable(World& w) {
    if (RigModule* m = w.GetModule<RigModule>(); m && registered_) m->Unregister(this);
    registered_ = false;
}

// With the flag down, Advance and DrawPose return early until the next Initialize.
void RigControl::ClearState() {
    skeleton_ = Skeleton{};
    initialized_ = false;
}

void RigControl::ClearTracks() {
    skeleton_.ClearTrack();
}

void RigControl::Initialize(bool overwrite) {
    if (initialized_ && !overwrite) return;
    skeleton_.SetData(skeletonDataAsset);
    // Without a data set the rig stays uninitialised, so a later Initialize(false) tries again.
    initialized_ = static_cast<bool>(skeletonDataAsset);
    // The result is not needed: an unknown starting name leaves the rig initialised in its set-up
    // pose, with a warning from Play.
    if (initialized_) Play(AnimationName, loop);
}

// The data set and the starting name must both be in place before Initialize, which reads them
// from the fields. The loop flag is not touched and carries over.
void RigControl::Reload(const RigDataSet& set, const std::string& animationName) {
    SetSkeletonDataAsset(set);
    ClearState();
    ClearTracks();
    SetStartingAnimation(animationName);
    Initialize(true);
}

bool RigControl::SetAnimation(int track, const std::string& name, bool loopIt) {
    if (track != 0) {
        LogWarn(Format("rig '{}': only track 0 plays (asked for track {})", rigObjectName(), track));
        return false;
    }
    // Makes the call work before awake. This first starts AnimationName, which the requested
    // animation then replaces.
    if (!initialized_) Initialize(false);
    return Play(name, loopIt);
}

bool RigControl::Play(const std::string& name, bool loopIt) {
    if (skeleton_.SetAnimation(name, loopIt)) {
        // A success forgets the last warning, so the same unknown name is reported again if it
        // comes back later.
        warnedFor_.clear();
        return true;
    }
    // One warning per unknown name in a row, so a caller asking every frame does not flood the log.
    if (warnedFor_ != name) {
        LogWarn(Format("rig '{}' ({}): no animation '{}', showing the set-up pose", rigObjectName(),
                       skeletonDataAsset.name, name));
        warnedFor_ = name;
    }
    return false;
}

// Ids count up from 1 and are not reused, so removing an old id cannot hit a newer listener.
int RigControl::AddEventListener(std::function<void(const std::string&)> fn) {
    listeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void RigControl::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void RigControl::Advance(float dt) {
    if (!initialized_) return;
    std::vector<std::string> fired;
    // The names are gathered first and delivered after the pose is applied, so listeners see the
    // rig as it stands at the new time.
    skeleton_.Update(dt * timeScale, &fired);
    // A listener may destroy this rig: deliver from a copy and let the module's liveness check guard us.
    auto listeners = listeners_;
    for (const std::string& e : fired)
        for (auto& [id, fn] : listeners)
            fn(e);
}

namespace {

// Points of a shape attachment's outline in attachment space.
std::vector<Vec2> Outline(const RigAttachment& a) {
    std::vector<Vec2> pts;
    switch (a.shape) {
        case RigShape::Polygon:
            return a.points;
        case RigShape::Circle:
        case RigShape::Ellipse: {
            const int n = 32;
            for (int i = 0; i < n; ++i) {
                float t = kPi * 2 * i / n;
                pts.push_back({std::cos(t) * a.width / 2, std::sin(t) * a.height / 2});
            }
            return pts;
        }
        case RigShape::Rect: {
            // The radius is held to half the shorter side, where that side becomes fully round.
            float hw = a.width / 2, hh = a.height / 2, r = std::min({a.radius, hw, hh});
            if (r <= 0) return {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
            const Vec2 centres[4] = {
                {hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}};
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i <= 6; ++i) {
                    // Corner c sweeps from (c - 1) * 90 to c * 90 degrees, starting at the lower
                    // right: c = 0 runs from -90 to 0, from the bottom edge to the right edge.
                    // Seven points per corner make 28.
                    float t = kPi / 2 * (c - 1) + kPi / 2 * i / 6;
                    pts.push_back(centres[c] + Vec2{std::cos(t) * r, std::sin(t) * r});
                }
            return pts;
        }
        case RigShape::Sprite:
            break;
    }
    return pts;
}

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void RigControl::DrawPose(Painter& painter, const Affine& toTarget, Color tint) const {
    if (!initialized_ || !visible) return;
    std::vector<RigDrawItem> items;
    skeleton_.CollectDraws(items);
    const Color base = Mul(color, tint);
    for (const RigDrawItem& it : items) {
        const RigAttachment& a = *it.attachment;
        const Affine m = toTarget * it.world;
        const Color c = Mul(it.color, base);
        if (a.shape == RigShape::Sprite) {
            const float hw = a.width / 2, hh = a.height / 2;
            // Rasterise at the drawn size so the art stays crisp under any scale.
            int pw = std::max(1, static_cast<int>(std::lround(std::hypot(m.a, m.b) * a.width)));
            // The length of the map's second column is the pixels per unit along the rig's y axis,
            // whatever the rotation: height 2 at 50 pixels per unit asks for 100. The minimum of 1
            // keeps a tiny rig from asking for an empty texture.
            int ph = std::max(1, static_cast<int>(std::lround(std::hypot(m.c, m.d) * a.height)));
            SDL_Texture* tex = painter.SvgTexture(a.sprite, pw, ph);
            if (!tex) continue;
            // Art is y down, rig space y up: the top of the picture is at +hh.
            std::vector<Vertex> v = {{m.Apply({-hw, hh}), c, {0, 0}},
                                     {m.Apply({hw, hh}), c, {1, 0}},
                                     {m.Apply({hw, -hh}), c, {1, 1}},
                                     {m.Apply({-hw, -hh}), c, {0, 1}}};
            painter.DrawGeometry(v, {0, 1, 2, 0, 2, 3}, tex);
            continue;
        }
        std::vector<Vec2> pts = Outline(a);
        // Fewer than three points enclose no area.
        if (pts.size() < 3) continue;
        std::vector<Vertex> v;
        std::vector<int> idx;
        // The fill is a triangle fan around the mean of the points, so the outline must be fully
        // visible from there, as it is in a convex shape.
        Vec2 centre{};
        for (Vec2 p : pts)
            centre += p;
        centre = centre / static_cast<float>(pts.size());
        v.push_back({m.Apply(centre), Mul(a.fill, c), {}});
        for (Vec2 p : pts)
            v.push_back({m.Apply(p), Mul(a.fill, c), {}});
        const int n = static_cast<int>(pts.size());
        for (int i = 0; i < n; ++i) {
            idx.push_back(0);
            idx.push_back(1 + i);
            // The remainder closes the fan: with 4 points, the last triangle joins vertex 4 back
            // to vertex 1.
            idx.push_back(1 + (i + 1) % n);
        }
        painter.DrawGeometry(v, idx);
        if (a.stroke && a.strokeWidth > 0) {
            std::vector<Vec2> line;
            for (Vec2 p : pts)
                line.push_back(m.Apply(p));
            // The outline is already in target pixels, so the width must be scaled to match. The
            // root of the determinant averages the two axes: scales 2 and 8 give sqrt(16) = 4.
            float w = a.strokeWidth * std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
            Color sc = Mul(*a.stroke, c);
            painter.DrawPolyline(line, w, w, sc, sc, true, 4);
        }
    }
}

void SkeletonAnimation::Fields(FieldVisitor& f) {
    Renderer::Fields(f);
    RigFields(f);
    f("maskInteraction", maskInteraction);
}

Affine SkeletonAnimation::RigToWorld() const {
    const Transform& t = transform();
    const Vec3 p = t.position(), s = t.lossyScale();
    return Affine::FromTRS(p.x, p.y, t.rotation(), s.x, s.y);
}

// A rig with nothing to show reports an empty box at its object's position.
Bounds2D SkeletonAnimation::bounds() const {
    Vec2 mn, mx;
    if (!initialized() || !skeleton().Bounds(mn, mx)) {
        Vec2 p = transform().position().xy();
        return {p, p};
    }
    const Affine m = RigToWorld();
    Bounds2D b{m.Apply(mn), m.Apply(mn)};
    // Rotation can make any corner the extreme one, so all four are mapped; a 1 by 1 box turned 45
    // degrees becomes about 1.41 wide.
    for (Vec2 c : {Vec2{mn.x, mn.y}, Vec2{mx.x, mn.y}, Vec2{mx.x, mx.y}, Vec2{mn.x, mx.y}}) {
        Vec2 w = m.Apply(c);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y)};
    }
    return b;
}

void SkeletonAnimation::Draw(Painter& painter) {
    if (!initialized() || !visible) return;
    const View& view = painter.view();
    // World to target: scale by pixels per unit, flip y, offset; composed with the object's placement.
    const Vec2 o = view.WorldToTarget({0, 0}), ex = view.WorldToTarget({1, 0}),
               ey = view.WorldToTarget({0, 1});
    // Mapping the origin and the two unit points reveals the view's whole affine map: the
    // differences are its columns and the mapped origin its offset.
    const Affine worldToTarget{ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y};
    const Affine m = worldToTarget * RigToWorld();
    DrawMasked(painter, maskInteraction, view.WorldToTarget(bounds()),
               [&] { DrawPose(painter, m, Color::White()); });
}

void SkeletonGraphic::Fields(FieldVisitor& f) {
    RigFields(f);
    f("pixelsPerUnit", pixelsPerUnit);
    f("sortingOrder", sortingOrder);
    f("maskInteraction", maskInteraction);
}

// The negative y scale flips the picture upright and the negated angle keeps positive rotation
// counter-clockwise on screen: at 90 degrees the rig's x axis maps to (0, -scale), which points
// up.
void SkeletonGraphic::Draw(Painter& painter, Vec2 originTarget, float scale, float rotation, Color tint) {
    // Rig space is y up; target space is y down.
    Affine m = Affine::FromTRS(originTarget.x, originTarget.y, -rotation, scale, -scale);
    DrawPose(painter, m, tint);
}

}  // namespace pv
