// The rig format: bones, slots, per-skin attachments and keyframed animations, parsed from data/rigs/*.json.
//
// A rig file:
//   {"name": "dog",
//    "bones": [{"name": "root"}, {"name": "head", "parent": "root", "x": 0, "y": 1.2, "rotation": 0,
//               "scaleX": 1, "scaleY": 1}],
//    "slots": [{"name": "head", "bone": "head", "attachment": "head", "color": "#ffffffff"}],  // draw order
//    "skins": {"default": {"head": {"head": {"sprite": "dog/head_1", "x": 0, "y": 0, "rotation": 0,
//                                            "width": 2.4, "height": 2.2}}},
//              "3": {"attachments": {...same shape...}, "colors": {"head": "#c08040"}}},
//    "animations": {"idle 1": {"duration": 1.2, "skin": "3",
//        "bones": {"head": {"rotate": [{"time": 0, "value": 0}, {"time": 0.6, "value": 4, "curve":
//        "smooth"}],
//                           "translate": [{"time": 0, "x": 0, "y": 0}], "scale": [{"time": 0, "x": 1, "y":
//                           1}]}},
//        "slots": {"eyes": {"attachment": [{"time": 1.0, "name": null}], "color": [{"time": 0, "color":
//        "#fff"}]}}, "events": [{"time": 0.5, "name": "StartSound"}]}}}
// A skin is either an attachment map directly or {"attachments": ..., "colors": ...}. Attachments of the
// chosen skin win over "default". A shape attachment has "shape": "circle" (radius), "ellipse" / "rect"
// (width, height, optional corner "radius"), or "polygon" ("points": [x, y, x, y, ...]), with "fill",
// optional "stroke" and "strokeWidth". Bone keys are offsets from the set-up pose: rotation and translation
// add, scale multiplies. Curves: "linear" (default), "stepped" (hold until the next key), "smooth" (ease).
// An animation's optional "skin" makes the rig wear that skin while it plays (the shared alert and
// bomb-death rigs use it to show every skin's look from one data set).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace pv {

enum class RigCurve { Linear, Stepped, Smooth };

struct RigBone {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct RigSlot {
    std::string name;
    int bone = 0;
    std::string attachment;  // empty: nothing shown in the set-up pose
    Color color = Color::White();
};

enum class RigShape { Sprite, Circle, Ellipse, Rect, Polygon };

struct RigAttachment {
    RigShape shape = RigShape::Sprite;
    std::string sprite;  // art name below data/art without ".svg", for sprite attachments
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 1, height = 1;  // drawn size of a sprite, ellipse or rect in rig units
    float radius = 0;             // circle radius, or the corner radius of a rect
    std::vector<Vec2> points;     // polygon outline in attachment space
    Color fill = Color::White();
    std::optional<Color> stroke;
    float strokeWidth = 0;
};

struct RigSkin {
    // slot name -> attachment name -> attachment
    std::map<std::string, std::map<std::string, RigAttachment>> attachments;
    std::map<std::string, Color> colors;  // slot colours of this skin over the set-up colours
};

template <class V>
struct RigKey {
    float time = 0;
    V value{};
    RigCurve curve = RigCurve::Linear;
};

struct RigBoneTimelines {
    std::vector<RigKey<float>> rotate;
    std::vector<RigKey<Vec2>> translate;
    std::vector<RigKey<Vec2>> scale;
};

struct RigSlotTimelines {
    std::vector<RigKey<std::optional<std::string>>> attachment;  // nullopt hides the slot
    std::vector<RigKey<Color>> color;
};

struct RigEvent {
    float time = 0;
    std::string name;
};

struct RigAnimation {
    std::string name;
    float duration = 0;
    std::string skin;  // empty: the rig's own skin
    std::map<int, RigBoneTimelines> bones;
    std::map<int, RigSlotTimelines> slots;
    std::vector<RigEvent> events;  // sorted by time
};

struct RigData {
    std::string name;
    std::vector<RigBone> bones;  // parents come before their children
    std::vector<RigSlot> slots;  // in draw order
    std::map<std::string, RigSkin> skins;
    std::map<std::string, RigAnimation> animations;

    int FindBone(const std::string& n) const;
    int FindSlot(const std::string& n) const;
    const RigAnimation* FindAnimation(const std::string& n) const;
    // The attachment a slot shows under `skin`, falling back to the default skin; null when none.
    const RigAttachment* FindAttachment(const std::string& skin, int slot, const std::string& name) const;
};

// Parses one rig file; false with `error` naming the element that is wrong.
bool ParseRigData(const nlohmann::json& j, RigData& out, std::string& error);

// Value of a keyed channel at `time`: before the first key the first value, after the last the last.
float SampleKeys(const std::vector<RigKey<float>>& keys, float time);
Vec2 SampleKeys(const std::vector<RigKey<Vec2>>& keys, float time);
Color SampleKeys(const std::vector<RigKey<Color>>& keys, float time);
// Index of the last key at or before `time`, -1 before the first key.
template <class V>
int KeyAt(const std::vector<RigKey<V>>& keys, float time) {
    int found = -1;
    for (size_t i = 0; i < keys.size() && keys[i].time <= time; ++i)
        found = static_cast<int>(i);
    return found;
}

}  // namespace pv
