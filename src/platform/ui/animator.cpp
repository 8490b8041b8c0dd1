// Animator playback and its data format.
#include "platform/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"

namespace pv {

namespace {

// Plays named keyframe states on an object and its descendants, and converts those states to and
// from JSON. Play or OnEnable chooses a state, Begin sets the time and writes the first values,
// and Tick moves the time on and calls Evaluate, which samples each track and writes to its
// target. The playing state is remembered by name and looked up again at each use, so no pointer
// into the states list is kept; when the name matches nothing, Tick and Evaluate do nothing.
const char* PropertyName(AnimProperty p) {
    switch (p) {
        case AnimProperty::Scale:
            return "scale";
        case AnimProperty::Rotation:
            return "rotation";
        case AnimProperty::Position:
            return "position";
        case AnimProperty::Alpha:
            return "alpha";
    }
    return "scale";
}

// Compares against PropertyName, so reading and writing share one spelling. A new property has to
// be added to this list as well as to that switch. Matching is case-sensitive.
AnimProperty PropertyFromName(const std::string& name) {
    for (AnimProperty p :
         {AnimProperty::Scale, AnimProperty::Rotation, AnimProperty::Position, AnimProperty::Alpha})
        if (name == PropertyName(p)) return p;
    throw std::invalid_argument("unknown animated property '" + name +
                                "' (scale, rotation, position, alpha)");
}

// A single number fills both axes for scale, so 1.15 becomes (1.15, 1.15), and x alone for the
// rest, so position 40 becomes (40, 0). A pair is accepted for any property, though rotation and
// alpha use just its x.
Vec2 KeyValue(const nlohmann::json& v, AnimProperty p) {
    if (v.is_number()) {
        float f = v.get<float>();
        return p == AnimProperty::Scale ? Vec2{f, f} : Vec2{f, 0};
    }
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        return {v[0].get<float>(), v[1].get<float>()};
    throw std::invalid_argument("a key value is a number or [x, y]");
}

}  // namespace

// Needs keys in ascending time order, which from_json establishes. Outside the keyed range the
// nearest end value holds.
Vec2 AnimTrack::Evaluate(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t; the two range checks above ensure that it exists and has a
    // key before it. With keys at 0, 0.3 and 0.6, t = 0.45 blends the last two at f = 0.5.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (t - a.time) / span : 1;
    // Flattens the blend near both keys: 0.25 becomes about 0.156, while 0.5 stays 0.5.
    if (smooth) f = f * f * (3 - 2 * f);
    return Vec2::Lerp(a.value, b.value, f);
}

// The latest last key among the tracks, in state time before speed is applied; 0 when there are no
// keys.
float AnimState::length() const {
    float l = 0;
    for (auto& t : tracks)
        if (!t.keys.empty()) l = std::max(l, t.keys.back().time);
    return l;
}

// Leaves out speed, path and smooth at their defaults, which from_json fills in again.
void to_json(nlohmann::json& j, const AnimState& s) {
    j = nlohmann::json::object();
    j["name"] = s.name;
    j["loop"] = s.loop;
    if (s.speed != 1) j["speed"] = s.speed;
    j["tracks"] = nlohmann::json::array();
    for (auto& t : s.tracks) {
        nlohmann::json tj{{"property", PropertyName(t.property)}};
        if (!t.path.empty()) tj["path"] = t.path;
        if (t.smooth) tj["smooth"] = true;
        tj["keys"] = nlohmann::json::array();
        for (auto& k : t.keys) {
            // Equal scale axes collapse to one number, which KeyValue spreads back over both;
            // position is written as a pair even when y is 0.
            bool vec = t.property == AnimProperty::Position ||
                       (t.property == AnimProperty::Scale && k.value.x != k.value.y);
            tj["keys"].push_back(vec ? nlohmann::json{k.time, {k.value.x, k.value.y}}
                                     : nlohmann::json{k.time, k.value.x});
        }
        j["tracks"].push_back(std::move(tj));
    }
}

// Starts from a fresh state, so nothing of the old contents survives. A missing name, property or
// keys entry throws, while missing tracks give an empty state.
void from_json(const nlohmann::json& j, AnimState& s) {
    s = AnimState{};
    s.name = j.at("name").get<std::string>();
    s.loop = j.value("loop", false);
    s.speed = j.value("speed", 1.0f);
    for (auto& tj : j.value("tracks", nlohmann::json::array())) {
        AnimTrack t;
        t.property = PropertyFromName(tj.at("property").get<std::string>());
        t.path = tj.value("path", std::string());
        t.smooth = tj.value("smooth", false);
        for (auto& kj : tj.at("keys")) {
            if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number())
                throw std::invalid_argument("a key is [time, value]");
            t.keys.push_back({kj[0].get<float>(), KeyValue(kj[1], t.property)});
        }
        // Stable, so two keys at the same time keep their data order and make a jump: [0.5, 0]
        // then [0.5, 1] switches from 0 to 1 at 0.5.
        std::stable_sort(t.keys.begin(), t.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
        s.tracks.push_back(std::move(t));
    }
}

// With duplicate names the first one wins. The pointer is valid until the states list changes.
const AnimState* Animator::Find(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::OnEnable() {
    if (auto* ui = world().GetModule<UiModule>()) ui->AddAnimator(this);
    if (!pending_.empty()) {
        // Emptied as it is taken, so a request made while disabled wins over the default state
        // once; the next enable goes back to the default.
        std::string name = std::exchange(pending_, {});
        if (const AnimState* s = Find(name)) Begin(*s, pendingTime_);
        return;
    }
    if (const AnimState* s = Find(defaultState)) Begin(*s, 0);
}

void Animator::OnDisable() {
    if (auto* ui = world().GetModule<UiModule>()) ui->RemoveAnimator(this);
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    const AnimState* s = Find(stateName);
    if (!s) {
        LogWarn(Format("animator '{}': no state '{}'", gameObject()->Path(), stateName));
        return;
    }
    // NaN stands for "no time given", which lets an explicit 0 mean a restart.
    bool restart = !std::isnan(normalizedTime);
    float start = restart ? Clamp01(normalizedTime) : 0.0f;
    if (!isActiveAndEnabled()) {
        pending_ = stateName;
        pendingTime_ = start;
        return;
    }
    // This also applies to a state that has played to its end: it keeps holding there, and
    // replaying it takes an explicit time such as 0.
    if (stateName == current_ && !restart) return;
    Begin(*s, start);
}

// Turns the fraction into seconds, so 0.5 of a 0.6 s state starts at 0.3. Evaluating right away
// shows the new state without waiting for the next Tick.
void Animator::Begin(const AnimState& s, float normalizedTime) {
    current_ = s.name;
    time_ = normalizedTime * s.length();
    Evaluate();
}

bool Animator::finished() const {
    const AnimState* s = Find(current_);
    return s && !s->loop && time_ >= s->length();
}

void Animator::Tick(float scaledDt, float unscaledDt) {
    const AnimState* s = Find(current_);
    if (!s) return;
    float dt = (unscaledTime ? unscaledDt : scaledDt) * s->speed;
    float len = s->length();
    time_ += dt;
    if (s->loop && len > 0) {
        // Carries the overshoot into the next round: 0.65 in a 0.6 s loop goes on at 0.05. A
        // length of 0 is kept out, as fmod by 0 gives NaN.
        time_ = std::fmod(time_, len);
    } else if (time_ > len) {
        time_ = len;
    }
    // Runs even when a state has ended, so its held values overwrite other changes to the same
    // properties on each tick.
    Evaluate();
}

void Animator::Evaluate() {
    const AnimState* s = Find(current_);
    if (!s) return;
    for (auto& track : s->tracks) {
        Object* target = gameObject();
        if (!track.path.empty()) {
            Transform* t = transform().Find(track.path);
            // A path that finds no descendant skips its own track; the others still play.
            if (!t) continue;
            target = &t->gameObject();
        }
        Vec2 v = track.Evaluate(time_);
        Transform& tr = target->transform();
        switch (track.property) {
            case AnimProperty::Scale:
                tr.SetLocalScale({v.x, v.y, tr.localScale().z});
                break;
            case AnimProperty::Rotation:
                tr.SetLocalRotation(v.x);
                break;
            case AnimProperty::Position:
                if (auto* rt = target->GetComponent<RectTransform>()) {
                    rt->SetAnchoredPosition(v);
                } else {
                    tr.SetLocalPosition({v.x, v.y, tr.localPosition().z});
                }
                break;
            case AnimProperty::Alpha: {
                auto* group = target->GetComponent<CanvasGroup>();
                if (!group) group = target->AddComponent<CanvasGroup>();
                group->alpha = Clamp01(v.x);
                break;
            }
        }
    }
}

}  // namespace pv
