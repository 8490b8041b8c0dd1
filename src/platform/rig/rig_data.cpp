// Parsing and sampling of rig data.
#include "platform/rig/rig_data.h"

#include <algorithm>

namespace pv {
namespace {

using nlohmann::json;

// The member `key` of `j`, or `fallback` when there is none: a reference, so a subtree is never copied.
const json& Member(const json& j, const char* key, const json& fallback) {
    auto it = j.find(key);
    return it != j.end() ? *it : fallback;
}

// Static, because Member may return this object by reference and the callers go on iterating it
// after the call.
const json& EmptyObject() {
    static const json kEmpty = json::object();
    return kEmpty;
}

const json& EmptyArray() {
    static const json kEmpty = json::array();
    return kEmpty;
}

// A value of the wrong type counts as missing: "x": "2" yields the fallback and no error.
float Num(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return (it != j.end() && it->is_number()) ? it->get<float>() : fallback;
}

Color ColorOf(const json& j) {
    if (j.is_string()) return Color::FromHex(j.get<std::string>());
    Color c;
    from_json(j, c);
    return c;
}

bool CurveOf(const json& key, RigCurve& out, std::string& error) {
    auto it = key.find("curve");
    if (it == key.end()) {
        out = RigCurve::Linear;
        return true;
    }
    // A curve that is not a string becomes an empty name, which matches no branch and ends in the
    // error.
    const std::string c = it->is_string() ? it->get<std::string>() : "";
    if (c == "linear")
        out = RigCurve::Linear;
    else if (c == "stepped")
        out = RigCurve::Stepped;
    else if (c == "smooth")
        out = RigCurve::Smooth;
    else {
        error = "unknown curve '" + c + "'";
        return false;
    }
    return true;
}

// Shared by all channels: `read` turns one JSON key into the channel's value, while time, curve
// and order are handled here. `duration` is only ever raised, so after several calls it holds the
// latest key time of them all.
template <class V, class Read>
bool ParseKeys(const json& arr, std::vector<RigKey<V>>& out, float& duration, std::string& error, Read read) {
    if (!arr.is_array()) {
        error = "keys must be an array";
        return false;
    }
    for (const auto& k : arr) {
        if (!k.is_object()) {
            error = "a key must be an object";
            return false;
        }
        RigKey<V> key;
        key.time = Num(k, "time", 0);
        if (!CurveOf(k, key.curve, error)) return false;
        key.value = read(k);
        duration = std::max(duration, key.time);
        out.push_back(std::move(key));
    }
    // KeyAt stops at the first key later than the asked time, so the keys must be in order. The
    // sort is stable: of two keys at 0.5, the one written later in the file wins at 0.5.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return true;
}

bool ParseAttachment(const json& j, RigAttachment& a, std::string& error) {
    if (!j.is_object()) {
        error = "an attachment must be an object";
        return false;
    }
    a.x = Num(j, "x", 0);
    a.y = Num(j, "y", 0);
    a.rotation = Num(j, "rotation", 0);
    a.scaleX = Num(j, "scaleX", 1);
    a.scaleY = Num(j, "scaleY", 1);
    a.width = Num(j, "width", 1);
    a.height = Num(j, "height", 1);
    a.radius = Num(j, "radius", 0);
    if (j.contains("fill")) a.fill = ColorOf(j["fill"]);
    if (j.contains("stroke")) a.stroke = ColorOf(j["stroke"]);
    // The default depends on the stroke read just above: 0.05 when there is one, otherwise 0.
    a.strokeWidth = Num(j, "strokeWidth", a.stroke ? 0.05f : 0.0f);
    // A sprite wins over a shape: with both present, "shape" is never read.
    if (j.contains("sprite")) {
        a.shape = RigShape::Sprite;
        a.sprite = j["sprite"].get<std::string>();
        return true;
    }
    const std::string shape = j.value("shape", "");
    if (shape == "circle") {
        a.shape = RigShape::Circle;
        // Width and height follow from the radius, replacing the values read above: radius 0.5
        // gives a 1 x 1 circle.
        a.width = a.height = a.radius * 2;
    } else if (shape == "ellipse") {
        a.shape = RigShape::Ellipse;
    } else if (shape == "rect") {
        a.shape = RigShape::Rect;
    } else if (shape == "polygon") {
        a.shape = RigShape::Polygon;
        const json& p = Member(j, "points", EmptyArray());
        // The list is flat, so six numbers make three corners: [0, 0, 2, 0, 1, 3] becomes (0, 0),
        // (2, 0), (1, 3). An odd count would leave an x without its y.
        if (!p.is_array() || p.size() < 6 || p.size() % 2 != 0) {
            error = "a polygon needs at least three x, y pairs";
            return false;
        }
        for (size_t i = 0; i + 1 < p.size(); i += 2)
            a.points.push_back({p[i].get<float>(), p[i + 1].get<float>()});
    } else {
        error = "an attachment needs \"sprite\" or a known \"shape\" (got '" + shape + "')";
        return false;
    }
    return true;
}

// Checks slot names against `d`, so the slots must already be parsed. On failure the skin may be
// partly filled, and the caller drops the whole rig.
bool ParseSkin(const json& j, const RigData& d, RigSkin& skin, std::string& error) {
    if (!j.is_object()) {
        error = "a skin must be an object";
        return false;
    }
    // Either key selects the split form, and the other top-level names are then ignored. Without
    // both, every top-level name is taken as a slot.
    const bool split = j.contains("attachments") || j.contains("colors");
    const json& atts = split ? Member(j, "attachments", EmptyObject()) : j;
    for (auto& [slotName, entries] : atts.items()) {
        if (d.FindSlot(slotName) < 0) {
            error = "unknown slot '" + slotName + "'";
            return false;
        }
        for (auto& [attName, aj] : entries.items()) {
            RigAttachment a;
            if (!ParseAttachment(aj, a, error)) {
                // Each level puts its own place in front of the message, giving for example "skin
                // '3': head/head: an attachment must be an object".
                error = slotName + "/" + attName + ": " + error;
                return false;
            }
            skin.attachments[slotName][attName] = std::move(a);
        }
    }
    if (split && j.contains("colors")) {
        for (auto& [slotName, cj] : j["colors"].items()) {
            if (d.FindSlot(slotName) < 0) {
                error = "colour of unknown slot '" + slotName + "'";
                return false;
            }
            skin.colors[slotName] = ColorOf(cj);
        }
    }
    return true;
}

// Turns bone and slot names into indices and checks the skin name, so bones, slots and skins must
// all be in `d` before this runs.
bool ParseAnimation(const json& j, const RigData& d, RigAnimation& anim, std::string& error) {
    if (!j.is_object()) {
        error = "an animation must be an object";
        return false;
    }
    float duration = 0;
    anim.skin = j.value("skin", "");
    if (!anim.skin.empty() && !d.skins.count(anim.skin)) {
        error = "unknown skin '" + anim.skin + "'";
        return false;
    }
    for (auto& [boneName, tj] : Member(j, "bones", EmptyObject()).items()) {
        int b = d.FindBone(boneName);
        if (b < 0) {
            error = "unknown bone '" + boneName + "'";
            return false;
        }
        // Keyed by position in d.bones, so reordering the bones after parsing would attach the
        // timelines to the wrong ones.
        RigBoneTimelines& t = anim.bones[b];
        // Builds a reader for a two-part key. The fallback is the neutral value, 0 for translate
        // and 1 for scale, so {"x": 2} reads as (2, 0) or (2, 1) and leaves y unchanged. The inner
        // lambda captures by copy because it outlives this call's parameters.
        auto vec = [](const char* dx, const char* dy, float fallback) {
            return [=](const json& k) { return Vec2{Num(k, dx, fallback), Num(k, dy, fallback)}; };
        };
        if (tj.contains("rotate") && !ParseKeys(tj["rotate"], t.rotate, duration, error,
                                                [](const json& k) { return Num(k, "value", 0); }))
            return false;
        if (tj.contains("translate") &&
            !ParseKeys(tj["translate"], t.translate, duration, error, vec("x", "y", 0)))
            return false;
        if (tj.contains("scale") && !ParseKeys(tj["scale"], t.scale, duration, error, vec("x", "y", 1)))
            return false;
    }
    for (auto& [slotName, tj] : Member(j, "slots", EmptyObject()).items()) {
        int s = d.FindSlot(slotName);
        if (s < 0) {
            error = "unknown slot '" + slotName + "'";
            return false;
        }
        RigSlotTimelines& t = anim.slots[s];
        if (tj.contains("attachment") &&
            !ParseKeys(tj["attachment"], t.attachment, duration, error, [](const json& k) {
                // A key with a null name or none at all is kept as an empty optional, which hides
                // the slot from that time on.
                auto it = k.find("name");
                return (it == k.end() || it->is_null()) ? std::optional<std::string>{}
                                                        : std::optional<std::string>{it->get<std::string>()};
            }))
            return false;
        if (tj.contains("color") && !ParseKeys(tj["color"], t.color, duration, error, [](const json& k) {
                return k.contains("color") ? ColorOf(k["color"]) : Color::White();
            }))
            return false;
    }
    for (const auto& ej : Member(j, "events", EmptyArray())) {
        RigEvent e{Num(ej, "time", 0), ej.value("name", "")};
        duration = std::max(duration, e.time);
        anim.events.push_back(std::move(e));
    }
    // Events at the same time keep their order in the file.
    std::stable_sort(anim.events.begin(), anim.events.end(),
                     [](const RigEvent& a, const RigEvent& b) { return a.time < b.time; });
    // An explicit duration wins, even when it is shorter than the last key. Otherwise the latest
    // key or event decides: keys up to 1.2 and an event at 1.5 give 1.5.
    anim.duration = Num(j, "duration", duration);
    return true;
}

float Ease(RigCurve c, float t) {
    // Smoothstep, flat at both ends: 0.25 becomes 0.0625 x 2.5 = 0.15625, and 0.5 stays 0.5.
    if (c == RigCurve::Smooth) return t * t * (3 - 2 * t);
    return t;
}

// Interpolation weight between key i and key i + 1 at `time`; 0 when the key holds (stepped) or is last.
template <class V>
float Weight(const std::vector<RigKey<V>>& keys, int i, float time) {
    // The curve of the earlier key shapes the whole span up to the next one; the later key's curve
    // has no say in it.
    if (i + 1 >= static_cast<int>(keys.size()) || keys[i].curve == RigCurve::Stepped) return 0;
    float span = keys[i + 1].time - keys[i].time;
    // Keeps the division below from a zero span.
    if (span <= 0) return 1;
    return Ease(keys[i].curve, Clamp01((time - keys[i].time) / span));
}

// A positive weight means that key i + 1 exists, so `mix` runs only after that test. With linear
// keys 0 at time 0 and 4 at time 0.6, time 0.3 has weight 0.5 and gives 2.
template <class V, class Mix>
V Sample(const std::vector<RigKey<V>>& keys, float time, V fallback, Mix mix) {
    if (keys.empty()) return fallback;
    int i = KeyAt(keys, time);
    if (i < 0) return keys.front().value;
    float w = Weight(keys, i, time);
    if (w <= 0) return keys[i].value;
    return mix(keys[i].value, keys[i + 1].value, w);
}

}  // namespace

// The index returned is what parents, slots and timelines store. The parser also uses it to detect
// repeated names.
int RigData::FindBone(const std::string& n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}

int RigData::FindSlot(const std::string& n) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return static_cast<int>(i);
    return -1;
}

// The pointer refers into the map, so it is valid only while this rig data lives and keeps the
// entry.
const RigAnimation* RigData::FindAnimation(const std::string& n) const {
    auto it = animations.find(n);
    return it == animations.end() ? nullptr : &it->second;
}

const RigAttachment* RigData::FindAttachment(const std::string& skin, int slot,
                                             const std::string& name) const {
    if (slot < 0 || slot >= static_cast<int>(slots.size()) || name.empty()) return nullptr;
    // A skin needs to list only what differs from "default": a missing skin, slot or attachment
    // name at any level moves the search on to the next skin.
    for (const std::string& s : {skin, std::string("default")}) {
        auto sk = skins.find(s);
        if (sk == skins.end()) continue;
        auto sl = sk->second.attachments.find(slots[slot].name);
        if (sl == sk->second.attachments.end()) continue;
        auto a = sl->second.find(name);
        if (a != sl->second.end()) return &a->second;
    }
    return nullptr;
}

// Parses in order of dependence: bones, slots, skins, then animations, each checked against the
// ones before. The work goes into a local rig that is moved to `out` at the end, so a failure
// leaves `out` untouched.
bool ParseRigData(const json& j, RigData& out, std::string& error) {
    try {
        if (!j.is_object()) {
            error = "a rig must be an object";
            return false;
        }
        RigData d;
        d.name = j.value("name", "");
        for (const auto& bj : Member(j, "bones", EmptyArray())) {
            RigBone b;
            b.name = bj.value("name", "");
            if (b.name.empty() || d.FindBone(b.name) >= 0) {
                error = "bone without a name or named twice ('" + b.name + "')";
                return false;
            }
            if (bj.contains("parent")) {
                // Only bones already read can be found, which forces parents ahead of children and
                // rules out cycles.
                b.parent = d.FindBone(bj["parent"].get<std::string>());
                if (b.parent < 0) {
                    error = "bone '" + b.name + "': its parent must come before it";
                    return false;
                }
            }
            b.x = Num(bj, "x", 0);
            b.y = Num(bj, "y", 0);
            b.rotation = Num(bj, "rotation", 0);
            b.scaleX = Num(bj, "scaleX", 1);
            b.scaleY = Num(bj, "scaleY", 1);
            d.bones.push_back(std::move(b));
        }
        // Guarantees a first bone, since the slots below use d.bones[0] as their default.
        if (d.bones.empty()) d.bones.push_back(RigBone{"root"});
        for (const auto& sj : Member(j, "slots", EmptyArray())) {
            RigSlot s;
            s.name = sj.value("name", "");
            s.bone = d.FindBone(sj.value("bone", d.bones[0].name));
            if (s.name.empty() || s.bone < 0 || d.FindSlot(s.name) >= 0) {
                error = "slot '" + s.name + "': missing name, unknown bone or named twice";
                return false;
            }
            // A null or missing attachment leaves the name empty, so the slot starts with nothing
            // shown.
            if (sj.contains("attachment") && sj["attachment"].is_string()) s.attachment = sj["attachment"];
            if (sj.contains("color")) s.color = ColorOf(sj["color"]);
            d.slots.push_back(std::move(s));
        }
        for (auto& [name, sj] : Member(j, "skins", EmptyObject()).items()) {
            // The skin is filled in place inside `d`, which is also passed for lookups; ParseSkin
            // reads only the slots from it.
            if (!ParseSkin(sj, d, d.skins[name], error)) {
                error = "skin '" + name + "': " + error;
                return false;
            }
        }
        for (auto& [name, aj] : Member(j, "animations", EmptyObject()).items()) {
            RigAnimation a;
            a.name = name;
            if (!ParseAnimation(aj, d, a, error)) {
                error = "animation '" + name + "': " + error;
                return false;
            }
            d.animations[name] = std::move(a);
        }
        out = std::move(d);
        return true;
    } catch (const std::exception& e) {
        // JSON accessors throw on a wrong type, such as a number for a bone's name; here that
        // becomes an ordinary parse error.
        error = e.what();
        return false;
    }
}

// Blends plain numbers, with no wrap at a full turn: halfway from 350 to 10 is 180, not 0. Without
// keys the result is 0.
float SampleKeys(const std::vector<RigKey<float>>& keys, float time) {
    return Sample(keys, time, 0.0f, [](float a, float b, float w) { return a + (b - a) * w; });
}

// No keys give (0, 0), which is neutral for translation but not for scale, so an empty scale
// channel has to be told apart before sampling.
Vec2 SampleKeys(const std::vector<RigKey<Vec2>>& keys, float time) {
    return Sample(keys, time, Vec2{}, [](Vec2 a, Vec2 b, float w) { return a + (b - a) * w; });
}

// No keys give white, the same default a slot's colour has.
Color SampleKeys(const std::vector<RigKey<Color>>& keys, float time) {
    return Sample(keys, time, Color::White(), [](Color a, Color b, float w) { return Color::Lerp(a, b, w); });
}

}  // namespace pv
